// The re-read conversion through the scripted frontend: one route "REREAD" holding every meter of the
// host's list, validated as routes are, no index or configuration records, and the checks, questions
// and automatic installation.
#include <gtest/gtest.h>

#include "advanced/advanced.h"
#include "core/clock.h"
#include "core/file_io.h"
#include "exchange/exchange.h"
#include "exchange/prompts.h"
#include "install/hotsync.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"
#include "zav/zav.h"

namespace zav {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// Columns: route, sequence, tag, meter type, read type, last reading date, address, name, account.
constexpr const char* kMap =
    "ZAV=1.1\r\nMAPTYPE=2\r\nMAPDELIMITER=,\r\nMAPQUOTE=\r\nMAPTERMINATOR= 3 \r\nMAPLENGTH=0\r\n"
    "RouteNbr=1,0,,,0\r\nSequence=2,0,,,0\r\nMeterTagNbr=3,0,,,0\r\nMeterType=4,0,,,0\r\nReadType=5,0,,,0\r\n"
    "LstReadingDate=6,0,,,26\r\nServiceAddress=7,0,,,0\r\nBillingName=8,0,,,0\r\nServiceUniqueID=9,0,,,0\r\n"
    "ScaleFactor=10,0,,,0\r\nUtilityCode=C,1\r\n";

constexpr std::time_t kNoon = 1736942400;

// Each test gets its own temporary folder, registry store, fake frontend and fixed clock, so logs
// and files from one test never reach another.
class ReReadConvertTest : public testing::Test {
  protected:
    test::TempDir dir;
    RegistryStore store{dir / "registry.sqlite3"};
    test::FakeFrontend ui;
    // While `scoped` lives, frontend output goes to `ui`, whose `log` holds the logged lines and
    // whose `calls` holds dialogs and questions in order.
    ScopedFrontend scoped{ui};
    ScopedFixedClock clock{kNoon};
    clsExchange ex{store};
    // Built from the same fixed time that `ConvertReRead` reads, so it equals the starting line
    // logged during a run.
    std::string started = "ReRead Conversion Starting " + ShortTime(kNoon) + " " + ShortDate(kNoon);

    void SetUp() override {
        // The prompts are shared between tests, so they are cleared before each one starts.
        Prompts().Clear();
        // Relative names such as `list.txt`, `ReRead.pdb` and map `T` resolve against this folder,
        // as the missing-source message in the checks test shows.
        ex.HomeFolder = dir.Path();
        ex.ReReadSource = "list.txt";
        ex.ReReadDestination = "ReRead.pdb";
        ex.ReReadMap = "T";
        ex.ReReadZAVType = "PDB";
        // Map `T` is read from `T.zcm` in the home folder; its `UtilityCode=C,1` gives every meter
        // `UtilityCode` 1.
        WriteFileBytes(dir / "T.zcm", kMap);
    }
    // Releases the shared advanced settings, which `IndexControl` changes in one test, so later
    // tests start without them.
    ~ReReadConvertTest() override { ReleaseSharedAdvanced(); }

    // Each entry becomes one CRLF-terminated line of `list.txt`; an empty vector writes an empty
    // file.
    bool Convert(const V& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        WriteFileBytes(dir / "list.txt", text);
        return ex.ConvertReRead();
    }
    // The four lines a run logs before any meter is read: source, destination, map, then the
    // starting time.
    V Opening() const { return {"Reading from list.txt", "Writing to ReRead.pdb", "Using Map: T", started}; }
    static V Join(V a, const V& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // Reads every record of the file in order, header first; a failed open is reported with the
    // file name.
    std::vector<Values> Records(const fs::path& file) {
        std::vector<Values> out;
        clsZAV db;
        EXPECT_NO_THROW(db.OpenZAVWithFileVersion(file)) << file;
        while (db.ReadData()) out.push_back(db.GetValues());
        return out;
    }
    static double Num(const Values& r, const char* field) { return ValueNumber(r.Item(field)); }
    static std::string Text(const Values& r, const char* field) { return ValueText(r.Item(field)); }
};

TEST_F(ReReadConvertTest, EveryMeterOfTheListOnTheRouteREREAD) {
    // The host names routes 0412 and 0500, yet all three meters land on one route; the tenth
    // column is the scale factor.
    ASSERT_TRUE(Convert({"0412,10,101,W,r,02/21/2026,1 ELM ST,SMITH,A1,7", "0500,20,102,G,P,,2 OAK ST,JONES,A2,0",
                         "0412,30,103,87,9,,3 FIR ST,LEE,A3,0"}));
    // The log ends with an empty line after the finish line.
    EXPECT_EQ(ui.log, Join(Opening(), {"3 meters written to ReRead ZAV File", "ReRead Conversion Finished", ""}));
    // With default settings the run asks nothing and shows no message.
    EXPECT_TRUE(ui.calls.empty());

    const auto records = Records(dir / "ReRead.pdb");
    ASSERT_EQ(records.size(), 5u);  // header, route, three meters: no index or configuration records
    const Values& header = records[0];
    EXPECT_EQ(Num(header, "RecType"), 0);
    EXPECT_EQ(Num(header, "RouteNbr"), 1);
    // The header's `PrvReading` and `MeterType` both equal three here, the number of meters in the
    // list.
    EXPECT_EQ(Num(header, "PrvReading"), 3);
    EXPECT_EQ(Num(header, "MeterType"), 3);
    EXPECT_EQ(Text(header, "Initials"), "ZAV loaded from list.txt");
    const Values& route = records[1];
    EXPECT_EQ(Num(route, "RecType"), 1);
    EXPECT_EQ(Num(route, "RouteNbr"), 1);
    EXPECT_EQ(Num(route, "PrvReading"), 3);
    EXPECT_EQ(Text(route, "Initials"), "REREAD");
    // The single route carries the name REREAD in both text fields.
    EXPECT_EQ(Text(route, "ResponseText"), "REREAD");

    struct Expected {
        double tag, meterType, readType, lastDate, scale;
        const char* address;
    };
    // Traced from the input: meter type `W` becomes 87 and `G` becomes 71, while `87` stays 87;
    // read type `r` gives 1, `P` gives 3 and `9` stays 9. The MM/DD/YYYY date becomes a YYYYMMDD
    // number, and an empty date or scale gives 0.
    const Expected expected[] = {
        {101, 87, 1, 20260221, 7, "1 ELM ST"}, {102, 71, 3, 0, 0, "2 OAK ST"}, {103, 87, 9, 0, 0, "3 FIR ST"}};
    for (int i = 0; i < 3; ++i) {
        const Values& m = records[static_cast<std::size_t>(i) + 2];
        EXPECT_EQ(Num(m, "RecType"), 2);
        EXPECT_EQ(Num(m, "RouteNbr"), 1);  // whatever route the host named
        EXPECT_EQ(Num(m, "MeterTagNbr"), expected[i].tag);
        EXPECT_EQ(Num(m, "MeterType"), expected[i].meterType);  // a letter's character code
        EXPECT_EQ(Num(m, "ReadType"), expected[i].readType);
        EXPECT_EQ(Num(m, "LstReadingDate"), expected[i].lastDate);
        EXPECT_EQ(Num(m, "ScaleFactor"), expected[i].scale);
        EXPECT_EQ(Num(m, "UtilityCode"), 1);
        EXPECT_EQ(Text(m, "ServiceAddress"), expected[i].address);
        EXPECT_EQ(Num(m, "CurReading"), 0);
        EXPECT_EQ(Num(m, "Status"), 0);
    }
}

TEST_F(ReReadConvertTest, IndexQuestionIsAskedButNoIndexIsWritten) {
    // Index control set to 2 makes the run ask whether to create indexes; the queued answer is
    // yes.
    ex.Advanced().IndexControl(2);
    ui.yesNoAnswers = {true};
    ASSERT_TRUE(Convert({"1,1,101,W,R,,A,B,C,0"}));
    EXPECT_EQ(ui.calls, V{"AskYesNo(Index Control|Create indexes?  \r\n(Takes longer to create and load, but speeds "
                          "lookups in the field.))"});
    // The question does not move the starting line from its usual place after the three opening
    // lines.
    EXPECT_EQ(ui.log[3], started);
    // Even after a yes there are only three records: header, route and the one meter.
    EXPECT_EQ(Records(dir / "ReRead.pdb").size(), 3u);
}

TEST_F(ReReadConvertTest, ValidationEndsOrSpoilsTheConversion) {
    // A duplicate radio tag stops at once.
    EXPECT_FALSE(Convert({"1,1,101,W,R,,1 ELM,SMITH,A", "1,2,101,W,R,,2 ELM,JONES,B"}));
    // The second line repeats tag 101, so the run stops there and logs that line's address and
    // name as info.
    EXPECT_EQ(ui.log, Join(Opening(), {"Meter Tag Number of 101 is duplicate in Line 2", "   Info: 2 ELM JONES"}));

    // An empty list.
    ui.log.clear();
    ui.yesNoAnswers = {true};
    EXPECT_FALSE(Convert({}));
    // An empty list fails with this as the last logged line.
    EXPECT_EQ(ui.log.back(), "The ReReadZAV contains no meter records. The ReReadZAV file is unusable.");

    // A required field missing: accepted with a warning.
    ui.log.clear();
    ui.yesNoAnswers = {true};
    // The seventh column, the address, is empty; the meter is still written and the finish line
    // reports warnings.
    EXPECT_TRUE(Convert({"1,1,101,W,R,,,SMITH,A"}));
    EXPECT_EQ(V(ui.log.end() - 4, ui.log.end()),
              (V{"ServiceAddress empty in Line 1", "1 meters written to ReRead ZAV File",
                 "ReRead Conversion Finished with Warnings", ""}));

    // A number too large for its field ends the conversion with the line it was on.
    ui.log.clear();
    ui.yesNoAnswers = {true};
    EXPECT_FALSE(Convert({"1,1,101,W,R,,A,B,C", "1,2,102,W,99999999999,,A,B,C"}));
    EXPECT_EQ(ui.calls.back(), "ShowMessage(Error|Overflow in field ReadType)");
    EXPECT_EQ(ui.log.back(), "Error: Overflow in field ReadType in Line 2");
}

TEST_F(ReReadConvertTest, ChecksAndTheOverwriteQuestion) {
    struct Case {
        std::function<void(clsExchange&)> change;
        V log;
    };
    // One valid source is shared by every case; each case breaks a single setting.
    WriteFileBytes(dir / "list.txt", "1,1,101,W,R,,A,B,C\r\n");
    // The expected logs show the order of checks: source, then destination, then map. Each line
    // logged before the failing check stays in the log, a blank source counts as unspecified, and
    // `./list.txt` is recognized as the source itself.
    const Case cases[] = {
        {[](clsExchange& x) { x.ReReadSource = " "; }, {"Error: ReRead Source not specified"}},
        {[](clsExchange& x) { x.ReReadSource = "none.txt"; },
         {"Error: ReRead Source does not exist: " + (dir / "none.txt").string() + ": No such file or directory"}},
        {[](clsExchange& x) { x.ReReadDestination = ""; },
         {"Reading from list.txt", "Error: ReRead Destination not specified"}},
        {[](clsExchange& x) { x.ReReadDestination = "./list.txt"; },
         {"Reading from list.txt", "Writing to ./list.txt",
          "Error: ReRead Source and ReRead Destination are the same file"}},
        {[](clsExchange& x) { x.ReReadMap = ""; },
         {"Reading from list.txt", "Writing to ReRead.pdb", "Error: ReRead Conversion Map not specified"}},
        {[](clsExchange& x) { x.ReReadMap = "None"; },
         {"Reading from list.txt", "Writing to ReRead.pdb", "Using Map: None",
          "Error: Could not load ReRead Conversion Map"}},
        {[](clsExchange& x) { x.ReReadMap = "Host"; },
         {"Reading from list.txt", "Writing to ReRead.pdb", "Using Map: Host",
          "Error: ReRead Conversion Map must be Fixed or Delimited, not type 3 (MVRS)"}},
        {[](clsExchange& x) { x.ReReadMap = "Odd"; },
         {"Reading from list.txt", "Writing to ReRead.pdb", "Using Map: Odd",
          "Error: ReRead Conversion Map must be Fixed or Delimited, not type 9"}},
    };
    WriteFileBytes(dir / "Host.zcm", "MAPTYPE=3\r\n");
    WriteFileBytes(dir / "Odd.zcm", "MAPTYPE=9\r\n");
    for (const Case& c : cases) {
        // A fresh exchange per case, so a changed setting never carries over to the next case.
        clsExchange x(store);
        x.HomeFolder = ex.HomeFolder;
        // Assigning through the `ExchangeSettings` base copies `ex`'s settings into `x` before the
        // one change is applied.
        static_cast<ExchangeSettings&>(x) = ex;
        c.change(x);
        ui.log.clear();
        EXPECT_FALSE(x.ConvertReRead());
        EXPECT_EQ(ui.log, c.log);
    }
    // None of the failed checks touched the source or created a destination.
    EXPECT_EQ(ReadFileBytes(dir / "list.txt"), "1,1,101,W,R,,A,B,C\r\n");
    EXPECT_FALSE(fs::exists(dir / "ReRead.pdb"));

    WriteFileBytes(dir / "ReRead.pdb", "old");
    ui.log.clear();
    ui.yesNoAnswers = {false};
    // With an existing destination the run asks to overwrite; answering no fails it and leaves the
    // old bytes in place.
    EXPECT_FALSE(ex.ConvertReRead());
    EXPECT_EQ(ui.calls.back(), "AskYesNo(ReRead Destination already exists|ReRead.pdb already exists.  Overwrite?)");
    EXPECT_EQ(ui.log.back(), "Error: ReRead Destination already exists");
    EXPECT_EQ(ReadFileBytes(dir / "ReRead.pdb"), "old");
    ui.log.clear();
    ui.yesNoAnswers = {true};
    EXPECT_TRUE(ex.ConvertReRead());
    // Answering yes overwrites it and logs a notice right after the source and destination lines.
    EXPECT_EQ(ui.log[2], "Notice: File ReRead.pdb overwritten on request");
}

TEST_F(ReReadConvertTest, InstalledDatabaseIsComplete) {
    // A desktop in the test folder with one user gives auto install a target under `hotsync/Reader
    // 1/Install`.
    HotSyncDesktop desktop(dir.Path());
    desktop.UmAddUser("Reader 1", 0);
    // With auto install on, the finished file is copied to that user's install folder and then
    // removed from the destination.
    ex.AutoInstall = -1;
    ex.AutoInstallUnit = "Reader 1";
    ASSERT_TRUE(Convert({"1,1,101,W,R,,A,B,C", "1,2,102,W,R,,A,B,C"}));
    EXPECT_EQ(
        V(ui.log.end() - 5, ui.log.end()),
        (V{"2 meters written to ReRead ZAV File", "Info: ReRead.pdb copied to HotSync install folder for Reader 1",
           "Info: ReRead.pdb Removed from destination folder", "ReRead Conversion Finished", ""}));
    // The scheduled file is the whole database: it was closed before it was copied.
    EXPECT_EQ(Records(dir / "hotsync" / "Reader 1" / "Install" / "ReRead.pdb").size(), 4u);
    // After the copy, the database is gone from the destination folder.
    EXPECT_FALSE(fs::exists(dir / "ReRead.pdb"));
}

}  // namespace
}  // namespace zav
