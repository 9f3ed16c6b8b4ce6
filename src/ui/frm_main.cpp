/*
 * Main window: command buttons on the left, the run log filling the rest, and the File, Convert,
 * Setup and Help menus. Each conversion arrives through SetConversion as a driver with optional
 * chooseSource and afterSuccess steps. RunConversion locks every button and menu action through
 * ProgressButton, puts the progress panel in the button's place, and runs the driver under Guarded
 * and a RecordedRun. Button positions are computed in LayOutCommands, and an event filter on the
 * central widget resizes the log. The editor, text window and file dialog hooks are set in the
 * constructor, and errors from commands become messages through Guarded.
 */
#include "ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include "advanced/advanced.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "core/home.h"
#include "core/identity.h"
#include "core/run_history.h"
#include "core/text.h"
#include "exchange/exchange.h"
#include "install/unit_install.h"
#include "setup/history_setting.h"
#include "ui/accessible_names.h"
#include "ui/frm_about.h"
#include "ui/frm_advanced.h"
#include "ui/frm_help.h"
#include "ui/frm_options.h"
#include "ui/frm_unit_install.h"
#include "ui/main_layout.h"
#include "ui/progress_panel.h"
#include "ui/qt_text.h"
#include "ui/run_log.h"
#include "ui/text_view.h"
#include "ui/viewer_command.h"
#include "ui/window_position.h"

namespace zav {

namespace {

constexpr const char* kWindowName = "frmMain";
constexpr int kMargin = 8;
constexpr int kButtonGap = 4;

// Returns "" when the dialog is cancelled or nothing is selected; the chosen name is returned as
// QFile::encodeName bytes.
std::string AskForDistFile(QWidget* parent, const DistFileDialog& dialog, bool save) {
    QFileDialog chooser(parent, ToQt(dialog.title), QFile::decodeName(dialog.initialFolder.c_str()),
                        QtFileFilter(dialog.filter));
    chooser.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    chooser.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    chooser.setDefaultSuffix(ToQt(dialog.defaultExtension));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return {};
    return QFile::encodeName(chooser.selectedFiles().front()).toStdString();
}

}  // namespace

QString MainTitle(const std::string& executableName) {
    // The executable name is compared ignoring case. "Pendrel" gets the bare product name; any
    // other name gets "vMajor.Minor.Revision" after it.
    if (EqualsNoCase(executableName, "Pendrel")) return ToQt(kProductName);
    return ToQt(std::string(kProductName) + " v" + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) +
                "." + std::to_string(kVersionRevision));
}

frmMain::frmMain(clsExchange& exchange, RegistryStore& store, std::filesystem::path home,
                 const std::string& executableName)
    : exchange_(exchange), store_(store), home_(std::move(home)), central_(new QWidget(this)) {
    setObjectName(kWindowName);
    setWindowTitle(MainTitle(executableName));
    setCentralWidget(central_);
    txtLog_ = new RunLog(central_);
    panel_ = new ProgressPanel(central_);
    panel_->setObjectName("picProgress");
    // Hooks used by ShowTextFile and the distribution commands; they are set before any command
    // can run.
    OpenInEditor = OpenWithTextApplication;
    ShowTextWindow = [this](const QString& path) {
        auto* window = new frmTextView(this);  // not modal: it may stay open beside the main window
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Load(path);
        window->show();
    };
    ChooseDistFile = [this](const DistFileDialog& dialog, bool save) { return AskForDistFile(this, dialog, save); };
    BuildCommands();
    // The handheld program file is worked out once here and captured for every later click.
    connect(btnInstall_, &QPushButton::clicked, this, [this, programFile = HandheldProgramFile(executableName)] {
        RecordedRun recorded("desktop: Install to Unit(s)", home_, HistoryKeepDays(store_));
        frmUnitInstall(home_, programFile, this).Display();
        recorded.Finish("done");
    });
    BuildMenus();
    LayOutCommands();
    central_->installEventFilter(this);
    resize(760, 460);
    // Runs after the default resize, so whatever position it restores is not overwritten by that
    // size.
    RestoreWindowPosition(*this, kWindowName);
}

frmMain::~frmMain() = default;

void frmMain::BuildCommands() {
    struct ButtonDef {
        const char* name;
        const char* caption;
        const char* tooltip;
    };
    auto make = [this](const ButtonDef& def) {
        auto* button = new QPushButton(def.caption, central_);
        button->setObjectName(def.name);
        // An empty tooltip string leaves the button without a tooltip.
        if (*def.tooltip) button->setToolTip(def.tooltip);
        return button;
    };
    // buttons_ indices are the Conversion values, since RunConversion and SetConversion cast the
    // same index: 0 is Route, 1 ReRead, 2 Reading.
    buttons_[0] = make({"cmdRoute", "&Route File", "Create RouteZAV to send to handheld"});
    buttons_[1] = make({"cmdReRead", "R&e-Read File", ""});
    buttons_[2] = make({"cmdReading", "Rea&ding File", "Receive Reading ZAV from handheld"});
    cmdRouteEdit_ = make({"cmdRouteEdit", "", "Edit File used to Create RouteZAV to send to handheld"});
    cmdReReadEdit_ = make({"cmdReReadEdit", "", "Edit File used to Create Re-Read ZAV to send to handheld"});
    btnLog_ = make({"btnLog", "&Open Log", "Opens log using notepad for printing"});
    btnClear_ = make({"btnClear", "C&lear Log", "Clears previous results from log window"});
    QPushButton* cmdSetup = make({"cmdSetup", "Setu&p", "Change conversion properties"});
    QPushButton* btnAdvanced = make({"btnAdvanced", "&Advanced", ""});
    btnInstall_ = make({"btnInstall", "&Install to Unit(s)", ""});

    const QIcon editIcon = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    cmdRouteEdit_->setIcon(editIcon);
    cmdReReadEdit_->setIcon(editIcon);
    NameByToolTip(cmdRouteEdit_);  // picture buttons: named by their tooltips, reached by Alt+T and Alt+U
    NameByToolTip(cmdReReadEdit_);
    cmdRouteEdit_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_T));
    cmdReReadEdit_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));

    // All three stay disabled until SetConversion gives them a driver.
    for (int i = 0; i < 3; ++i) {
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { RunConversion(static_cast<Conversion>(i)); });
        buttons_[i]->setEnabled(false);  // until a driver is set
    }
    connect(cmdRouteEdit_, &QPushButton::clicked, this, [this] { EditSource("Route Source", exchange_.RouteSource); });
    connect(cmdReReadEdit_, &QPushButton::clicked, this,
            [this] { EditSource("ReRead Source", exchange_.ReReadSource); });
    connect(btnLog_, &QPushButton::clicked, this, &frmMain::OpenLog);
    connect(btnClear_, &QPushButton::clicked, this, &frmMain::ClearLog);
    connect(cmdSetup, &QPushButton::clicked, this, &frmMain::ShowOptions);
    // Advanced runs inside Guarded, so an exception while it is open becomes an error message.
    connect(btnAdvanced, &QPushButton::clicked, this, [this] { Guarded([this] { OpenAdvanced(); }); });

    // The keyboard walks the commands from the top, each picture button after its command, then the log.
    QWidget* order[] = {buttons_[0], cmdRouteEdit_, buttons_[1], cmdReReadEdit_, buttons_[2], btnLog_,
                        btnClear_,   cmdSetup,      btnAdvanced, btnInstall_,    txtLog_};
    // Links each widget in the order array to the next one in the tab chain.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void frmMain::BuildMenus() {
    auto add = [this](QMenu* menu, const char* name, const char* caption, auto&& slot) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = menuBar()->addMenu("&File");
    add(file, "mnuViewer", "&Viewer...", [this] { RunViewer(this, home_); });
    file->addSeparator();
    add(file, "mnuExit", "E&xit", [this] { close(); });

    QMenu* convert = menuBar()->addMenu("&Convert");
    const char* names[] = {"mnuRoute", "mnuReRead", "mnuReading"};
    const char* captions[] = {"Make &Route Download File", "Make R&eRead Download File", "&Process Readings File"};
    for (int i = 0; i < 3; ++i) {
        // actions_ uses the same indices as buttons_, so SetConversion enables a menu item
        // together with its button.
        actions_[i] = add(convert, names[i], captions[i], [this, i] { RunConversion(static_cast<Conversion>(i)); });
        actions_[i]->setEnabled(false);
    }

    QMenu* setup = menuBar()->addMenu("&Setup");
    add(setup, "mnuSetup", "&Configure Interchange", [this] { ShowOptions(); });
    setup->addSeparator();
    add(setup, "mnuLoadDist", "&Load Distribution", [this] { Guarded([this] { LoadDistribution(); }); });
    add(setup, "mnuCreateDist", "C&reate Distribution", [this] { Guarded([this] { CreateDistribution(); }); });

    QMenu* help = menuBar()->addMenu("&Help");
    add(help, "mnuAbout", "&About", [this] { frmAbout(this).exec(); });
    // The user guide in a help window: from its start, or at its chapter on maps.
    add(help, "mnuUsage", "&Usage", [this] {
        ShowGuide(this, GuideChapter::Start);
    })->setShortcut(QKeySequence::HelpContents);
    add(help, "mnuMaps", "&Maps", [this] { ShowGuide(this, GuideChapter::Maps); });
}

void frmMain::LayOutCommands() {
    int width = 0;
    int height = 0;
    for (QPushButton* b : central_->findChildren<QPushButton*>()) {
        // Every button gets the widest and tallest size hint plus padding (16 wide, 6 high), with
        // a floor of 120 wide.
        width = std::max(width, b->sizeHint().width() + 16);
        height = std::max(height, b->sizeHint().height() + 6);
    }
    width = std::max(width, 120);
    const QSize button(width, height);
    int y = kMargin;
    auto place = [&](QPushButton* b, QPushButton* edit = nullptr) {
        b->setGeometry(QRect(QPoint(kMargin, y), button));
        // A picture button is a square with sides equal to the button height, placed right of its
        // command.
        if (edit) edit->setGeometry(kMargin + width + kButtonGap, y, height, height);
        y += height + kButtonGap;
    };
    place(buttons_[0], cmdRouteEdit_);
    place(buttons_[1], cmdReReadEdit_);
    place(buttons_[2]);
    // Half a button height separates each group of commands.
    y += height / 2;
    place(btnLog_);
    place(btnClear_);
    y += height / 2;
    // cmdSetup and btnAdvanced are not kept as members, so they are found by object name.
    place(central_->findChild<QPushButton*>("cmdSetup"));
    place(central_->findChild<QPushButton*>("btnAdvanced"));
    place(btnInstall_);
    // The log starts right of the picture-button column. With a width of 140 and a height of 30,
    // that is 8 + 140 + 4 + 30 + 8 = 190.
    logLeft_ = kMargin + width + kButtonGap + height + kMargin;
    logTop_ = kMargin;
    central_->setMinimumSize(MainMinimumSize(logLeft_, btnInstall_->geometry()));
    LayOutLog();
}

void frmMain::LayOutLog() { txtLog_->setGeometry(MainLogGeometry(central_->size(), logLeft_, logTop_)); }

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // The event is still passed on, so the central widget handles its resize as usual.
    if (watched == central_ && event->type() == QEvent::Resize) LayOutLog();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::ShowRestored() {
    if (windowState() & Qt::WindowMaximized)
        showMaximized();
    else
        show();
}

void frmMain::LoadExchangeSettings() {
    exchange_.LoadSettings();
    // Setup counts as missing while RouteMap is empty. Settings are loaded a second time whatever
    // the answer, so a distribution that did load takes effect.
    if (!exchange_.RouteMap.empty()) return;
    if (CurrentFrontend().AskYesNo(
            kAppTitle, "Setup information has not yet been entered.\r\nWould you like to load a setup distribution?",
            true))
        Guarded([this] { LoadDistribution(); });
    exchange_.LoadSettings();
}

void frmMain::AddLog(const std::string& line) { txtLog_->AddLog(line); }

void frmMain::SetProgressButton(long max, long current) {
    // Reports are ignored unless a command is running.
    if (!running_) return;
    // Converters report at every meter; the display follows at most kProgressPerSecond times a second,
    // repaints only when the bar's drawn width changed, and the window's events run at the same pace,
    // so a run stays responsive without spending its time on the screen.
    if (progressClock_.isValid() && progressClock_.elapsed() < 1000 / kProgressPerSecond) return;
    progressClock_.start();
    panel_->SetProgress(max, current);
    QCoreApplication::processEvents();
}

void frmMain::ProgressButton(QPushButton* button, bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Every other command and menu stays still while this one runs.
        lockedWidgets_.clear();
        lockedActions_.clear();
        for (QPushButton* b : central_->findChildren<QPushButton*>()) {
            lockedWidgets_.emplace_back(b, b->isEnabled());
            b->setEnabled(false);
        }
        for (QAction* a : menuBar()->findChildren<QAction*>()) {
            lockedActions_.emplace_back(a, a->isEnabled());
            a->setEnabled(false);
        }
        // A set running_ makes RunConversion refuse a second start and closeEvent refuse to close.
        running_ = button;
        // With the clock invalidated, the first progress report after the start is drawn at once.
        progressClock_.invalidate();
        // The panel takes the running button's place and size.
        panel_->setGeometry(button->geometry());
        panel_->Start(PlainCaption(button->text()));
        button->hide();
        panel_->show();
        // Paints the panel before the driver takes over the thread.
        QCoreApplication::processEvents();
        return;
    }
    for (auto& [widget, enabled] : lockedWidgets_)
        if (widget) widget->setEnabled(enabled);
    for (auto& [action, enabled] : lockedActions_)
        if (action) action->setEnabled(enabled);
    lockedWidgets_.clear();
    lockedActions_.clear();
    running_ = nullptr;
    panel_->hide();
    button->show();
    button->setFocus();
    QApplication::restoreOverrideCursor();
}

void frmMain::SetConversion(Conversion which, ConversionCommand command) {
    const int i = static_cast<int>(which);
    conversions_[i] = std::move(command);
    // An empty driver disables both the button and the menu item.
    const bool available = static_cast<bool>(conversions_[i].driver);
    buttons_[i]->setEnabled(available);
    actions_[i]->setEnabled(available);
}

void frmMain::RunConversion(Conversion which) {
    const ConversionCommand& command = conversions_[static_cast<int>(which)];
    // processEvents during progress can deliver clicks, so a second run is refused while running_
    // is set.
    if (!command.driver || running_) return;
    // A source choice that returns false cancels before anything is locked or recorded.
    if (command.chooseSource && !command.chooseSource()) return;
    QPushButton* button = CommandButton(which);
    ProgressButton(button, true);
    bool done = false;
    {
        // The run's log, complete once its driver returns, goes to the run history.
        RecordedRun recorded("desktop: " + button->text().remove('&').toStdString(), home_, HistoryKeepDays(store_));
        // If the driver throws, Guarded shows the error and done stays false, so the run is
        // recorded as failed.
        Guarded([&] { done = command.driver(); });
        recorded.Finish(done ? "succeeded" : "failed");
    }
    if (done && command.afterSuccess) {
        // What follows a conversion (the reports' windows) waits for the user: the normal pointer there.
        QApplication::restoreOverrideCursor();
        Guarded(command.afterSuccess);
        // Override cursors stack, so the wait cursor is pushed again to balance the restore in
        // ProgressButton(false).
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!done) CurrentFrontend().ShowMessage("Check Log\r\nConversion Not Complete", "Error");
    ProgressButton(button, false);
    // Any finished run, successful or not, leaves text in the log, so Open Log and Clear Log are
    // enabled.
    SetLogCommandsEnabled(true);
}

void frmMain::SetLogCommandsEnabled(bool on) {
    btnLog_->setEnabled(on);
    btnClear_->setEnabled(on);
}

void frmMain::ClearLog() {
    txtLog_->Clear();
    // The log commands stay off until the next run writes to the log.
    SetLogCommandsEnabled(false);
}

void frmMain::OpenLog() {
    // One temporary folder is made on first use and kept for the window's life. Each open writes a
    // new numbered file, "Run Log 1.txt" then "Run Log 2.txt", so a file still open in an editor
    // is not overwritten.
    if (!logFolder_) logFolder_ = std::make_unique<QTemporaryDir>();
    const QString path = logFolder_->filePath(QString("Run Log %1.txt").arg(++logFilesWritten_));
    QFile file(path);
    const QByteArray text = txtLog_->Text().toUtf8();
    // An invalid folder, a failed open, a short write or a failed flush all give the same message.
    if (!logFolder_->isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        file.write(text) != text.size() || !file.flush()) {
        // The file and the reason, as every "could not write" says them.
        const QString reason = logFolder_->isValid() ? file.errorString() : logFolder_->errorString();
        CurrentFrontend().ShowMessage(
            "Unable to write the log to " + QFile::encodeName(path).toStdString() + ": " + reason.toStdString(),
            "Error");
        return;
    }
    file.close();
    ShowTextFile(path);
}

void frmMain::ShowTextFile(const QString& path) {
    // Falls back to the program's own text window when the external editor does not open the file.
    if (!OpenInEditor(path)) ShowTextWindow(path);
}

void frmMain::EditSource(const std::string& what, const std::string& setting) {
    // A blank or whitespace-only setting counts as not specified.
    if (Trim(setting).empty()) {
        CurrentFrontend().ShowMessage(what + " not specified", kAppTitle);
        return;
    }
    // A relative setting is taken relative to home_.
    const std::filesystem::path source = ResolveAgainst(home_, setting);
    // An empty reason means the file is readable; otherwise the message says whether it is missing
    // or unreadable.
    if (const std::string reason = UnreadableReason(source); !reason.empty()) {
        CurrentFrontend().ShowMessage(
            what + (FileExists(source) ? " cannot be read: " : " does not exist: ") + source.string() + ": " + reason,
            kAppTitle);
        return;
    }
    ShowTextFile(QFile::decodeName(source.string().c_str()));
}

void frmMain::OpenAdvanced() {
    {
        // The inner scope closes and saves the window before the shared settings are reloaded.
        frmAdvanced window(SharedAdvanced(store_), home_, this);
        window.Display();  // saves the store as it closes
    }
    ReloadSharedAdvanced(store_);
}

void frmMain::LoadDistribution(const std::string& file) {
    clsDist dist(store_, home_);
    dist.ChooseFile = [this](const DistFileDialog& dialog) { return ChooseDistFile(dialog, false); };
    // The recorded label carries the file name only when one was given.
    RecordedRun recorded("desktop: Load Distribution" + (file.empty() ? std::string() : " " + file), home_,
                         HistoryKeepDays(store_));
    const bool loaded = dist.LoadDist(file);
    recorded.Finish(loaded ? "succeeded" : "failed");
    // Exchange settings are reloaded only after a successful load.
    if (loaded) exchange_.LoadSettings();
}

void frmMain::CreateDistribution() {
    clsDist dist(store_, home_);
    // This command's file dialogs open in save mode.
    dist.ChooseFile = [this](const DistFileDialog& dialog) { return ChooseDistFile(dialog, true); };
    dist.WriteDist("");
}

void frmMain::ShowOptions() {
    Guarded([this] {
        frmOptions options(exchange_, this);
        options.Display();
    });
}

void frmMain::Guarded(const std::function<void()>& work) {
    // RuntimeError is caught first so its Description is shown; any other std::exception shows
    // what(), and other throws pass through.
    try {
        work();
    } catch (const RuntimeError& e) {
        CurrentFrontend().ShowMessage(e.Description(), "Error");
    } catch (const std::exception& e) {
        CurrentFrontend().ShowMessage(e.what(), "Error");
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (running_) {  // a command is running on this very thread: the window must outlive it
        event->ignore();
        return;
    }
    // The position is saved only for a close that is accepted, and closed is emitted after it.
    SaveWindowPosition(*this, kWindowName);
    event->accept();
    emit closed();
}

}  // namespace zav
