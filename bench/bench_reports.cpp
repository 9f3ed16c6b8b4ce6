// The reading report of a readings database of 30,000 meters: laid out on a recording surface (the
// engine and the report's rules alone), written to PDF, and one preview page (a full run of the engine
// that draws only that page). Counters: meters per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/file_io.h"
#include "core/frontend.h"
#include "reports/recording_surface.h"
#include "reports/report.h"
#include "support/quiet_frontend.h"
#include "support/readings_builder.h"
#ifdef ZAV_WITH_QT_SURFACES
#include <QGuiApplication>

#include "qtsurface/painter_surface.h"
#endif

namespace {

namespace fs = std::filesystem;

// At 750 meters a route (1 + i / 750), the 30,000 meters fill all 40 routes.
constexpr int kMeters = 30000;

// Every seventh meter carries a response text (i = 0, 7, 14, ...), and the rest leave it empty.
struct Fixture {
    fs::path dir = fs::temp_directory_path() / "zav-bench-reports";
    fs::path readings = dir / "ReadingZAV.pdb";
    zav::test::QuietFrontend frontend;
    zav::ScopedFrontend scoped{frontend};

    Fixture() {
        fs::create_directories(dir);
        zav::test::ReadingsBuilder b;
        b.Header(40, {{"ResponseText", std::string("UNIT07")}});
        for (int r = 1; r <= 40; ++r) b.Route(r, std::to_string(400 + r));  // whole: every route announced
        for (int i = 0; i < kMeters; ++i) {
            const bool note = i % 7 == 0;
            b.Meter(1 + i / 750, {{"MeterTagNbr", 100000 + i},
                                  {"MeterType", std::int16_t{1}},
                                  {"Digits", std::int16_t{6}},
                                  {"Status", std::int16_t{1}},
                                  {"ReadType", std::int16_t{1}},
                                  {"CurReading", 4000 + i % 500},
                                  {"PrvReading", 3900},
                                  {"MinReading", 3950},
                                  {"MaxReading", 4400},
                                  {"ReadingDate", 20240109},
                                  {"ReadingTime", 93015 + i % 100},
                                  {"Initials", std::string("JD")},
                                  {"ServiceUniqueID", "ACCT " + std::to_string(5000000 + i)},
                                  {"MeterSerialNbr", "SN" + std::to_string(i)},
                                  {"BillingName", "CUSTOMER NUMBER " + std::to_string(i)},
                                  {"ServiceAddress", std::to_string(100 + i % 900) + " NORTH MAIN STREET APT 4"},
                                  {"ResponseText", std::string(note ? "DOG IN YARD; GATE CODE 1234" : "")}});
        }
        b.Write(readings);
    }
};

// The fixture is built on the first call and shared by every benchmark in the file, so the
// readings database is written once per process.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// Each iteration lays the report out on a fresh recording surface. The pages counter keeps the
// last iteration's sheet count. kIsIterationInvariantRate multiplies 30,000 by the iterations and
// divides by the elapsed time, which gives meters per second.
void BM_ReadingReportRecorded(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        zav::RecordingSurface surface;
        zav::clsReport report;
        report.Engine().OutputDevice = &surface;
        if (!report.Begin(false, f.readings, zav::kReportReadings, "")) state.SkipWithError("report failed");
        benchmark::DoNotOptimize(surface.Items().size());
        state.counters["pages"] = surface.Sheets();
    }
    state.counters["meters/s"] = benchmark::Counter(kMeters, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadingReportRecorded)->Unit(benchmark::kMillisecond);

#ifdef ZAV_WITH_QT_SURFACES
// The QGuiApplication is made once, on Qt's offscreen platform. Its argc and argv are static
// because Qt requires them to stay valid for the application's lifetime.
void EnsureGui() {
    static int argc = 3;
    static char a0[] = "bench", a1[] = "-platform", a2[] = "offscreen";
    static char* argv[] = {a0, a1, a2, nullptr};
    static QGuiApplication app(argc, argv);
}

// Each run hands its PDF bytes to the callback, which overwrites report.pdf. The MB counter comes
// from the last file's size.
void BM_ReadingReportPdf(benchmark::State& state) {
    EnsureGui();
    Fixture& f = TheFixture();
    for (auto _ : state) {
        zav::PdfSurface pdf([&f](std::string_view bytes) { zav::WriteFileBytes(f.dir / "report.pdf", bytes); });
        zav::clsReport report;
        report.Engine().OutputDevice = &pdf;
        if (!report.Begin(false, f.readings, zav::kReportReadings, "")) state.SkipWithError("report failed");
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(f.dir / "report.pdf")) / 1e6;
    state.counters["meters/s"] = benchmark::Counter(kMeters, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadingReportPdf)->Unit(benchmark::kMillisecond);

// A preview that shows its first page and closes.
struct OnePagePreview : zav::PreviewWindow {
    // The surface the preview draws its page on, sized by SetPageSize below.
    zav::ImageSurface picture;
    zav::Surface& PagePicture() override { return picture; }
    void SetPageSize(double w, double l) override { picture.SetPageSize(w, l); }
    std::string Display(const std::string&) override { return zav::kPreviewClose; }
};

// The first page of the preview: one full run of the engine that draws page 1 (and counts the pages).
void BM_PreviewPage(benchmark::State& state) {
    // Begin's true argument runs the engine as a preview. Display answering kPreviewClose ends the
    // run after its first page.
    EnsureGui();
    Fixture& f = TheFixture();
    for (auto _ : state) {
        OnePagePreview preview;
        zav::clsReport report;
        report.Engine().Preview = &preview;
        if (!report.Begin(true, f.readings, zav::kReportReadings, "")) state.SkipWithError("preview failed");
    }
}
BENCHMARK(BM_PreviewPage)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
