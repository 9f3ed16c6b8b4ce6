/*
 * Tests clsAdvanced, which loads settings lists and flags from a SQLite registry store and writes
 * them back under kLocalMachine and kSettingsKey. The fixture opens one store in a temporary
 * folder and keeps a clsRegistry over it, so tests can plant raw values before a load and inspect
 * what a save wrote, independently of clsAdvanced. A clsAdvanced built with false only reads.
 * Built otherwise, it saves when released. The tests pin the defaults, how stored text is parsed,
 * the return codes of list edits, which sections and entries a save writes, how a failed save is
 * retried, message lookup and the shared instance.
 */
#include "advanced/advanced.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/errors.h"
#include "core/identity.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

using V = std::vector<std::string>;

// Members are initialized in declaration order, so dir must stay above store and store above reg:
// each is built from the one before it.
class AdvancedTest : public testing::Test {
  protected:
    test::TempDir dir;
    RegistryStore store{dir / "registry.sqlite3"};
    clsRegistry reg{store};

    // Returns the value names of one settings section in stored order, which is how the tests see
    // list entries and their order.
    V Values(const std::string& section) { return reg.GetValues({kLocalMachine, kSettingsKey, section}); }
    std::string Get(const std::string& section, const std::string& name) {
        // A value that was never written reads as empty text, which the failed-save test relies on
        // to show that nothing was stored.
        return RegValueText(reg.GetValue({kLocalMachine, kSettingsKey, section, name}));
    }
    void Put(const std::string& section, const std::string& name, const std::string& value) {
        // ASSERT_TRUE inside a helper ends only this helper on failure, not the calling test.
        ASSERT_TRUE(reg.SaveValue(value, {kLocalMachine, kSettingsKey, section, name}));
    }
    static V Tokens(const clsAdvanced& adv, const std::string& type) {
        V out;
        std::string token;
        // Positions start at 1, and collection stops at the first negative result, which marks the
        // end of the list. A deleted entry still returns 0 or more, so it is collected as an empty
        // token.
        for (std::int16_t i = 1; adv.GetToken(type, i, token) >= 0; ++i) out.push_back(token);
        return out;
    }
};

TEST_F(AdvancedTest, FreshStoreDefaultsAndWhatItsFirstSaveWrites) {
    {
        clsAdvanced adv(store, false);
        EXPECT_FALSE(adv.UseLoginSecurity());
        EXPECT_EQ(adv.IndexControl(), 1);
        EXPECT_FALSE(adv.UseFavorite());
        EXPECT_EQ(adv.AlertOutOfBounds() + adv.AlertRollover() + adv.AlertTamper(), 0);
        EXPECT_EQ(Tokens(adv, "Address"), (V{"RD", "ST", "LN", "CT", "BLVD", "CIR", "AVE"}));
        EXPECT_EQ(Tokens(adv, "Owner"), (V{"CO", "INC", "OF", "THE", "LLP", "LLC", "AND"}));
        std::string id = "x", pw = "y", data = "z";
        // On an empty list, position 0 returns 0 and clears the key, while position 1 is already
        // past the end.
        EXPECT_EQ(adv.GetLogin(std::int16_t{0}, id, pw, data), 0) << "the placeholder of an empty list";
        EXPECT_EQ(id, "");
        EXPECT_EQ(adv.GetLogin(std::int16_t{1}, id, pw, data), -1);
    }
    EXPECT_EQ(reg.GetKeys({kLocalMachine, kSettingsKey}), V{}) << "a read-only store writes nothing";
    {
        clsAdvanced adv(store);  // saves when released
    }
    EXPECT_EQ(reg.GetKeys({kLocalMachine, kSettingsKey}), (V{"Token", "TokenAddress", "TokenOwner"}));
    EXPECT_EQ(Values("Token"), V{"IndexControl"});
    EXPECT_EQ(Get("Token", "IndexControl"), "1");
    EXPECT_EQ(Values("TokenAddress"), (V{"RD", "ST", "LN", "CT", "BLVD", "CIR", "AVE"}));
    // Each token is stored as a value name with empty text.
    EXPECT_EQ(Get("TokenAddress", "RD"), "");
}

TEST_F(AdvancedTest, LoadingRules) {
    Put("LoginSetup", "UseLogin", "y");
    Put("LoginIDs", "ADMIN", "secret");
    Put("LoginIDs", "Reader", "pw||Reader data||dropped");
    // A message entry's name holds route and meter joined by "||", with any further part ignored.
    // Its value is the message text.
    Put("MessagesAccount", "0412||1001||extra", "Dog in yard");
    Put("Token", "IndexControl", "2x");
    Put("TokenAddress", "HWY", "");
    Put("OperPrefs", "AlertTamper", "2");
    Put("OperPrefs", "AlertRollover", "99999");  // out of range: the default
    Put("FavoriteSetup", "UseFavorite", "Y");
    clsAdvanced adv(store, false);
    EXPECT_FALSE(adv.UseLoginSecurity());
    EXPECT_TRUE(adv.UseFavorite());
    EXPECT_EQ(adv.IndexControl(), 2);
    EXPECT_EQ(adv.AlertTamper(), 2);
    EXPECT_EQ(adv.AlertRollover(), 0);
    EXPECT_EQ(Tokens(adv, "Address"), V{"HWY"});
    std::string id, pw, data;
    // A lookup by key ignores case and returns the 1-based position, here 1 for ADMIN.
    EXPECT_EQ(adv.GetLogin(std::string("admin"), id, pw, data), 1);
    EXPECT_EQ(id + "|" + pw + "|" + data, "ADMIN|secret|");
    EXPECT_EQ(adv.GetLogin(std::int16_t{2}, id, pw, data), 2);
    EXPECT_EQ(id + "|" + pw + "|" + data, "Reader|pw|Reader data");
    std::string route, meter, message;
    // The type "Account" reads the section MessagesAccount.
    EXPECT_EQ(adv.GetMessage("Account", std::int16_t{1}, route, meter, message), 1);
    EXPECT_EQ(route + "|" + meter + "|" + message, "0412|1001|Dog in yard");
}

TEST_F(AdvancedTest, ListOperationsAndTheirResults) {
    clsAdvanced adv(store, false);
    EXPECT_EQ(adv.AddLogin("Admin", "pw", "data"), 0);
    EXPECT_EQ(adv.AddLogin("Bob", "b", ""), 0);
    EXPECT_EQ(adv.UpdateLogin("admin", "new", "d2"), -1);  // stores the key as given
    std::string id, pw, data;
    EXPECT_EQ(adv.GetLogin(std::int16_t{1}, id, pw, data), 1);
    EXPECT_EQ(id + "|" + pw + "|" + data, "admin|new|d2");
    EXPECT_EQ(adv.UpdateLogin("nobody", "", ""), 0);
    // The key matches "admin" regardless of case.
    EXPECT_EQ(adv.DeleteLogin("ADMIN"), -1);
    EXPECT_EQ(adv.DeleteLogin("admin"), 0) << "already deleted";
    id = "kept";
    pw = "kept";
    EXPECT_EQ(adv.GetLogin(std::int16_t{1}, id, pw, data), 1);
    EXPECT_EQ(id, "") << "a deleted entry gives an empty key";
    EXPECT_EQ(pw, "kept") << "and leaves the other outputs";
    EXPECT_EQ(adv.GetLogin(std::string("admin"), id, pw, data), -1);
    EXPECT_EQ(adv.GetLogin(std::int16_t{3}, id, pw, data), -1);
    // Position 0 is answered only while the list is empty.
    EXPECT_EQ(adv.GetLogin(std::int16_t{0}, id, pw, data), -1) << "no placeholder once the list has entries";

    // Unknown types reach no list.
    EXPECT_EQ(adv.AddMessage("account", "1", "2", "m"), 0);
    std::string a, b, c;
    EXPECT_EQ(adv.GetMessage("account", std::int16_t{1}, a, b, c), -1);
    EXPECT_EQ(adv.GetMessage("Account", std::int16_t{1}, a, b, c), -1);
    EXPECT_EQ(adv.AddChangeout("RC", "01", "Broken"), 0);
    // An update under another type finds no "01" and returns 0.
    EXPECT_EQ(adv.UpdateChangeout("MT", "01", "x"), 0);
    EXPECT_EQ(adv.UpdateChangeout("RC", "01", "Broken glass"), -1);
    // A lookup by code gives position 1. The description comes back in b.
    EXPECT_EQ(adv.GetChangeout("RC", std::string("01"), a, b), 1);
    EXPECT_EQ(b, "Broken glass");

    EXPECT_EQ(adv.UpdateFavorite("Reader 1", "/data/r1.pdb"), 0) << "adds, and says false";
    // The favorite is found by name regardless of case.
    EXPECT_EQ(adv.GetFavorite(std::string("reader 1"), a, b), 1);
    // This time the entry exists, so it is replaced and the call returns -1.
    EXPECT_EQ(adv.UpdateFavorite("Reader 1", "/data/new.pdb"), -1);
    EXPECT_EQ(adv.GetFavorite(std::int16_t{1}, a, b), 1);
    EXPECT_EQ(b, "/data/new.pdb");
}

TEST_F(AdvancedTest, DuplicateTokenDeleteThenSaveKeepsTheValue) {
    {
        clsAdvanced adv(store);
        // The seven default tokens take positions 1 to 7, so the second "RD" lands at 8.
        adv.AddToken("Address", "RD");  // a second "RD"
        // Deleting "rd" blanks only the first match, at position 1.
        EXPECT_EQ(adv.DeleteToken("Address", "rd"), -1);
        std::string token;
        EXPECT_EQ(adv.GetToken("Address", std::int16_t{1}, token), 1);
        EXPECT_EQ(token, "") << "only the first is deleted";
        // The lookup by name skips the blanked slot and finds the added entry at 8.
        EXPECT_EQ(adv.GetToken("Address", std::string("RD"), token), 8);
        adv.SaveValues();
    }
    const V address = Values("TokenAddress");
    // After the save, the name "RD" is stored once: the deleted entry does not remove the value
    // that the added entry writes.
    EXPECT_EQ(std::count(address.begin(), address.end(), "RD"), 1);
}

TEST_F(AdvancedTest, SavingWritesOnlyChangedSectionsAndEntries) {
    {
        clsAdvanced adv(store);
        adv.AddSkip("NA", "No access");
        adv.AddSkip("DOG", "Dog");
        adv.AddLogin("U1", "p", "d");
        adv.AlertTamper(2);
    }
    EXPECT_EQ(Values("Skip"), (V{"NA", "DOG"}));
    // A login is stored as password and data joined by "||".
    EXPECT_EQ(Get("LoginIDs", "U1"), "p||d");
    // Adding a login also writes UseLogin, here "N" because login security was never switched on.
    EXPECT_EQ(Get("LoginSetup", "UseLogin"), "N");
    // Changing one alert writes all three alert values of the section.
    EXPECT_EQ(Values("OperPrefs"), (V{"AlertOutOfBounds", "AlertRollover", "AlertTamper"}));

    // Values edited by other means while a store is open survive its save unless their entry changed.
    {
        clsAdvanced adv(store);
        // These writes go through the fixture's registry while adv is open, so they land after adv
        // loaded.
        Put("Skip", "NA", "edited elsewhere");
        Put("LoginIDs", "U1", "edited||elsewhere");
        adv.DeleteSkip("DOG");
        adv.UseFavorite(true);
        adv.SaveValues();
        adv.SaveValues();  // nothing left to write
    }
    EXPECT_EQ(Values("Skip"), V{"NA"});
    EXPECT_EQ(Get("Skip", "NA"), "edited elsewhere") << "a saved section writes only its changed entries";
    EXPECT_EQ(Get("LoginIDs", "U1"), "edited||elsewhere") << "an unchanged section is not touched";
    EXPECT_EQ(Get("FavoriteSetup", "UseFavorite"), "Y");
}

// A store that cannot take the changes (here locked by another process for longer than a write waits)
// keeps what it had; the error names the store and the reason, and the changes stay marked, so the
// next save writes them all.
TEST_F(AdvancedTest, AFailedSaveStoresNothingAndKeepsTheChangesForTheNextSave) {
    clsAdvanced adv(store, false);
    adv.SaveValues();  // the default tokens
    adv.AddSkip("NA", "No access");
    adv.UseLoginSecurity(true);
    adv.AlertTamper(2);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "registry.sqlite3").c_str(), &other), SQLITE_OK);
    // A second connection holds an exclusive transaction, so every write from the store has to
    // wait for the lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Shortens the store's wait for the lock, so the save below fails quickly instead of blocking.
    store.SetBusyTimeout(50);
    try {
        // A failed save must throw RuntimeError rather than return quietly.
        adv.SaveValues();
        ADD_FAILURE() << "a save that failed must say so";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Description(),
                  "Could not save the settings in " + (dir / "registry.sqlite3").string() + ": database is locked");
    }
    // Releases the lock so the checks and the retry below can reach the database.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // None of the three changes reached the store: the failed save wrote nothing, not even the
    // unrelated sections.
    EXPECT_EQ(Values("Skip"), V{});
    EXPECT_EQ(Get("LoginSetup", "UseLogin"), "");
    // The retry writes all three changes, because they are still marked as changed after the
    // failure.
    adv.SaveValues();
    EXPECT_EQ(Get("Skip", "NA"), "No access");
    EXPECT_EQ(Get("LoginSetup", "UseLogin"), "Y");
    EXPECT_EQ(Get("OperPrefs", "AlertTamper"), "2");
}

TEST_F(AdvancedTest, LookupMessageCombinations) {
    clsAdvanced adv(store, false);
    adv.AddMessage("Account", "0412", "1001", "Acct msg");
    adv.AddMessage("Account", "ANY", "1001", "Any acct msg");
    adv.AddMessage("SerialNbr", "ANY", "S9", "Serial any");
    adv.AddMessage("TagNbr", "0412", "T7", "Tag msg");
    adv.AddMessage("Account", "0412", "2002", "");  // route entry with empty message hides ANY
    adv.AddMessage("Account", "ANY", "2002", "hidden");
    adv.AddMessage("Account", "0412", "   ", "spaces");

    // Each row gives a prior message, route, account, serial and tag number, and the expected
    // text. A prior message becomes a "Billing: " line. A single match gives "Supervisor: " plus
    // the message. Several matches are labelled with their type and joined by "; ".
    const struct {
        const char* prior;
        const char* route;
        const char* account;
        const char* serial;
        const char* tag;
        const char* expected;
    } cases[] = {
        {"", "0412", "", "S9", "", "Supervisor: Serial any"},
        {"Gate", "0412", "1001", "", "T7", "Billing: Gate\nSupervisor: Account: Acct msg; TagNbr: Tag msg"},
        {"", "0999", "1001", "S9", "T7", "Supervisor: Account: Any acct msg; SerialNbr: Serial any"},
        {"", "0412", "1001", "S9", "T7", "Supervisor: Account: Acct msg; SerialNbr: Serial any; TagNbr: Tag msg"},
        {"Gate", "0412", "", "", "", "Billing: Gate"},
        {"", "0412", "2002", "", "", ""},
        {"", "0412", "   ", "", "", ""},
        {"", "0412", "x", "", "", ""},
        {"", "0412", "1001", "", "", "Supervisor: Acct msg"},
    };
    // Traced for the third row: route 0999 has no Account entry for 1001, so the ANY entry
    // supplies "Any acct msg". SerialNbr matches through ANY. The tag is listed only under 0412,
    // so it gives nothing.
    for (const auto& c : cases)
        EXPECT_EQ(adv.LookupMessage(c.prior, c.route, c.account, c.serial, c.tag), c.expected)
            << c.account << "/" << c.serial << "/" << c.tag;
}

TEST_F(AdvancedTest, FindMessageLooksUpTheKeyOfRouteAndMeter) {
    clsAdvanced adv(store, false);
    // On an empty list the result is -1, the same as for an unknown type.
    EXPECT_EQ(adv.FindMessage("Account", "0412", "1001"), -1) << "an empty list";
    adv.AddMessage("Account", "0412", "1001", "Acct msg");
    adv.AddMessage("Account", "ANY", "1001", "Any msg");
    EXPECT_EQ(adv.FindMessage("Account", "0412", "1001"), 1);
    // "any" finds the ANY entry at position 2.
    EXPECT_EQ(adv.FindMessage("Account", "any", "1001"), 2) << "keys compare without regard to case";
    EXPECT_EQ(adv.FindMessage("SerialNbr", "0412", "1001"), -1) << "another type's list";
    EXPECT_EQ(adv.FindMessage("Bogus", "0412", "1001"), -1);
    // Once deleted, the entry is no longer found, although deleted logins keep their slot when
    // read by position.
    adv.DeleteMessage("Account", "0412", "1001");
    EXPECT_EQ(adv.FindMessage("Account", "0412", "1001"), -1) << "a deleted message is not found";
}

// What the editors refuse: a text holding the separator comes back cut after a reload.
TEST_F(AdvancedTest, SeparatorInsideAJoinedTextIsLostOnReload) {
    {
        // Released at the end of the block, so both entries are saved.
        clsAdvanced adv(store);
        adv.AddLogin("U1", "ab||cd", "");
        adv.AddMessage("Account", "04||12", "1001", "msg");
    }
    clsAdvanced adv(store, false);
    std::string id, password, data;
    adv.GetLogin(std::string("U1"), id, password, data);
    // The password holding "||" reloads as "ab", and its second half moves into data.
    EXPECT_EQ(password, "ab");
    EXPECT_EQ(data, "cd");
    std::string route, meter, message;
    adv.GetMessage("Account", std::int16_t{1}, route, meter, message);
    // The stored key "04||12||1001" splits on load into route 04 and meter 12, so the real meter
    // is lost.
    EXPECT_EQ(route + "/" + meter, "04/12");

    // Only a pair of bars counts as the separator. A single bar, and bars with a space between
    // them, do not.
    for (const char* text : {"ab||cd", "||", "x||"}) EXPECT_TRUE(HoldsSeparator(text)) << text;
    for (const char* text : {"", "a|b", "|", "a| |b"}) EXPECT_FALSE(HoldsSeparator(text)) << text;
    EXPECT_TRUE(HasSupervisorMark("XSY"));
    EXPECT_FALSE(HasSupervisorMark("s"));
    EXPECT_FALSE(HasSupervisorMark(""));
}

TEST_F(AdvancedTest, SharedInstanceReloadsFresh) {
    clsAdvanced& first = SharedAdvanced(store);
    // Repeated calls with the same store return the same object.
    EXPECT_EQ(&first, &SharedAdvanced(store));
    first.AddSkip("NA", "No access");
    // The new instance is loaded from the store, so it sees the skip added through first.
    clsAdvanced& second = ReloadSharedAdvanced(store);  // releasing the first saved it
    std::string code, descr;
    EXPECT_EQ(second.GetSkip(std::string("NA"), code, descr), 1);
    EXPECT_EQ(descr, "No access");
    // Releasing the shared instance here keeps it from carrying over into other tests.
    ReleaseSharedAdvanced();
}

}  // namespace
}  // namespace zav
