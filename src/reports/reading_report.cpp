/*
 * Builds what the summary and the four reading reports share: a factory that picks the summary
 * class only for the summary kind, the landscape page set-up applied before a run, and the title
 * and footer rows printed on each page. Both rows are measured from the engine's current page
 * values, so they depend on SetUpReadingReport having run first.
 */
#include "reports/reading_report.h"

#include "core/identity.h"
#include "reports/report.h"
#include "reports/report_rows.h"
#include "reports/summary_report.h"

namespace zav {

namespace {

constexpr const char* kCrLf = "\r\n";

}  // namespace

std::unique_ptr<ReadingReport> MakeReadingReport(int kind) {
    // Any other kind, including one no report knows, gets clsReport, which filters its rows by the
    // kind's bits.
    if (kind == kReportSummary) return std::make_unique<clsSummaryReport>();
    return std::make_unique<clsReport>();
}

void SetUpReadingReport(RptEngine& p, int kind, const std::string& reportTitle) {
    p.PageSetup(11, 8.5, 0.25, 0.5, 0.2, 0.75, 7.25);
    p.BaseFontName = kReadingReportFont;
    p.BaseFontSize = kReadingReportFontSize;
    p.BaseFontStyle = kStylePlain;
    p.Company.clear();
    p.SubTitle.clear();
    p.Title = "Reading Report";
    // The title is settled in three steps, and the last step that applies wins: the fixed text,
    // then the kind's own title, then a non-empty caller title.
    if (const std::string kindTitle = ReportKindTitle(kind); !kindTitle.empty()) p.Title = kindTitle;
    if (!reportTitle.empty()) p.Title = reportTitle;
}

PrintElements ReadingReportTitleRow(const RptEngine& p) {
    const double width = p.PrintWidth();
    // The page number sits half an inch in from the right edge of the print width. kCrLf splits
    // the left and middle texts into two lines each.
    return {p.MakeElement(0, 0, std::string(kAppTitle) + kCrLf + "%d", kAlignLeft),
            p.MakeElement(width / 2, 0, std::string("%t") + kCrLf + "%s", kAlignCenter),
            p.MakeElement(width - 0.5, 0, std::string("Page %p"), kAlignRight)};
}

PrintElements ReadingReportFooterRow(const RptEngine& p, const std::string& printedDate) {
    // The footer is placed in page coordinates on the edge of the bottom margin. For example, with
    // a page length of 8.5 and a bottom margin of 0.75, y is 7.75.
    const double y = p.PageLength() - p.MarginBottom();
    return {p.MakeLine(p.MarginLeft, y, p.PrintWidth(), 0),
            p.MakeElement(p.MarginLeft, y, "Printed " + printedDate, kAlignLeft),
            p.MakeElement(p.PageWidth / 2, y, std::string("%c"), kAlignCenter),
            p.MakeElement(p.PageWidth - p.MarginRight, y, std::string("Page %p"), kAlignRight)};
}

}  // namespace zav
