// Readings databases come back from the field: arbitrary bytes as a readings database through the summary
// (counts, the map's points, the JSON) and the Summary Report on a recording surface. Any record ends in a
// summary or a clear error, never a crash or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/file_io.h"
#include "core/frontend.h"
#include "reports/readings_summary.h"
#include "reports/recording_surface.h"
#include "reports/summary_report.h"
#include "support/quiet_frontend.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
    fs::path dir = fs::temp_directory_path() / ("fuzz_summary_" + std::to_string(::getpid()));
    zav::test::QuietFrontend frontend;
    zav::ScopedFrontend scoped{frontend};
    Setup() { fs::create_directories(dir); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup s;
    const fs::path readings = s.dir / "readings.pdb";
    zav::WriteFileBytes(readings, std::string(reinterpret_cast<const char*>(data), size));
    zav::ReadingsSummary summary;
    if (!zav::ReadReadingsSummary(readings, summary, true)) return 0;
    (void)zav::SummaryJson(summary);
    zav::RecordingSurface printer;
    zav::clsSummaryReport report;
    report.Engine().OutputDevice = &printer;
    (void)report.BeginSummary(false, summary, "");
    return 0;
}
