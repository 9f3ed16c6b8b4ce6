// The reading reports on a recording surface: which meters each report shows and how, the unit block,
// page set-up, page breaks with footer and header, and an unreadable database.
#include "reports/report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/clock.h"
#include "reports/recording_surface.h"
#include "support/fake_frontend.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

using test::ReadingsBuilder;

// Left edges of the ten columns on the page (left margin 0.25).
constexpr double kColumnX[kReportColumns] = {0.25, 1.25, 1.75, 2.45, 3.15, 3.85, 4.95, 5.85, 7.35, 9.65};

// One detail row as drawn: each column's lines joined by "\n".
struct DrawnRow {
    // Page on which the row's Transponder cell was drawn. A Transponder text on a new page always
    // starts a new row, even at a smaller y.
    int page = 0;
    // Vertical position of the Transponder cell. A later column-0 text lying lower than this
    // starts the next row.
    double y = 0;
    // Indexed by column, so cells[0] is the tag and cells[9] the exception text.
    std::array<std::string, kReportColumns> cells;
};

// The detail rows of a recorded report: plain texts below the column headings, grouped from each
// Transponder cell; a row's cells are the texts after it by their left edge.
std::vector<DrawnRow> Rows(const RecordingSurface& surface) {
    std::vector<DrawnRow> rows;
    // Body texts lie between the bold "Exception" heading, which is the last column heading, and
    // either the next page's "Unit ID:" or the footer line at 7.75.
    bool inBody = false;
    for (const DrawnItem& item : surface.Items()) {
        if (item.kind != DrawnItem::Text) continue;
        if (item.text == "Exception" && item.font.bold) {
            inBody = true;
            continue;
        }
        // The 1e-9 slack makes a footer drawn at exactly 7.75 close the body, despite
        // floating-point rounding.
        if (item.text == "Unit ID:" || item.y >= 7.75 - 1e-9) inBody = false;
        // Bold and italic texts are headings and the unit block, never cell values. So they are
        // skipped even inside the body.
        if (!inBody || item.font.bold || item.font.italic) continue;
        int column = -1;
        for (int c = 0; c < kReportColumns; ++c)
            if (std::abs(item.x - kColumnX[c]) < 1e-6) column = c;
        if (column < 0) continue;
        // A Transponder text at the same y and page as the current row is appended to it rather
        // than starting a new row.
        if (column == 0 && (rows.empty() || item.y > rows.back().y + 1e-9 || item.page != rows.back().page))
            rows.push_back({item.page, item.y, {}});
        // Cell texts drawn before the first Transponder cell have no row and are dropped.
        if (rows.empty()) continue;
        std::string& cell = rows.back().cells[column];
        // Lines of one cell join in draw order, so a date drawn above its time gives
        // "2024/01/09\n09:30:15".
        cell += (cell.empty() ? "" : "\n") + item.text;
    }
    return rows;
}

std::map<std::string, DrawnRow> RowsByTag(const RecordingSurface& surface) {
    std::map<std::string, DrawnRow> byTag;
    // Keyed by the Transponder cell. If a tag appears twice, the later row replaces the earlier
    // one.
    for (const DrawnRow& row : Rows(surface)) byTag[row.cells[0]] = row;
    return byTag;
}

using Fields = ReadingsBuilder::Fields;

// A meter read on 9 January 2024 at 09:30:15 with the given fields on top.
Fields Meter(std::int32_t tag, Fields more) {
    // The defaults make a normal reading: Status 1, ReadType 1, current 500 between min 100 and
    // max 900, previous 400. ServiceUniqueID carries the tag, e.g. "ACCT-2".
    Fields f = {{"MeterTagNbr", tag},
                {"MeterType", std::int16_t{1}},
                {"Digits", std::int16_t{0}},
                {"Status", std::int16_t{1}},
                {"ReadType", std::int16_t{1}},
                {"CurReading", std::int32_t{500}},
                {"PrvReading", std::int32_t{400}},
                {"MinReading", std::int32_t{100}},
                {"MaxReading", std::int32_t{900}},
                {"ReadingDate", std::int32_t{20240109}},
                {"ReadingTime", std::int32_t{93015}},
                {"ServiceUniqueID", std::string("ACCT-" + std::to_string(tag))},
                {"MeterSerialNbr", std::string("SN")},
                {"BillingName", std::string("NAME")},
                {"ServiceAddress", std::string("ADDR")},
                {"Initials", std::string("JD")}};
    // An override replaces the value of an existing default, keeping its position in the list. A
    // name that is not among the defaults is appended.
    for (auto& [name, value] : more) {
        auto it = std::find_if(f.begin(), f.end(), [&](const auto& e) { return e.first == name; });
        if (it != f.end())
            it->second = value;
        else
            f.emplace_back(name, value);
    }
    return f;
}

struct ReportRun {
    RecordingSurface printer;
    test::FakeFrontend frontend;
    bool ok = false;
    // Runs one whole report in the constructor. The ScopedFrontend routes the report's log lines
    // into frontend.log only while the report runs. The recording surface must be set as
    // OutputDevice before Begin, so that every drawn item lands in printer. ok keeps Begin's
    // result.
    ReportRun(const std::filesystem::path& db, int kind, const std::string& title = {}) {
        ScopedFrontend scoped(frontend);
        clsReport report;
        report.Engine().OutputDevice = &printer;
        ok = report.Begin(false, db, kind, title);
    }
};

struct RulesFixture : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path db = dir / "ReadingZAV.pdb";
    void SetUp() override {
        using I16 = std::int16_t;
        using I32 = std::int32_t;
        ReadingsBuilder b;
        // The header announces one route. Its ResponseText is the text the unit block shows after
        // "Unit ID:".
        b.Header(1, {{"ResponseText", std::string("UNIT07")}});
        b.Route(1, "0412");
        b.Meter(1, Meter(1, {{"Status", I16{0}},
                             {"CurReading", I32{0}},
                             {"ReadingDate", I32{0}},
                             {"ReadingTime", I32{0}}}));                           // missed
        b.Meter(1, Meter(2, {}));                                                  // normal
        b.Meter(1, Meter(3, {{"ResponseText", std::string("DOG IN YARD")}}));      // with a note
        b.Meter(1, Meter(4, {{"ReadType", I16{4}}}));                              // skipped
        b.Meter(1, Meter(5, {{"CurReading", I32{950}}}));                          // high
        b.Meter(1, Meter(6, {{"CurReading", I32{50}}, {"PrvReading", I32{40}}}));  // low
        // Min above max: 5000 lies outside the wrapped range, and the exception test expects "High
        // Reading".
        b.Meter(1, Meter(7, {{"MinReading", I32{9900}},
                             {"MaxReading", I32{100}},
                             {"CurReading", I32{5000}},
                             {"PrvReading", I32{0}}}));                          // past rollover
        // Current 300 is below the default previous 400; the exception test expects "Rollover"
        // here.
        b.Meter(1, Meter(8, {{"CurReading", I32{300}}}));                        // rollover
        b.Meter(1, Meter(9, {{"ReadType", I16{2}}, {"ResponseCode", I32{3}}}));  // manual
        b.Meter(1, Meter(10, {{"TamperCount", I32{2}}}));                        // tamper only
        // Both a high reading and a two-phrase note, to check that the exception cell stacks the
        // rule text and each phrase on its own line.
        b.Meter(1, Meter(11, {{"ResponseText", std::string("GATE LOCKED; CALL FIRST")}, {"CurReading", I32{950}}}));
        // Five digits with one decimal and a seven-digit reading; the expected reading cell is
        // "23456". Min and max are 0, which print as empty cells.
        b.Meter(1, Meter(12, {{"Digits", I16{5}},
                              {"Decimals", I16{1}},
                              {"CurReading", I32{1234567}},
                              {"MinReading", I32{0}},
                              {"MaxReading", I32{0}},
                              {"PrvReading", I32{0}}}));
        // Text with angle brackets, a printf-style placeholder and runs of spaces checks that
        // stored values are drawn literally. Only the spaces are expected to collapse.
        b.Meter(1, Meter(13, {{"BillingName", std::string("SMITH <BOB>")},
                              {"ServiceAddress", std::string("12 %d ST")},
                              {"ServiceUniqueID", std::string("A     B    C  D")},
                              {"MeterType", I16{7}}}));
        // A record attached to no route, drawn only by the orphan report.
        b.Orphan({{"MeterTagNbr", I32{14}},
                  {"Status", I16{1}},
                  {"CurReading", I32{77}},
                  {"PrvReading", I32{1001}},
                  {"MaxReading", I32{1002}},
                  {"ReadingDate", I32{20240109}},
                  {"ReadingTime", I32{80000}}});
        b.Write(db);
    }
};

// Each list holds the tags in the order the report draws them. This checks both which meters are
// included and their order.
TEST_F(RulesFixture, EachReportShowsTheMetersItsRulesGiveIt) {
    struct Case {
        int kind;
        std::vector<std::string> tags;
    } cases[] = {
        {kReportMissed, {"1"}},
        {kReportReadings, {"2", "3", "5", "6", "7", "8", "9", "10", "11", "12", "13"}},
        {kReportExceptions, {"3", "4", "5", "6", "7", "8", "9", "11"}},
        {kReportOrphans, {"14"}},
    };
    for (const Case& c : cases) {
        // A fresh report run over the same database for each kind.
        ReportRun run(db, c.kind);
        ASSERT_TRUE(run.ok) << c.kind;
        std::vector<std::string> tags;
        for (const DrawnRow& row : Rows(run.printer)) tags.push_back(row.cells[0]);
        EXPECT_EQ(tags, c.tags) << ReportKindTitle(c.kind);
    }
}

TEST_F(RulesFixture, ExceptionTextsReadingsAndCells) {
    ReportRun exceptions(db, kReportExceptions);
    ReportRun readings(db, kReportReadings);
    ReportRun missed(db, kReportMissed);
    ReportRun orphans(db, kReportOrphans);
    // Rows from four runs are merged. Exception rows overwrite readings rows of the same tag, so
    // the exception texts are the ones checked. Meters 1 and 14 appear only in their own reports.
    auto all = RowsByTag(readings.printer);
    for (auto& [tag, row] : RowsByTag(exceptions.printer)) all[tag] = row;
    all["1"] = RowsByTag(missed.printer).at("1");
    all["14"] = RowsByTag(orphans.printer).at("14");

    struct Case {
        const char* tag;
        const char* reading;
        const char* exception;
    } cases[] = {
        {"1", "--", "Missed"},
        {"2", "500", ""},
        {"3", "500", "DOG IN YARD"},
        {"4", "500", "Skipped"},
        {"5", "950", "High Reading"},
        {"6", "50", "Low Reading"},
        {"7", "5000", "High Reading"},
        {"8", "300", "Rollover"},
        {"9", "500*", "Manually Read"},
        {"10", "500", "TAMPER"},
        {"11", "950", "High Reading\nGATE LOCKED\nCALL FIRST"},  // the note's two phrases on two lines
        {"12", "23456", ""},                                     // digits 5, decimals 1, 1234567
        {"14", "77", "Nearby: 1001 \n1002"},                     // wider than its 1.1 inch column
    };
    for (const Case& c : cases) {
        // ASSERT stops the test here, because indexing all with a missing tag would silently
        // insert an empty row.
        ASSERT_TRUE(all.count(c.tag)) << c.tag;
        EXPECT_EQ(all[c.tag].cells[2], c.reading) << c.tag;
        EXPECT_EQ(all[c.tag].cells[9], c.exception) << c.tag;
    }
    const DrawnRow& normal = all["2"];
    EXPECT_EQ(normal.cells[6], "2024/01/09\n09:30:15");
    EXPECT_EQ(normal.cells[3], "400");
    EXPECT_EQ(normal.cells[4], "100");
    EXPECT_EQ(normal.cells[5], "900");
    EXPECT_EQ(normal.cells[7], "ACCT-2\nW SN");
    EXPECT_EQ(normal.cells[8], "NAME\nADDR");
    // Column 1 is the one under the Tamper heading. The default meter has no TamperCount, and it
    // prints as "0".
    EXPECT_EQ(normal.cells[1], "0");
    const DrawnRow& missedRow = all["1"];
    EXPECT_EQ(missedRow.cells[6], "");  // no date, no time
    EXPECT_EQ(all["12"].cells[3], "");  // 0 prints as nothing
    EXPECT_EQ(all["14"].cells[8], "**Orphan Transponder **");
    EXPECT_EQ(all["14"].cells[7], "");
    // Data values print exactly as stored: no style tags, no placeholders.
    EXPECT_EQ(all["13"].cells[8], "SMITH <BOB>\n12 %d ST");
    EXPECT_EQ(all["13"].cells[7], "A B C D\n7 SN");
}

TEST_F(RulesFixture, DateOverTimeOnTwoLines) {
    ReportRun run(db, kReportReadings);
    const DrawnItem* date = run.printer.FindText("2024/01/09");
    const DrawnItem* time = run.printer.FindText("09:30:15");
    ASSERT_TRUE(date && time);
    EXPECT_NEAR(date->x, time->x, 1e-9);
    // Lines of one cell are spaced at 1.2 times the 8-point size: 8 × 1.2 / 72 ≈ 0.133 inch.
    EXPECT_NEAR(time->y - date->y, 8 * 1.2 / 72, 1e-9);
}

TEST_F(RulesFixture, PageSetUpTitleRowUnitBlockAndFooter) {
    // A fixed clock makes Now() stable, so today's date in the title row and the footer can be
    // matched exactly.
    ScopedFixedClock clock(1'700'000'000);
    ReportRun run(db, kReportExceptions, "");
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.printer.pageWidth, 11);  // landscape
    EXPECT_EQ(run.printer.pageLength, 8.5);
    EXPECT_EQ(run.printer.paperBin, 0);  // Tray
    const std::vector<std::string> texts = run.printer.Texts(1);
    const std::string today = ShortDate(Now());
    const std::vector<std::string> head = {"Marquand", today, "Exception Report", "Page 1", "Unit ID:", "Reader:",
                                           "UNIT07",   "JD",  "Transponder",      "Tamper"};
    // The first ten texts on page 1, in draw order: the title row, then the unit block, then the
    // first two column headings.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + head.size()), head);
    EXPECT_TRUE(run.printer.FindText("UNIT07")->font.italic);
    EXPECT_TRUE(run.printer.FindText("Tamper")->font.bold);
    EXPECT_EQ(run.printer.FindText("Transponder")->font.name, "Courier New");
    EXPECT_EQ(run.printer.FindText("Transponder")->font.size, 8);
    const DrawnItem* printed = run.printer.FindText("Printed " + today);
    ASSERT_NE(printed, nullptr);
    EXPECT_NEAR(printed->y, 7.75, 1e-9);
    // The page number ends at the right margin, 10.25 − 0.25 = 10.0 inch. "Page 1" is 6 characters
    // at 8 points and 0.6 em each, which is 0.667 inch wide, so it starts at about 9.333.
    EXPECT_NEAR(run.printer.FindText("Page 1", 1)->x, 10.25 - 0.25 - 6 * 8 * 0.6 / 72, 1e-9);  // title row
    // A non-empty title is drawn on the page.
    ReportRun titled(db, kReportExceptions, "Route 0412 exceptions");
    EXPECT_NE(titled.printer.FindText("Route 0412 exceptions"), nullptr);
}

TEST(Report, LongReportsBreakPagesWithFooterThenHeaderAndNumberThem) {
    test::TempDir dir;
    ReadingsBuilder b;
    b.Header(1, {{"ResponseText", std::string("UNIT07")}}).Route(1, "0412");  // whole: as many routes as announced
    // 150 meters, enough to fill at least three landscape pages.
    for (int i = 1; i <= 150; ++i) b.Meter(1, Meter(i, {}));
    b.Write(dir / "r.pdb");
    ReportRun run(dir / "r.pdb", kReportReadings);
    ASSERT_TRUE(run.ok);
    ASSERT_GE(run.printer.Sheets(), 3);
    const std::vector<std::string> page3 = run.printer.Texts(3);
    // Index 3 follows the logo text, the date and the report title in the title row.
    EXPECT_EQ(page3[3], "Page 3");      // the title row's page number
    EXPECT_EQ(page3.back(), "Page 3");  // the footer's
    EXPECT_NE(run.printer.FindText("Unit ID:", 3), nullptr);
    // Every meter once, none below the overflow threshold.
    const auto rows = Rows(run.printer);
    ASSERT_EQ(rows.size(), 150u);
    // No detail row may start below 7.25. That gap keeps every row clear of the footer at 7.75.
    for (const DrawnRow& row : rows) EXPECT_LT(row.y, 7.25 + 1e-9) << row.cells[0];
    EXPECT_EQ(rows[0].page, 1);
    EXPECT_EQ(rows.back().page, run.printer.Sheets());
}

TEST(Report, UnreadableDatabaseIsLoggedAndDrawsNothing) {
    test::TempDir dir;
    std::ofstream(dir / "bad.pdb") << "not a database";
    // Both a file that is not a database and a path that does not exist are checked. They must
    // fail the same way, differing only in the reason.
    for (const auto& path : {dir / "bad.pdb", dir / "missing.pdb"}) {
        ReportRun run(path, kReportReadings);
        EXPECT_FALSE(run.ok);
        const std::string why = path.filename() == "missing.pdb" ? ": No such file or directory"
                                                                 : ": damaged, or not a route or readings database";
        EXPECT_EQ(run.frontend.log, std::vector<std::string>{"Error: Could not read ZAV file " + path.string() + why});
        // Nothing is begun on the printer, so no empty or partial document is produced.
        EXPECT_EQ(run.printer.documentsStarted, 0);
    }
}

// A database whose records disagree with its header is refused as the reading conversion refuses it,
// with the same lines, and nothing is drawn: a report of part of the meters is never passed off as whole.
TEST(Report, DamagedDatabaseIsRefusedAsTheReadingConversionRefusesIt) {
    test::TempDir dir;
    ReadingsBuilder b;
    // The header announces 2 routes and 5 meters, but only 1 route and 1 meter record are written.
    b.Header(2, {{"PrvReading", 5}}).Route(1, "0412");
    b.Meter(1, {{"MeterTagNbr", 1}, {"Status", std::int16_t{1}}});
    b.Write(dir / "ReadingZAV.pdb");
    ReportRun run(dir / "ReadingZAV.pdb", kReportReadings);
    EXPECT_FALSE(run.ok);
    // Both mismatches are logged, routes first, and the report is still refused.
    EXPECT_EQ(run.frontend.log,
              (std::vector<std::string>{
                  "Error: Readings database damaged: the header announces 2 routes, 1 route record was read",
                  "Error: Readings database damaged: the header announces 5 meters, 1 meter record was read"}));
    EXPECT_EQ(run.printer.documentsStarted, 0);
}

}  // namespace
}  // namespace zav
