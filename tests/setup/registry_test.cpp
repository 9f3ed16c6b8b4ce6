/*
 * Tests clsRegistry and the SQLite-backed RegistryStore it reads and writes, with names given as a
 * root, key path pieces and a value name. The fixture shares one store file and one fake front
 * end, so error messages can be checked; some tests open a second connection on the same file to
 * check locking, snapshots and batch transactions. The cases cover building key paths, saving and
 * reading back, listing order, the three results of deleting, reading values by type, the listing
 * in distribution-file line format, file permissions and stores that cannot be opened or written.
 */
#include "setup/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/identity.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

namespace fs = std::filesystem;

using V = std::vector<std::string>;

class RegistryTest : public testing::Test {
  protected:
    test::TempDir dir;
    // The store is created in the temp folder before `reg`, which uses it; member order makes this
    // so.
    RegistryStore store{dir / "registry.sqlite3"};
    clsRegistry reg{store};
    test::FakeFrontend ui;
    ScopedFrontend scoped{ui};

    // Builds a full name under the settings key: root, settings key, section, value name.
    static HiveName Settings(const std::string& section, const std::string& name) {
        return {kLocalMachine, kSettingsKey, section, name};
    }
};

TEST_F(RegistryTest, KeyPathJoinsElementsWithSingleBackslashes) {
    std::uint32_t root = 0;
    std::string path;
    // The trailing backslash of the middle element does not produce a doubled separator in the
    // joined path.
    EXPECT_TRUE(
        clsRegistry::KeyPath(root, path, {"HKEY_LOCAL_MACHINE", "Software\\Halvary, Inc.\\ZavDepot\\", "LoginSetup"}));
    EXPECT_EQ(root, 0x80000002u);
    EXPECT_EQ(path, "Software\\Halvary, Inc.\\ZavDepot\\LoginSetup");
    EXPECT_TRUE(clsRegistry::KeyPath(root, path, {"HKEY_CURRENT_USER", "Software", "A", "B"}));
    EXPECT_EQ(root, 0x80000001u);
    EXPECT_EQ(path, "Software\\A\\B");
    // The 9-character string holds a NUL, and "Sof\0tware" comes out as "Software".
    EXPECT_TRUE(clsRegistry::KeyPath(root, path, {"HKEY_DYN_DATA", std::string("Sof\0tware", 9)}));
    EXPECT_EQ(path, "Software");                                                         // NUL characters are removed
    EXPECT_FALSE(clsRegistry::KeyPath(root, path, {"hkey_local_machine", "Software"}));  // exact case
    EXPECT_FALSE(clsRegistry::KeyPath(root, path, {}));
}

TEST_F(RegistryTest, SaveValueCreatesEveryMissingKeyAndReadsBack) {
    // Before any save the key is missing and OpenKey returns 0; after the save it returns a
    // nonzero value.
    EXPECT_EQ(reg.OpenKey(false, {kLocalMachine, "Software"}), 0);
    ASSERT_TRUE(
        reg.SaveValue("Route.txt", {kLocalMachine, "Software", "Halvary, Inc.", "ZavDepot", "Route", "Source"}));
    EXPECT_NE(reg.OpenKey(false, {kLocalMachine, "Software"}), 0);
    EXPECT_EQ(reg.GetValue(Settings("Route", "Source")), RegValue(std::string("Route.txt")));
    EXPECT_EQ(reg.GetValue(Settings("route", "SOURCE")), RegValue(std::string("Route.txt")));  // case-insensitive
    EXPECT_EQ(reg.GetValue(Settings("Route", "Missing")), RegValue());
    EXPECT_EQ(reg.GetValue(Settings("NoKey", "Source")), RegValue());
    // An unknown root name resolves to nothing, both for reading and for saving.
    EXPECT_EQ(reg.GetValue({"HKEY_NOWHERE", "Software", "x"}), RegValue());
    EXPECT_FALSE(reg.SaveValue("x", {"HKEY_NOWHERE", "Software", "x"}));
    EXPECT_EQ(reg.GetKeys({kLocalMachine, kSettingsKey}), V{"Route"});
}

TEST_F(RegistryTest, LongValuesReadBackWholeAndAreAllListed) {
    const std::string longText(5000, 'x');
    ASSERT_TRUE(reg.SaveValue("a", Settings("S", "First")));
    ASSERT_TRUE(reg.SaveValue(longText, Settings("S", "Long")));
    ASSERT_TRUE(reg.SaveValue("c", Settings("S", "Third")));
    EXPECT_EQ(reg.GetValue(Settings("S", "Long")), RegValue(longText));
    // Values are listed in creation order; the 5000-character value is neither cut short nor left
    // out.
    EXPECT_EQ(reg.GetValues({kLocalMachine, kSettingsKey, "S"}), (V{"First", "Long", "Third"}));
    const std::string listing = reg.GetKeyInfo(0, {kLocalMachine, kSettingsKey});
    EXPECT_NE(listing.find("> Third = \"c\""), std::string::npos);
    EXPECT_NE(listing.find(longText), std::string::npos);
}

TEST_F(RegistryTest, ValuesListInCreationOrderSubkeysInNameOrder) {
    for (const char* name : {"Zeta", "alpha", "Mid"}) ASSERT_TRUE(reg.SaveValue("1", Settings("K", name)));
    // Saving "ALPHA" finds "alpha" without regard to case, keeps its second place in the order and
    // takes the new spelling.
    ASSERT_TRUE(reg.SaveValue("2", Settings("K", "ALPHA")));  // rewrite keeps its place, takes the new case
    EXPECT_EQ(reg.GetValues({kLocalMachine, kSettingsKey, "K"}), (V{"Zeta", "ALPHA", "Mid"}));
    EXPECT_EQ(reg.GetValue(Settings("K", "alpha")), RegValue(std::string("2")));
    for (const char* key : {"Route", "advanced", "LoginSetup", "Alerts"})
        ASSERT_TRUE(reg.SaveValue("", Settings(key, "v")));
    // Keys are sorted without regard to case: "advanced" before "Alerts" before "K".
    EXPECT_EQ(reg.GetKeys({kLocalMachine, kSettingsKey}), (V{"advanced", "Alerts", "K", "LoginSetup", "Route"}));
}

TEST_F(RegistryTest, DeleteValueHasThreeResults) {
    ASSERT_TRUE(reg.SaveValue("1", Settings("K", "v")));
    // True when a value was removed, false when it was not there, and nullopt when the path cannot
    // be resolved at all.
    EXPECT_EQ(reg.DeleteValue(Settings("K", "V")), std::optional<bool>(true));
    EXPECT_EQ(reg.GetValue(Settings("K", "v")), RegValue());
    EXPECT_EQ(reg.DeleteValue(Settings("K", "v")), std::optional<bool>(false));
    // A missing key is created empty, and the deletion fails.
    EXPECT_EQ(reg.DeleteValue(Settings("New", "v")), std::optional<bool>(false));
    EXPECT_NE(reg.OpenKey(false, {kLocalMachine, kSettingsKey, "New"}), 0);
    EXPECT_EQ(reg.DeleteValue({"HKEY_NOWHERE", "x", "v"}), std::nullopt);
}

TEST_F(RegistryTest, GetValueByType) {
    const RegKeyPath key{kLocalMachine, {"Software", "T"}};
    // The four stored bytes 0a 00 00 80 read back low byte first as 0x8000000a, a negative 32-bit
    // number.
    ASSERT_TRUE(store.WriteValue(key, "dword", kRegDword, std::string("\x0a\x00\x00\x80", 4)));
    ASSERT_TRUE(store.WriteValue(key, "binary", kRegBinary, "abc"));
    ASSERT_TRUE(store.WriteValue(key, "expand", kRegExpandSz, "%PATH%"));
    EXPECT_EQ(reg.GetValue({kLocalMachine, "Software", "T", "dword"}), RegValue(std::int32_t(0x8000000a)));
    // Binary values give an empty RegValue, and expandable strings are returned as stored, with no
    // expansion.
    EXPECT_EQ(reg.GetValue({kLocalMachine, "Software", "T", "binary"}), RegValue());
    EXPECT_EQ(reg.GetValue({kLocalMachine, "Software", "T", "expand"}), RegValue(std::string("%PATH%")));
}

TEST_F(RegistryTest, GetKeyInfoListsInTheDistributionLineFormat) {
    ASSERT_TRUE(reg.SaveValue("N", Settings("LoginSetup", "UseLogin")));
    ASSERT_TRUE(reg.SaveValue("say \"hi\"", Settings("LoginSetup", "Greeting")));
    ASSERT_TRUE(reg.SaveValue("x.zcm", Settings("Route", "Map")));
    ASSERT_TRUE(reg.SaveValue("top", {kLocalMachine, kSettingsKey, "TopValue"}));
    const RegKeyPath route{kLocalMachine, {"Software", "Halvary, Inc.", "ZavDepot", "Route"}};
    ASSERT_TRUE(store.WriteValue(route, "", kRegSz, "default text"));
    // Stored as 0a 0b 00 ff, this value is listed as &HFF000B0A: eight hex digits with the last
    // byte first.
    ASSERT_TRUE(store.WriteValue(route, "D", kRegDword, std::string("\x0a\x0b\x00\xff", 4)));
    ASSERT_TRUE(store.WriteValue(route, "B", kRegBinary, "xx"));
    ASSERT_TRUE(store.WriteValue(route, "M", kRegMultiSz, "xx"));
    ASSERT_TRUE(store.WriteValue(route, "Odd", 42, "xx"));  // unknown type: no line
    ASSERT_TRUE(store.WriteValue({kLocalMachine, {"Software", "Halvary, Inc.", "ZavDepot", "Route", "Deep"}}, "v",
                                 kRegSz, "1"));

    // Values of the key come first, then each subkey as "Name: default text", with four more
    // spaces of indent for each level; string values are quoted with inner quotes left as they
    // are, binary and multi-string values get placeholders, and the unknown type gets no line.
    EXPECT_EQ(reg.GetKeyInfo(0, {kLocalMachine, kSettingsKey}),
              "> TopValue = \"top\"\r\n"
              "LoginSetup: \r\n"
              "    > UseLogin = \"N\"\r\n"
              "    > Greeting = \"say \"hi\"\"\r\n"
              "Route: default text\r\n"
              "    > Map = \"x.zcm\"\r\n"
              "    >  = \"default text\"\r\n"
              "    > D = &HFF000B0A\r\n"
              "    > B = [binary]\r\n"
              "    > M = [multi sz]\r\n"
              "    Deep: \r\n"
              "        > v = \"1\"\r\n");
    EXPECT_TRUE(ui.calls.empty());
    // A missing key lists as an empty string and shows one error message.
    EXPECT_EQ(reg.GetKeyInfo(0, {kLocalMachine, "Software", "Nowhere"}), "");
    EXPECT_EQ(ui.calls, V{"ShowMessage(Marquand|Error opening key.)"});
}

// Reads in a batch share one snapshot and remember the keys they find; a write inside the batch still
// lands (and is read back), and another connection's write is seen once the batch is over.
TEST_F(RegistryTest, ReadBatchesReadWriteAndSeeOtherWritersAfterwards) {
    ASSERT_TRUE(reg.SaveValue("1", Settings("Route", "Source")));
    RegistryStore other(dir / "registry.sqlite3");
    clsRegistry otherReg(other);
    {
        // Inside the batch, reads share one snapshot and remember the keys they have found.
        const RegistryStore::ReadBatch batch(store);
        EXPECT_EQ(reg.GetValue(Settings("Route", "Source")), RegValue(std::string("1")));
        // Differently cased names still find the key found by the earlier read.
        EXPECT_EQ(reg.GetValue(Settings("route", "source")), RegValue(std::string("1")));  // the key found before
        EXPECT_EQ(reg.GetValue(Settings("NoKey", "Source")), RegValue());
        // The other connection can write while this one is in a read batch.
        ASSERT_TRUE(otherReg.SaveValue("2", Settings("Route", "Source")));  // a reader does not block a writer
        {
            // A nested batch joins the outer snapshot rather than starting a new one.
            const RegistryStore::ReadBatch inner(store);
            EXPECT_EQ(reg.GetValue(Settings("Route", "Source")), RegValue(std::string("1"))) << "the same snapshot";
        }
        EXPECT_EQ(reg.GetValue(Settings("Route", "Source")), RegValue(std::string("1"))) << "the outer batch holds";
        ASSERT_TRUE(reg.SaveValue("3", Settings("NoKey", "Source"))) << "a write inside a batch";
        EXPECT_EQ(reg.GetValue(Settings("NoKey", "Source")), RegValue(std::string("3")));
        // After this connection's own write, reads return the other connection's "2", so the write
        // ends the old snapshot.
        EXPECT_EQ(reg.GetValue(Settings("Route", "Source")), RegValue(std::string("2")));
    }
    ASSERT_TRUE(otherReg.SaveValue("4", Settings("Route", "Source")));
    EXPECT_EQ(reg.GetValue(Settings("Route", "Source")), RegValue(std::string("4")));
}

TEST_F(RegistryTest, StoreFileIsOwnerOnly) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / "registry.sqlite3").c_str(), &st), 0);
    // Only the owner may read or write the store file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(RegistryStoreOpen, GarbageFileIsAClearError) {
    test::TempDir dir;
    {
        FILE* f = std::fopen((dir / "registry.sqlite3").c_str(), "wb");
        std::fputs("this is not a settings store, just some text that is long enough to be a header......", f);
        std::fclose(f);
    }
    // Both a file that is not a store and a folder that does not exist throw instead of opening.
    EXPECT_THROW(RegistryStore(dir / "registry.sqlite3"), RuntimeError);
    EXPECT_THROW(RegistryStore(dir / "missing-folder" / "registry.sqlite3"), RuntimeError);
}

}  // namespace
}  // namespace zav

namespace zav {
namespace {

// A store the user may only read (a read-only file, or a read-only folder the store's lock files
// cannot be made in) is still read whole; every write fails and says why, and a batch stores nothing.
// Run as an unprivileged user in a child process (permissions do not bind root).
TEST(RegistryStoreOpen, AStoreTheUserMayNotWriteIsReadAndRefusesOnlyWrites) {
    test::TempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    struct Case {
        const char* name;
        mode_t file, folder;
    };
    // First the file is read-only in a writable folder, then the file is writable in a folder
    // where lock files cannot be made.
    for (const Case& c : {Case{"read-only file", 0444, 0777}, Case{"read-only folder", 0666, 0555}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        fs::create_directories(folder);
        const fs::path file = folder / "registry.sqlite3";
        {
            // The value is saved while the store is still writable, before the permissions change.
            RegistryStore store(file);
            ASSERT_TRUE(clsRegistry(store).SaveValue("kept", {kLocalMachine, kSettingsKey, "Route", "Source"}));
        }
        ::chmod(file.c_str(), c.file);
        ::chmod(folder.c_str(), c.folder);
        // gtest checks inside the forked child would not reach the parent, so each failed check
        // exits with its own code, from 10 to 17, and the parent expects 0.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // When the test runs as root, the child switches to an unprivileged group and user,
            // since permissions do not bind root.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
            try {
                RegistryStore store(file);
                clsRegistry reg(store);
                if (!store.ReadOnly()) ::_exit(11);
                if (reg.GetValue({kLocalMachine, kSettingsKey, "Route", "Source"}) != RegValue(std::string("kept")))
                    ::_exit(12);
                if (reg.SaveValue("new", {kLocalMachine, kSettingsKey, "Route", "Source"})) ::_exit(13);
                if (store.WriteFailure() != "Could not save the settings in " + file.string() +
                                                ": the store can only be read (its file or folder is read-only "
                                                "for this user)")
                    ::_exit(14);
                // The save inside the batch goes unchecked; what counts is that Commit throws with
                // the same description that WriteFailure gives.
                RegistryStore::WriteBatch batch(store);
                reg.SaveValue("new", {kLocalMachine, kSettingsKey, "Route", "Source"});
                try {
                    batch.Commit();
                    ::_exit(15);
                } catch (const RuntimeError& e) {
                    if (e.Description() != store.WriteFailure()) ::_exit(16);
                }
            } catch (...) {
                ::_exit(17);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ::chmod(folder.c_str(), 0777);
        RegistryStore store(file);
        EXPECT_EQ(clsRegistry(store).GetValue({kLocalMachine, kSettingsKey, "Route", "Source"}),
                  RegValue(std::string("kept")));
    }
}

// A batch is one transaction: when a write in it fails, none of its writes is stored; committed, all are.
TEST(RegistryStoreOpen, AWriteBatchStoresAllOrNothing) {
    test::TempDir dir;
    RegistryStore store(dir / "registry.sqlite3");
    clsRegistry reg(store);
    const HiveName a{kLocalMachine, kSettingsKey, "K", "A"}, b{kLocalMachine, kSettingsKey, "K", "B"};
    {
        // The batch is released without Commit, so neither save may remain.
        RegistryStore::WriteBatch batch(store);
        ASSERT_TRUE(reg.SaveValue("1", a));
        ASSERT_TRUE(reg.SaveValue("2", b));
    }  // released without Commit
    EXPECT_EQ(reg.GetValue(a), RegValue());
    RegistryStore other(dir / "registry.sqlite3");
    // A short busy timeout on the second connection makes its blocked write fail quickly instead
    // of waiting.
    other.SetBusyTimeout(20);
    {
        RegistryStore::WriteBatch batch(store);
        ASSERT_TRUE(reg.SaveValue("1", a));
        // While this batch is open, the store is held, and the other connection's write fails with
        // a locked error.
        EXPECT_FALSE(clsRegistry(other).SaveValue("x", b)) << "the batch holds the store while it is open";
        EXPECT_EQ(other.LastWriteError(), "database is locked");
        batch.Commit();
    }
    EXPECT_EQ(reg.GetValue(a), RegValue(std::string("1")));
    // A committed batch leaves no write error behind.
    EXPECT_EQ(store.LastWriteError(), "");
}

}  // namespace
}  // namespace zav
