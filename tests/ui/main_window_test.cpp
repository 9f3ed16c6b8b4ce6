// The main window: its commands, the conversion command with its progress panel, the run log
// commands, distributions, the first-run question, the resize rule and remembered positions.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/identity.h"
#include "exchange/exchange.h"
#include "setup/dist.h"
#include "setup/registry_store.h"
#include "support/temp_dir.h"
#include "ui/accessible_names.h"
#include "ui/main_layout.h"
#include "ui/progress_panel.h"
#include "ui/run_log.h"
#include "ui/window_position.h"
#include "ui_support.h"

namespace zav {
namespace {

// The message every unfinished conversion ends with, in the fake frontend's form
// Function(title|text).
const std::string kCheckLog = "ShowMessage(Error|Check Log\r\nConversion Not Complete)";
// The question asked when no setup has been entered yet.
const std::string kFirstRun =
    "AskYesNo(Marquand|Setup information has not yet been entered.\r\nWould you like to load a setup distribution?)";

// The store and exchange outlive the window, so Open() can rebuild the window on the same settings
// as a restart of the program would.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings(kCompanyName, kAppTitle).clear();
        Open();
    }
    void TearDown() override {
        scoped_.reset();
        frontend_.reset();
        main_.reset();
    }
    // (Re)creates the main window, as a new run of the program does.
    void Open() {
        // The frontend and its scope wrap the old window, so they go first; assigning main_ then
        // destroys the old window after the new one is built.
        scoped_.reset();
        frontend_.reset();
        main_ = std::make_unique<frmMain>(exchange_, store_, home_.Path(), "zavdepot");
        frontend_ = std::make_unique<test::WindowFrontend>(*main_);
        scoped_ = std::make_unique<ScopedFrontend>(*frontend_);
    }
    // Finds a button by object name; null when there is none.
    QPushButton* Button(const char* name) const { return main_->findChild<QPushButton*>(name); }
    QAction* Action(const char* name) const { return main_->menuBar()->findChild<QAction*>(name); }
    std::vector<std::string>& Calls() { return frontend_->fake.calls; }
    // Writes a setting straight into the store under the local-machine settings key, as if it had
    // been set up before.
    void SetStored(const std::string& section, const std::string& name, const std::string& value) {
        clsRegistry(store_).SaveValue(value, {kLocalMachine, kSettingsKey, section, name});
    }

    test::TempDir home_;
    RegistryStore store_{home_ / "registry.sqlite3"};
    clsExchange exchange_{store_};
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<test::WindowFrontend> frontend_;
    std::unique_ptr<ScopedFrontend> scoped_;
};

TEST_F(MainWindowTest, CommandsShowTheirCaptionsAndTooltips) {
    struct Case {
        const char* name;
        const char* caption;
        const char* tooltip;
    };
    // An empty caption marks a picture button; an empty tooltip means the button has none.
    const Case buttons[] = {
        {"cmdRoute", "Route File", "Create RouteZAV to send to handheld"},
        {"cmdReRead", "Re-Read File", ""},
        {"cmdReading", "Reading File", "Receive Reading ZAV from handheld"},
        {"cmdRouteEdit", "", "Edit File used to Create RouteZAV to send to handheld"},
        {"cmdReReadEdit", "", "Edit File used to Create Re-Read ZAV to send to handheld"},
        {"cmdSetup", "Setup", "Change conversion properties"},
        {"btnAdvanced", "Advanced", ""},
        {"btnInstall", "Install to Unit(s)", ""},
        {"btnLog", "Open Log", "Opens log using notepad for printing"},
        {"btnClear", "Clear Log", "Clears previous results from log window"},
    };
    for (const Case& c : buttons) {
        SCOPED_TRACE(c.name);
        QPushButton* button = Button(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(PlainCaption(button->text()), c.caption);
        EXPECT_EQ(button->toolTip(), c.tooltip);
    }
    // The picture buttons are named by their tooltips.
    for (const char* name : {"cmdRouteEdit", "cmdReReadEdit"})
        EXPECT_EQ(Button(name)->accessibleName(), Button(name)->toolTip()) << name;
    // Each menu action is checked by object name against its caption without the mnemonic.
    const std::pair<const char*, const char*> menus[] = {
        {"mnuViewer", "Viewer..."},
        {"mnuExit", "Exit"},
        {"mnuRoute", "Make Route Download File"},
        {"mnuReRead", "Make ReRead Download File"},
        {"mnuReading", "Process Readings File"},
        {"mnuSetup", "Configure Interchange"},
        {"mnuLoadDist", "Load Distribution"},
        {"mnuCreateDist", "Create Distribution"},
        {"mnuAbout", "About"},
        {"mnuUsage", "Usage"},
        {"mnuMaps", "Maps"},
    };
    for (const auto& [name, caption] : menus) {
        SCOPED_TRACE(name);
        ASSERT_NE(Action(name), nullptr);
        EXPECT_EQ(PlainCaption(Action(name)->text()), caption);
    }
    // The window title carries the version, while MainTitle with this argument gives only the
    // program's name.
    EXPECT_EQ(main_->windowTitle(), "ZavDepot v3.0.0");
    EXPECT_EQ(MainTitle("PENDREL"), "ZavDepot");
}

TEST_F(MainWindowTest, OnlyCommandsThatCanRunAreEnabled) {
    // Conversion commands stay off until a conversion is set for them.
    for (const char* name : {"cmdRoute", "cmdReRead", "cmdReading"}) EXPECT_FALSE(Button(name)->isEnabled()) << name;
    for (const char* name :
         {"cmdRouteEdit", "cmdReReadEdit", "btnLog", "btnClear", "cmdSetup", "btnInstall", "btnAdvanced"})
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    for (const char* name : {"mnuRoute", "mnuReRead", "mnuReading"}) EXPECT_FALSE(Action(name)->isEnabled()) << name;
    for (const char* name :
         {"mnuViewer", "mnuExit", "mnuLoadDist", "mnuCreateDist", "mnuAbout", "mnuSetup", "mnuUsage", "mnuMaps"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;

    // Setting one conversion enables only its button and its menu entry.
    main_->SetConversion(Conversion::ReRead, {[] { return true; }});
    EXPECT_TRUE(Button("cmdReRead")->isEnabled());
    EXPECT_TRUE(Action("mnuReRead")->isEnabled());
    EXPECT_FALSE(Button("cmdRoute")->isEnabled());
}

TEST_F(MainWindowTest, ConversionShowsItsProgressOnAPanelAndHoldsEveryOtherCommand) {
    main_->show();
    QPushButton* route = Button("cmdRoute");
    // The progress panel must take exactly the place of the button that started the run.
    const QRect buttonPlace = route->geometry();
    int runs = 0;
    int reReadRuns = 0;
    // ReRead counts its runs; it must stay at 0, since its commands are used only while Route is
    // running.
    main_->SetConversion(Conversion::ReRead, {[&] { return ++reReadRuns > 0; }});
    main_->SetConversion(
        Conversion::Route, {[&]() -> bool {
            ++runs;
            EXPECT_TRUE(main_->IsRunning());
            EXPECT_TRUE(route->isHidden());
            EXPECT_TRUE(main_->Panel().isVisible());
            EXPECT_EQ(main_->Panel().geometry(), buttonPlace);
            EXPECT_EQ(main_->Panel().Caption(), "Route File");
            // The busy pointer is shown for the length of the run.
            EXPECT_TRUE(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
            // Every button and every menu action is disabled while a conversion runs.
            for (QPushButton* b : main_->findChildren<QPushButton*>())
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            for (QAction* a : main_->menuBar()->findChildren<QAction*>())
                EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

            AddLog("Info: Route conversion started");
            SetProgressButton(300, 150);  // events run here: clicks and closing must change nothing
            // 150 of 300 is half, so the bar fills half of the panel's inner width: an inner width
            // of 200 gives a bar of 100.
            EXPECT_EQ(main_->Panel().BarWidth(), main_->Panel().contentsRect().width() / 2);
            QTest::mouseClick(Button("cmdReRead"), Qt::LeftButton);
            Action("mnuReRead")->trigger();
            // A nested start is ignored while a run is going on, so runs stays 1.
            main_->RunConversion(Conversion::Route);
            // Closing is refused while running; the window stays visible.
            main_->close();
            EXPECT_TRUE(main_->isVisible());
            // An empty line reaches the log as an empty line, as the expected text below shows.
            AddLog("");
            AddLog("Info: 3 meters written");
            return true;
        }});

    QTest::mouseClick(route, Qt::LeftButton);

    // Once the run returns, the panel is hidden, the button is back and enabled, the pointer is
    // restored and every command is usable again.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(reReadRuns, 0);
    EXPECT_FALSE(main_->IsRunning());
    EXPECT_FALSE(route->isHidden());
    EXPECT_TRUE(main_->Panel().isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(route->isEnabled());
    EXPECT_TRUE(Button("cmdReRead")->isEnabled());
    EXPECT_TRUE(Button("cmdSetup")->isEnabled());
    EXPECT_TRUE(Action("mnuLoadDist")->isEnabled());
    EXPECT_TRUE(Action("mnuUsage")->isEnabled());
    EXPECT_EQ(main_->Log().Text(), "Info: Route conversion started\n\nInfo: 3 meters written\n");
    EXPECT_TRUE(Calls().empty());
    // The single progress report was also passed to the frontend.
    EXPECT_EQ(frontend_->fake.progress, (std::vector<std::pair<long, long>>{{300, 150}}));
}

// Converters report progress at every meter. The display follows at most 30 times a second, repaints
// only when the bar's drawn width changes, and the window's events run at that pace too (a run of many
// thousand reports must not spend its time on the screen), yet often enough to stay responsive.
TEST_F(MainWindowTest, ProgressFollowsTheWorkAtMostThirtyTimesASecond) {
    main_->show();
    QApplication::processEvents();
    // Counts paint events on the panel without consuming them.
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    };
    struct Case {
        const char* what;
        bool moving;  // the bar grows, or the work reports the same point again and again
    };
    for (const Case c : {Case{"moving bar", true}, Case{"still bar", false}}) {
        SCOPED_TRACE(c.what);
        Counter counter;
        int turns = 0;  // how often the window's events ran
        QTimer eventTurns;
        // A zero-interval timer fires once on each turn of the event loop, so turns counts how
        // often the window's events ran.
        QObject::connect(&eventTurns, &QTimer::timeout, [&] { ++turns; });
        qint64 ran = 0;
        main_->SetConversion(Conversion::Route, {[&] {
                                 main_->Panel().installEventFilter(&counter);
                                 eventTurns.start(0);
                                 QElapsedTimer clock;
                                 clock.start();
                                 // A large maximum keeps the moving bar short of full: at 10 per
                                 // report it takes a million reports to reach it.
                                 const long max = 10'000'000;
                                 for (long i = 0; clock.elapsed() < 400; ++i)
                                     SetProgressButton(max, c.moving ? std::min(i * 10, max) : 5);
                                 ran = clock.elapsed();
                                 eventTurns.stop();
                                 main_->Panel().removeEventFilter(&counter);
                                 return true;
                             }});
        main_->RunConversion(Conversion::Route);
        // The allowed count is the rate times the seconds run, plus 2 for the edges: 400 ms at 30
        // a second, as the test's name puts it, gives 12 + 2 = 14.
        const int allowed = static_cast<int>(ran * kProgressPerSecond / 1000) + 2;
        EXPECT_LE(turns, allowed);
        // At least 4 turns in about 400 ms shows the window stayed responsive.
        EXPECT_GE(turns, 4);  // the window stayed responsive
        EXPECT_LE(counter.paints, allowed);
        if (!c.moving) {
            EXPECT_LE(counter.paints, 1);  // a bar that does not move is not drawn again
        }
    }
}

// A run with many warnings: 30,000 lines reach the log, in order, well under a second, the newest in view.
TEST_F(MainWindowTest, ThirtyThousandLogLinesTakeWellUnderASecond) {
    main_->show();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 30000; ++i) main_->AddLog("Warning: Meter " + std::to_string(i) + " read outside its range");
    // processEvents and repaint fall inside the timed part, so drawing the lines counts towards
    // the second too.
    QApplication::processEvents();
    main_->repaint();
    EXPECT_LT(clock.elapsed(), 1000);
    const QString text = main_->Log().Text();
    // Every line ends with a newline, so the newline count is the line count.
    EXPECT_EQ(text.count('\n'), 30000);
    EXPECT_TRUE(text.endsWith("Meter 29999 read outside its range\n"));
    EXPECT_TRUE(text.startsWith("Warning: Meter 0 read"));
    QScrollBar* bar = main_->Log().verticalScrollBar();
    // The view is scrolled to the bottom, where the newest line is.
    EXPECT_EQ(bar->value(), bar->maximum());
    main_->ClearLog();
    EXPECT_TRUE(main_->Log().IsEmpty());
    EXPECT_EQ(main_->Log().Text(), "");
}

TEST_F(MainWindowTest, UnfinishedConversionAsksToCheckTheLog) {
    main_->ClearLog();
    main_->SetConversion(Conversion::Route, {[] {
                             AddLog("Error: Route Source file not specified");
                             return false;
                         }});
    // This driver throws instead of logging and returning false.
    main_->SetConversion(Conversion::ReRead, {[]() -> bool { throw RuntimeError(6, "Overflow"); }});

    main_->RunConversion(Conversion::Route);
    // A run that logged its own error gets only the check-log message.
    EXPECT_EQ(Calls(), (std::vector<std::string>{kCheckLog}));
    EXPECT_TRUE(Button("btnLog")->isEnabled());
    EXPECT_TRUE(Button("btnClear")->isEnabled());

    // An error that escapes a driver is shown, counts as an unfinished run and leaves the window usable.
    Calls().clear();
    main_->RunConversion(Conversion::ReRead);
    // An escaped error's text is shown first, titled Error, then the usual check-log message.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ShowMessage(Error|Overflow)", kCheckLog}));
    EXPECT_FALSE(main_->IsRunning());
    EXPECT_TRUE(Button("cmdReRead")->isEnabled());
}

TEST_F(MainWindowTest, ReadingCommandChoosesItsSourceFirstAndFollowsUpASuccess) {
    std::vector<std::string> steps;
    bool choose = false;
    // The three callables are convert, choose and reports, but a run calls choose first, converts
    // only when choose returns true, and calls reports only after a conversion that succeeded.
    main_->SetConversion(Conversion::Reading, {[&] { return steps.push_back("convert"), true; },
                                               [&] { return steps.push_back("choose"), choose; },
                                               [&] {
                                                   // The reports' windows wait for the user: the normal pointer, not
                                                   // the busy one.
                                                   EXPECT_EQ(QApplication::overrideCursor(), nullptr);
                                                   steps.push_back("reports");
                                               }});
    main_->RunConversion(Conversion::Reading);  // nothing chosen: stops without a word
    EXPECT_EQ(steps, (std::vector<std::string>{"choose"}));
    choose = true;
    main_->RunConversion(Conversion::Reading);
    // The second run chooses, converts and then follows up with the reports.
    EXPECT_EQ(steps, (std::vector<std::string>{"choose", "choose", "convert", "reports"}));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, ClearLogEmptiesTheLogAndDisablesItselfAndOpenLog) {
    main_->AddLog("Info: one");
    QTest::mouseClick(Button("btnClear"), Qt::LeftButton);
    EXPECT_TRUE(main_->Log().IsEmpty());
    EXPECT_FALSE(Button("btnClear")->isEnabled());
    EXPECT_FALSE(Button("btnLog")->isEnabled());
}

TEST_F(MainWindowTest, OpenLogHandsTheWholeLogToTheTextEditor) {
    std::vector<QString> opened;
    // The editor hook is replaced so no real application opens; it records each file's path and
    // reports success.
    main_->OpenInEditor = [&](const QString& path) { return opened.push_back(path), true; };
    auto read = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    };
    main_->OpenLog();  // an empty log opens an empty text
    main_->AddLog("Info: caf\xE9 \x80 5");
    main_->AddLog("");
    main_->AddLog("Error: last");
    QTest::mouseClick(Button("btnLog"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2u);
    // Each OpenLog writes a file of its own, so the first is still readable after the second.
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_EQ(read(opened[0]), "");
    EXPECT_EQ(read(opened[1]), "Info: caf\u00E9 \u20AC 5\n\nError: last\n");

    // Without an application for plain text, the log shows in the program's own text window.
    std::vector<QString> shown;
    // When the editor hook returns false, OpenLog hands the file to the text window hook instead,
    // without a message.
    main_->OpenInEditor = [](const QString&) { return false; };
    main_->ShowTextWindow = [&](const QString& path) { shown.push_back(path); };
    main_->OpenLog();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(read(shown[0]), "Info: caf\u00E9 \u20AC 5\n\nError: last\n");
    EXPECT_TRUE(Calls().empty());
}

// The picture buttons show the sources as text whatever their extension: in the desktop's application for
// plain text, else in the program's own window. A missing source is reported as missing, naming the file
// and why; an empty setting as not specified.
TEST_F(MainWindowTest, EditButtonsShowTheSourceFilesFromTheHomeFolder) {
    std::vector<QString> opened;
    std::vector<QString> shown;
    bool hasTextApplication = true;
    // Records and succeeds only while hasTextApplication is true; false makes the edit buttons
    // fall back to ShowTextWindow.
    main_->OpenInEditor = [&](const QString& path) { return hasTextApplication && (opened.push_back(path), true); };
    main_->ShowTextWindow = [&](const QString& path) { shown.push_back(path); };
    test::TempDir elsewhere;
    std::filesystem::create_directories(home_ / "routes");
    WriteFileBytes(home_ / "routes/route.dat", "1,2,3\r\n");
    WriteFileBytes(elsewhere / "rereads.txt", "4\r\n");
    // A relative source is resolved against the home folder; an absolute one is used as it stands.
    exchange_.RouteSource = "routes/route.dat";
    exchange_.ReReadSource = (elsewhere / "rereads.txt").string();
    QTest::mouseClick(Button("cmdRouteEdit"), Qt::LeftButton);
    QTest::mouseClick(Button("cmdReReadEdit"), Qt::LeftButton);
    const QString route = QString::fromStdString((home_ / "routes/route.dat").string());
    EXPECT_EQ(opened, (std::vector<QString>{route, QString::fromStdString((elsewhere / "rereads.txt").string())}));
    hasTextApplication = false;
    QTest::mouseClick(Button("cmdRouteEdit"), Qt::LeftButton);
    EXPECT_EQ(shown, std::vector<QString>{route});
    EXPECT_TRUE(Calls().empty());

    exchange_.RouteSource = "";
    exchange_.ReReadSource = "gone.dat";
    QTest::mouseClick(Button("cmdRouteEdit"), Qt::LeftButton);
    QTest::mouseClick(Button("cmdReReadEdit"), Qt::LeftButton);
    // An empty setting is reported as not specified; a missing file as not existing, with its path
    // resolved against home and the system's reason.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ShowMessage(Marquand|Route Source not specified)",
                                                 "ShowMessage(Marquand|ReRead Source does not exist: " +
                                                     (home_ / "gone.dat").string() + ": No such file or directory)"}));
    // Neither failure reached the text window; its one entry is from earlier.
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(MainWindowTest, FirstRunOffersADistributionAndLoadsTheSettingsEitherWay) {
    // A stored route source alone does not count as setup: the question is still asked, and the
    // settings load after No as well.
    SetStored("Route", "Source", "route.txt");
    frontend_->fake.yesNoAnswers = {false};
    main_->LoadExchangeSettings();
    EXPECT_EQ(Calls(), (std::vector<std::string>{kFirstRun}));
    EXPECT_EQ(exchange_.RouteSource, "route.txt");

    // Yes loads the distribution chosen in the dialog, then the settings it brought.
    test::TempDir office;
    {
        RegistryStore other(office / "registry.sqlite3");
        clsRegistry(other).SaveValue("Billing", {kLocalMachine, kSettingsKey, "Route", "Map"});
        clsDist(other, office.Path()).WriteDist((office / "office.dst").string());
    }
    std::vector<std::string> dialogs;
    // Replaces the file dialog; it records the title, marks a save dialog, and returns the
    // office's distribution.
    main_->ChooseDistFile = [&](const DistFileDialog& dialog, bool save) {
        dialogs.push_back(dialog.title + (save ? " (save)" : ""));
        return (office / "office.dst").string();
    };
    Calls().clear();
    frontend_->fake.yesNoAnswers = {true};
    main_->LoadExchangeSettings();
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           kFirstRun, "ShowMessage(Distribution|" + (office / "office.dst").string() + " loaded.)"}));
    // Only the load dialog was opened.
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Load Distribution"}));
    EXPECT_EQ(exchange_.RouteMap, "Billing");

    Calls().clear();
    main_->LoadExchangeSettings();  // a route map is set: no question
    EXPECT_TRUE(Calls().empty());
}

TEST_F(MainWindowTest, CreateDistributionWritesTheFileTheDialogNames) {
    SetStored("Route", "Map", "Billing");
    // The dialog must be the save dialog with this title, and its answer names the file to write.
    main_->ChooseDistFile = [&](const DistFileDialog& dialog, bool save) {
        EXPECT_EQ(dialog.title, "Save Distribution");
        EXPECT_TRUE(save);
        return (home_ / "setup.dst").string();
    };
    Action("mnuCreateDist")->trigger();
    std::ifstream written(home_ / "setup.dst", std::ios::binary);
    std::string first;
    std::getline(written, first);
    // The first line of a written distribution is its header; getline keeps the carriage return of
    // the CRLF line end.
    EXPECT_EQ(first, "DIST 1.2\r");
}

TEST_F(MainWindowTest, WindowKeepsItsMinimumSizeAndTheLogFillsTheRest) {
    main_->show();
    QWidget* inner = main_->centralWidget();
    const QRect log = main_->Log().geometry();
    const QRect install = Button("btnInstall")->geometry();
    const QSize minimum = MainMinimumSize(log.x(), install);
    // The minimum comes from the log's left margin and the install button: a log at x 8 and a
    // button at y 300 with height 24 give 16 by 300 + (73 / 2), that is 16 by 336.
    EXPECT_EQ(minimum, QSize(2 * log.x(), install.y() + (3 * install.height() + 1) / 2));

    // Shrinking below the minimum must still leave the central widget at least that large.
    main_->resize(50, 50);
    QApplication::processEvents();
    EXPECT_GE(inner->width(), minimum.width());
    EXPECT_GE(inner->height(), minimum.height());

    main_->resize(900, 600);
    QApplication::processEvents();
    const QRect filled = main_->Log().geometry();
    // Growing the window keeps the log's top-left corner where it was.
    EXPECT_EQ(filled.topLeft(), log.topLeft());
    EXPECT_EQ(inner->width() - filled.right() - 1, filled.y());    // the top margin again at the right
    EXPECT_EQ(inner->height() - filled.bottom() - 1, filled.y());  // and at the bottom
}

TEST_F(MainWindowTest, PositionSurvivesARestart) {
    main_->show();
    main_->move(40, 30);
    main_->resize(820, 540);
    main_->close();
    QSettings stored(kCompanyName, kAppTitle);
    // The width is stored in twips, pixels times kTwipsPerPixel, and WindowState is "0" for a
    // normal window.
    EXPECT_EQ(stored.value("frmMain/Width").toString(), QString::number(820 * kTwipsPerPixel));
    EXPECT_EQ(stored.value("frmMain/WindowState").toString(), "0");

    // A new window reads the stored position and size back.
    Open();
    EXPECT_EQ(main_->pos(), QPoint(40, 30));
    EXPECT_EQ(main_->size(), QSize(820, 540));

    // Closed maximized: only the state is stored, and the window reopens maximized.
    main_->showMaximized();
    main_->close();
    // A maximized close writes only the state, so the width from the normal close before stays
    // stored.
    EXPECT_EQ(QSettings(kCompanyName, kAppTitle).value("frmMain/Width").toString(), QString::number(820 * 15));
    Open();
    EXPECT_TRUE(main_->windowState() & Qt::WindowMaximized);

    // Closed minimized: nothing is stored, so the state of the close before holds.
    main_->showMinimized();
    main_->close();
    // The state stored by the maximized close stays in place.
    EXPECT_EQ(QSettings(kCompanyName, kAppTitle).value("frmMain/WindowState").toString(), "2");
}

TEST_F(MainWindowTest, UnusableStoredCoordinatesKeepTheDesignedOnes) {
    const QSize designed = main_->size();
    {
        QSettings stored(kCompanyName, kAppTitle);
        stored.beginGroup("frmMain");
        stored.setValue("WindowState", "0");
        // Width parses but Height does not; one unusable value is enough for the designed size to
        // be kept.
        stored.setValue("Width", "150");
        stored.setValue("Height", "tall");
    }
    Open();
    EXPECT_EQ(main_->size(), designed);
}

}  // namespace
}  // namespace zav
