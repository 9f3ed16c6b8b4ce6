/*
 * Runs the viewer command: an open dialog for a Palm database that starts at home or at the last
 * viewed file, a per-user setting remembering the choice, then the file shown in frmZAVView.
 * RunViewer drives these steps in order; ViewFile turns each failure of the viewer into a message
 * box through the current frontend.
 */
#include "ui/viewer_command.h"

#include <QFile>
#include <QFileDialog>
#include <QSettings>

#include "core/errors.h"
#include "core/frontend.h"
#include "core/identity.h"
#include "ui/frm_zav_view.h"
#include "ui/qt_file_dialog.h"
#include "zav/zav.h"

namespace zav {

namespace {

constexpr const char* kSection = "RememberedUse";
constexpr const char* kKey = "ViewerFile";

// Each call opens the same per-user store, named by company and application, so the read and the
// write below meet in one place.
QSettings UserSettings() { return QSettings(kCompanyName, kAppTitle); }

}  // namespace

QString RememberedViewerFile() {
    QSettings settings = UserSettings();
    settings.beginGroup(kSection);
    return settings.value(kKey).toString();
}

void RememberViewerFile(const QString& path) {
    QSettings settings = UserSettings();
    settings.beginGroup(kSection);
    settings.setValue(kKey, path);
}

std::unique_ptr<QFileDialog> MakeViewerDialog(QWidget* parent, const QString& folder, const QString& remembered) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setObjectName("dlgViewerFile");
    FileDialogRequest request;
    request.title = "Exchange File";
    request.filter = "Palm Database Files (*.pdb)|*.pdb|All Files(*.*)|*.*";
    request.defaultExtension = ".pdb";
    // Paths go through encodeName so that names in the local file-system encoding survive the
    // conversion to std::string.
    request.initialFile = QFile::encodeName(remembered).toStdString();
    request.initialFolder = QFile::encodeName(folder).toStdString();
    ConfigureFileDialog(*dialog, request);
    return dialog;
}

void ViewFile(QWidget* parent, const std::filesystem::path& file) {
    // Whatever stops the viewer is said in a box naming the file and why, not left as an empty window.
    try {
        // The viewer is built inside the try, so a failure in its constructor also ends in a box.
        frmZAVView viewer(parent);
        if (!viewer.Display(file))
            CurrentFrontend().ShowMessage("Unable to display file\r\n" + CouldNotReadZAV(file).substr(7), kAppTitle);
    } catch (const RuntimeError& e) {
        CurrentFrontend().ShowMessage("Unable to display file\r\n" + file.string() + ": " + e.Description(), kAppTitle);
    } catch (const std::exception& e) {  // also a file too large to list
        CurrentFrontend().ShowMessage("Unable to display file\r\n" + file.string() + ": " + e.what(), kAppTitle);
    }
}

void RunViewer(QWidget* parent, const std::filesystem::path& home) {
    const auto dialog = MakeViewerDialog(parent, QFile::decodeName(home.string().c_str()), RememberedViewerFile());
    // A cancelled dialog, or one with no selection, does nothing and remembers nothing.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
    const QString chosen = dialog->selectedFiles().front();
    // The choice is remembered before viewing, so the next dialog preselects it even when the file
    // fails to display.
    RememberViewerFile(chosen);
    ViewFile(parent, QFile::encodeName(chosen).toStdString());
}

}  // namespace zav
