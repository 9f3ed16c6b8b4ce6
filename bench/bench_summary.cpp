// The summary of a readings database of 30,000 meters over 40 routes: counted (the command line's work),
// counted with the map's points (the Summary window's), and the Summary Report laid out on a recording
// surface. Counters: meters per second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/frontend.h"
#include "reports/readings_summary.h"
#include "reports/recording_surface.h"
#include "reports/report_rows.h"
#include "reports/summary_report.h"
#include "support/positioned_readings.h"
#include "support/quiet_frontend.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMeters = 30000;

// The readings database of 30,000 meters over 40 routes is written once, when the fixture is
// built.
struct Fixture {
    fs::path dir = fs::temp_directory_path() / "zav-bench-summary";
    fs::path readings = dir / "ReadingZAV.pdb";
    zav::test::QuietFrontend frontend;
    zav::ScopedFrontend scoped{frontend};

    Fixture() {
        fs::create_directories(dir);
        zav::test::WritePositionedReadings(readings, kMeters, 40);
    }
};

// The fixture is created on the first call and shared by all three benchmarks.
Fixture& Shared() {
    static Fixture f;
    return f;
}

// points selects whether the map's points are counted too. A failed read marks the run as errored
// but the loop continues. The meters/s counter multiplies 30,000 by the iterations and divides by
// the elapsed time.
void Count(benchmark::State& state, bool points) {
    Fixture& f = Shared();
    for (auto _ : state) {
        zav::ReadingsSummary summary;
        if (!zav::ReadReadingsSummary(f.readings, summary, points)) state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(summary.total.meters);
    }
    state.counters["meters/s"] =
        benchmark::Counter(static_cast<double>(kMeters), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Summary(benchmark::State& state) { Count(state, false); }
void BM_SummaryWithPoints(benchmark::State& state) { Count(state, true); }

// Each iteration lays the Summary Report out on a fresh recording surface, and the recorded items
// are kept alive for DoNotOptimize.
void BM_SummaryReport(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        zav::RecordingSurface printer;
        zav::clsSummaryReport report;
        report.Engine().OutputDevice = &printer;
        if (!report.Begin(false, f.readings, zav::kReportSummary, "")) state.SkipWithError("report failed");
        benchmark::DoNotOptimize(printer.Items().size());
    }
    state.counters["meters/s"] =
        benchmark::Counter(static_cast<double>(kMeters), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Summary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryWithPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryReport)->Unit(benchmark::kMillisecond);

}  // namespace
