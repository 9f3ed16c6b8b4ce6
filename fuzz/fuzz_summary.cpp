// Readings databases come back from the field: arbitrary bytes as a readings database through the summary
// (counts, the map's points, the JSON) and the Summary Report on a recording surface. Any record ends in a
// summary or a clear error, never a crash or a hang.
#include <cstddef>
#include <cstdint>

#include "readings_input.h"
#include "reports/readings_summary.h"
#include "reports/recording_surface.h"
#include "reports/summary_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zav::fuzz::ReadingsInput input("fuzz_summary");
    const std::filesystem::path readings = input.Write(data, size);
    zav::ReadingsSummary summary;
    if (!zav::ReadReadingsSummary(readings, summary, true)) return 0;
    (void)zav::SummaryJson(summary);
    zav::RecordingSurface printer;
    zav::clsSummaryReport report;
    report.Engine().OutputDevice = &printer;
    (void)report.BeginSummary(false, summary, "");
    return 0;
}
