/*
 * Tests that the exchange settings load, convert, save and reload through a registry store kept in
 * a temporary SQLite file. Each fixture test gets a fresh directory and store, and a fake front
 * end that records every message the code shows. `Store` writes raw text straight into the
 * registry, so a test can check how `LoadSettings` parses it. `Listing` renders every entry of
 * `SettingsTable` as "property=text", so two loads can be compared whole. The last test checks the
 * static map-use tables, which need no store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/identity.h"
#include "exchange/exchange.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

class ExchangeSettingsTest : public testing::Test {
  protected:
    test::TempDir dir;
    // Declared after `dir` because members are built in declaration order, and the store's file
    // lives inside that directory.
    RegistryStore store{dir / "registry.sqlite3"};
    test::FakeFrontend ui;
    ScopedFrontend scoped{ui};

    void Store(const std::string& section, const std::string& name, const std::string& value) {
        ASSERT_TRUE(clsRegistry(store).SaveValue(value, {kLocalMachine, kSettingsKey, section, name}));
    }
    // The lines follow the table's order, so a comparison of two listings also checks that order.
    static std::vector<std::string> Listing(const clsExchange& ex) {
        std::vector<std::string> lines;
        for (const auto& def : SettingsTable()) lines.push_back(std::string(def.property) + "=" + SettingText(ex, def));
        return lines;
    }
};

TEST_F(ExchangeSettingsTest, FreshStoreGivesTheDefaults) {
    clsExchange ex(store);
    ex.LoadSettings();
    EXPECT_EQ(Listing(ex), (std::vector<std::string>{"RouteSource=",
                                                     "RouteDestination=RouteZAV.pdb",
                                                     "RouteMap=",
                                                     "RouteZAVType=PDB",
                                                     "ReReadSource=",
                                                     "ReReadDestination=RouteZAV.pdb",
                                                     "ReReadMap=",
                                                     "ReReadZAVType=PDB",
                                                     "ReadingSource=ReadingZAV.pdb",
                                                     "ReadingDestination=",
                                                     "ReadingMap=",
                                                     "AutoReRead=N",
                                                     "OrphanDestination=",
                                                     "OrphanMap=",
                                                     "OrphanConvert=0",
                                                     "OrphanReplace=0",
                                                     "AutoInstall=N",
                                                     "AutoInstallUnit=",
                                                     "AutoInstallPrompt=N",
                                                     "AutoInstallLeave=N"}));
    // An empty key list proves that defaults come from code and that loading alone leaves the
    // store untouched.
    EXPECT_EQ(clsRegistry(store).GetKeys({kLocalMachine, kSettingsKey}), std::vector<std::string>{})
        << "loading writes nothing";
}

// Each case overwrites the same two values before a new `clsExchange` loads them. Numbers take a
// leading number, so "1x" gives 1 and "2.5" gives 2. Values outside the 16-bit range fall back to
// 0. Flags are -1 only for a single upper-case "Y".
TEST_F(ExchangeSettingsTest, StoredTextsConvertByTheNumberAndFlagRules) {
    const struct {
        const char* convert;
        const char* autoReRead;
        std::int16_t expectedConvert;
        std::int16_t expectedAutoReRead;
    } cases[] = {
        {"1x", "Y", 1, -1},    {"x1", "y", 0, 0},  // no leading number; lower-case y is off
        {" 1 ", "YES", 1, 0},                      // only the single letter Y is on
        {"-1", "N", -1, 0},    {"2.5", "", 2, 0},  // halves to even
        {"99999", "Y", 0, -1},                     // out of the 16-bit range: the default, not a stopped program
        {"1E9", "Y", 0, -1},
    };
    for (const auto& c : cases) {
        Store("Orphan", "Convert", c.convert);
        Store("Reading", "AutoReRead", c.autoReRead);
        clsExchange ex(store);
        ex.LoadSettings();
        EXPECT_EQ(ex.OrphanConvert, c.expectedConvert) << c.convert;
        EXPECT_EQ(ex.AutoReRead, c.expectedAutoReRead) << c.autoReRead;
    }
}

TEST_F(ExchangeSettingsTest, EverySettingSurvivesSaveAndReload) {
    clsExchange ex(store);
    ex.LoadSettings();
    int i = 0;
    for (const auto& def : SettingsTable()) {
        // Text values mix a counter, a non-ASCII byte and quotes, so a value that was escaped or
        // truncated wrongly would not reload equal.
        if (def.kind == SettingKind::Text)
            ex.*def.text = std::string("v") + std::to_string(i++) + " \xe9\"x\"";
        else
            ex.*def.number = def.kind == SettingKind::Flag ? -1 : 1;
    }
    // The loop gave this number setting 1; -1 here also checks that a negative value survives the
    // round trip.
    ex.OrphanReplace = -1;
    ASSERT_TRUE(ex.SaveSettings());
    clsExchange again(store);
    again.LoadSettings();
    EXPECT_EQ(Listing(again), Listing(ex));
    EXPECT_EQ(again.OrphanReplace, -1);

    // Empty text reloads as its default.
    again.RouteDestination.clear();
    // A cleared text that has a default reloads as that default ("RouteZAV.pdb", "PDB").
    // `RouteSource` has an empty default and stays empty.
    again.RouteZAVType.clear();
    again.RouteSource.clear();
    ASSERT_TRUE(again.SaveSettings());
    clsExchange third(store);
    third.LoadSettings();
    EXPECT_EQ(third.RouteDestination, "RouteZAV.pdb");
    EXPECT_EQ(third.RouteZAVType, "PDB");
    EXPECT_EQ(third.RouteSource, "");
}

TEST_F(ExchangeSettingsTest, SaveSettingsWritesInItsFixedOrder) {
    clsExchange ex(store);
    ex.LoadSettings();
    // Any value given here is stored as the flag value -1; 5 shows that it is not kept as given.
    ex.SetAutoReRead(5);
    EXPECT_EQ(ex.AutoReRead, -1);
    ASSERT_TRUE(ex.SaveSettings());
    clsRegistry reg(store);
    using V = std::vector<std::string>;
    const HiveName base{kLocalMachine, kSettingsKey};
    auto values = [&](const char* section) { return reg.GetValues({kLocalMachine, kSettingsKey, section}); };
    // The order of value names in each section is the order `SaveSettings` wrote them, not
    // alphabetical.
    EXPECT_EQ(values("Route"), (V{"Source", "Destination", "ZAVType", "Map"}));
    EXPECT_EQ(values("ReRead"), (V{"Source", "Destination", "ZAVType", "Map"}));
    EXPECT_EQ(values("Reading"), (V{"Source", "Destination", "Map", "AutoReRead"}));
    EXPECT_EQ(values("Orphan"), (V{"Destination", "Map", "Convert", "Replace"}));
    EXPECT_EQ(values("PRCInstall"), (V{"AutoInstall", "Prompt", "Leave", "Unit"}));
    // Flags are saved as "Y" or "N" and numbers as their decimal text.
    EXPECT_EQ(reg.GetValue({kLocalMachine, kSettingsKey, "Reading", "AutoReRead"}), RegValue(std::string("Y")));
    EXPECT_EQ(reg.GetValue({kLocalMachine, kSettingsKey, "Orphan", "Convert"}), RegValue(std::string("0")));
    EXPECT_EQ(reg.GetValue({kLocalMachine, kSettingsKey, "PRCInstall", "Prompt"}), RegValue(std::string("N")));
}

TEST_F(ExchangeSettingsTest, AFailedWriteIsReported) {
    // Another connection holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "registry.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // With a 50 ms wait against a lock that is never released, each write fails as "database is
    // locked" instead of hanging.
    store.SetBusyTimeout(50);
    clsExchange ex(store);
    EXPECT_FALSE(ex.SaveParm("Route", "Source", "x"));
    EXPECT_FALSE(ex.SaveSettings());
    // Both calls fail, yet only one message is shown; it names the database path and the SQLite
    // error.
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0], "ShowMessage(Marquand|The settings could not be saved.\r\nCould not save the settings in " +
                               (dir / "registry.sqlite3").string() + ": database is locked)");
    // Once the other connection lets go of its lock, the same object saves again, so a failure
    // leaves nothing stuck.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(ex.SaveSettings());
}

// Codes 1, 2, 3 and 99 name a use. Any other code, such as 4 or 0, gives empty text from all three
// tables.
TEST(MapUseTables, AnswerByCode) {
    const struct {
        int use;
        const char* descr;
        const char* ext;
        const char* fileExt;
    } cases[] = {
        {1, "Route", ".zcm", ".txt"},
        {2, "ReRead", ".zcm", ".txt"},
        {3, "Reading", ".zrm", ".txt"},
        {99, "Orphan", ".zom", ".txt"},
        {4, "", "", ""},
        {0, "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clsExchange::TypeDescr(c.use), c.descr) << c.use;
        EXPECT_EQ(clsExchange::MapExtension(c.use), c.ext) << c.use;
        EXPECT_EQ(clsExchange::DefaultFileExtension(c.use), c.fileExt) << c.use;
    }
}

}  // namespace
}  // namespace zav
