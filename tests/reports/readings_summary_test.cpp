// The readings summary: what each meter record counts as (a table of records and the counts they give),
// every version and container the reading conversion reads, orphans, the first and last reading, the
// points of the meter map, damaged databases as the reading conversion reports them, and the JSON keys.
#include "reports/readings_summary.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/fake_frontend.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

using test::ReadingsBuilder;
using Fields = ReadingsBuilder::Fields;

// One meter record of the fixture and what it must count as.
struct Case {
    // Labels the record in each failure message.
    const char* what;
    std::int32_t route;
    std::int16_t status, readType;
    std::int32_t cur, min, max;
    std::int32_t tamper;  // 16 bits in the record, read without a sign
    std::int32_t lat, lng;
    std::int32_t date, time;
    // category, exception and state are what the summary must derive from the record's other
    // fields.
    ReadCategory category;
    bool exception;
    MeterState state;
};

// Route 1 holds a meter of every category and every turn of the exception test; route 2 a few more.
const Case kCases[] = {
    {"not read", 1, 0, 1, 0, 100, 200, 0, 45500000, -122600000, 0, 0, ReadCategory::kMissed, true, MeterState::kMissed},
    {"status 1 without a read type", 1, 1, 0, 150, 100, 200, 0, 45500100, -122600100, 0, 0, ReadCategory::kMissed,
     false, MeterState::kMissed},
    {"radio, in range", 1, 1, 1, 150, 100, 200, 0, 45500200, -122600200, 20240109, 93015, ReadCategory::kRadio, false,
     MeterState::kRead},
    {"keyed, above the range", 1, 1, 2, 250, 100, 200, 0, 45500300, -122600300, 20240109, 80000, ReadCategory::kKeyed,
     true, MeterState::kException},
    {"probe, below the range", 1, 1, 3, 99, 100, 200, 0, 0, 0, 20240108, 235959, ReadCategory::kProbe, true,
     MeterState::kException},
    {"skipped", 1, 1, 4, 0, 0, 0, 0, 0, 0, 20240109, 100000, ReadCategory::kSkipped, false, MeterState::kSkipped},
    {"skipped outside its range is still skipped", 1, 1, 4, 0, 100, 200, 0, 45500400, -122600400, 0, 0,
     ReadCategory::kSkipped, true, MeterState::kSkipped},
    {"another status counts only as a meter", 1, 2, 1, 150, 100, 200, 0, 45500500, -122600500, 0, 0,
     ReadCategory::kOther, false, MeterState::kOther},
    {"a read type above 4 counts only as a meter", 1, 1, 5, 150, 100, 200, 0, 0, 0, 0, 0, ReadCategory::kOther, false,
     MeterState::kOther},
    {"wrapping range, between max and min", 1, 1, 1, 5000, 9900, 100, 0, 0, 0, 0, 0, ReadCategory::kRadio, true,
     MeterState::kException},
    {"wrapping range, past the rollover", 1, 1, 1, 50, 9900, 100, 0, 0, 0, 0, 0, ReadCategory::kRadio, false,
     MeterState::kRead},
    {"equal limits never make an exception", 1, 1, 2, 5, 100, 100, 0, 0, 0, 0, 0, ReadCategory::kKeyed, false,
     MeterState::kRead},
    {"tampered", 1, 1, 1, 150, 100, 200, 3, 0, 0, 0, 0, ReadCategory::kRadio, false, MeterState::kRead},
    {"the largest tamper count", 1, 1, 1, 150, 100, 200, 65535, 0, 0, 0, 0, ReadCategory::kRadio, false,
     MeterState::kRead},
    {"route 2: radio", 2, 1, 1, 10, 0, 0, 0, -33900000, 151200000, 20240110, 70000, ReadCategory::kRadio, false,
     MeterState::kRead},
    {"route 2: not read", 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, ReadCategory::kMissed, true, MeterState::kMissed},
};

Fields MeterFields(const Case& c) {
    return {{"MeterTagNbr", 1000},
            {"Status", c.status},
            {"ReadType", c.readType},
            {"CurReading", c.cur},
            {"MinReading", c.min},
            {"MaxReading", c.max},
            {"TamperCount", static_cast<std::int16_t>(c.tamper)},
            {"Lat", c.lat},
            {"Lng", c.lng},
            {"ReadingDate", c.date},
            {"ReadingTime", c.time}};
}

// The fixture with three routes (route 3 has no meters) and three orphans: one naming route 2, one naming
// no route (0) and one naming a route outside the list.
ReadingsBuilder Fixture(std::int32_t version = kZAVCurrentVersion) {
    ReadingsBuilder b(version);
    // The header announces 3 routes, and its ResponseText becomes the summary's unit.
    b.Header(3, {{"ResponseText", std::string("UNIT07")}});
    // Route 2 is written with kRecRoute as its record kind and the others with the builder's
    // default; both must count alike.
    b.Route(1, "0412").Route(2, "0413", kRecRoute).Route(3, "0414");
    for (const Case& c : kCases) b.Meter(c.route, MeterFields(c));
    // This orphan counts on route 2 and in the total; the next two, naming route 0 and route 7,
    // count only in the total.
    b.Orphan({{"RouteNbr", 2}, {"MeterTagNbr", 88000101}});
    b.Orphan({{"RouteNbr", 0}, {"MeterTagNbr", 88000102}});
    b.Orphan({{"RouteNbr", 7}, {"MeterTagNbr", 88000103}});
    return b;
}

class ReadingsSummaryTest : public testing::Test {
  protected:
    test::TempDir dir;
    test::FakeFrontend fake;
    // Declared after `fake`, so the fake is built first and outlives the scope that installs it.
    ScopedFrontend scoped{fake};
};

TEST(ReadCategories, TheHandheldStatisticsCategories) {
    const struct {
        std::int32_t status, readType;
        ReadCategory category;
    } cases[] = {{0, 0, ReadCategory::kMissed},  {0, 1, ReadCategory::kMissed},  {0, 4, ReadCategory::kMissed},
                 {1, 0, ReadCategory::kMissed},  {1, 1, ReadCategory::kRadio},   {1, 2, ReadCategory::kKeyed},
                 {1, 3, ReadCategory::kProbe},   {1, 4, ReadCategory::kSkipped}, {1, 5, ReadCategory::kOther},
                 {1, 255, ReadCategory::kOther}, {2, 1, ReadCategory::kOther},   {255, 0, ReadCategory::kOther}};
    // Status 0 is always missed, as is status 1 without a read type. Read types 1 to 4 of status 1
    // give radio, keyed, probe and skipped; any other pair counts as other.
    for (const auto& c : cases)
        EXPECT_EQ(CategoryOf(c.status, c.readType), c.category) << c.status << " " << c.readType;
}

// Each record of the table on its own: a route of one meter counts it as the table says.
TEST_F(ReadingsSummaryTest, EachRecordCountsAsItsCategory) {
    for (const Case& c : kCases) {
        ReadingsBuilder b;
        // Each case overwrites the same file as a one-route, one-meter database.
        b.Header(1).Route(1, "R").Meter(1, MeterFields(c));
        b.Write(dir / "one.pdb");
        ReadingsSummary s;
        ASSERT_TRUE(ReadReadingsSummary(dir / "one.pdb", s, true)) << c.what;
        ASSERT_EQ(s.routes.size(), 1u);
        const SummaryCounts& n = s.routes[0].counts;
        EXPECT_EQ(n.meters, 1) << c.what;
        // Exactly one chart category may hold the meter.
        for (const ReadCategory category : kChartCategories)
            EXPECT_EQ(n.Count(category), category == c.category ? 1 : 0) << c.what << ": " << CategoryName(category);
        EXPECT_EQ(n.exceptions, c.exception ? 1 : 0) << c.what;
        EXPECT_EQ(n.tampers, c.tamper > 0 ? 1 : 0) << c.what;
        // A meter at latitude and longitude both 0 counts as having no position and gives no map
        // point.
        const bool positioned = c.lat != 0 || c.lng != 0;
        EXPECT_EQ(n.noPosition, positioned ? 0 : 1) << c.what;
        ASSERT_EQ(s.points.size(), positioned ? 1u : 0u) << c.what;
        if (positioned) {
            EXPECT_EQ(s.points[0].lat, c.lat);
            EXPECT_EQ(s.points[0].lng, c.lng);
            EXPECT_EQ(s.points[0].route, 1);
            EXPECT_EQ(s.points[0].state, c.state) << c.what;
        }
    }
}

// The whole fixture, in every version and container the reading conversion reads: the same counts.
TEST_F(ReadingsSummaryTest, CountsPerRouteAndInTotalInEveryVersionAndContainer) {
    for (const std::int32_t version : {1, 2, 3}) {
        for (const int container : {kContainerPDB, kContainerVFS}) {
            SCOPED_TRACE("version " + std::to_string(version) + (container == kContainerPDB ? " PDB" : " VFS"));
            const auto file = dir / ("readings-" + std::to_string(version) + std::to_string(container));
            // The same fixture written in each of the three versions and both containers must give
            // identical counts.
            Fixture(version).Write(file, container);
            ReadingsSummary s;
            ASSERT_TRUE(ReadReadingsSummary(file, s)) << fake.log.size();
            EXPECT_EQ(s.unit, "UNIT07");
            ASSERT_EQ(s.routes.size(), 3u);
            const RouteSummary &r1 = s.routes[0], &r2 = s.routes[1], &r3 = s.routes[2];
            EXPECT_EQ(r1.number, 1);
            EXPECT_EQ(r1.id, "0412");
            EXPECT_EQ(r2.id, "0413") << "a route record of kind 1 counts like one of kind 256";
            EXPECT_EQ(r3.id, "0414");
            // meters, radio, keyed, probe, skipped, missed, exceptions, tampers, orphans, no position
            const auto counts = [](const SummaryCounts& c) {
                return std::vector<std::int64_t>{c.meters, c.radio,      c.keyed,   c.probe,   c.skipped,
                                                 c.missed, c.exceptions, c.tampers, c.orphans, c.noPosition};
            };
            // Route 1 worked through: radio counts 5 (in range, both wrapping cases, both
            // tampered). Exceptions are 5: not read, above, below, skipped outside its range, and
            // wrapping between. No position is 8: the eight route-1 meters with latitude and
            // longitude both 0.
            EXPECT_EQ(counts(r1.counts), (std::vector<std::int64_t>{14, 5, 2, 1, 2, 2, 5, 2, 0, 8}));
            // Route 2 has one radio meter and one missed meter. The missed meter is the exception,
            // the tamper (count 1) and the meter without position; the orphan naming route 2 is
            // counted here too.
            EXPECT_EQ(counts(r2.counts), (std::vector<std::int64_t>{2, 1, 0, 0, 0, 1, 1, 1, 1, 1}));
            EXPECT_EQ(counts(r3.counts), (std::vector<std::int64_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(counts(s.total), (std::vector<std::int64_t>{16, 6, 2, 1, 2, 3, 6, 3, 3, 9}))
                << "every orphan counts in the total";
            // Read is radio + keyed + probe = 5 + 2 + 1, with skipped left out. Other is the two
            // meters of category other.
            EXPECT_EQ(r1.counts.Read(), 8);
            EXPECT_EQ(r1.counts.Other(), 2);
            // First and last reading by date, then time; meters without a date do not count.
            EXPECT_EQ(std::vector<std::int32_t>(
                          {r1.counts.firstDate, r1.counts.firstTime, r1.counts.lastDate, r1.counts.lastTime}),
                      (std::vector<std::int32_t>{20240108, 235959, 20240109, 100000}));
            EXPECT_EQ(
                std::vector<std::int32_t>({s.total.firstDate, s.total.firstTime, s.total.lastDate, s.total.lastTime}),
                (std::vector<std::int32_t>{20240108, 235959, 20240110, 70000}));
            // A route without meters keeps its first date at 0.
            EXPECT_EQ(r3.counts.firstDate, 0);
            EXPECT_TRUE(fake.log.empty());
        }
    }
}

TEST_F(ReadingsSummaryTest, TheTableRowsAndTheJsonKeys) {
    Fixture().Write(dir / "r.pdb");
    ReadingsSummary s;
    ASSERT_TRUE(ReadReadingsSummary(dir / "r.pdb", s));
    const auto cells = SummaryCells(s.routes[0].id, s.routes[0].counts);
    // The columns are route, meters, read, radio, keyed, probe, skipped, missed, exceptions,
    // tampers and orphans, then the first and last reading as "YYYY/MM/DD hh:mm:ss".
    EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.end()),
              (std::vector<std::string>{"0412", "14", "8", "5", "2", "1", "2", "2", "5", "2", "0",
                                        "2024/01/08 23:59:59", "2024/01/09 10:00:00"}));
    EXPECT_EQ(SummaryCells("R", {})[11], "") << "no reading: no date";
    const std::string json = SummaryJson(s);
    // rfind with position 0 checks that the JSON starts with this text.
    EXPECT_EQ(json.rfind("{\"unit\": \"UNIT07\",\n \"routes\": [\n  {\"number\": 1, \"route\": \"0412\", "
                         "\"meters\": 14, \"read\": 8, \"radio\": 5, \"keyed\": 2, \"probe\": 1, \"skipped\": 2, "
                         "\"missed\": 2, \"exceptions\": 5, \"tampers\": 2, \"orphans\": 0, \"first_date\": 20240108, "
                         "\"first_time\": 235959, \"last_date\": 20240109, \"last_time\": 100000},\n",
                         0),
              0u)
        << json;
    // The total's read count is 9: route 1's 8 plus route 2's one radio meter.
    EXPECT_NE(json.find("\n ],\n \"total\": {\"meters\": 16, \"read\": 9,"), std::string::npos) << json;
    EXPECT_EQ(json.substr(json.size() - 2), "}}");
    // A route named with quotes and bytes above 127 is a valid JSON string.
    ReadingsBuilder b;
    b.Header(1).Route(1, "A\"B\xE9");
    b.Write(dir / "q.pdb");
    ASSERT_TRUE(ReadReadingsSummary(dir / "q.pdb", s));
    // The quote is escaped, and the byte 0xE9 is written as the two bytes 0xC3 0xA9.
    EXPECT_NE(SummaryJson(s).find("\"route\": \"A\\\"B\xC3\xA9\""), std::string::npos) << SummaryJson(s);
}

// A damaged database is refused with the reading conversion's own lines, and no summary.
TEST_F(ReadingsSummaryTest, DamagedDatabasesAreReportedAsTheReadingConversionReportsThem) {
    const struct {
        const char* what;
        std::function<void(ReadingsBuilder&)> build;
        std::string line;
    } cases[] = {
        {"a route missing", [](ReadingsBuilder& b) { b.Header(2).Route(1, "A").Meter(1, {}); },
         "Error: Readings database damaged: the header announces 2 routes, 1 route record was read"},
        {"more meters announced",
         [](ReadingsBuilder& b) {
             // PrvReading in the header announces the meter count; here 5 are announced against
             // one written.
             b.Header(1, {{"PrvReading", 5}}).Route(1, "A").Meter(1, {});
         },
         "Error: Readings database damaged: the header announces 5 meters, 1 meter record was read"},
        {"a meter of no route", [](ReadingsBuilder& b) { b.Header(1).Route(1, "A").Meter(2, {}); },
         "Error: Route number 2 of a meter record is outside the route list of the readings database (1 routes)"},
        {"no header", [](ReadingsBuilder& b) { b.Route(1, "A"); },
         "Error: Route number 1 of a route record is outside the route list of the readings database (0 routes)"},
    };
    for (const auto& c : cases) {
        ReadingsBuilder b;
        c.build(b);
        b.Write(dir / "bad.pdb");
        // The log is cleared for each case so that exactly that case's one line is compared.
        fake.log.clear();
        ReadingsSummary s;
        EXPECT_FALSE(ReadReadingsSummary(dir / "bad.pdb", s)) << c.what;
        EXPECT_EQ(fake.log, std::vector<std::string>{c.line}) << c.what;
    }
    fake.log.clear();
    ReadingsSummary s;
    EXPECT_FALSE(ReadReadingsSummary(dir / "missing.pdb", s));
    EXPECT_EQ(fake.log, std::vector<std::string>{"Error: Could not read ZAV file " + (dir / "missing.pdb").string() +
                                                 ": No such file or directory"});
    // Prepared damaged files: only the last log line's "Error: " prefix is checked, not its
    // wording.
    for (const char* name : {"bad_count_beyond_list.pdb", "bad_header_short.pdb", "bad_offset_past_end.pdb",
                             "bad_vfs_length_past_end.vfs"}) {
        fake.log.clear();
        EXPECT_FALSE(ReadReadingsSummary(std::filesystem::path(ZAV_FIXTURES) / "zav" / name, s)) << name;
        ASSERT_FALSE(fake.log.empty()) << name;
        EXPECT_EQ(fake.log.back().rfind("Error: ", 0), 0u) << name;
    }
}

}  // namespace
}  // namespace zav
