// What the reports over a readings database share: one way to run any of them (the four reading reports
// and the summary), their landscape page set-up, and the title row and footer every page carries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "reports/print_element.h"
#include "reports/rpt_engine.h"

namespace zav {

class ReadingReport : public ReportBands {
  public:
    // The engine: the caller sets its OutputDevice (printer or PDF), Preview, Status and SaveAsPdf.
    virtual RptEngine& Engine() = 0;
    // One report of kind `kind` from the readings database `filename`: previewed, or printed on the
    // engine's OutputDevice. A non-empty `reportTitle` replaces the kind's title. False when the database
    // cannot be read (logged), or the run was cancelled or failed.
    virtual bool Begin(bool preview, const std::filesystem::path& filename, int kind,
                       const std::string& reportTitle) = 0;

    // The paper bin handed to the printer.
    std::int16_t Tray = 0;
};

// The report that produces kind `kind` (a ReportKind bit): the summary, or one of the four reading reports.
std::unique_ptr<ReadingReport> MakeReadingReport(int kind);

// The base font of the reports.
inline constexpr const char* kReadingReportFont = "Courier New";
inline constexpr std::int16_t kReadingReportFontSize = 8;

// Page set-up of the reports: 11 x 8.5 inches (landscape), margins 0.25 left, 0.5 right, 0.2 top, 0.75
// bottom, overflow at 7.25; base font "Courier New" 8 plain; no company or subtitle; the title of `kind`
// ("Reading Report" for a kind without one), or `reportTitle` when it is not empty.
void SetUpReadingReport(RptEngine& p, int kind, const std::string& reportTitle);
// The title row of every page (relative to the band): the application's title over today's date at the
// left, the title over the subtitle in the middle, "Page %p" at the right.
PrintElements ReadingReportTitleRow(const RptEngine& p);
// The footer of every page (page coordinates): a line, "Printed " and the date of `printedDate`, "%c"
// in the middle, "Page %p" at the right.
PrintElements ReadingReportFooterRow(const RptEngine& p, const std::string& printedDate);

}  // namespace zav
