// Help > Usage (F1) and Help > Maps show the user guide in a help window; a file given on the desktop's
// command line opens as what it is (a database in the viewer, a distribution after asking, anything else
// a message); runs started in the main window are kept in the run history.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QSettings>
#include <QTableView>
#include <QTextBrowser>
#include <fstream>

#include "core/file_io.h"
#include "core/identity.h"
#include "core/run_history.h"
#include "exchange/exchange.h"
#include "setup/dist.h"
#include "setup/registry.h"
#include "setup/registry_store.h"
#include "support/temp_dir.h"
#include "ui/frm_help.h"
#include "ui/frm_zav_view.h"
#include "ui/open_given_file.h"
#include "ui_support.h"

namespace zav {
namespace {

namespace fs = std::filesystem;

// Each test gets a new home folder, store and exchange; SetUp builds the main window on them and
// sends its messages to a fake frontend bound to that window.
class DesktopShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Settings are cleared first, so positions stored by another test do not reach this
        // window.
        QSettings(kCompanyName, kAppTitle).clear();
        main_ = std::make_unique<frmMain>(exchange_, store_, home_.Path(), "zavdepot");
        frontend_ = std::make_unique<test::WindowFrontend>(*main_);
        scoped_ = std::make_unique<ScopedFrontend>(*frontend_);
        main_->show();
    }
    // Destroys in the reverse order of creation: the scoped frontend before the frontend it refers
    // to, and both before the window the frontend wraps.
    void TearDown() override {
        scoped_.reset();
        frontend_.reset();
        main_.reset();
    }
    // Finds menu actions by object name under the menu bar; an unknown name gives null.
    QAction* Action(const char* name) const { return main_->menuBar()->findChild<QAction*>(name); }
    std::vector<std::string>& Calls() { return frontend_->fake.calls; }

    test::TempDir home_;
    RegistryStore store_{home_ / "registry.sqlite3"};
    clsExchange exchange_{store_};
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<test::WindowFrontend> frontend_;
    std::unique_ptr<ScopedFrontend> scoped_;
};

TEST_F(DesktopShellTest, UsageAndMapsShowTheGuide) {
    // Run from a build folder, the guide is read straight from the source tree.
    EXPECT_EQ(GuideSource(), QString(ZAV_SOURCE_DIR) + "/docs/guide.md") << "the repository's guide in a build folder";
    ASSERT_TRUE(Action("mnuUsage")->isEnabled());
    EXPECT_EQ(Action("mnuUsage")->shortcut(), QKeySequence(Qt::Key_F1));

    Action("mnuMaps")->trigger();
    auto* help = main_->findChild<frmHelp*>("frmHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_NE(help->Browser()->toPlainText().indexOf("The office's day"), -1);
    EXPECT_EQ(help->TopHeading(), kMapsChapter);
    // A picture is saved only when ZAV_SCREENSHOTS names a folder.
    if (const QString folder = qEnvironmentVariable("ZAV_SCREENSHOTS"); !folder.isEmpty())
        help->grab().save(folder + "/frmHelp-maps.png");

    Action("mnuUsage")->trigger();
    // The second help command reuses the window found above instead of adding another child
    // window.
    EXPECT_EQ(main_->findChildren<frmHelp*>().size(), 1) << "one help window, brought forward";
    EXPECT_EQ(help->TopHeading(), "ZavDepot user guide");
}

// Reads the guide's text directly, without a window, so a chapter removed from the file fails
// here.
TEST(Guide, EveryChapterOfTheOfficesDayIsThere) {
    const std::string guide = ReadFileBytes(fs::path(ZAV_SOURCE_DIR) / "docs" / "guide.md");
    for (const char* chapter : {"## The office's day", "## Setup and maps", "### A worked example",
                                "## The handheld options", "## Install to units", "## Distribution files",
                                "## The command line", "## Where files live", "## What happens when a run fails"})
        EXPECT_NE(guide.find(chapter), std::string::npos) << chapter;
    // The chapter Help > Maps scrolls to must exist as a level-two heading.
    EXPECT_NE(guide.find(std::string("## ") + kMapsChapter), std::string::npos) << "Help > Maps opens there";
}

TEST_F(DesktopShellTest, FilesGivenOnTheCommandLineAreClassified) {
    const fs::path fixtures = fs::path(ZAV_SOURCE_DIR) / "tests" / "fixtures" / "zav";
    // Content decides the kind, not the name: a .pdb holding plain text is unusable, while the
    // upper-case .DST below is still taken as a distribution.
    std::ofstream(home_ / "notes.pdb") << "just text";
    std::ofstream(home_ / "office.DST") << "[whatever]";
    // A folder whose name ends like a database file.
    fs::create_directories(home_ / "folder.pdb");
    // Each case pairs a file with its expected kind and a fragment that must appear in the problem
    // text; an empty fragment is found in any string, so those rows accept whatever problem text
    // is set.
    const struct {
        fs::path file;
        GivenFileKind kind;
        std::string problem;
    } cases[] = {
        {fixtures / "readings_v2.pdb", GivenFileKind::Database, ""},
        {fixtures / "readings_v2.vfs", GivenFileKind::Database, ""},
        {home_ / "office.DST", GivenFileKind::Distribution, ""},
        {home_ / "notes.pdb", GivenFileKind::Unusable, (home_ / "notes.pdb").string() + " is not a ZAV database."},
        {fixtures / "no_header.pdb", GivenFileKind::Unusable, "is not a ZAV database"},
        {home_ / "missing.pdb", GivenFileKind::Unusable, (home_ / "missing.pdb").string() + ": No such file"},
        {home_ / "folder.pdb", GivenFileKind::Unusable, "folder.pdb is a folder"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(ClassifyGivenFile(c.file, problem), c.kind) << c.file;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.file << ": " << problem;
    }
}

TEST_F(DesktopShellTest, ADatabaseOpensInTheViewerAndOtherFilesSaySo) {
    const fs::path database = fs::path(ZAV_SOURCE_DIR) / "tests" / "fixtures" / "zav" / "readings_v2.pdb";
    int shown = 0;
    // The handler counts openings, so the test can prove the viewer was shown exactly once during
    // the call and then closed.
    test::WhenModal<frmZAVView>([&](frmZAVView* viewer) {
        ++shown;
        EXPECT_EQ(viewer->Meters()->model()->rowCount(), 2);
        viewer->close();
    });
    OpenGivenFile(*main_, database);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Calls().empty());

    std::ofstream(home_ / "notes.txt") << "just text";
    OpenGivenFile(*main_, home_ / "notes.txt");
    ASSERT_EQ(Calls().size(), 1u);
    // rfind with position 0 tests only the start of the call, so anything after the first sentence
    // of the message is allowed.
    EXPECT_EQ(Calls()[0].rfind("ShowMessage(Marquand|" + (home_ / "notes.txt").string() + " is not a ZAV database.", 0),
              0u)
        << Calls()[0];
}

TEST_F(DesktopShellTest, ADistributionLoadsAfterAskingAndTheLoadIsKeptInTheHistory) {
    // The distribution is written from a separate office store, so loading it is the only way its
    // route map can reach this exchange.
    test::TempDir office;
    {
        RegistryStore other(office / "registry.sqlite3");
        clsRegistry(other).SaveValue("Billing", {kLocalMachine, kSettingsKey, "Route", "Map"});
        clsDist(other, office.Path()).WriteDist((office / "office.dst").string());
    }
    const std::string file = (office / "office.dst").string();
    const std::string question = "AskYesNo(Marquand|Load the distribution file " + file +
                                 "?\r\nIts settings and maps take the place of the ones set up now.)";
    Calls().clear();
    // The fake answers questions from this list in order; a No leaves the route map empty and
    // shows nothing more.
    frontend_->fake.yesNoAnswers = {false};
    OpenGivenFile(*main_, file);
    EXPECT_EQ(Calls(), std::vector<std::string>{question});
    EXPECT_EQ(exchange_.RouteMap, "");

    Calls().clear();
    frontend_->fake.yesNoAnswers = {true};
    OpenGivenFile(*main_, file);
    EXPECT_EQ(Calls(), (std::vector<std::string>{question, "ShowMessage(Distribution|" + file + " loaded.)"}));
    EXPECT_EQ(exchange_.RouteMap, "Billing");

    // The run history is kept in one file per day, found here from the current time.
    const fs::path day = RunHistoryFile(RunHistoryFolder(), std::time(nullptr));
    const std::string history = ReadFileBytes(day);
    EXPECT_NE(
        history.find(" | desktop: Load Distribution " + file + " | home " + home_.Path().string() + " | succeeded\n"),
        std::string::npos)
        << history;
}

// A failed run is recorded with its header line, then its log lines, then an empty line.
TEST_F(DesktopShellTest, ConversionsInTheMainWindowAreKeptInTheHistory) {
    main_->SetConversion(Conversion::Route, {[] {
                             AddLog("Info: Route conversion started");
                             AddLog("Error: the route map is missing");
                             return false;
                         }});
    main_->RunConversion(Conversion::Route);
    const std::string history = ReadFileBytes(RunHistoryFile(RunHistoryFolder(), std::time(nullptr)));
    EXPECT_NE(history.find(" | desktop: Route File | home " + home_.Path().string() +
                           " | failed\nInfo: Route conversion started\nError: the route map is missing\n\n"),
              std::string::npos)
        << history;
}

}  // namespace
}  // namespace zav
