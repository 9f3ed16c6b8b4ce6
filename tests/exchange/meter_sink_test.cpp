// The two meter sinks of a route conversion: written at once, or behind the converter on a worker,
// the route database is the same byte for byte.
#include "exchange/meter_sink.h"

#include <gtest/gtest.h>

#include "advanced/advanced.h"
#include "core/file_io.h"
#include "exchange/exchange.h"
#include "exchange/route_meter.h"
#include "exchange/route_records.h"
#include "exchange/write_behind.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"
#include "zav/zav.h"

namespace zav {
namespace {

// Builds the same 1200 meters twice, once into the sink the run holds and once while
// WithWriteBehind hands them to a worker. It then requires the two database files to match byte
// for byte and checks the number of meter records.
TEST(MeterSink, DirectAndBehindAWorkerWriteTheSameDatabase) {
    test::TempDir dir;
    RegistryStore store{dir / "registry.sqlite3"};
    test::FakeFrontend ui;
    ScopedFrontend scoped{ui};
    // The names and streets include empty text, an apostrophe and punctuation. Because i % 5 and i
    // % 4 cycle through them at different rates, the texts meet in changing pairings.
    const char* const names[] = {"THE SMITH CO.", "O'NEIL INC", "", "Jones", "SMITH"};
    const char* const streets[] = {"12 MAIN ST", "1234 21ST AVE NW", "3 ELM", ""};
    for (bool behind : {false, true}) {
        const auto file = dir / (behind ? "behind.pdb" : "direct.pdb");
        clsExchange ex(store);
        RouteRun run(ex);
        run.RouteZAV = std::make_unique<clsZAV>();
        run.RouteZAV->SetVersion(3);
        ASSERT_EQ(run.RouteZAV->CreateZAV(file, kContainerPDB, 1300), 0);
        MeterRecordBuilder layout(run.RouteZAV->DB().Layout());
        const ZAVFieldIndex& z = layout.Fields();
        // More meters than the worker takes in one batch, over three routes (one visited twice), some
        // with the tag given instead of the record's.
        const auto meters = [&] {
            for (int i = 0; i < 1200; ++i) {
                // Meters 0 to 1099 fall on routes 1 to 3 in runs of 400 (i = 450 gives 1 + 450 /
                // 400 = 2). Meters 1100 to 1199 go back to route 1, its second visit. The sequence
                // passed below is i % 400.
                const auto ordinal = static_cast<std::int16_t>(i < 1100 ? 1 + i / 400 : 1);
                layout.Begin();
                layout.SetNumber(z.RecType, 2);
                layout.SetNumber(z.RouteNbr, ordinal);
                layout.SetNumber(z.MeterTagNbr, 1000 + i);
                layout.SetText(z.BillingName, std::string_view(names[i % 5]));
                layout.SetText(z.ServiceAddress, std::string_view(streets[i % 4]));
                layout.SetText(z.MeterSerialNbr, "S" + std::to_string(i % 300));
                layout.SetText(z.ServiceUniqueID, "A" + std::to_string(i));
                const std::string_view record = layout.Lay();
                const std::string tag = "T" + std::to_string(i);
                // Every seventh meter (i = 0, 7, 14 ...) passes its own tag T<i>; every other
                // meter passes nullopt.
                run.Meters().Meter(record, layout.IndexSpans(), layout.Layout(), ordinal,
                                   static_cast<std::int16_t>(i % 400),
                                   i % 7 == 0 ? std::optional<std::string_view>(tag) : std::nullopt);
            }
            return true;
        };
        // Kept so the test can check that the run's sink is swapped only while the worker runs.
        MeterSink* const direct = &run.Meters();
        if (behind)
            EXPECT_TRUE(WithWriteBehind(run, [&] {
                EXPECT_NE(&run.Meters(), direct) << "the worker takes the meters while it runs";
                return meters();
            }));
        else
            EXPECT_TRUE(meters());
        EXPECT_EQ(&run.Meters(), direct) << "the direct sink again once the worker finished";
        // This closing call is made the same way in both passes, so any difference between the
        // files comes from the sinks.
        run.Meters().Index(0, 0, "", "", "", "", "");
        run.RouteZAV->CloseZAV();
        run.RouteZAV.reset();
    }
    const std::string direct = ReadFileBytes(dir / "direct.pdb");
    EXPECT_EQ(direct, ReadFileBytes(dir / "behind.pdb"));
    clsZAV db;
    db.OpenZAVWithFileVersion(dir / "direct.pdb");
    int meters = 0, indexes = 0;
    while (db.ReadData()) (db.RecType() == kRecMeter ? meters : indexes) += 1;
    EXPECT_EQ(meters, 1200);
    EXPECT_GE(indexes, 20) << "five kinds for each of four route visits";
    ReleaseSharedAdvanced();
}

}  // namespace
}  // namespace zav
