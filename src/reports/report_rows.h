// The reading reports' view of one readings record: to which reports it belongs (kind bits) and the
// texts of its ten columns.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zav {

class clsZAV;

// Report kinds: one bit each; the selection window's answer adds kReportPreview for a preview.
enum ReportKind : int {
    kReportPreview = 1,
    kReportExceptions = 2,
    kReportReadings = 4,
    kReportOrphans = 8,
    kReportMissed = 16,
    kReportSummary = 32,  // the counts per route and their chart (summary_report.h)
};

// The kinds in the order they are printed: the summary first, as the day's cover sheet.
inline constexpr std::array<int, 5> kReportPrintOrder = {kReportSummary, kReportExceptions, kReportReadings,
                                                         kReportOrphans, kReportMissed};

// "Summary Report", "Exception Report", "Reading Report", "Orphan Report", "Missed Report"; "" for anything
// else.
std::string ReportKindTitle(int kind);
// The preview buttons: "Summary", "Exceptions", "Readings", "Orphans", "Missed".
std::string ReportKindButton(int kind);

// A reading date (yyyymmdd) as "yyyy/mm/dd" and a reading time (hhmmss) as "hh:mm:ss", as the reports
// print them; empty when the number is not above 0.
std::string ReadingDateText(std::int64_t date);
std::string ReadingTimeText(std::int64_t time);

inline constexpr int kReportColumns = 10;

struct ReportRow {
    std::int32_t bits = 0;  // the reports the record belongs to
    std::array<std::string, kReportColumns> cells;
};

// The row of the current record of `db`, a meter (RecType 2) or an orphan reading (RecType 3). The
// exception text (column 9) has its "; " and ";" separators turned into line breaks.
ReportRow MakeReportRow(const clsZAV& db);

}  // namespace zav
