// Readings databases come back from the field: arbitrary bytes as a readings database through the
// flat upload converter (fixed map), the orphan converter (delimited, quoted map) and the exception
// re-read builder. A damaged database ends a converter with a run-time error, never a crash, a hang
// or a huge allocation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "exchange/exchange.h"
#include "setup/registry_store.h"
#include "support/quiet_frontend.h"
#include "zav/zav.h"

namespace {

namespace fs = std::filesystem;

using zav::test::QuietFrontend;

// Marks one field of m to be written to the destination with its position, width, alignment,
// padding and format; position and width are narrowed to 16 bits.
void Out(zav::clsExchMap& m, const char* field, int position, int width, int align, int pad, int format = 0) {
    m.MapOption(field, zav::kWriteToDestination);
    m.DataPosition(field, static_cast<std::int16_t>(position));
    m.DataWidth(field, static_cast<std::int16_t>(width));
    m.MapAlign(field, align);
    m.MapPad(field, pad);
    m.MapFormat(field, format);
}

struct Setup {
    // The process id in the name keeps fuzzing processes that run side by side from sharing
    // readings.pdb.
    fs::path dir = fs::temp_directory_path() / ("fuzz_reading_convert_" + std::to_string(::getpid()));
    QuietFrontend frontend{false, "CANCEL"};
    // Members are built in declaration order, so the scope starts over a frontend that already
    // exists and ends before that frontend is destroyed.
    zav::ScopedFrontend scoped{frontend};
    std::unique_ptr<zav::RegistryStore> store;
    std::unique_ptr<zav::clsExchange> exchange;
    zav::clsExchMap upload, orphans;

    Setup() {
        fs::create_directories(dir);
        store = std::make_unique<zav::RegistryStore>(dir / "registry.sqlite3");
        exchange = std::make_unique<zav::clsExchange>(*store);
        exchange->HomeFolder = dir;
        exchange->ReadingSource = "readings.pdb";
        exchange->ReadingDestination = "upload.txt";
        exchange->OrphanDestination = "orphans.txt";
        exchange->OrphanReplace = 1;

        // Columns run end to end: 1+4=5, 5+10=15, 15+8=23 and so on to 42+2=44. BillingName (30 to
        // 41) and User5 (44 to 63) fall outside that run and the 60-character length.
        upload.NewMap("Upload.zrm", zav::kMapReading);
        upload.MapType(zav::kMapFixed);
        upload.MapLength(60);
        Out(upload, "RouteNbr", 1, 4, 1, 2);
        Out(upload, "MeterTagNbr", 5, 10, 2, 1);
        Out(upload, "CurReading", 15, 8, 2, 1);
        Out(upload, "ReadingDate", 23, 10, 1, 2, 25);
        Out(upload, "ReadingTime", 33, 8, 1, 2, 43);
        Out(upload, "ReadType", 41, 1, 1, 2);
        Out(upload, "Decimals", 42, 2, 2, 1);
        Out(upload, "BillingName", 30, 12, 1, 2);  // overlaps earlier columns
        Out(upload, "User5", 44, 20, 1, 2);

        orphans.NewMap("Orphans.zom", zav::kMapOrphan);
        orphans.MapType(zav::kMapDelimited);
        orphans.MapDelimiter(",");
        orphans.MapQuote("\"");
        // Delimited fields take width 0 and come in positions out of order: 1, 3, 2, 9.
        Out(orphans, "MeterTagNbr", 1, 0, 1, 2);
        Out(orphans, "CurReading", 3, 0, 1, 2);
        Out(orphans, "ReadingDate", 2, 0, 1, 2, 16);
        Out(orphans, "LstReadingDate", 9, 0, 1, 2);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input only; every later input overwrites the same readings.pdb.
    static Setup s;
    zav::clsExchange& x = *s.exchange;
    zav::WriteFileBytes(s.dir / "readings.pdb", std::string(reinterpret_cast<const char*>(data), size));
    const auto version = zav::clsZAV::ReadFileVersion(s.dir / "readings.pdb");
    // Bytes with no readable file version end the input before any converter runs.
    if (!version) return 0;

    zav::ReadingConversion run{*version};
    run.Map = s.upload;
    // Only zav::RuntimeError is caught; any other exception leaves the entry point and ends the
    // process through std::terminate.
    try {
        (void)x.ConvertReadingFlat(run);
    } catch (const zav::RuntimeError&) {
    }
    // The re-read builder runs only on a database the flat converter left open. Resetting it and
    // removing reread.pdb keeps them out of the orphan pass and the next input.
    if (run.ReadingZAV) {
        try {
            (void)x.BuildExceptionReRead(*run.ReadingZAV, s.dir / "reread.pdb");
        } catch (const zav::RuntimeError&) {
        }
        run.ReadingZAV.reset();
        std::error_code ec;
        fs::remove(s.dir / "reread.pdb", ec);
    }
    run.Map = s.orphans;
    try {
        (void)x.ConvertOrphanFlat(run);
    } catch (const zav::RuntimeError&) {
    }
    return 0;
}
