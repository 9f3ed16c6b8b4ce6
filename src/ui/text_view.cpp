/*
 * Opens a text file either in the desktop's default plain-text application or in a read-only
 * dialog of the program's own. DefaultTextApplication asks xdg-mime for the default entry's name,
 * EntryText reads that entry from the first data folder holding it, and DesktopEntryCommand
 * expands the entry's field codes with the local path and the file URL. OpenWithTextApplication
 * starts the resulting command detached. frmTextView builds its text box and Close button once,
 * and Load fills the box for one file, normalising line ends.
 */
#include "ui/text_view.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "core/desktop_entry.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "ui/qt_text.h"

namespace zav {

namespace {

// The name of the desktop entry of the default application for plain text ("" when none is set).
QString DefaultTextEntry() {
    QProcess query;
    query.start("xdg-mime", {"query", "default", "text/plain"});
    // A query that is still running after three seconds, crashes or exits nonzero counts as no
    // default set, so the caller falls back instead of waiting further.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

// The text of the desktop entry `name`, from the first of the desktop's data folders that has it (that
// entry is the one in effect); empty when none has it.
std::string EntryText(const QString& name) {
    QStringList folders;
    // The user folder comes first and the system folders follow in their listed order, so a user's
    // copy of an entry shadows a system one. The fallbacks are the XDG defaults for when the
    // variables are not set.
    folders << qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + "/.local/share");
    folders << qEnvironmentVariable("XDG_DATA_DIRS", "/usr/local/share:/usr/share").split(':', Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const std::filesystem::path entry = QFile::encodeName(folder + "/applications/" + name).toStdString();
        if (!FileExists(entry)) continue;
        try {
            return ReadFileBytes(entry);
        } catch (const RuntimeError&) {
            // An entry that exists but cannot be read ends the search with empty text; the later
            // folders are not tried.
            return {};
        }
    }
    return {};
}

}  // namespace

QStringList DefaultTextApplication(const QString& path) {
    const QString name = DefaultTextEntry();
    // A name holding a slash would reach outside the "applications" folder once joined into a
    // path, so it is treated as no default.
    if (name.isEmpty() || name.contains('/')) return {};
    QStringList command;
    for (const std::string& word :
         DesktopEntryCommand(EntryText(name), QFile::encodeName(path).toStdString(),
                             QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString()))
        command << QFile::decodeName(word.c_str());
    return command;
}

bool OpenWithTextApplication(const QString& path) {
    QStringList command = DefaultTextApplication(path);
    // An empty command, or an empty first word, means the entry gave nothing to run.
    if (command.isEmpty() || command.front().isEmpty()) return false;
    const QString program = command.takeFirst();
    // The first word is the program and the rest are its arguments; startDetached returns false
    // when the program cannot be started.
    return QProcess::startDetached(program, command);
}

frmTextView::frmTextView(QWidget* parent)
    : QDialog(parent), txtText_(new QPlainTextEdit(this)), cmdClose_(new QPushButton("&Close", this)) {
    setObjectName("frmTextView");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    txtText_->setObjectName("txtText");
    txtText_->setReadOnly(true);
    txtText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtText_->setUndoRedoEnabled(false);
    txtText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtText_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    cmdClose_->setObjectName("cmdClose");
    cmdClose_->setDefault(true);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtText_, 1);
    layout->addLayout(buttons);
    resize(800, 560);
}

bool frmTextView::Load(const QString& path) {
    setWindowTitle(path);
    txtText_->setAccessibleName(path);
    try {
        // Lines end at CR LF, CR or LF, as in every text source the program reads.
        QString text = ToQt(ReadFileBytes(QFile::encodeName(path).toStdString()));
        // CR LF must be replaced before lone CR, otherwise each CR LF would become two line
        // breaks; "a\r\nb\rc" becomes "a\nb\nc".
        text.replace("\r\n", "\n").replace('\r', '\n');
        txtText_->setPlainText(text);
        return true;
    } catch (const RuntimeError&) {
        // The title already names the new path, so clearing keeps a previous file's text from
        // showing under it.
        txtText_->clear();
        return false;
    }
}

}  // namespace zav
