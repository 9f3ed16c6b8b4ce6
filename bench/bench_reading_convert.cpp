// The reading conversion on the largest routes: a readings database of 30,000 meters over 40 routes
// to a fixed-width upload file of 14 fields (dates, times, texts, adjusted readings), against the
// I/O floor: reading the database's bytes and writing the upload file's bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/file_io.h"
#include "core/frontend.h"
#include "exchange/exchange.h"
#include "setup/registry_store.h"
#include "support/quiet_frontend.h"
#include "zav/zav.h"

namespace {

namespace fs = std::filesystem;

// Meter i goes to route i * 40 / 30000 + 1, which is 750 meters a route: i = 749 gives route 1 and
// i = 750 gives route 2.
constexpr int kMeters = 30000;
constexpr int kRoutes = 40;

using zav::test::QuietFrontend;

// Marks one field to be written to the destination at a 1-based position and width. The alignment,
// padding and format codes are passed through unchanged.
void Out(zav::clsExchMap& m, const char* field, int position, int width, int align, int pad, int format = 0) {
    m.MapOption(field, zav::kWriteToDestination);
    m.DataPosition(field, static_cast<std::int16_t>(position));
    m.DataWidth(field, static_cast<std::int16_t>(width));
    m.MapAlign(field, align);
    m.MapPad(field, pad);
    m.MapFormat(field, format);
}

// Members initialize in declaration order. dir comes before store, frontend before scoped, and
// store before ex, which is built on it.
struct Fixture {
    fs::path dir = fs::temp_directory_path() / "zav-bench-reading-convert";
    QuietFrontend frontend;
    zav::ScopedFrontend scoped{frontend};
    // The comma expression creates the directory before its registry path is handed to the store.
    zav::RegistryStore store{(fs::create_directories(dir), dir / "registry.sqlite3")};
    zav::clsExchange ex{store};
    zav::clsExchMap map;  // the upload map each run is given

    // Writes the readings database, then builds a fixed-width map 120 characters long. Each field
    // starts where the one before it ends: 1 + 6 = 7, 7 + 6 = 13, up to User1 at 96 + 20 = 116,
    // within 120.
    Fixture() {
        ex.HomeFolder = dir;
        ex.ReadingSource = "ReadingZAV.pdb";
        ex.ReadingDestination = "upload.txt";
        WriteReadings(dir / "ReadingZAV.pdb");
        zav::clsExchMap& m = map;
        m.NewMap("Bench.zrm", zav::kMapReading);
        m.MapType(zav::kMapFixed);
        m.MapLength(120);
        Out(m, "RouteNbr", 1, 6, 1, 2);
        Out(m, "Sequence", 7, 6, 2, 1);
        Out(m, "MeterTagNbr", 13, 10, 2, 1);
        Out(m, "CurReading", 23, 8, 2, 1);
        Out(m, "ReadingDate", 31, 10, 1, 2, 25);
        Out(m, "ReadingTime", 41, 8, 1, 2, 43);
        Out(m, "Status", 49, 2, 2, 1);
        Out(m, "ReadType", 51, 1, 1, 2);
        Out(m, "ResponseCode", 52, 4, 2, 1);
        Out(m, "TamperCount", 56, 4, 2, 1);
        Out(m, "Initials", 60, 4, 1, 2);
        Out(m, "ResponseText", 64, 20, 1, 2);
        Out(m, "MeterSerialNbr", 84, 12, 1, 2);
        Out(m, "User1", 96, 20, 1, 2);
    }

    // Room is made for 30,041 records. They are one header record (RecType 0, route count 40,
    // version in MeterType), 40 route records (RecType 256) and 30,000 meter records (RecType 2).
    static void WriteReadings(const fs::path& path) {
        zav::clsZAV db;
        db.SetVersion(zav::kZAVCurrentVersion);
        db.CreateZAV(path, zav::kContainerPDB, kMeters + kRoutes + 1);
        db.AddNew();
        db.SetItem("RecType", std::int16_t{0});
        db.SetItem("RouteNbr", kRoutes);
        db.SetItem("MeterType", std::int16_t{zav::kZAVCurrentVersion});
        db.WriteData();
        for (int r = 1; r <= kRoutes; ++r) {
            db.AddNew();
            db.SetItem("RecType", std::int16_t{256});
            db.SetItem("RouteNbr", r);
            db.SetItem("Initials", "R" + std::to_string(1000 + r));
            db.WriteData();
        }
        for (int i = 0; i < kMeters; ++i) {
            db.AddNew();
            db.SetItem("RecType", std::int16_t{2});
            db.SetItem("RouteNbr", i * kRoutes / kMeters + 1);
            db.SetItem("Sequence", i + 1);
            db.SetItem("MeterTagNbr", 10000000 + i);
            db.SetItem("Digits", std::int16_t{6});
            db.SetItem("Decimals", std::int16_t{1});
            db.SetItem("CurReading", 1234567 + i);
            db.SetItem("ReadingDate", 20250115);
            // The time varies over 60 values: i = 61 gives 93001.
            db.SetItem("ReadingTime", 93000 + i % 60);
            db.SetItem("Status", std::int16_t{1});
            // Read types cycle 1, 2, 3 from meter to meter.
            db.SetItem("ReadType", static_cast<std::int16_t>(1 + i % 3));
            db.SetItem("Initials", "JB");
            db.SetItem("ResponseText", "Dog in yard");
            db.SetItem("ServiceAddress", std::to_string(i) + " Elm Street");
            db.SetItem("BillingName", "Owner " + std::to_string(i));
            db.SetItem("MeterSerialNbr", "SN" + std::to_string(i));
            db.SetItem("User1", "acct~" + std::to_string(i));
            db.WriteData();
        }
        db.CloseZAV();
    }
};

// Each iteration gets a fresh conversion given the fixture's map and rewrites upload.txt. The
// upload_bytes counter is taken from the last file written.
void ReadingConvertFixed(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        zav::ReadingConversion run{zav::kZAVCurrentVersion};
        run.Map = f.map;
        benchmark::DoNotOptimize(f.ex.ConvertReadingFlat(run));
    }
    state.SetItemsProcessed(state.iterations() * kMeters);
    state.counters["upload_bytes"] = static_cast<double>(fs::file_size(f.dir / "upload.txt"));
    state.SetLabel("30000 meters, 14 fields");
}

// The floor: the database's bytes read and the upload file's bytes written, nothing else.
void ReadingConvertIOFloor(benchmark::State& state) {
    // One untimed conversion produces the upload bytes. The loop then times only reading the
    // database and writing those bytes to floor.txt.
    Fixture f;
    zav::ReadingConversion run{zav::kZAVCurrentVersion};
    run.Map = f.map;
    f.ex.ConvertReadingFlat(run);
    const std::string upload = zav::ReadFileBytes(f.dir / "upload.txt");
    for (auto _ : state) {
        benchmark::DoNotOptimize(zav::ReadFileBytes(f.dir / "ReadingZAV.pdb").size());
        zav::WriteFileBytes(f.dir / "floor.txt", upload);
    }
    state.SetItemsProcessed(state.iterations() * kMeters);
}

}  // namespace

BENCHMARK(ReadingConvertFixed)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadingConvertIOFloor)->Unit(benchmark::kMillisecond);
