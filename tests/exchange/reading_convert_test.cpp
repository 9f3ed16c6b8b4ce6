// The reading conversion end to end through the scripted frontend: checks and their messages, the
// upload file (reading adjustment, read-type letters, filters, defaults), orphans appended and
// replaced, the automatic re-read database, and damaged readings databases.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "exchange/exchange.h"
#include "exchange/route_records.h"
#include "maps/exch_map.h"
#include "palmdb/byte_codec.h"
#include "support/fake_frontend.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"
#include "zav/reading_exception.h"

namespace zav {
namespace {

using test::ReadingsBuilder;
using Lines = std::vector<std::string>;

constexpr std::time_t kNoon = 1736942400;  // 2025-01-15 12:00:00 UTC

// Each test converts ReadingZAV.pdb in a fresh temporary folder through the scripted frontend and
// checks its log, its recorded calls and the yes/no answers it consumed.
class ReadingConvertTest : public testing::Test {
  protected:
    test::TempDir dir;
    RegistryStore store{dir / "registry.sqlite3"};
    clsExchange ex{store};
    test::FakeFrontend fake;
    ScopedFrontend scoped{fake};
    // Pins the clock at kNoon, so the Start lines and the re-read header's date and time are fixed
    // values.
    ScopedFixedClock clock{kNoon};
    std::unique_ptr<OutputFile> held;  // another run's file being written

    // Both maps are saved in the temporary folder so the run can load them by name. Tests that
    // want orphans or the re-read database set OrphanConvert or AutoReRead themselves.
    void SetUp() override {
        ex.HomeFolder = dir.Path();
        ex.ReadingSource = "ReadingZAV.pdb";
        ex.ReadingDestination = "upload.txt";
        ex.ReadingMap = "Upload";
        ex.OrphanDestination = "orphans.txt";
        ex.OrphanMap = "Orphans";
        ex.ReReadDestination = "reread.pdb";
        ex.ReReadZAVType = "PDB";
        SaveUploadMap();
        SaveOrphanMap();
    }

    // Tag (8, zeros), route identifier (4, left), reading (6, zeros), read type (1), date (8, yyyymmdd).
    void SaveUploadMap(const std::function<void(clsExchMap&)>& change = {}) {
        // The change hook runs after the default columns are set and before saving. A test can
        // therefore add columns, replace a setting or break the map while reusing the rest.
        clsExchMap m(dir.Path());
        m.NewMap("Upload.zrm", kMapReading);
        m.MapType(kMapFixed);
        // Pad 1 zero-fills, so tag 101 becomes 00000101. Below, align 1 with pad 2 writes route
        // identifier R01 as R01 followed by a space.
        Out(m, "MeterTagNbr", 1, 8, 2, 1);
        Out(m, "RouteNbr", 9, 4, 1, 2);
        Out(m, "CurReading", 13, 6, 2, 1);
        Out(m, "ReadType", 19, 1, 1, 2);
        Out(m, "ReadingDate", 20, 8, 1, 2, 14);
        if (change) change(m);
        ASSERT_TRUE(m.SaveMap());
    }
    // Delimited: tag, reading; LF after each.
    void SaveOrphanMap() {
        clsExchMap m(dir.Path());
        m.NewMap("Orphans.zom", kMapOrphan);
        m.MapType(kMapDelimited);
        m.MapDelimiter(",");
        m.MapTerminator(2);
        Out(m, "MeterTagNbr", 1, 0);
        Out(m, "CurReading", 2, 0);
        ASSERT_TRUE(m.SaveMap());
    }
    // The defaults of 2 for align and pad right-align with spaces: Lat 44977753 in width 10 comes
    // out as two spaces followed by the digits.
    static void Out(clsExchMap& m, const char* field, int position, int width, int align = 2, int pad = 2,
                    int format = 0) {
        m.MapOption(field, kWriteToDestination);
        m.DataPosition(field, static_cast<std::int16_t>(position));
        m.DataWidth(field, static_cast<std::int16_t>(width));
        m.MapAlign(field, align);
        m.MapPad(field, pad);
        m.MapFormat(field, format);
    }

    // Two routes; route 2 has the exceptions (unread meter, reading above its range).
    static ReadingsBuilder TwoRoutes(std::int32_t version = kZAVCurrentVersion) {
        ReadingsBuilder b(version);
        b.Header(2).Route(1, "R01").Route(2, "R02");
        b.Meter(1, {{"MeterTagNbr", 101},
                    {"CurReading", 1234},
                    {"Status", std::int16_t{1}},
                    {"ReadType", std::int16_t{1}},
                    {"ReadingDate", 20250115},
                    {"MinReading", 1000},
                    {"MaxReading", 2000}});
        b.Meter(2, {{"MeterTagNbr", 201},
                    {"CurReading", 0},
                    {"Status", std::int16_t{0}},
                    {"ReadType", std::int16_t{2}},
                    {"ReadingDate", 0}});
        b.Meter(2, {{"MeterTagNbr", 202},
                    {"CurReading", 9999},
                    {"Status", std::int16_t{1}},
                    {"ReadType", std::int16_t{3}},
                    {"ReadingDate", 20250114},
                    {"MinReading", 100},
                    {"MaxReading", 200}});
        // One orphan record, tag 901 with reading 77, for the orphan output.
        b.Orphan({{"MeterTagNbr", 901}, {"CurReading", 77}});
        return b;
    }

    std::string File(const char* name) { return ReadFileBytes(dir / name); }
    // The line a conversion logs when it starts, built from the fixed clock so it can be matched
    // exactly.
    std::string Start(const char* what) {
        return std::string(what) + " Conversion Starting  " + ShortTime(kNoon) + " " + ShortDate(kNoon);
    }
};

TEST_F(ReadingConvertTest, WritesTheUploadFileAndLogsEachStep) {
    TwoRoutes().Write(dir / "ReadingZAV.pdb");
    ASSERT_TRUE(ex.ConvertReading());
    EXPECT_EQ(fake.log, (Lines{"Reading from ReadingZAV.pdb", "Writing to upload.txt", "Using map Upload",
                               Start("Reading"), "Reading Conversion Finished", ""}));
    // Each line is 27 columns plus CR LF: tag 8, route 4, reading 6, read-type letter 1 and date
    // 8. Meter 201 has date 0, which is written as eight zeros.
    EXPECT_EQ(File("upload.txt"),
              "00000101R01 001234R20250115\r\n"
              "00000201R02 000000M00000000\r\n"
              "00000202R02 009999P20250114\r\n");
    EXPECT_TRUE(fake.calls.empty());
    ASSERT_FALSE(fake.progress.empty());
    // The last progress value the run reports is 255.
    EXPECT_EQ(fake.progress.back().first, 255);
}

TEST_F(ReadingConvertTest, ReadingAdjustedByDigitsAndDecimals) {
    struct Case {
        std::int16_t digits, decimals;
        std::int32_t reading;
        const char* expected;
    };
    // Worked examples: 4 digits with 1 decimal turn 123456 into 2345, the last four digits of
    // 12345. Two decimals turn 12399 into 123, so the fraction is dropped, not rounded. Nine
    // digits is wider than the column, and 42 is left whole.
    const Case cases[] = {
        {0, 0, 123456, "123456"}, {4, 0, 123456, "003456"}, {0, 1, 123456, "012345"},
        {4, 1, 123456, "002345"}, {0, 2, 12399, "000123"},  {9, 0, 42, "000042"},
    };
    for (const Case& c : cases) {
        ReadingsBuilder b;
        b.Header(1).Route(1, "R01").Meter(
            1, {{"MeterTagNbr", 1}, {"CurReading", c.reading}, {"Digits", c.digits}, {"Decimals", c.decimals}});
        b.Write(dir / "ReadingZAV.pdb");
        // From the second case on, the previous case's upload file exists, so the run asks before
        // overwriting it.
        fake.yesNoAnswers.push_back(true);  // the upload file of the case before
        ASSERT_TRUE(ex.ConvertReading());
        // Columns 13 to 18 of the first line hold the reading.
        EXPECT_EQ(File("upload.txt").substr(12, 6), c.expected) << c.digits << "/" << c.decimals << " " << c.reading;
    }
}

TEST_F(ReadingConvertTest, FilterChoosesTheMetersWritten) {
    ReadingsBuilder b;
    b.Header(1).Route(1, "R01");
    b.Meter(1, {{"MeterTagNbr", 1}, {"Status", std::int16_t{0}}});
    b.Meter(1, {{"MeterTagNbr", 2}, {"Status", std::int16_t{1}}});
    b.Meter(1, {{"MeterTagNbr", 3}, {"Status", std::int16_t{0}}, {"ResponseCode", std::int16_t{5}}});
    b.Write(dir / "ReadingZAV.pdb");
    // Filter 0 writes all three meters and 1 writes only the one with Status 1. Filter 2 writes
    // that meter plus the unread one carrying ResponseCode 5, 3 writes the two unread meters, and
    // 4 writes none.
    const std::pair<int, std::string> cases[] = {{0, "123"}, {1, "2"}, {2, "23"}, {3, "13"}, {4, ""}};
    for (const auto& [filter, tags] : cases) {
        SaveUploadMap([&](clsExchMap& m) { m.MapFilter(filter); });
        // Removed each round so the run asks no overwrite question and the bytes read back come
        // from this filter alone.
        std::filesystem::remove(dir / "upload.txt");
        ASSERT_TRUE(ex.ConvertReading());
        std::string written;
        const std::string upload = File("upload.txt");
        // Each upload line is 29 bytes long. Byte 7 of a line is the last digit of its tag, which
        // is the whole tag here because the tags are 1 to 3.
        for (std::size_t at = 7; at < upload.size(); at += 29) written += upload[at];
        EXPECT_EQ(written, tags) << "filter " << filter;
    }
}

TEST_F(ReadingConvertTest, FieldsTheDatabaseVersionLacksAreDefaultedAndReportedOnce) {
    // Two extra columns whose fields a version 1 database does not hold.
    SaveUploadMap([](clsExchMap& m) {
        Out(m, "Decimals", 28, 1, 2, 1);        // version 2 and up
        Out(m, "InitPulseCount", 29, 3, 2, 1);  // version 3 only
    });
    ReadingsBuilder b(1);
    b.Header(1).Route(1, "R01").Meter(1, {{"MeterTagNbr", 1}}).Meter(1, {{"MeterTagNbr", 2}});
    b.Write(dir / "ReadingZAV.pdb");
    ASSERT_TRUE(ex.ConvertReading());
    // Each missing field is warned about once, even though two meters lack it.
    EXPECT_EQ(fake.log, (Lines{"Reading from ReadingZAV.pdb", "Writing to upload.txt", "Using map Upload",
                               Start("Reading"), "Warning: Defaulted Decimals to 0",
                               "Warning: Defaulted InitPulseCount to 0", "Reading Conversion Finished", ""}));
    // Both added columns are zeros, 0 for Decimals and 000 for InitPulseCount, after the 27 usual
    // columns. The meters have no read type, and column 19 holds 0 rather than a letter.
    EXPECT_EQ(File("upload.txt"), "00000001R01 0000000000000000000\r\n00000002R01 0000000000000000000\r\n");
}

// Every case must fail with exactly its log lines, create no upload file, leave the readings
// database unchanged and ask no question.
TEST_F(ReadingConvertTest, ChecksEndTheRunBeforeAnythingIsWritten) {
    TwoRoutes().Write(dir / "ReadingZAV.pdb");
    struct Case {
        std::function<void(clsExchange&)> change;
        Lines log;
    };
    // Names made only of one or two spaces count as not specified, just as the empty ones do.
    const Case cases[] = {
        {[](clsExchange& x) { x.ReadingSource = "  "; }, {"Error: Reading Source not specified"}},
        {[](clsExchange& x) { x.ReadingSource = "missing.pdb"; },
         {"Reading from missing.pdb",
          "Error: Reading Source does not exist: " + (dir / "missing.pdb").string() + ": No such file or directory"}},
        {[](clsExchange& x) { x.ReadingDestination = ""; },
         {"Reading from ReadingZAV.pdb", "Error: Reading Destination not specified"}},
        {[](clsExchange& x) { x.ReadingMap = ""; },
         {"Reading from ReadingZAV.pdb", "Error: Reading Conversion Map not specified"}},
        {[](clsExchange& x) { x.OrphanConvert = 1, x.OrphanDestination = " "; },
         {"Reading from ReadingZAV.pdb", "Error: Orphan Destination not specified"}},
        {[](clsExchange& x) { x.OrphanConvert = 1, x.OrphanMap = ""; },
         {"Reading from ReadingZAV.pdb", "Error: Orphan Conversion Map not specified"}},
        {[](clsExchange& x) { x.AutoReRead = -1, x.ReReadDestination = ""; },
         {"Reading from ReadingZAV.pdb", "Error: Re-Read Destination not specified"}},
        {[](clsExchange& x) { x.ReadingMap = "Nothing"; },
         {"Reading from ReadingZAV.pdb", "Writing to upload.txt", "Using map Nothing",
          "Error: Could not load Reading Conversion Map"}},
        // A destination that is the readings database itself is refused before any question.
        {[](clsExchange& x) { x.ReadingDestination = "./ReadingZAV.pdb"; },
         {"Reading from ReadingZAV.pdb", "Writing to ./ReadingZAV.pdb",
          "Error: Reading Destination is the same file as the Reading Source"}},
        {[](clsExchange& x) { x.OrphanConvert = 1, x.OrphanDestination = "ReadingZAV.pdb"; },
         {"Reading from ReadingZAV.pdb", "Error: Orphan Destination is the same file as the Reading Source"}},
        {[this](clsExchange& x) { x.AutoReRead = -1, x.ReReadDestination = dir.Path() / "ReadingZAV.pdb"; },
         {"Reading from ReadingZAV.pdb", "Error: Re-Read Destination is the same file as the Reading Source"}},
    };
    // The readings database bytes, compared after each case to show the failed run left it
    // untouched.
    const std::string readings = File("ReadingZAV.pdb");
    for (const Case& c : cases) {
        // A new exchange for each case, so no change carries over. The slice assignment below
        // copies the fixture's ExchangeSettings into it before the case applies its one change.
        clsExchange x(store);
        x.HomeFolder = ex.HomeFolder;
        static_cast<ExchangeSettings&>(x) = ex;
        c.change(x);
        fake.log.clear();
        EXPECT_FALSE(x.ConvertReading());
        EXPECT_EQ(fake.log, c.log);
        EXPECT_FALSE(std::filesystem::exists(dir / "upload.txt"));
        EXPECT_EQ(File("ReadingZAV.pdb"), readings);
    }
    // No case gets as far as the overwrite question.
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(ReadingConvertTest, InvalidMapIsReportedWithItsProblems) {
    // Format 0 leaves the date column without a format, which the map check reports.
    SaveUploadMap([](clsExchMap& m) { m.MapFormat("ReadingDate", 0); });
    TwoRoutes().Write(dir / "ReadingZAV.pdb");
    EXPECT_FALSE(ex.ConvertReading());
    // The problems follow the error on lines ending in CR LF, each line starting with a tab.
    EXPECT_EQ(fake.log.back(), "Error: Mapping Errors found:\r\n\tDate/Time format missing for ReadingDate\r\n");
}

TEST_F(ReadingConvertTest, OverwriteQuestionForTheUploadFile) {
    TwoRoutes().Write(dir / "ReadingZAV.pdb");
    WriteFileBytes(dir / "upload.txt", "old");
    // Answering No ends the run with an error and leaves the old bytes in place.
    fake.yesNoAnswers = {false};
    EXPECT_FALSE(ex.ConvertReading());
    EXPECT_EQ(fake.calls, Lines{"AskYesNo(Reading Destination already exists|upload.txt already exists.  Overwrite?)"});
    EXPECT_EQ(fake.log.back(), "Error: Reading Destination already exists");
    EXPECT_EQ(File("upload.txt"), "old");

    fake.log.clear();
    fake.yesNoAnswers = {true};
    EXPECT_TRUE(ex.ConvertReading());
    // After a Yes, the third log line records the overwrite.
    EXPECT_EQ(fake.log[2], "Notice: File upload.txt overwritten on request");
    EXPECT_NE(File("upload.txt"), "old");
}

TEST_F(ReadingConvertTest, OrphansAppendOrReplaceWithByteCounts) {
    ReadingsBuilder b = TwoRoutes();
    // A second orphan, so the file holds 901,77 and 902,5: 7 plus 6 bytes, the 13 the notice
    // reports.
    b.Orphan({{"MeterTagNbr", 902}, {"CurReading", 5}});
    b.Write(dir / "ReadingZAV.pdb");
    ex.OrphanConvert = 1;
    ASSERT_TRUE(ex.ConvertReading());
    EXPECT_EQ(File("orphans.txt"), "901,77\n902,5\n");
    EXPECT_EQ(Lines(fake.log.begin() + 4, fake.log.end()),
              (Lines{"Writing orphans to orphans.txt", "Using map Orphans", Start("Orphan"),
                     "Notice: File orphans.txt now contains 13 bytes.", "Reading Conversion Finished", ""}));

    // Appended by default: a second run adds its lines.
    fake.log.clear();
    // The upload file from the first run now exists, so its question is answered Yes; the orphan
    // file is appended without any question.
    fake.yesNoAnswers = {true};
    ASSERT_TRUE(ex.ConvertReading());
    EXPECT_EQ(File("orphans.txt"), "901,77\n902,5\n901,77\n902,5\n");
    // Two runs of 13 bytes each give the 26 reported.
    EXPECT_EQ(fake.log[fake.log.size() - 3], "Notice: File orphans.txt now contains 26 bytes.");

    // Replaced: the loss is announced first.
    fake.log.clear();
    fake.yesNoAnswers = {true};
    // With OrphanReplace, the 26 bytes already present are reported lost, and the file then holds
    // only this run's 13.
    ex.OrphanReplace = 1;
    ASSERT_TRUE(ex.ConvertReading());
    EXPECT_EQ(File("orphans.txt"), "901,77\n902,5\n");
    // The upload overwrite notice at index 2 moves the orphan lines down one place from index 4,
    // where they were in the first run.
    EXPECT_EQ(fake.log[5], "Writing orphans to orphans.txt");
    EXPECT_EQ(fake.log[6], "Notice: File orphans.txt overwritten per configuration.  26 bytes lost.");

    // Without orphan records: appending leaves the file as it was, replacing empties it.
    ReadingsBuilder none;
    none.Header(1).Route(1, "R01").Meter(1, {{"MeterTagNbr", 1}});
    none.Write(dir / "ReadingZAV.pdb");
    ex.OrphanReplace = 0;
    fake.yesNoAnswers = {true};
    ASSERT_TRUE(ex.ConvertReading());
    EXPECT_EQ(File("orphans.txt"), "901,77\n902,5\n");
    ex.OrphanReplace = 1;
    fake.yesNoAnswers = {true};
    ASSERT_TRUE(ex.ConvertReading());
    EXPECT_EQ(File("orphans.txt"), "");
}

TEST_F(ReadingConvertTest, OrphanMapProblemsEndTheRunWithFalse) {
    TwoRoutes().Write(dir / "ReadingZAV.pdb");
    ex.OrphanConvert = 1;
    // A map name with no saved map fails to load after the upload was produced, so the result is
    // false and the upload is not kept.
    ex.OrphanMap = "Missing";
    EXPECT_FALSE(ex.ConvertReading());
    EXPECT_EQ(Lines(fake.log.end() - 2, fake.log.end()),
              (Lines{"Error: Could not load Orphan Conversion Map",
                     "Notice: No output file was changed: the conversion did not succeed"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "upload.txt")) << "the upload written before is dropped too";

    // A failed orphan conversion (its file cannot be written) makes the run's result false.
    fake.log.clear();
    ex.OrphanMap = "Orphans";
    // A destination inside a folder that does not exist cannot be written.
    ex.OrphanDestination = "no-such-folder/orphans.txt";
    EXPECT_FALSE(ex.ConvertReading());
    EXPECT_EQ(Lines(fake.log.end() - 5, fake.log.end()),
              (Lines{Start("Orphan"), "Error: Could not write no-such-folder/orphans.txt: No such file or directory",
                     "Notice: No output file was changed: the conversion did not succeed",
                     "Reading Conversion Finished", ""}));
}

// Meter 1's 150 lies within 100 to 200. Meter 4's 9950 and meter 5's 50 lie within the wrapped
// range from 9900 round to 100. Only meter 2 (201, above 200) and the unread meter 3 are
// exceptions, so only route 2 is kept, renumbered as route 1.
TEST_F(ReadingConvertTest, ExceptionReReadKeepsOnlyRoutesWithExceptionsRenumbered) {
    // Three routes, version 2: only route 2 has exceptions.
    ReadingsBuilder b(2);
    b.Header(3).Route(1, "A").Route(2, "B").Route(3, "C");
    b.Meter(1, {{"MeterTagNbr", 1},
                {"Status", std::int16_t{1}},
                {"CurReading", 150},
                {"MinReading", 100},
                {"MaxReading", 200}});
    b.Meter(2, {{"MeterTagNbr", 2},
                {"Status", std::int16_t{1}},
                {"CurReading", 201},
                {"MinReading", 100},
                {"MaxReading", 200},
                {"ReadingDate", 20250115},
                {"ReadingTime", 93000},
                {"BillingName", "Ann"}});
    b.Meter(2, {{"MeterTagNbr", 3}, {"Status", std::int16_t{0}}});
    b.Meter(2, {{"MeterTagNbr", 4},
                {"Status", std::int16_t{1}},
                {"CurReading", 9950},
                {"MinReading", 9900},
                {"MaxReading", 100}});
    b.Meter(3, {{"MeterTagNbr", 5},
                {"Status", std::int16_t{1}},
                {"CurReading", 50},
                {"MinReading", 9900},
                {"MaxReading", 100}});
    b.Write(dir / "ReadingZAV.pdb");
    // A nonzero AutoReRead, -1 here as in the other tests, asks for the re-read database.
    ex.AutoReRead = -1;
    ASSERT_TRUE(ex.ConvertReading());
    EXPECT_EQ(Lines(fake.log.end() - 4, fake.log.end()),
              (Lines{"Writing Exceptions for Re-Read to reread.pdb", "Notice: ReRead File prepared with 2 Meters",
                     "Reading Conversion Finished", ""}));

    clsZAV out;
    ASSERT_NO_THROW(out.OpenZAVWithFileVersion(dir / "reread.pdb"));
    EXPECT_EQ(out.Version(), 2);  // the header names the version its records are written in
    EXPECT_EQ(out.GetType(), kContainerPDB);
    // The header record comes first. Its fields carry the one route, the two meters, and the run's
    // date and HHNN time from the fixed clock.
    ASSERT_TRUE(out.ReadData());
    EXPECT_EQ(out.RecType(), kRecHeader);
    EXPECT_EQ(ValueNumber(out.Item("RouteNbr")), 1);
    EXPECT_EQ(ValueNumber(out.Item("PrvReading")), 2);
    EXPECT_EQ(ValueNumber(out.Item("Sequence")), DateNumber(kNoon));
    EXPECT_EQ(ValueNumber(out.Item("ReadingDate")), DateNumber(kNoon));
    EXPECT_EQ(ValueNumber(out.Item("MeterTagNbr")), TimeNumberHHNN(kNoon));
    ASSERT_TRUE(out.ReadData());
    EXPECT_EQ(out.RecType(), kRecRouteReturned);
    EXPECT_EQ(ValueNumber(out.Item("RouteNbr")), 1);
    // The kept route's identifier, B, is in Initials.
    EXPECT_EQ(ValueText(out.Item("Initials")), "B");
    EXPECT_EQ(ValueNumber(out.Item("PrvReading")), 2);  // the meters it has in this file
    for (int tag : {2, 3}) {
        ASSERT_TRUE(out.ReadData());
        EXPECT_EQ(out.RecType(), kRecMeter);
        EXPECT_EQ(ValueNumber(out.Item("MeterTagNbr")), tag);
        EXPECT_EQ(ValueNumber(out.Item("RouteNbr")), 1);
        // The reading fields are cleared so the meter is read again, while its other data, such as
        // BillingName and MaxReading, are kept.
        for (const char* cleared : {"Status", "CurReading", "ReadingDate", "ReadingTime"})
            EXPECT_EQ(ValueNumber(out.Item(cleared)), 0) << cleared;
        if (tag == 2) {
            EXPECT_EQ(ValueText(out.Item("BillingName")), "Ann");
            EXPECT_EQ(ValueNumber(out.Item("MaxReading")), 200);
        }
    }
    // Meter 4 of the same route is not an exception and is left out.
    EXPECT_FALSE(out.ReadData());
}

TEST_F(ReadingConvertTest, NoExceptionsNoReReadFile) {
    ReadingsBuilder b;
    b.Header(1).Route(1, "A").Meter(1, {{"MeterTagNbr", 1}, {"Status", std::int16_t{1}}});
    b.Write(dir / "ReadingZAV.pdb");
    ex.AutoReRead = -1;
    ASSERT_TRUE(ex.ConvertReading());
    // This notice comes just before the last two lines, the Finished line and the empty line.
    EXPECT_EQ(fake.log[fake.log.size() - 3], "Notice: No exceptions found in reading.  Not creating re-read file");
    EXPECT_FALSE(std::filesystem::exists(dir / "reread.pdb"));
}

TEST_F(ReadingConvertTest, ReReadOverwriteDeclinedMakesTheResultFalse) {
    TwoRoutes().Write(dir / "ReadingZAV.pdb");
    WriteFileBytes(dir / "reread.pdb", "old");
    ex.AutoReRead = -1;
    // Answering No to the re-read question fails the whole run, so the upload file written before
    // it is not kept either.
    fake.yesNoAnswers = {false};
    EXPECT_FALSE(ex.ConvertReading());
    EXPECT_EQ(Lines(fake.log.end() - 4, fake.log.end()),
              (Lines{"Error: ReRead Destination already exists",
                     "Notice: No output file was changed: the conversion did not succeed",
                     "Reading Conversion Finished", ""}));
    EXPECT_EQ(File("reread.pdb"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "upload.txt")) << "a run that fails writes no file";
}

TEST_F(ReadingConvertTest, RecordStreamReadingsGiveARecordStreamReRead) {
    // The same readings, written as a record stream instead of a Palm database.
    TwoRoutes().Write(dir / "ReadingZAV.pdb", kContainerVFS);
    ex.AutoReRead = -1;
    ASSERT_TRUE(ex.ConvertReading());
    // Three meters of 29 bytes each: the container type does not change the upload.
    EXPECT_EQ(File("upload.txt").size(), 3 * 29u);
    clsZAV out;
    ASSERT_NO_THROW(out.OpenZAVWithFileVersion(dir / "reread.pdb"));
    EXPECT_EQ(out.GetType(), kContainerVFS);
    int meters = 0;
    while (out.ReadData()) meters += out.RecType() == kRecMeter;
    EXPECT_EQ(meters, 2);
}

// Status 0 is an exception whatever the reading, and the bounds are inclusive, so 100 and 200
// pass. When min is above max the range wraps: with 9900 and 100, both 9950 and 50 pass but 5000
// fails. Equal bounds, 5 and 5 or 0 and 0, flag nothing.
TEST(ExceptionTest, ReadingsOutsideTheirRange) {
    struct Case {
        std::int32_t status, cur, min, max;
        bool exception;
    };
    const Case cases[] = {
        {1, 99, 100, 200, true},   {1, 201, 100, 200, true},   {1, 150, 100, 200, false},   {1, 100, 100, 200, false},
        {1, 200, 100, 200, false}, {1, 5000, 9900, 100, true}, {1, 9950, 9900, 100, false}, {1, 50, 9900, 100, false},
        {0, 150, 100, 200, true},  {1, 7, 5, 5, false},        {1, 0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReadingException(c.status, c.cur, c.min, c.max), c.exception)
            << c.status << " " << c.cur << " " << c.min << " " << c.max;
}

TEST_F(ReadingConvertTest, DamagedDatabasesEndTheConverterWithAClearLine) {
    // A meter naming a route the header did not announce: the converter stops, the run goes on.
    ReadingsBuilder b;
    // The second meter names route 7, while the header lists only one route.
    b.Header(1).Route(1, "A").Meter(1, {{"MeterTagNbr", 1}}).Meter(7, {{"MeterTagNbr", 2}});
    b.Orphan({{"MeterTagNbr", 9}});
    b.Write(dir / "ReadingZAV.pdb");
    ex.OrphanConvert = 1;
    ex.AutoReRead = -1;
    // The error appears at index 4, after the four opening lines. Orphans and re-read are turned
    // on so the test shows that they are not written either.
    EXPECT_FALSE(ex.ConvertReading());
    const Lines& log = fake.log;
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[4],
              "Error: Route number 7 of a meter record is outside the route list of the readings "
              "database (1 routes)");
    // A run that fails writes nothing: the upload and orphan files are not created.
    EXPECT_FALSE(std::filesystem::exists(dir / "upload.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "orphans.txt"));
    EXPECT_EQ(log[log.size() - 3], "Notice: No output file was changed: the conversion did not succeed");
    EXPECT_EQ(log.back(), "");
    EXPECT_EQ(log[log.size() - 2], "Reading Conversion Finished");

    // A truncated file cannot be opened at all.
    const std::string bytes = File("ReadingZAV.pdb");
    // Keeps only the first half of the file's bytes.
    WriteFileBytes(dir / "ReadingZAV.pdb", bytes.substr(0, bytes.size() / 2));
    fake.log.clear();
    EXPECT_FALSE(ex.ConvertReading());
    EXPECT_EQ(fake.log.back(), "Error: Could not read ZAV file " + (dir / "ReadingZAV.pdb").string() +
                                   ": damaged, or not a route or readings database");
}

// MVRS and E5000 reading maps go to their converters, which write the host's upload file: its first
// record is the MVRS file header ("FHD") or the E5000 route record ("A").
TEST_F(ReadingConvertTest, HostFormatMapsAreConvertedByTheHostConverters) {
    TwoRoutes().Write(dir / "ReadingZAV.pdb");
    // The E5000 first record is A followed by the route identifier R01, padded to four characters.
    for (const auto& [type, first] : {std::pair{kMapMVRS, "FHD"}, std::pair{kMapE5000, "AR01 "}}) {
        clsExchMap m(dir.Path());
        m.NewMap("Host.zrm", kMapReading);
        m.MapType(type);
        ASSERT_TRUE(m.SaveMap());
        ex.ReadingMap = "Host";
        fake.log.clear();
        std::filesystem::remove(dir / "upload.txt");
        EXPECT_TRUE(ex.ConvertReading()) << type;
        // Index 4 comes right after the Start line, so the Finished line directly follows it in
        // this run.
        EXPECT_EQ(fake.log[4], "Reading Conversion Finished") << type;
        EXPECT_EQ(File("upload.txt").rfind(first, 0), 0u) << type;
    }
}

}  // namespace
}  // namespace zav

namespace zav {
namespace {

// Reading and orphan maps of a type that is none of the layouts are refused with the one message the
// route and re-read conversions give; nothing is written for them.
TEST_F(ReadingConvertTest, MapsOfAnUnknownTypeAreRefusedNamingTheType) {
    TwoRoutes().Write(dir / "ReadingZAV.pdb");
    // 0, 9 and -1 are none of the layout types.
    for (const std::int32_t type : {0, 9, -1}) {
        SaveUploadMap([type](clsExchMap& m) { m.MapType(type); });
        fake.log.clear();
        EXPECT_FALSE(ex.ConvertReading()) << type;
        EXPECT_EQ(fake.log.back(), "Error: Reading Conversion Map must be Fixed, Delimited, MVRS or E5000, not type " +
                                       std::to_string(type));
        EXPECT_FALSE(std::filesystem::exists(dir / "upload.txt"));
    }

    SaveUploadMap();
    ex.OrphanConvert = 1;
    // An orphan map must be Fixed or Delimited. A known host type such as 3 is named in
    // parentheses.
    for (const auto& [type, line] :
         {std::pair{0, "Error: Orphan Conversion Map must be Fixed or Delimited, not type 0"},
          std::pair{3, "Error: Orphan Conversion Map must be Fixed or Delimited, not type 3 (MVRS)"}}) {
        clsExchMap m(dir.Path());
        m.NewMap("Odd.zom", kMapOrphan);
        m.MapType(type);
        ASSERT_TRUE(m.SaveMap());
        ex.OrphanMap = "Odd";
        fake.log.clear();
        EXPECT_FALSE(ex.ConvertReading()) << type;
        EXPECT_EQ(Lines(fake.log.end() - 2, fake.log.end()),
                  (Lines{line, "Notice: No output file was changed: the conversion did not succeed"}));
        EXPECT_FALSE(std::filesystem::exists(dir / "orphans.txt"));
        EXPECT_FALSE(std::filesystem::exists(dir / "upload.txt"));
    }
}

}  // namespace
}  // namespace zav

namespace zav {
namespace {

// Two outputs of one reading run that name one file (also through "." or a link, and before either
// exists) are refused before anything is asked or written.
TEST_F(ReadingConvertTest, OutputsThatNameOneFileAreRefusedBeforeAnythingIsWritten) {
    TwoRoutes().Write(dir / "ReadingZAV.pdb");
    std::filesystem::create_directory(dir / "out");
    // The link points to out, so link/orphans.txt and out/orphans.txt name one file, even though
    // neither exists yet.
    std::filesystem::create_directory_symlink(dir / "out", dir / "link");
    struct Case {
        std::string reading, orphan, reread, line;
    };
    // Each case names one pair twice, through the same text, a leading ./ or the link, and expects
    // the error line naming that pair.
    const Case cases[] = {
        {"upload.txt", "orphans.txt", "upload.txt",
         "Error: Re-Read Destination is the same file as the Reading Destination"},
        {"upload.txt", "./upload.txt", "reread.pdb",
         "Error: Orphan Destination is the same file as the Reading Destination"},
        {"upload.txt", "out/orphans.txt", "link/orphans.txt",
         "Error: Re-Read Destination is the same file as the Orphan Destination"},
    };
    ex.OrphanConvert = 1;
    ex.AutoReRead = -1;
    for (const Case& c : cases) {
        ex.ReadingDestination = c.reading;
        ex.OrphanDestination = c.orphan;
        ex.ReReadDestination = c.reread;
        fake.log.clear();
        EXPECT_FALSE(ex.ConvertReading()) << c.line;
        // Only the opening line and the refusal are logged, with no Writing line before the
        // refusal.
        EXPECT_EQ(fake.log, (Lines{"Reading from ReadingZAV.pdb", c.line}));
        EXPECT_TRUE(fake.calls.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "upload.txt"));
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "orphans.txt"));
    }
    // An existing upload file named twice is left as it was.
    WriteFileBytes(dir / "upload.txt", "host's file");
    ex.OrphanDestination = "orphans.txt";
    ex.ReReadDestination = "upload.txt";
    // The upload and re-read destinations share a name again, now with the upload file present.
    // The run is refused before the overwrite question, so the file keeps its bytes.
    EXPECT_FALSE(ex.ConvertReading());
    EXPECT_EQ(File("upload.txt"), "host's file");

    // Outputs that are not used this run may share a name.
    ex.OrphanConvert = 0;
    ex.AutoReRead = 0;
    // Neither orphans nor re-read is written, so their names may clash. The Yes answers the
    // question about overwriting the existing upload file.
    ex.OrphanDestination = "upload.txt";
    fake.yesNoAnswers = {true};
    EXPECT_TRUE(ex.ConvertReading());
}

// A run without exceptions leaves no re-read database of an earlier run that would look current:
// asked first, it is removed with Yes and kept with No.
TEST_F(ReadingConvertTest, NoExceptionsRemoveTheReReadFileOfAnEarlierRunWhenAllowed) {
    ReadingsBuilder b;
    b.Header(1).Route(1, "A").Meter(1, {{"MeterTagNbr", 1}, {"Status", std::int16_t{1}}});
    b.Write(dir / "ReadingZAV.pdb");
    ex.AutoReRead = -1;
    WriteFileBytes(dir / "reread.pdb", "earlier run");
    // The only question is about the existing re-read file. Yes lets the run overwrite it, then
    // remove it once no exception is found.
    fake.yesNoAnswers = {true};
    ASSERT_TRUE(ex.ConvertReading());
    EXPECT_EQ(Lines(fake.log.end() - 6, fake.log.end()),
              (Lines{"Writing Exceptions for Re-Read to reread.pdb", "Notice: File reread.pdb overwritten on request",
                     "Notice: No exceptions found in reading.  Not creating re-read file",
                     "Notice: File reread.pdb of an earlier run removed: there were no exceptions",
                     "Reading Conversion Finished", ""}));
    EXPECT_FALSE(std::filesystem::exists(dir / "reread.pdb"));

    WriteFileBytes(dir / "reread.pdb", "earlier run");
    fake.log.clear();
    fake.yesNoAnswers = {true, false};  // the upload file is replaced, the re-read file is not
    EXPECT_FALSE(ex.ConvertReading());
    // The declined question fails the run, and the earlier re-read file stays as it was.
    EXPECT_EQ(fake.log[fake.log.size() - 4], "Error: ReRead Destination already exists");
    EXPECT_EQ(File("reread.pdb"), "earlier run");
}

}  // namespace
}  // namespace zav

namespace zav {
namespace {

// A damaged readings database is not converted in part as if it were whole: an "Error: " line says
// what was found, the run fails, and no upload file is written from the part that could be read.
TEST_F(ReadingConvertTest, DatabasesHoldingLessThanTheyAnnounceFailTheRun) {
    ReadingsBuilder b;
    b.Header(1).Route(1, "A");
    // Thirty meters, all read, after one route.
    for (int i = 1; i <= 30; ++i) b.Meter(1, {{"MeterTagNbr", i}, {"Status", std::int16_t{1}}});

    // A record stream with a zero-length record after its tenth record (header, route, 8 meters).
    b.Write(dir / "whole.vfs", kContainerVFS);
    const std::string stream = File("whole.vfs");
    std::size_t at = 0;
    // Each record is a 4-byte length followed by its bytes, so this loop skips ten records. Four
    // zero bytes inserted at that point form an empty record after the header, the route and 8
    // meters.
    for (int i = 0; i < 10; ++i) at += 4 + static_cast<std::size_t>(BytesToNumber(stream, at, 4));
    WriteFileBytes(dir / "ReadingZAV.pdb", stream.substr(0, at) + std::string(4, '\0') + stream.substr(at));
    EXPECT_FALSE(ex.ConvertReading());
    // Two errors are expected: the short meter count, and the empty record with the bytes left
    // after it, which are the rest of the original stream.
    EXPECT_EQ(Lines(fake.log.begin() + 4, fake.log.end()),
              (Lines{"Error: Readings database damaged: the header announces 30 meters, 8 meter records were read",
                     "Error: Readings database damaged: reading ended at an empty record with " +
                         std::to_string(stream.size() - at) + " bytes of the file after it",
                     "Notice: No output file was changed: the conversion did not succeed",
                     "Reading Conversion Finished", ""}));
    EXPECT_FALSE(std::filesystem::exists(dir / "upload.txt"));

    // A Palm database whose record count is too small (header, route and 4 meters).
    b.Write(dir / "ReadingZAV.pdb");
    std::string pdb = File("ReadingZAV.pdb");
    // With these two bytes the record count becomes 6: header, route and 4 meters of the 30
    // announced.
    pdb[76] = 0;
    pdb[77] = 6;
    WriteFileBytes(dir / "ReadingZAV.pdb", pdb);
    fake.log.clear();
    EXPECT_FALSE(ex.ConvertReading());
    EXPECT_EQ(fake.log[4],
              "Error: Readings database damaged: the header announces 30 meters, 4 meter records were read");
    EXPECT_FALSE(std::filesystem::exists(dir / "upload.txt"));

    // Route records missing against the header's count.
    ReadingsBuilder routes;
    // The header announces 3 routes, but only one route record follows.
    routes.Header(3).Route(1, "A").Meter(1, {{"MeterTagNbr", 1}});
    routes.Write(dir / "ReadingZAV.pdb");
    fake.log.clear();
    EXPECT_FALSE(ex.ConvertReading());
    EXPECT_EQ(fake.log[4], "Error: Readings database damaged: the header announces 3 routes, 1 route record was read");
}

}  // namespace
}  // namespace zav

namespace zav {
namespace {

// A negative 4-byte value of the readings database reaches the upload file as it is.
TEST_F(ReadingConvertTest, NegativeFourByteValuesReachTheUpload) {
    SaveUploadMap([](clsExchMap& m) {
        // Two right-aligned columns, 10 wide, after the 27 usual ones.
        Out(m, "Lat", 28, 10, 2, 2);
        Out(m, "Lng", 38, 10, 2, 2);
    });
    ReadingsBuilder b;
    b.Header(1).Route(1, "A").Meter(1, {{"MeterTagNbr", 1}, {"Lat", 44977753}, {"Lng", -93265011}});
    b.Write(dir / "ReadingZAV.pdb");
    ASSERT_TRUE(ex.ConvertReading());
    // Columns 28 to 47: 44977753 is padded with two spaces and -93265011 with one, its sign kept.
    EXPECT_EQ(File("upload.txt").substr(27, 20), "  44977753 -93265011");
}

}  // namespace
}  // namespace zav

namespace zav {
namespace {

// A reading run that fails at any step leaves every output (upload, appended orphans, re-read) byte
// for byte as it was and no partial file; the failure is one "Error: " line naming the file.
TEST_F(ReadingConvertTest, ARunThatFailsChangesNoOutputFile) {
    // Each case arranges one failure. The run must log that failure's error line and leave all
    // three outputs as they were.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string error;  // the log line that says why
    };
    const std::vector<Case> cases = {
        {"disk full writing the upload", [] { OutputFaults::FailAfter(10, ENOSPC); },
         "Error: Could not write upload.txt: No space left on device"},
        {"disk full appending the orphans",
         [&] {
             // The upload is 2 lines of 29 bytes: the orphans' copy of the old file fails part-way.
             OutputFaults::FailAfter(2 * 29 + 5, ENOSPC);
         },
         "Error: Could not write orphans.txt: No space left on device"},
        {"the orphan map missing", [&] { ex.OrphanMap = "Missing"; }, "Error: Could not load Orphan Conversion Map"},
        {"the re-read file written by another run",
         [&] { held = std::make_unique<OutputFile>(dir / "reread.pdb", "reread.pdb"); },
         "Error: Could not write " + (dir / "reread.pdb").string() + ": another run is writing it"},
    };
    // Orphans and re-read are on, so all three outputs are in play in every case.
    TwoRoutes().Write(dir / "ReadingZAV.pdb");
    ex.OrphanConvert = 1;
    ex.AutoReRead = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each output starts with known old bytes, so any change, partial or whole, shows up.
        for (const char* name : {"upload.txt", "orphans.txt", "reread.pdb"})
            WriteFileBytes(dir / name, std::string("old ") + name + "\r\n");
        fake.log.clear();
        // Yes to both overwrite questions, upload and re-read, so only the arranged failure can
        // end the run.
        fake.yesNoAnswers = {true, true};
        // Restored each round because one case sets a missing map.
        ex.OrphanMap = "Orphans";
        c.arrange();
        EXPECT_FALSE(ex.ConvertReading());
        // Faults and the held file are cleared before the checks, so the files can be read back
        // and the next case starts clean.
        OutputFaults::Clear();
        held.reset();
        EXPECT_NE(std::find(fake.log.begin(), fake.log.end(), c.error), fake.log.end())
            << testing::PrintToString(fake.log);
        for (const char* name : {"upload.txt", "orphans.txt", "reread.pdb"})
            EXPECT_EQ(File(name), std::string("old ") + name + "\r\n") << name;
        // The failed run must leave no file with the .zavdepot- prefix in the folder.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".zavdepot-")) << entry.path();
    }
}

}  // namespace
}  // namespace zav
