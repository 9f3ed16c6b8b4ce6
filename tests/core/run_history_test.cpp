// The run history: each recorded run appends its header and run log to the file of its day, old days are
// removed after the retention, and a history that cannot be written never fails the run.
#include "core/run_history.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "core/clock.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the name matters to the history; the content just makes the file exist.
void Touch(const fs::path& file) { std::ofstream(file) << "old\n"; }

// Each test gets a fresh temporary folder, a fake frontend that collects log lines and calls, TZ
// fixed to UTC and a fixed clock. `dir` is declared before `folder` because `folder` is built from
// it.
class RunHistoryTest : public testing::Test {
  protected:
    void SetUp() override {
        // The unwritable-history notice is given only once, so it is reset for each test to see it
        // again.
        ResetRunHistoryNotice();
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC", 1);  // the day files and header times are local: fixed here
        tzset();
    }
    void TearDown() override {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> savedTz_;
    test::TempDir dir;
    fs::path folder = dir / "state" / "zavdepot";
    test::FakeFrontend ui;
    // Routes AddLog lines and dialog calls to `ui` for the life of the test.
    ScopedFrontend scoped{ui};
    // 2026-12-13 07:20:01 UTC
    ScopedFixedClock clock{1797146401};
};

TEST_F(RunHistoryTest, EachRunAppendsItsHeaderAndLogToTheFileOfItsDay) {
    for (const char* result : {"succeeded", "failed"}) {
        // The arguments are the command line, the home folder, the days to keep (90) and the
        // history folder.
        RecordedRun run("zavdepot route --source 'a b.txt'", "/srv/office", 90, folder);
        AddLog("Info: Route conversion started");
        AddLog("");
        AddLog(std::string("Warning: Caf\xe9"));  // bytes as the run log has them
        EXPECT_TRUE(run.Finish(result));
    }
    EXPECT_EQ(ui.log, (std::vector<std::string>{"Info: Route conversion started", "", "Warning: Caf\xe9",
                                                "Info: Route conversion started", "", "Warning: Caf\xe9"}))
        << "the run log itself is unchanged";
    // An entry is a header line of time with offset, command, home and result, then each log line,
    // then a blank line. Both runs land in one file because they share a day.
    const std::string entry = "=== 2026-12-13 07:20:01 +0000 | zavdepot route --source 'a b.txt' | home /srv/office | ";
    EXPECT_EQ(Read(folder / "2026-12-13.log"),
              entry + "succeeded\nInfo: Route conversion started\n\nWarning: Caf\xe9\n\n" + entry +
                  "failed\nInfo: Route conversion started\n\nWarning: Caf\xe9\n\n");
}

TEST_F(RunHistoryTest, ARunLeftUnfinishedIsRecordedAsFailedAndARunThatLoggedNothingIsNot) {
    {
        RecordedRun run("desktop: Route File", "/h", 90, folder);
        AddLog("Error: Could not write RouteZAV.pdb: No space left on device");
    }  // an exception on its way out, say
    {
        RecordedRun cancelled("desktop: Load Distribution", "/h", 90, folder);
        // A run that logged nothing writes no entry, and Finish says so by returning false.
        EXPECT_FALSE(cancelled.Finish("succeeded"));
    }
    EXPECT_EQ(Read(folder / "2026-12-13.log"),
              "=== 2026-12-13 07:20:01 +0000 | desktop: Route File | home /h | failed\n"
              "Error: Could not write RouteZAV.pdb: No space left on device\n\n");
}

TEST_F(RunHistoryTest, DaysOlderThanTheRetentionAreRemoved) {
    fs::create_directories(folder);
    // Today is 2026-12-13: with 90 days kept, 2026-09-14 is the oldest day kept.
    for (const char* name : {"2026-09-13.log", "2025-12-31.log", "2026-09-14.log", "2026-12-12.log", "notes.txt",
                             "2026-13-01.log", "2026-09-1x.log"})
        Touch(folder / name);
    RecordedRun run("zavdepot readings", "/h", 90, folder);
    AddLog("Info: done");
    EXPECT_TRUE(run.Finish("succeeded"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // Names that are not valid dates, such as month 13 or "1x", are left alone.
    EXPECT_EQ(left, (std::vector<std::string>{"2026-09-14.log", "2026-09-1x.log", "2026-12-12.log", "2026-12-13.log",
                                              "2026-13-01.log", "notes.txt"}))
        << "only day files past the retention go; other names are not the history's";

    // With one day kept, 2026-12-12 is within the limit and 2026-09-14 is not.
    RemoveOldHistory(folder, 1, Now());
    EXPECT_FALSE(fs::exists(folder / "2026-09-14.log"));
    EXPECT_TRUE(fs::exists(folder / "2026-12-12.log")) << "yesterday is within one day";
}

TEST_F(RunHistoryTest, AHistoryThatCannotBeWrittenIsSaidOnceAndNeverFailsTheRun) {
    // Creating state/zavdepot fails because state is a file.
    Touch(dir / "state");  // a file where the history's folder should be
    for (int i = 0; i < 2; ++i) {
        RecordedRun run("zavdepot route", "/h", 90, folder);
        AddLog("Info: 3 meters written");
        EXPECT_FALSE(run.Finish("succeeded"));
    }
    // The first run's line comes first, then the notice, then the second run's line; the second
    // run adds no notice.
    ASSERT_EQ(ui.log.size(), 3u) << "two runs' lines and one notice";
    EXPECT_EQ(ui.log[1].rfind("Notice: The run history could not be written: " + (dir / "state").string(), 0), 0u)
        << ui.log[1];
    EXPECT_EQ(ui.log[2], "Info: 3 meters written");
    EXPECT_TRUE(ui.calls.empty()) << "no message box, no question";
}

TEST_F(RunHistoryTest, TheDayFileMustBeAFileAndARetentionOfZeroKeepsNothing) {
    // A folder in the day file's place makes the append fail, and the notice names the day file.
    fs::create_directories(folder / "2026-12-13.log");  // a folder in the day file's place
    {
        RecordedRun run("zavdepot install U f", "/h", 90, folder);
        AddLog("Info: scheduled");
        EXPECT_FALSE(run.Finish("succeeded"));
    }
    EXPECT_NE(ui.log.back().find("2026-12-13.log"), std::string::npos) << ui.log.back();
    fs::remove(folder / "2026-12-13.log");
    // With a retention of 0, Finish writes nothing and returns false.
    RecordedRun off("zavdepot route", "/h", 0, folder);
    AddLog("Info: x");
    EXPECT_FALSE(off.Finish("succeeded"));
    EXPECT_FALSE(fs::exists(folder / "2026-12-13.log"));
}

TEST(RunHistoryFolder, FollowsXdgStateHome) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string keep = saved ? saved : "";
    setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(RunHistoryFolder(), fs::path("/var/state/zavdepot"));
    setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as the base directory rules say
    // The fallback is HOME/.local/state/zavdepot.
    EXPECT_EQ(RunHistoryFolder(), fs::path(std::getenv("HOME")) / ".local/state/zavdepot");
    if (saved)
        setenv("XDG_STATE_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace zav
