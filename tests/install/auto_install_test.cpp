// The automatic install after a conversion and the installation of the handheld program files.
#include "install/auto_install.h"

#include <gtest/gtest.h>

#include "core/file_io.h"
#include "install/hotsync.h"
#include "install/unit_install.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// Each test gets a fresh temp folder as the home folder, a HotSync desktop with two registered
// users, and a source database holding "route"; the tests then compare what reached the fake
// frontend.
class AutoInstallTest : public testing::Test {
  protected:
    test::TempDir dir;
    test::FakeFrontend ui;
    // The tests read the prompts and messages of the code under test from ui.calls and its log
    // lines from ui.log, so both go through this fake.
    ScopedFrontend scoped{ui};
    // Members are built in declaration order, so dir exists before the source path is formed from
    // it.
    std::string source = (dir / "RouteZAV.pdb").string();

    void SetUp() override {
        HotSyncDesktop desktop(dir.Path());
        // The prompt test expects these two users offered in this order, as "Unit 1,Unit 2".
        desktop.UmAddUser("Unit 1", 0);
        desktop.UmAddUser("Unit 2", 0);
        WriteFileBytes(source, "route");
    }
    // A scheduled file waits here until the next HotSync: the home folder's
    // hotsync/<user>/Install.
    fs::path Install(const std::string& user) const { return dir / "hotsync" / user / "Install"; }
};

TEST_F(AutoInstallTest, AppliesOnlyToPalmFilesWithTheSwitchOn) {
    struct Case {
        const char* type;
        std::int16_t on;
        bool applies;
    } cases[] = {{"PDB", -1, true}, {"PRC", -1, true}, {"pdb", -1, false}, {"VFS", -1, false}, {"PDB", 0, false}};
    for (const auto& c : cases) EXPECT_EQ(AutoInstallApplies(c.type, c.on), c.applies) << c.type << c.on;
}

TEST_F(AutoInstallTest, ScheduledForTheConfiguredUnitThenRemovedOrLeft) {
    // The settings are unit, Prompt and Leave; the spaces around "  Unit 2 " are trimmed, so the
    // log names Unit 2, and with Leave off the source is copied and then removed.
    ASSERT_TRUE(InstallPRC(source, {"  Unit 2 ", false, false}, dir.Path()));
    EXPECT_EQ(ui.log, (V{"Info: " + source + " copied to HotSync install folder for Unit 2",
                         "Info: " + source + " Removed from destination folder"}));
    EXPECT_EQ(ReadFileBytes(Install("Unit 2") / "RouteZAV.pdb"), "route");
    EXPECT_FALSE(fs::exists(source));
    // With Prompt off and a unit given, nothing is asked and no message box is shown.
    EXPECT_TRUE(ui.calls.empty()) << "no prompt, no message";

    // A newer database replaces the one still waiting; with Leave on it stays in place.
    ui.log.clear();
    // The same name is already waiting from the first run; the newer bytes must replace it.
    WriteFileBytes(source, "route 2");
    ASSERT_TRUE(InstallPRC(source, {"Unit 2", false, true}, dir.Path()));
    EXPECT_EQ(ui.log, (V{"Info: " + source + " copied to HotSync install folder for Unit 2"}));
    EXPECT_EQ(ReadFileBytes(Install("Unit 2") / "RouteZAV.pdb"), "route 2");
    EXPECT_TRUE(fs::exists(source));
    EXPECT_TRUE(ui.calls.empty());
}

// The prompt appears when the unit is blank after trimming or Prompt is on, and an empty answer
// counts as cancel.
TEST_F(AutoInstallTest, TheUnitPromptDecidesWhenAskedFor) {
    struct Case {
        AutoInstallSettings settings;
        std::string answer;
        bool scheduled;
    } cases[] = {
        {{"   ", false, true}, "Unit 1", true},    // only spaces: no default unit
        {{"Unit 2", true, true}, "Unit 1", true},  // Prompt on: asked even with a default unit
        {{"Unit 2", true, false}, "", false},      // cancelled: nothing logged, the file stays
        {{"", false, false}, "", false},
    };
    for (const auto& c : cases) {
        ui.log.clear();
        ui.calls.clear();
        // One queued answer for the single PromptUnit call each case makes.
        ui.unitAnswers = {c.answer};
        // Clears what earlier cases scheduled, so the exists check reflects only this case.
        fs::remove_all(Install("Unit 1"));
        EXPECT_EQ(InstallPRC((dir / "RouteZAV.pdb").string(), c.settings, dir.Path()), c.scheduled);
        EXPECT_EQ(ui.calls, (V{"PromptUnit(Unit 1,Unit 2)"}));
        EXPECT_EQ(fs::exists(Install("Unit 1") / "RouteZAV.pdb"), c.scheduled);
        // Scheduled cases have Leave on and the others schedule nothing, so every case keeps the
        // source.
        EXPECT_TRUE(fs::exists(source)) << "Leave on, or not scheduled";
        if (!c.scheduled) {
            EXPECT_TRUE(ui.log.empty());
        }
    }
}

TEST_F(AutoInstallTest, FailuresAreLoggedAndKeepTheFile) {
    // The file is missing: the installer's message, then the run-log error.
    fs::remove(source);
    // A missing source is refused with the installer's message and a run-log error, and the call
    // returns false.
    EXPECT_FALSE(InstallPRC(source, {"Unit 1", false, false}, dir.Path()));
    EXPECT_EQ(ui.log, (V{"Error: Unable to automatically install route to Handheld unit"}));
    EXPECT_EQ(ui.calls,
              (V{"ShowMessage(Marquand|Application not found in " + dir.Path().string() + ": " + source + ")"}));

    // A unit name that cannot be a folder: reported as an error of the auto install.
    ui.log.clear();
    ui.calls.clear();
    WriteFileBytes(source, "route");
    // "../Unit 1" would reach outside the hotsync folder, so it is refused before any copy, and
    // the file stays.
    EXPECT_FALSE(InstallPRC(source, {"../Unit 1", false, false}, dir.Path()));
    EXPECT_EQ(ui.log, (V{"Error: Invalid unit name: \"../Unit 1\" occurred during auto install"}));
    EXPECT_EQ(ui.calls, (V{"ShowMessage(Error|Invalid unit name: \"../Unit 1\")"}));
    EXPECT_TRUE(fs::exists(source));
}

TEST_F(AutoInstallTest, NeverDeletesTheOnlyCopy) {
    // The withdrawal fails (a folder of that name waits): "already scheduled", and the new file stays.
    fs::create_directories(Install("Unit 1") / "RouteZAV.pdb" / "stuck");
    // Still reported as success, with the "already scheduled" message; the source is kept although
    // Leave is off.
    EXPECT_TRUE(InstallPRC(source, {"Unit 1", false, false}, dir.Path()));
    EXPECT_EQ(ui.calls, (V{"ShowMessage(Marquand|Application (" + source +
                           ") is already scheduled to be installed during next HotSync operation.)"}));
    EXPECT_EQ(ui.log, (V{"Info: " + source + " copied to HotSync install folder for Unit 1"}));
    EXPECT_EQ(ReadFileBytes(source), "route");

    // The destination is the install folder itself.
    ui.log.clear();
    ui.calls.clear();
    // The source already sits in the install folder, so the copy lands on itself.
    const std::string inPlace = (Install("Unit 2") / "RouteZAV.pdb").string();
    WriteFileBytes(inPlace, "in place");
    EXPECT_TRUE(InstallPRC(inPlace, {"Unit 2", false, false}, dir.Path()));
    // Its bytes must survive, and no removal is logged, although Leave is off.
    EXPECT_EQ(ReadFileBytes(inPlace), "in place");
    EXPECT_EQ(ui.log, (V{"Info: " + inPlace + " copied to HotSync install folder for Unit 2"}));
}

TEST_F(AutoInstallTest, RelativeSourceNamesAFileOfTheHomeFolder) {
    // A relative name resolves against the home folder, while the log keeps the name as given.
    EXPECT_TRUE(InstallPRC("RouteZAV.pdb", {"Unit 1", false, false}, dir.Path()));
    EXPECT_TRUE(fs::exists(Install("Unit 1") / "RouteZAV.pdb"));
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(ui.log, (V{"Info: RouteZAV.pdb copied to HotSync install folder for Unit 1",
                         "Info: RouteZAV.pdb Removed from destination folder"}));
}

TEST_F(AutoInstallTest, EditionsPickTheirHandheldProgram) {
    struct Case {
        const char* exe;
        const char* file;
    } cases[] = {{"ZavDepot", "ZAVELKORN.PRC"},
                 {"zavdepot", "ZAVELKORN.PRC"},
                 {"Pendrel", "CORVANDER.PRC"},
                 {"PENDREL", "CORVANDER.PRC"},
                 {"marquand", "ECORVANDER.PRC"},
                 {"zavdepot2", ""},
                 {"", ""}};
    // The edition match ignores case but must be exact, so "zavdepot2" and an empty name have no
    // program file.
    for (const auto& c : cases) EXPECT_EQ(HandheldProgramFile(c.exe), c.file) << c.exe;
}

TEST_F(AutoInstallTest, InstallUnitsSchedulesProgramThenMeazuraFilesPerUnit) {
    // Nothing in the home folder: each missing file is said once, naming it and why, not once per unit.
    EXPECT_FALSE(InstallUnits({"Unit 1", "Unit 2"}, true, "ZAVELKORN.PRC", dir.Path()));
    const std::string notFound = "Application not found in " + dir.Path().string() + ": ";
    const std::string why = ": No such file or directory";
    EXPECT_EQ(ui.calls, (V{"ShowMessage(Marquand|" + notFound + "ZAVELKORN.PRC" + why + ")",
                           "ShowMessage(Marquand|" + notFound + "MeazuraLib_V302b.prc" + why + ")",
                           "ShowMessage(Marquand|" + notFound + "MeazuraStartupPatch_V200b.prc" + why + ")"}));
    const V warnings{"Warning: Meazura Support extension file failed to install",
                     "Warning: Meazura Startup patch file failed to install"};
    // Each missing file is one error, each unit adds two warnings, and the summary counts 0 of 2
    // units × 3 files = 6.
    EXPECT_EQ(ui.log,
              (V{"Error: " + notFound + "ZAVELKORN.PRC" + why, "Error: " + notFound + "MeazuraLib_V302b.prc" + why,
                 "Error: " + notFound + "MeazuraStartupPatch_V200b.prc" + why, warnings[0], warnings[1], warnings[0],
                 warnings[1], "Warning: Install to Unit(s): 0 of 6 files scheduled for 2 units"}));

    // Every file there: a line per unit and file, in order, and the summary.
    ui.calls.clear();
    ui.log.clear();
    for (const char* f : {"ZAVELKORN.PRC", kMeazuraLibFile, kMeazuraStartupPatchFile}) WriteFileBytes(dir / f, f);
    EXPECT_TRUE(InstallUnits({"Unit 2"}, true, "ZAVELKORN.PRC", dir.Path()));
    // Without Meazura, only the program file goes, giving 1 file for 1 unit, with the singular
    // wording.
    EXPECT_TRUE(InstallUnits({"Unit 1"}, false, "ZAVELKORN.PRC", dir.Path()));
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(ui.log, (V{"Info: ZAVELKORN.PRC copied to HotSync install folder for Unit 2",
                         "Info: MeazuraLib_V302b.prc copied to HotSync install folder for Unit 2",
                         "Info: MeazuraStartupPatch_V200b.prc copied to HotSync install folder for Unit 2",
                         "Info: Install to Unit(s): 3 files scheduled for 1 unit",
                         "Info: ZAVELKORN.PRC copied to HotSync install folder for Unit 1",
                         "Info: Install to Unit(s): 1 file scheduled for 1 unit"}));
    EXPECT_TRUE(fs::exists(Install("Unit 2") / kMeazuraStartupPatchFile));
    EXPECT_TRUE(fs::exists(Install("Unit 1") / "ZAVELKORN.PRC"));
    EXPECT_FALSE(fs::exists(Install("Unit 1") / kMeazuraLibFile));

    // Only the program file missing: said once; the Meazura files still reach both units.
    ui.calls.clear();
    ui.log.clear();
    fs::remove(dir / "ZAVELKORN.PRC");
    // Units 3 and 4 are not registered users, yet each still gets both Meazura files, so 4 of 6
    // are scheduled.
    EXPECT_FALSE(InstallUnits({"Unit 3", "Unit 4"}, true, "ZAVELKORN.PRC", dir.Path()));
    EXPECT_EQ(ui.calls, (V{"ShowMessage(Marquand|" + notFound + "ZAVELKORN.PRC" + why + ")"}));
    EXPECT_EQ(ui.log.back(), "Warning: Install to Unit(s): 4 of 6 files scheduled for 2 units");
    EXPECT_TRUE(fs::exists(Install("Unit 4") / kMeazuraLibFile));

    // An unknown edition has no program file: said once, nothing scheduled.
    ui.calls.clear();
    ui.log.clear();
    // An empty program name schedules nothing, with one message and the summary 0 of 0.
    EXPECT_FALSE(InstallUnits({"Unit 1", "Unit 2"}, false, "", dir.Path()));
    EXPECT_EQ(ui.calls, (V{"ShowMessage(Marquand|No handheld program file belongs to this edition of the program.)"}));
    EXPECT_EQ(ui.log, (V{"Error: No handheld program file belongs to this edition of the program.",
                         "Warning: Install to Unit(s): 0 of 0 files scheduled for 2 units"}));
}

}  // namespace
}  // namespace zav
