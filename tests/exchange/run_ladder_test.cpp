// The checks before a conversion writes, and the report of a run's error, through the four drivers
// that share them: route, re-read, reading, and the reading run's orphan step.
#include "exchange/run_ladder.h"

#include <gtest/gtest.h>

#include <functional>

#include "advanced/advanced.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "exchange/exchange.h"
#include "exchange/prompts.h"
#include "maps/exch_map.h"
#include "support/fake_frontend.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// The fixed instant the clock is held at; Start formats the same instant, so the expected
// "Conversion Starting" lines match what the drivers log.
constexpr std::time_t kNoon = 1736942400;

// Route and re-read: route, sequence, tag.
constexpr const char* kRouteMap =
    "ZAV=1.1\r\nMAPTYPE=2\r\nMAPDELIMITER=,\r\nMAPQUOTE=\r\nMAPTERMINATOR= 3 \r\nMAPLENGTH=0\r\n"
    "RouteNbr=1,0,,,0\r\nSequence=2,0,,,0\r\nMeterTagNbr=3,0,,,0\r\n";

// Which conversion Run calls. kOrphan is the reading conversion with OrphanConvert set, so it
// reaches the orphan step after the upload file.
enum class Driver { kRoute, kReRead, kReading, kOrphan };

// Members are built in declaration order. The temporary folder exists before the store path is
// made from it, and the fake exists before ScopedFrontend installs it. The clock is fixed before
// any driver reads the time.
class RunLadderTest : public testing::Test {
  protected:
    test::TempDir dir;
    RegistryStore store{dir / "registry.sqlite3"};
    test::FakeFrontend fake;
    ScopedFrontend scoped{fake};
    ScopedFixedClock clock{kNoon};
    clsExchange settings{store};  // what every case starts from

    // Each test starts with no stored prompts and with the files every case expects in the home
    // folder. These are a route file, map T, two maps of type 3, a folder named sub, the Upload
    // and Orphans maps, and a readings file.
    void SetUp() override {
        Prompts().Clear();
        settings.HomeFolder = dir.Path();
        settings.RouteSource = settings.ReReadSource = "route.txt";
        settings.RouteDestination = "RouteZAV.pdb";
        settings.ReReadDestination = "ReRead.pdb";
        settings.RouteMap = settings.ReReadMap = "T";
        settings.RouteZAVType = settings.ReReadZAVType = "PDB";
        settings.ReadingSource = "ReadingZAV.pdb";
        settings.ReadingDestination = "upload.txt";
        settings.ReadingMap = "Upload";
        settings.OrphanDestination = "orphans.txt";
        settings.OrphanMap = "Orphans";
        // One route line read through kRouteMap: route 1 from column 1, sequence 10 from column 2,
        // meter tag 101 from column 3.
        WriteFileBytes(dir / "route.txt", "1,10,101\r\n");
        WriteFileBytes(dir / "T.zcm", kRouteMap);
        // Both Host maps load but are of type 3, so a driver that needs a fixed or delimited map
        // refuses them with the "not type 3 (MVRS)" error.
        WriteFileBytes(dir / "Host.zcm", "MAPTYPE=3\r\n");
        WriteFileBytes(dir / "Host.zom", "MAPTYPE=3\r\n");
        // A directory under a source name gives the "is a folder, not a file" error.
        fs::create_directory(dir / "sub");
        SaveMap("Upload.zrm", kMapReading);
        SaveMap("Orphans.zom", kMapOrphan);
        // One route with meter tag 101, the tag of the route line, and one orphan with tag 901.
        // The reading run therefore has both a meter and an orphan to write.
        test::ReadingsBuilder b(kZAVCurrentVersion);
        b.Header(1).Route(1, "R01").Meter(1, {{"MeterTagNbr", 101}, {"CurReading", 12}});
        b.Orphan({{"MeterTagNbr", 901}, {"CurReading", 77}});
        b.Write(dir / "ReadingZAV.pdb");
    }
    // Releases the shared state the drivers may hold, so the next test starts without it.
    ~RunLadderTest() override { ReleaseSharedAdvanced(); }

    // Tag and reading, delimited.
    void SaveMap(const char* name, int use) {
        // The map is created in the test's home folder. The NewMap name carries the extension, so
        // Upload.zrm and Orphans.zom are the files the reading run looks up.
        clsExchMap m(dir.Path());
        m.NewMap(name, use);
        m.MapType(kMapDelimited);
        m.MapDelimiter(",");
        m.MapTerminator(2);
        for (const char* field : {"MeterTagNbr", "CurReading"}) {
            m.MapOption(field, kWriteToDestination);
            // The first letter picks the column: MeterTagNbr goes to position 1 and CurReading to
            // position 2.
            m.DataPosition(field, field[0] == 'M' ? 1 : 2);
        }
        // A failed ASSERT_TRUE here returns from SaveMap only; the failure is still recorded
        // against the test.
        ASSERT_TRUE(m.SaveMap());
    }

    static bool Run(clsExchange& x, Driver driver) {
        switch (driver) {
            case Driver::kRoute:
                return x.ConvertRoute();
            case Driver::kReRead:
                return x.ConvertReRead();
            case Driver::kReading:
                return x.ConvertReading();
            case Driver::kOrphan:
                // The flag is set on the instance that is then run, so it stays set on x after the
                // call.
                x.OrphanConvert = 1;
                return x.ConvertReading();
        }
        return false;
    }
    // The expected start line, with two blanks before the time and one before the date, for the
    // fixed clock instant.
    static std::string Start(const char* what) {
        return std::string(what) + " Conversion Starting  " + ShortTime(kNoon) + " " + ShortDate(kNoon);
    }
};

// Each rung refuses with its own line, made from the run's titles, and nothing is asked or written.
TEST_F(RunLadderTest, EveryDriverRefusesWithTheLinesOfItsOwnFiles) {
    // The folder message carries the full path of sub, so each case's expected line depends on the
    // temporary folder.
    const std::string folder = (dir / "sub").string() + " is a folder, not a file";
    // The reason after the colon is the system's text for a missing file.
    const std::string missing = (dir / "none.txt").string() + ": No such file or directory";
    // The five lines the reading run logs before its orphan step. A failure there comes after the
    // upload file was written, so these lines precede the error.
    const V orphanOpening = {"Reading from ReadingZAV.pdb", "Writing to upload.txt", "Using map Upload",
                             Start("Reading"), "Writing orphans to orphans.txt"};
    // Logged after an error that ends a run once output was written. The loop's check that
    // upload.txt does not exist shows the run removed that file again.
    const std::string nothingChanged = "Notice: No output file was changed: the conversion did not succeed";
    struct Case {
        Driver driver;
        std::function<void(clsExchange&)> change;
        V log;
    };
    // The cases follow the order of the checks. These are: source given, source not a folder,
    // source exists, destination given, destination not the source, map given, map loads, map is
    // flat. Each expected log therefore holds every line logged before that check. A blank name
    // counts as not given, like an empty one.
    const Case cases[] = {
        {Driver::kRoute, [](clsExchange& x) { x.RouteSource = " "; }, {"Error: Route Source not specified"}},
        {Driver::kReRead, [](clsExchange& x) { x.ReReadSource = ""; }, {"Error: ReRead Source not specified"}},
        {Driver::kReading, [](clsExchange& x) { x.ReadingSource = " "; }, {"Error: Reading Source not specified"}},
        // The reading run names its source as soon as it is given, the others once it is found.
        {Driver::kRoute, [](clsExchange& x) { x.RouteSource = "sub"; }, {"Error: Route Source " + folder}},
        {Driver::kReRead, [](clsExchange& x) { x.ReReadSource = "sub"; }, {"Error: ReRead Source " + folder}},
        {Driver::kReading,
         [](clsExchange& x) { x.ReadingSource = "sub"; },
         {"Reading from sub", "Error: Reading Source " + folder}},
        {Driver::kRoute,
         [](clsExchange& x) { x.RouteSource = "none.txt"; },
         {"Error: Route Source does not exist: " + missing}},
        {Driver::kReRead,
         [](clsExchange& x) { x.ReReadSource = "none.txt"; },
         {"Error: ReRead Source does not exist: " + missing}},
        {Driver::kRoute,
         [](clsExchange& x) { x.RouteDestination = ""; },
         {"Reading from route.txt", "Error: Route Destination not specified"}},
        {Driver::kReRead,
         [](clsExchange& x) { x.ReReadDestination = " "; },
         {"Reading from route.txt", "Error: ReRead Destination not specified"}},
        {Driver::kReading,
         [](clsExchange& x) { x.ReadingDestination = ""; },
         {"Reading from ReadingZAV.pdb", "Error: Reading Destination not specified"}},
        {Driver::kOrphan,
         [](clsExchange& x) { x.OrphanDestination = " "; },
         {"Reading from ReadingZAV.pdb", "Error: Orphan Destination not specified"}},
        // A destination that is the source, in another spelling, before any question.
        {Driver::kRoute,
         [](clsExchange& x) { x.RouteDestination = "./route.txt"; },
         {"Reading from route.txt", "Writing to ./route.txt",
          "Error: Route Source and Route Destination are the same file"}},
        {Driver::kReRead,
         [](clsExchange& x) { x.ReReadDestination = "sub/../route.txt"; },
         {"Reading from route.txt", "Writing to sub/../route.txt",
          "Error: ReRead Source and ReRead Destination are the same file"}},
        {Driver::kReading,
         [](clsExchange& x) { x.ReadingDestination = "./ReadingZAV.pdb"; },
         {"Reading from ReadingZAV.pdb", "Writing to ./ReadingZAV.pdb",
          "Error: Reading Destination is the same file as the Reading Source"}},
        {Driver::kOrphan,
         [](clsExchange& x) { x.OrphanDestination = "./ReadingZAV.pdb"; },
         {"Reading from ReadingZAV.pdb", "Error: Orphan Destination is the same file as the Reading Source"}},
        {Driver::kRoute,
         [](clsExchange& x) { x.RouteMap = ""; },
         {"Reading from route.txt", "Writing to RouteZAV.pdb", "Error: Route Conversion Map not specified"}},
        {Driver::kReRead,
         [](clsExchange& x) { x.ReReadMap = ""; },
         {"Reading from route.txt", "Writing to ReRead.pdb", "Error: ReRead Conversion Map not specified"}},
        {Driver::kReading,
         [](clsExchange& x) { x.ReadingMap = ""; },
         {"Reading from ReadingZAV.pdb", "Error: Reading Conversion Map not specified"}},
        {Driver::kOrphan,
         [](clsExchange& x) { x.OrphanMap = ""; },
         {"Reading from ReadingZAV.pdb", "Error: Orphan Conversion Map not specified"}},
        {Driver::kRoute,
         [](clsExchange& x) { x.RouteMap = "None"; },
         {"Reading from route.txt", "Writing to RouteZAV.pdb", "Using Map: None",
          "Error: Could not load Route Conversion Map"}},
        {Driver::kReRead,
         [](clsExchange& x) { x.ReReadMap = "None"; },
         {"Reading from route.txt", "Writing to ReRead.pdb", "Using Map: None",
          "Error: Could not load ReRead Conversion Map"}},
        {Driver::kReading,
         [](clsExchange& x) { x.ReadingMap = "None"; },
         {"Reading from ReadingZAV.pdb", "Writing to upload.txt", "Using map None",
          "Error: Could not load Reading Conversion Map"}},
        // The orphan step comes after the upload file was written: the run drops it.
        {Driver::kOrphan,
         [](clsExchange& x) { x.OrphanMap = "None"; },
         {orphanOpening[0], orphanOpening[1], orphanOpening[2], orphanOpening[3], orphanOpening[4], "Using map None",
          "Error: Could not load Orphan Conversion Map", nothingChanged}},
        // Only flat maps read re-read lists and write orphan files.
        {Driver::kReRead,
         [](clsExchange& x) { x.ReReadMap = "Host"; },
         {"Reading from route.txt", "Writing to ReRead.pdb", "Using Map: Host",
          "Error: ReRead Conversion Map must be Fixed or Delimited, not type 3 (MVRS)"}},
        {Driver::kOrphan,
         [](clsExchange& x) { x.OrphanMap = "Host"; },
         {orphanOpening[0], orphanOpening[1], orphanOpening[2], orphanOpening[3], orphanOpening[4], "Using map Host",
          "Error: Orphan Conversion Map must be Fixed or Delimited, not type 3 (MVRS)", nothingChanged}},
    };
    // A fresh clsExchange for every case, so nothing one run sets, such as OrphanConvert, reaches
    // the next.
    for (const Case& c : cases) {
        clsExchange x(store);
        x.HomeFolder = settings.HomeFolder;
        // Assigns through the ExchangeSettings base, copying that part of settings into x while
        // the rest of x stays as constructed.
        static_cast<ExchangeSettings&>(x) = settings;
        c.change(x);
        // Only this run's lines are compared.
        fake.log.clear();
        // The case's last expected line labels any failure, since the driver alone does not tell
        // cases apart.
        EXPECT_FALSE(Run(x, c.driver)) << c.log.back();
        EXPECT_EQ(fake.log, c.log);
        // No question and no message box: every refusal here reaches the user only through the
        // log.
        EXPECT_TRUE(fake.calls.empty()) << c.log.back();
        // No case leaves any of the four outputs behind, including the orphan cases that fail
        // after the upload was written.
        for (const char* output : {"RouteZAV.pdb", "ReRead.pdb", "upload.txt", "orphans.txt"})
            EXPECT_FALSE(fs::exists(dir / output)) << output << " after " << c.log.back();
    }
}

// A frontend whose Yes/No question fails as a device can: the error reaches the driver in the middle
// of its checks.
class FailingQuestion final : public Frontend {
  public:
    // Forwards every frontend call to the fake except AskYesNo, so logs and message boxes are
    // still recorded where the test reads them.
    explicit FailingQuestion(test::FakeFrontend& fake) : fake_(fake) {}
    void AddLog(const std::string& line) override { fake_.AddLog(line); }
    void SetProgressButton(long max, long current) override { fake_.SetProgressButton(max, current); }
    // Throws instead of answering and never reaches the fake, so the question itself leaves no
    // entry in fake.calls.
    bool AskYesNo(const std::string&, const std::string&, bool) override { throw RuntimeError(kErrDeviceIO); }
    void ShowMessage(const std::string& text, const std::string& title) override { fake_.ShowMessage(text, title); }
    int AbortRetryIgnore(const std::string& title, const std::string& text) override {
        return fake_.AbortRetryIgnore(title, text);
    }
    std::string PromptVariables(const std::vector<PromptField>& fields,
                                std::vector<std::pair<std::string, std::string>>& answers) override {
        return fake_.PromptVariables(fields, answers);
    }
    std::string PromptUnit(const std::vector<std::string>& units) override { return fake_.PromptUnit(units); }

  private:
    // Held by reference: the fake must outlive this frontend.
    test::FakeFrontend& fake_;
};

// Every driver shows a run's error in the "Error" box and logs it as an "Error: " line, and leaves the
// file it would have replaced as it was.
TEST_F(RunLadderTest, EveryDriverShowsAndLogsTheErrorThatEndsItsRun) {
    FailingQuestion failing(fake);
    // Installed after the fixture's scope, so the drivers talk to the failing frontend while this
    // scope lasts.
    ScopedFrontend failingScope(failing);
    // Only the route, re-read and reading drivers; the orphan step is not run here.
    const struct {
        Driver driver;
        const char* destination;
    } cases[] = {{Driver::kRoute, "RouteZAV.pdb"}, {Driver::kReRead, "ReRead.pdb"}, {Driver::kReading, "upload.txt"}};
    for (const auto& c : cases) {
        // A destination left by an earlier run, checked byte for byte after the failed run.
        WriteFileBytes(dir / c.destination, "an earlier run's file");
        clsExchange x(store);
        x.HomeFolder = settings.HomeFolder;
        static_cast<ExchangeSettings&>(x) = settings;
        fake.log.clear();
        fake.calls.clear();
        EXPECT_FALSE(Run(x, c.driver)) << c.destination;
        // The message box is the only recorded call: title "Error", text without the "Error: "
        // prefix. The failing question itself is not forwarded.
        EXPECT_EQ(fake.calls, V{"ShowMessage(Error|Device I/O error)"}) << c.destination;
        // Searched for rather than compared, because the lines before the error differ from driver
        // to driver.
        EXPECT_NE(std::find(fake.log.begin(), fake.log.end(), "Error: Device I/O error"), fake.log.end())
            << c.destination;
        EXPECT_EQ(ReadFileBytes(dir / c.destination), "an earlier run's file");
    }
}

// Shows how the run's error becomes one log line and one "Error" box for each kind of exception.
TEST(RunErrorReport, DescribesEveryKindOfErrorAndTheLineItStoppedAt) {
    test::FakeFrontend fake;
    ScopedFrontend scoped(fake);
    ReportRunError(RuntimeError(kErrOverflow), 12);
    // No line number is given, so nothing is added to the line.
    ReportRunError(std::bad_alloc());
    // A text that already starts with "Error: " is logged as it is, not prefixed a second time,
    // and the box shows it whole.
    ReportRunError(std::runtime_error("Error: Could not write out.txt: disk full"));
    EXPECT_EQ(fake.log,
              (V{"Error: Overflow in Line 12", "Error: Out of memory", "Error: Could not write out.txt: disk full"}));
    EXPECT_EQ(fake.calls, (V{"ShowMessage(Error|Overflow)", "ShowMessage(Error|Out of memory)",
                             "ShowMessage(Error|Error: Could not write out.txt: disk full)"}));
}

}  // namespace
}  // namespace zav
