// clsSummaryReport: the "Summary Report" of a readings database, on the reading reports' landscape pages:
// the table of counts per route with the totals, then a stacked bar chart with one bar per route (read by
// radio, keyed, by probe, skipped, missed; the meters of no category last) and a legend. Long files go on
// to further pages with the table's headings or the chart's legend repeated. The Summary window draws the
// same chart through the same code (DrawSummaryChart).
#pragma once

#include <filesystem>
#include <string>

#include "reports/print_element.h"
#include "reports/reading_report.h"
#include "reports/readings_summary.h"
#include "reports/rpt_engine.h"

namespace zav {

class clsSummaryReport final : public ReadingReport {
  public:
    clsSummaryReport();
    ~clsSummaryReport() override;

    RptEngine& Engine() override { return p; }
    // Reads the summary of `filename` (false, logged, when it cannot be read or is damaged), then runs
    // the report.
    bool Begin(bool preview, const std::filesystem::path& filename, int kind, const std::string& reportTitle) override;
    // The report of a summary already read.
    bool BeginSummary(bool preview, const ReadingsSummary& summary, const std::string& reportTitle);

    void PrintEvent(int eventId, int level, double& sectionHeight) override;

    // The chart alone on a picture surface `width` inches wide: its length in inches, and the drawing.
    static double ChartLength(Surface& picture, const ReadingsSummary& summary);
    static void DrawChart(Surface& picture, const ReadingsSummary& summary, double width);

    // Chart geometry (inches from the left margin): where the bars start and the longest bar.
    static constexpr double kBarLeft = 1.5;
    double LongestBar() const;

  private:
    enum class Part { kTable, kTotal, kChartHeading, kChart, kDone };
    void Detail(double& sectionHeight);
    double PageHeader();
    // Each prints relative to the band, from `top` down, and returns the bottom of what it printed.
    double PrintTableHeadings(double top);
    double PrintTableRow(double top, const std::string& route, const SummaryCounts& counts, bool total);
    double PrintChartHeading(double top, bool continued);
    double PrintChartRow(double top, const RouteSummary& route);
    // `text` cut (with "...") to fit `width` inches in the report's base font.
    std::string Fit(const std::string& text, double width);

    RptEngine p;
    const ReadingsSummary* summary_ = nullptr;
    bool chartOnly_ = false;
    Part part_ = Part::kTable;
    std::size_t index_ = 0;
    bool legendOnPage_ = false;
    double lh_ = 0;
    std::int64_t longest_ = 0;  // the most meters of any route
    std::string printed_;       // the footer's date
};

}  // namespace zav
