// The index step and the configuration steps of a route conversion, on a real database.
#include <gtest/gtest.h>

#include "advanced/advanced.h"
#include "core/identity.h"
#include "exchange/exchange.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"
#include "zav/zav.h"
#include "zav/zav_json.h"

namespace zav {
namespace {

// Each test gets its own temporary directory for the registry database and the route file; `store`
// is declared after `dir` because its path is built from `dir`, and `scoped` routes frontend
// messages to `ui` while the test runs.
class RouteRecordsTest : public testing::Test {
  protected:
    test::TempDir dir;
    RegistryStore store{dir / "registry.sqlite3"};
    test::FakeFrontend ui;
    ScopedFrontend scoped{ui};

    ~RouteRecordsTest() override { ReleaseSharedAdvanced(); }

    // Puts a version-3 route database at dir/route.pdb into the run; a nonzero result from
    // CreateZAV fails the test.
    void Create(RouteRun& run) {
        run.RouteZAV = std::make_unique<clsZAV>();
        run.RouteZAV->SetVersion(3);
        ASSERT_EQ(run.RouteZAV->CreateZAV(dir / "route.pdb", 1, 50), 0);
    }
    // After this the run holds no database, so it is called once, after all writing steps.
    std::string Json(RouteRun& run) {
        run.RouteZAV->CloseZAV();  // completes the file
        run.RouteZAV.reset();
        std::string json;
        EXPECT_TRUE(ZAVToJson(dir / "route.pdb", json));
        return json;
    }
};

TEST_F(RouteRecordsTest, IndexRecordsPerRouteAndKindWhenTheRouteChangesAndAtTheEnd) {
    clsExchange ex(store);
    RouteRun run(ex);
    Create(run);
    // The five texts feed index kinds 2, 3, 0, 1 and 4 in that order; keys are upper-cased, and
    // only SMITH survives from "THE SMITH CO." and only MAIN from "12 MAIN ST".
    run.Meters().Index(1, 0, "1001", "s-9", "THE SMITH CO.", "12 MAIN ST", "A1");
    // Position 1 adds nothing: "0" and the empty texts give no key, so each route-1 group lists
    // position 0 alone.
    run.Meters().Index(1, 1, "0", "", "", "", "");
    // The change to route 2 writes out route 1's records; "  7 " is trimmed to 7, "O'NEIL INC"
    // keys as NEIL, and "1234 21ST AVE NW" gives 21ST and NW.
    run.Meters().Index(2, 2, "  7 ", "S9", "O'NEIL INC", "1234 21ST AVE NW", "");
    // Returning to route 1 starts new records instead of extending the earlier ones, and only
    // kinds 0 and 2 get keys because the other texts are empty.
    run.Meters().Index(1, 3, "1001", "", "Jones", "", "");  // route 1 again: a second record per kind
    // Route 0 with empty texts writes out the records still pending.
    run.Meters().Index(0, 0, "", "", "", "", "");
    const std::string json = Json(run);
    const char* expected[] = {
        R"({"RecType":6,"route":1,"indexType":0,"groups":[{"key":"SMITH","positions":[0]}]})",
        R"({"RecType":6,"route":1,"indexType":1,"groups":[{"key":"MAIN","positions":[0]}]})",
        R"({"RecType":6,"route":1,"indexType":2,"groups":[{"key":"1001","positions":[0]}]})",
        R"({"RecType":6,"route":1,"indexType":3,"groups":[{"key":"S-9","positions":[0]}]})",
        R"({"RecType":6,"route":1,"indexType":4,"groups":[{"key":"A1","positions":[0]}]})",
        R"({"RecType":6,"route":2,"indexType":0,"groups":[{"key":"NEIL","positions":[2]}]})",
        R"({"RecType":6,"route":2,"indexType":1,"groups":[{"key":"21ST","positions":[2]},{"key":"NW","positions":[2]}]})",
        R"({"RecType":6,"route":2,"indexType":2,"groups":[{"key":"7","positions":[2]}]})",
        R"({"RecType":6,"route":2,"indexType":3,"groups":[{"key":"S9","positions":[2]}]})",
        R"({"RecType":6,"route":1,"indexType":0,"groups":[{"key":"JONES","positions":[3]}]})",
        R"({"RecType":6,"route":1,"indexType":2,"groups":[{"key":"1001","positions":[3]}]})",
    };
    // Each record is searched from where the previous one was found, so the test checks order as
    // well as presence.
    std::size_t at = 0;
    for (const char* record : expected) {
        const auto found = json.find(record, at);
        ASSERT_NE(found, std::string::npos) << record << "\nin " << json;
        at = found;
    }
    // Route 2's last text was empty, so it gets no kind-4 record.
    EXPECT_EQ(json.find("\"route\":2,\"indexType\":4"), std::string::npos) << "no account keys on route 2";
}

TEST_F(RouteRecordsTest, WithIndexesOffOrNoDatabaseNothingIsWritten) {
    clsExchange ex(store);
    RouteRun run(ex);
    Create(run);
    // With indexes off, neither the index calls nor the configuration step may write an index
    // record.
    run.CreateIndexes = false;
    run.Meters().Index(1, 0, "1001", "S1", "SMITH", "MAIN", "A1");
    run.Meters().Index(2, 1, "1002", "S2", "JONES", "ELM", "A2");
    run.Meters().Index(0, 0, "", "", "", "", "");
    ex.WriteConfigurationRecords(run);
    const std::string json = Json(run);
    EXPECT_EQ(json.find("\"RecType\":6"), std::string::npos);

    clsExchange none(store);  // the database could not be created: the steps must not touch it
    // This run never goes through Create, so it has no database, and the steps must leave the
    // frontend log empty.
    RouteRun noneRun(none);
    noneRun.Meters().Index(1, 0, "1001", "S1", "SMITH", "MAIN", "A1");
    noneRun.Meters().Index(0, 0, "", "", "", "", "");
    none.WriteConfigurationRecords(noneRun);
    EXPECT_TRUE(ui.log.empty());
}

TEST_F(RouteRecordsTest, ConfigurationRecordsFromTheAdvancedStore) {
    clsExchange ex(store);
    RouteRun run(ex);
    clsAdvanced& adv = ex.Advanced();
    adv.AddLogin("U1", "P", "D");
    adv.AddLogin("U2", "Q", "");
    adv.AddSkip("NA", "No access");
    adv.AddSkip("DOG", "Dog");
    adv.AddSkip("LOCK", "Locked");
    // Deleting DOG leaves NA and LOCK, in the order they were added.
    adv.DeleteSkip("DOG");
    adv.AddChangeout("MT", "W", "Water");
    // These counts become the RANGE and TAMPER alert entries; ROLLOVER, never set, is written as
    // 0.
    adv.AlertOutOfBounds(2);
    adv.AlertTamper(1);

    Create(run);
    ex.WriteConfigurationRecords(run);  // login security off: no login record
    adv.UseLoginSecurity(true);
    // This call writes its login record ahead of its skip, changeout and alert records, which is
    // why logins sits between the two groups below.
    ex.WriteConfigurationRecords(run);
    const std::string json = Json(run);
    const std::string skips =
        R"({"RecType":5,"codeType":0,"flags":0,"entries":[["NA","No access",""],["LOCK","Locked",""]]})";
    const std::string changeouts = R"({"RecType":5,"codeType":2,"flags":0,"entries":[["W","Water",""]]})";
    const std::string alerts =
        R"({"RecType":7,"codeType":0,"flags":1,"entries":[["RANGE","2",""],["ROLLOVER","0",""],["TAMPER","1",""]]})";
    const std::string logins = R"({"RecType":4,"codeType":0,"flags":1,"entries":[["U1","P","D"],["U2","Q",""]]})";
    // The array starts with the skip record, so these seven records are all the file holds and
    // Create writes none of its own.
    EXPECT_NE(json.find("\"records\":[" + skips + "," + changeouts + "," + alerts + "," + logins + "," + skips + "," +
                        changeouts + "," + alerts + "]"),
              std::string::npos)
        << json;
}

}  // namespace
}  // namespace zav

namespace zav {
namespace {

// A key left out of the index (too many meters for one record) is a warning of the conversion, so the
// run cannot close as if all were well.
TEST_F(RouteRecordsTest, AKeyLeftOutOfTheIndexIsAWarning) {
    clsExchange ex(store);
    RouteRun run(ex);
    Create(run);
    // 200 meters share the SMITH name key and still fit in one index record; each account text is
    // distinct.
    for (std::int16_t i = 0; i < 200; ++i) run.Meters().Index(1, i, std::to_string(1000 + i), "", "SMITH", "", "");
    run.Meters().Index(0, 0, "", "", "", "", "");
    EXPECT_FALSE(run.State.Warnings) << "keys that fit";

    // 32767 positions under SMITH are more than one index record can hold; the empty account texts
    // add no keys.
    for (std::int16_t i = 0; i < 32767; ++i) run.Meters().Index(1, i, "", "", "SMITH", "", "");
    run.Meters().Index(0, 0, "", "", "", "", "");
    // Only the oversized key is reported, and only once.
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0],
              "Warning: Index key SMITH of route 1 has too many meters for one index record and is left out of the "
              "index");
    // Besides the message, the run state records a warning.
    EXPECT_TRUE(run.State.Warnings);
}

}  // namespace
}  // namespace zav
