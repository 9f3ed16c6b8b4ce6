/*
 * Prints a readings summary as a report: a table of counts per route with a bold total row, then a
 * stacked bar chart with one bar per route and a legend. The engine drives it through PrintEvent.
 * Detail steps part_ from the table through the total, the chart heading and the chart rows,
 * printing one band per call and giving its height back through sectionHeight. PageHeader reads
 * part_ to repeat either the table headings or the legend on each new page. summary_ borrows the
 * caller's summary only while a run lasts. DrawChart runs the same events with chartOnly_ set,
 * drawing only the chart on one page sized by ChartLength.
 */
#include "reports/summary_report.h"

#include <algorithm>

#include "core/clock.h"
#include "reports/report_rows.h"

namespace zav {

namespace {

// The table's columns: the route at the left edge, the counts right-aligned at their right edges, the
// first and last reading from their left edges.
struct TableColumn {
    double x;
    std::int32_t align;
};
// Indexed like SummaryHeadings and SummaryCells, so PrintTableHeadings and PrintTableRow place
// each heading and its values at the same x and alignment.
constexpr TableColumn kTable[kSummaryColumns] = {
    {0, kAlignLeft},     {1.85, kAlignRight}, {2.4, kAlignRight}, {2.95, kAlignRight}, {3.5, kAlignRight},
    {4.05, kAlignRight}, {4.65, kAlignRight}, {5.2, kAlignRight}, {5.95, kAlignRight}, {6.55, kAlignRight},
    {7.15, kAlignRight}, {7.4, kAlignLeft},   {8.8, kAlignLeft}};
// Only the route cells of the table are cut to this width; the total row's label is not passed
// through Fit.
constexpr double kRouteWidth = 1.2;  // a route identifier longer than this is cut

// The chart: the legend's items are this far apart; room after the longest bar for its count.
constexpr double kLegendStep = 0.9;
constexpr double kLegendMinStep = 0.72;  // a box and the longest name ("Skipped") in the base font
// LongestBar subtracts this from the print width, so the count printed after the longest bar still
// fits.
constexpr double kCountRoom = 0.6;
constexpr double kChartMargin = 0.1;  // the chart alone: its margins

}  // namespace

clsSummaryReport::clsSummaryReport() : p(*this) {}
clsSummaryReport::~clsSummaryReport() = default;

bool clsSummaryReport::Begin(bool preview, const std::filesystem::path& filename, int, const std::string& reportTitle) {
    ReadingsSummary summary;
    if (!ReadReadingsSummary(filename, summary)) return false;
    return BeginSummary(preview, summary, reportTitle);
}

bool clsSummaryReport::BeginSummary(bool preview, const ReadingsSummary& summary, const std::string& reportTitle) {
    SetUpReadingReport(p, kReportSummary, reportTitle);
    // The summary belongs to the caller, so the pointer is set only for this run and cleared once
    // printing returns.
    summary_ = &summary;
    chartOnly_ = false;
    const bool done = preview ? p.PreviewReport() : p.PrintReport(0, 0, Tray);
    summary_ = nullptr;
    return done;
}

// With a 9-inch print width this gives 9 - 1.5 - 0.6 = 6.9 inches; a very narrow page still gets
// half an inch, so the scale never reaches zero or below.
double clsSummaryReport::LongestBar() const { return std::max(0.5, p.PrintWidth() - kBarLeft - kCountRoom); }

// Fit leaves the plain base font set on the surface as a side effect.
std::string clsSummaryReport::Fit(const std::string& text, double width) {
    Surface& s = *p.Output();
    FontSpec font = s.Font();
    font.name = p.BaseFontName;
    font.size = p.BaseFontSize;
    font.bold = font.italic = font.underline = false;
    s.SetFont(font);
    if (s.TextWidth(text) <= width) return text;
    std::string cut = text;
    while (!cut.empty() && s.TextWidth(cut + "...") > width) cut.pop_back();
    return cut + "...";
}

void clsSummaryReport::PrintEvent(int eventId, int, double& sectionHeight) {
    switch (eventId) {
        case kEventReportStart:
            // Resets all per-run state, so the same object can print again; chart-only runs skip
            // the table.
            lh_ = p.LineHeight();
            part_ = chartOnly_ ? Part::kChartHeading : Part::kTable;
            index_ = 0;
            legendOnPage_ = false;
            longest_ = 0;
            // The bar scale comes from the most meters of any route, found before any row prints.
            for (const RouteSummary& r : summary_->routes) longest_ = std::max(longest_, r.counts.meters);
            // Taken once per run, so every footer shows the same date.
            printed_ = ShortDate(Now());
            break;
        case kEventPageHeader:
            sectionHeight = PageHeader();
            break;
        case kEventPageFooter:
            if (!chartOnly_) p.PrintElements(ReadingReportFooterRow(p, printed_), true);
            sectionHeight = 0;
            break;
        case kEventDetail:
            Detail(sectionHeight);
            break;
        default:
            break;
    }
}

double clsSummaryReport::PageHeader() {
    // Set again only when this header prints the legend; Detail checks it so the legend is not
    // printed twice on a page.
    legendOnPage_ = false;
    if (chartOnly_) return 0;
    double bottom = p.PrintElements(ReadingReportTitleRow(p), false) + lh_;
    // The unit, as the reading reports name it.
    PrintElements unit = {p.MakeElement(0, bottom, std::string("Unit ID:"), kAlignLeft, kStylePlain),
                          p.MakeElement(1.0, bottom, summary_->unit, kAlignLeft, kStyleItalic | kStyleBold)};
    unit[1].Literal = true;
    bottom = p.PrintElements(unit, false) + lh_;
    // A page break within the table or before the total row repeats the column headings.
    if (part_ == Part::kTable || part_ == Part::kTotal) return PrintTableHeadings(bottom);
    if (part_ == Part::kChartHeading || part_ == Part::kChart) {
        legendOnPage_ = true;
        // The heading says "continued" only once at least one chart row has printed.
        return PrintChartHeading(bottom, part_ == Part::kChart && index_ > 0);
    }
    return bottom;
}

double clsSummaryReport::PrintTableHeadings(double top) {
    PrintElements headings;
    for (int c = 0; c < kSummaryColumns; ++c)
        headings.push_back(
            p.MakeElement(kTable[c].x, top, std::string(SummaryHeadings()[c]), kTable[c].align, kStyleBold));
    const double bottom = p.PrintElements(headings, false);
    // The rule sits a quarter line below the headings, and rows begin half a line below it.
    const double line = bottom + lh_ / 4;
    p.PrintElements({p.MakeLine(0, line, p.PrintWidth(), 0)}, false);
    return line + lh_ / 2;
}

double clsSummaryReport::PrintTableRow(double top, const std::string& route, const SummaryCounts& counts, bool total) {
    const auto cells = SummaryCells(route, counts);
    PrintElements row;
    if (total) {
        // The total row gets a full-width rule above it, and its text is pushed a quarter line
        // lower.
        row.push_back(p.MakeLine(0, top, p.PrintWidth(), 0));
        top += lh_ / 4;
    }
    for (int c = 0; c < kSummaryColumns; ++c) {
        row.push_back(p.MakeElement(kTable[c].x, top, cells[c], kTable[c].align, total ? kStyleBold : kStylePlain));
        row.back().Literal = true;  // values print exactly as the database holds them
    }
    return p.PrintElements(row, false) + lh_ / 2;
}

double clsSummaryReport::PrintChartHeading(double top, bool continued) {
    PrintElements legend = {p.MakeElement(
        0, top, std::string(continued ? "Meters by route (continued)" : "Meters by route"), kAlignLeft, kStyleBold)};
    const double y = top + lh_ * 1.5;
    // The legend from where the bars start, its items closer together (or from the left edge) when the
    // chart is narrow.
    const bool other = summary_->total.Other() > 0;
    // The Other category appears in the legend only when the total has some.
    const double items = other ? 6 : 5;
    double x = kBarLeft;
    double step = std::min(kLegendStep, (p.PrintWidth() - x) / items);
    // Example: a print width of 5 gives (5 - 1.5) / 6 = 0.58 < 0.72, so the legend starts at 0
    // with step max(0.72, min(0.9, 0.83)) = 0.83.
    if (step < kLegendMinStep) {
        x = 0;
        step = std::max(kLegendMinStep, std::min(kLegendStep, p.PrintWidth() / items));
    }
    for (const ReadCategory category : kChartCategories) {
        if (category == ReadCategory::kOther && !other) continue;
        legend.push_back(p.MakeBox(x, y + lh_ * 0.1, lh_ * 0.8, lh_ * 0.8, CategoryColor(category)));
        legend.push_back(
            p.MakeElement(x + lh_ * 0.8 + 0.05, y, std::string(CategoryName(category)), kAlignLeft, kStylePlain));
        x += step;
    }
    return p.PrintElements(legend, false) + lh_ / 2;
}

double clsSummaryReport::PrintChartRow(double top, const RouteSummary& route) {
    PrintElements row = {p.MakeElement(0, top, Fit(route.id, kBarLeft - 0.1), kAlignLeft, kStylePlain)};
    row.back().Literal = true;
    // Every route's bar on one scale: the route with the most meters fills the longest bar.
    const double perMeter = longest_ > 0 ? LongestBar() / static_cast<double>(longest_) : 0;
    double x = kBarLeft;
    for (const ReadCategory category : kChartCategories) {
        const double width = static_cast<double>(route.counts.Count(category)) * perMeter;
        // A category with no meters adds no box, and the next segment starts where the last one
        // ended.
        if (width <= 0) continue;
        row.push_back(p.MakeBox(x, top + lh_ * 0.1, width, lh_ * 0.85, CategoryColor(category)));
        x += width;
    }
    // The route's meter count prints just past the end of its stacked bar.
    row.push_back(p.MakeElement(x + 0.06, top, std::to_string(route.counts.meters), kAlignLeft, kStylePlain));
    return p.PrintElements(row, false) + lh_ / 2;
}

// Each call prints one band with its top at 0; the fallthroughs move to the next part within the
// same call, so no empty band is produced.
void clsSummaryReport::Detail(double& sectionHeight) {
    const std::vector<RouteSummary>& routes = summary_->routes;
    switch (part_) {
        case Part::kTable:
            if (index_ < routes.size()) {
                const RouteSummary& r = routes[index_++];
                sectionHeight = PrintTableRow(0, Fit(r.id, kRouteWidth), r.counts, false);
                return;
            }
            part_ = Part::kTotal;
            [[fallthrough]];
        case Part::kTotal:
            sectionHeight = PrintTableRow(0, kSummaryTotal, summary_->total, true);
            part_ = Part::kChartHeading;
            index_ = 0;
            return;
        case Part::kChartHeading:
            part_ = Part::kChart;
            // At the top of a page the page header has printed the legend already.
            sectionHeight = legendOnPage_ ? 0 : PrintChartHeading(chartOnly_ ? 0 : lh_, false);
            legendOnPage_ = true;
            return;
        case Part::kChart:
            if (index_ < routes.size()) {
                sectionHeight = PrintChartRow(0, routes[index_++]);
                return;
            }
            part_ = Part::kDone;
            [[fallthrough]];
        case Part::kDone:
            // Once every route is charted, this and every later call return -1.
            sectionHeight = -1;
            return;
    }
}

double clsSummaryReport::ChartLength(Surface& picture, const ReadingsSummary& summary) {
    picture.SetFont({kReadingReportFont, kReadingReportFontSize});
    const double lh = picture.TextHeight("X");
    // The heading and legend (2.5 lines and half a line apart), then a line and a half per route.
    return 2 * kChartMargin + 3 * lh + 1.5 * lh * static_cast<double>(summary.routes.size());
}

void clsSummaryReport::DrawChart(Surface& picture, const ReadingsSummary& summary, double width) {
    // A temporary report is built, so the picture never touches a report that is printing.
    clsSummaryReport r;
    RptEngine& p = r.p;
    SetUpReadingReport(p, kReportSummary, "");
    const double length = ChartLength(picture, summary);
    // One page as long as the chart: it never breaks.
    p.PageSetup(width, length, kChartMargin, kChartMargin, kChartMargin, kChartMargin, length + 1);
    r.summary_ = &summary;
    // With chartOnly_ set, report start begins at the chart heading, and the header and footer
    // print nothing.
    r.chartOnly_ = true;
    p.PrintReportOn(picture, 0, 0, -1);
}

}  // namespace zav
