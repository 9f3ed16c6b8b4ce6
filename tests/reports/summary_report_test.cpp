// The Summary Report on a recording surface: the table of counts with its total, the stacked bars in
// proportion on one scale, the legend, long files continued on further pages with the headings and the
// legend repeated, the chart alone as the Summary window draws it, and a damaged database.
#include "reports/summary_report.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>

#include "reports/recording_surface.h"
#include "reports/report_rows.h"
#include "support/fake_frontend.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

using test::ReadingsBuilder;

constexpr double kEps = 1e-9;

// Adds `count` meters of one category to route `route`.
void AddMeters(ReadingsBuilder& b, std::int32_t route, int count, std::int16_t status, std::int16_t readType) {
    for (int i = 0; i < count; ++i) b.Meter(route, {{"Status", status}, {"ReadType", readType}});
}

struct SummaryRun {
    RecordingSurface printer;
    test::FakeFrontend frontend;
    bool ok = false;
    SummaryRun(const std::filesystem::path& db, const std::string& title = {}) {
        ScopedFrontend scoped(frontend);
        clsSummaryReport report;
        report.Engine().OutputDevice = &printer;
        ok = report.Begin(false, db, kReportSummary, title);
    }
    // The colour boxes drawn on `page` from top to bottom, left to right.
    std::vector<DrawnItem> Boxes(int page) const {
        std::vector<DrawnItem> boxes;
        for (const DrawnItem& item : printer.Items())
            if (item.kind == DrawnItem::Rect && item.page == page) boxes.push_back(item);
        return boxes;
    }
};

class SummaryReportTest : public testing::Test {
  protected:
    test::TempDir dir;
    std::filesystem::path db = dir / "ReadingZAV.pdb";
};

// Route "A": 6 radio, 2 keyed, 2 missed (10 meters); route "B": 5 radio.
TEST_F(SummaryReportTest, TableTotalBarsInProportionAndLegend) {
    ReadingsBuilder b;
    b.Header(2, {{"ResponseText", std::string("UNIT07")}}).Route(1, "A").Route(2, "B");
    AddMeters(b, 1, 6, 1, 1);
    AddMeters(b, 1, 2, 1, 2);
    AddMeters(b, 1, 2, 0, 0);
    AddMeters(b, 2, 5, 1, 1);
    b.Write(db);
    SummaryRun run(db);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.printer.Sheets(), 1);
    EXPECT_EQ(run.printer.pageLength, 8.5) << "landscape, as the reading reports";
    const std::vector<std::string> texts = run.printer.Texts(1);
    auto has = [&texts](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    for (const char* t : {"Summary Report", "Unit ID:", "UNIT07", "Route", "Meters", "Exceptions", "First read",
                          "Total", "Meters by route", "Radio", "Keyed", "Probe", "Skipped", "Missed", "Page 1"})
        EXPECT_TRUE(has(t)) << t;
    EXPECT_FALSE(has("Other")) << "no meter of another category: no legend entry for it";
    // The total row is bold and holds the sums.
    const DrawnItem* total = run.printer.FindText("Total");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->font.bold);
    const DrawnItem* fifteen = run.printer.FindText("15");
    ASSERT_NE(fifteen, nullptr);
    EXPECT_NEAR(fifteen->y, total->y, kEps);
    EXPECT_TRUE(fifteen->font.bold);

    // The legend: a box of each category's colour before its name, then the bars: A's three segments
    // and B's one, all on one scale (the longest route fills the longest bar).
    std::vector<DrawnItem> boxes = run.Boxes(1);
    ASSERT_EQ(boxes.size(), 5u + 3u + 1u);
    // The legend's names: on the line of its boxes (the table's headings have the same words).
    auto legendName = [&](const std::string& text) -> const DrawnItem* {
        for (const DrawnItem& item : run.printer.Items())
            if (item.kind == DrawnItem::Text && item.text == text && std::abs(item.y - boxes[0].y) < 0.1) return &item;
        return nullptr;
    };
    const DrawnItem* radio = legendName("Radio");
    ASSERT_NE(radio, nullptr);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(boxes[i].color, CategoryColor(kChartCategories[i])) << i;
        const DrawnItem* name = legendName(CategoryName(kChartCategories[i]));
        ASSERT_NE(name, nullptr);
        EXPECT_GT(name->x, boxes[i].x + boxes[i].x2) << "the name follows its box";
        if (i + 1 < 5) {
            EXPECT_LT(name->x, boxes[i + 1].x);
        }
        EXPECT_NEAR(name->y, radio->y, kEps) << "the legend is one line";
    }
    const double longest = 11 - 0.25 - 0.5 - clsSummaryReport::kBarLeft - 0.6;
    const DrawnItem &a1 = boxes[5], &a2 = boxes[6], &a3 = boxes[7], &b1 = boxes[8];
    EXPECT_NEAR(a1.x, 0.25 + clsSummaryReport::kBarLeft, kEps);
    EXPECT_NEAR(a1.x2 + a2.x2 + a3.x2, longest, kEps);
    EXPECT_NEAR(a1.x2, longest * 6 / 10, kEps);
    EXPECT_NEAR(a2.x2, longest * 2 / 10, kEps);
    EXPECT_NEAR(a3.x2, longest * 2 / 10, kEps);
    EXPECT_NEAR(a2.x, a1.x + a1.x2, kEps) << "segments stack";
    EXPECT_NEAR(a3.x, a2.x + a2.x2, kEps);
    EXPECT_EQ(a1.color, CategoryColor(ReadCategory::kRadio));
    EXPECT_EQ(a2.color, CategoryColor(ReadCategory::kKeyed));
    EXPECT_EQ(a3.color, CategoryColor(ReadCategory::kMissed));
    EXPECT_NEAR(b1.x, a1.x, kEps);
    EXPECT_NEAR(b1.x2, longest / 2, kEps) << "5 meters are half of 10";
    EXPECT_GT(b1.y, a1.y);
    // Each bar is followed by its route's meter count.
    const DrawnItem* ten = nullptr;
    for (const DrawnItem& item : run.printer.Items())
        if (item.kind == DrawnItem::Text && item.text == "10" && std::abs(item.y - a1.y) < 0.1) ten = &item;
    ASSERT_NE(ten, nullptr);
    EXPECT_GT(ten->x, a3.x + a3.x2);
}

TEST_F(SummaryReportTest, MetersOfNoCategoryHaveTheirOwnSegmentAndLegendEntry) {
    ReadingsBuilder b;
    b.Header(1).Route(1, "A");
    AddMeters(b, 1, 3, 1, 1);
    AddMeters(b, 1, 1, 2, 1);  // another status
    b.Write(db);
    SummaryRun run(db);
    ASSERT_TRUE(run.ok);
    ASSERT_NE(run.printer.FindText("Other"), nullptr);
    const std::vector<DrawnItem> boxes = run.Boxes(1);
    ASSERT_EQ(boxes.size(), 6u + 2u);
    EXPECT_EQ(boxes.back().color, CategoryColor(ReadCategory::kOther));
    EXPECT_NEAR(boxes[6].x2, 3 * boxes[7].x2, kEps);
}

// 70 routes: the table and the chart each take more than a page; every page has the title and the footer,
// the table's pages its headings, the chart's later pages the legend under "(continued)".
TEST_F(SummaryReportTest, LongFilesContinueOnFurtherPagesWithTheHeadersRepeated) {
    ReadingsBuilder b;
    constexpr int kRoutes = 70;
    b.Header(kRoutes);
    for (int r = 1; r <= kRoutes; ++r) b.Route(r, "R" + std::to_string(r));
    for (int r = 1; r <= kRoutes; ++r) AddMeters(b, r, 1 + r % 4, 1, 1);
    b.Write(db);
    SummaryRun run(db);
    ASSERT_TRUE(run.ok);
    const int pages = run.printer.Sheets();
    ASSERT_GE(pages, 4);
    std::map<std::string, int> firstPage;  // route rows: the page of the table row, then of the chart row
    std::map<std::string, int> chartPage;
    int tablePages = 0, chartPages = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_NE(run.printer.FindText("Summary Report", page), nullptr);
        EXPECT_NE(run.printer.FindText("Page " + std::to_string(page), page), nullptr);
        EXPECT_NE(run.printer.FindText("Unit ID:", page), nullptr);
        const bool headings = run.printer.FindText("Exceptions", page) != nullptr;
        const bool legend = !run.Boxes(page).empty();
        tablePages += headings;
        chartPages += legend;
        if (legend && page > 1 && run.printer.FindText("Meters by route", page) == nullptr) {
            EXPECT_NE(run.printer.FindText("Meters by route (continued)", page), nullptr);
        }
        for (const DrawnItem& item : run.printer.Items()) {
            const bool routeName = item.text.size() > 1 && item.text[0] == 'R' && std::isdigit(item.text[1]);
            if (item.page != page || item.kind != DrawnItem::Text || !routeName) continue;
            // A route's first appearance is its table row; its second the label of its bar.
            if (!firstPage.count(item.text)) {
                firstPage[item.text] = page;
                EXPECT_TRUE(headings) << item.text << ": a table row on a page without the headings";
            } else {
                chartPage[item.text] = page;
                EXPECT_TRUE(legend) << item.text << ": a bar on a page without the legend";
            }
            EXPECT_LT(item.y, 7.75) << "above the footer";
        }
    }
    EXPECT_EQ(firstPage.size(), static_cast<std::size_t>(kRoutes));
    EXPECT_EQ(chartPage.size(), static_cast<std::size_t>(kRoutes));
    EXPECT_GE(tablePages, 2);
    EXPECT_GE(chartPages, 2);
    EXPECT_LT(firstPage["R70"], chartPage["R1"] + 1) << "the table comes before the chart";
}

TEST_F(SummaryReportTest, TheChartAloneFitsItsLength) {
    ReadingsBuilder b;
    b.Header(3).Route(1, "A ROUTE WITH A NAME FAR TOO LONG FOR ITS LABEL").Route(2, "B").Route(3, "C");
    AddMeters(b, 1, 4, 1, 1);
    AddMeters(b, 2, 2, 1, 4);
    AddMeters(b, 3, 1, 0, 0);
    b.Write(db);
    ReadingsSummary summary;
    ASSERT_TRUE(ReadReadingsSummary(db, summary));
    RecordingSurface picture(true);
    const double length = clsSummaryReport::ChartLength(picture, summary);
    clsSummaryReport::DrawChart(picture, summary, 6);
    EXPECT_EQ(picture.documentsStarted, 0);
    double bottom = 0;
    for (const DrawnItem& item : picture.Items()) {
        bottom = std::max(bottom, item.kind == DrawnItem::Rect ? item.y + item.y2 : item.y + 8 * 1.2 / 72);
        EXPECT_EQ(item.page, 1);
        EXPECT_LE(item.x + (item.kind == DrawnItem::Rect ? item.x2 : 0), 6 + kEps);
    }
    EXPECT_LE(bottom, length + kEps);
    EXPECT_GT(bottom, length - 0.5) << "no room left over";
    EXPECT_EQ(picture.FindText("Summary Report"), nullptr) << "no title, no table";
    EXPECT_EQ(picture.FindText("Total"), nullptr);
    ASSERT_NE(picture.FindText("Meters by route"), nullptr);
    // The long name is cut to fit before the bars.
    const DrawnItem* cut = nullptr;
    for (const DrawnItem& item : picture.Items())
        if (item.kind == DrawnItem::Text && item.text.rfind("A ROUTE", 0) == 0) cut = &item;
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->text.substr(cut->text.size() - 3), "...");
    EXPECT_LE(cut->x + picture.TextWidth(cut->text), 0.1 + clsSummaryReport::kBarLeft);
}

TEST_F(SummaryReportTest, ADamagedDatabaseDrawsNothing) {
    ReadingsBuilder b;
    b.Header(2).Route(1, "A");
    b.Write(db);
    SummaryRun run(db);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.printer.documentsStarted, 0);
    EXPECT_EQ(run.frontend.log,
              std::vector<std::string>{
                  "Error: Readings database damaged: the header announces 2 routes, 1 route record was read"});
}

}  // namespace
}  // namespace zav
