// Readings databases come back from the field: arbitrary bytes as a readings database through every
// reading report, laid out on a recording surface. Any record (odd digit and decimal counts, dates,
// texts with tags or placeholders) ends in a report or a clear error, never a crash or a hang.
#include <cstddef>
#include <cstdint>

#include "readings_input.h"
#include "reports/recording_surface.h"
#include "reports/report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zav::fuzz::ReadingsInput input("fuzz_report");
    const std::filesystem::path readings = input.Write(data, size);
    zav::RecordingSurface printer;
    zav::clsReport report;
    report.Engine().OutputDevice = &printer;
    // Every kind at once: every meter and orphan row is laid out.
    (void)report.Begin(false, readings,
                       zav::kReportExceptions | zav::kReportReadings | zav::kReportOrphans | zav::kReportMissed, "");
    return 0;
}
