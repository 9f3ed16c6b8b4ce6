// Distribution files: exact bytes written, write-load-write cycles, files of the earlier framing,
// the loading rules and hostile input.
#include "setup/dist.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>

#include "core/file_io.h"
#include "core/identity.h"
#include "core/output_file.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// One office: a home folder with its own settings store.
struct Office {
    // The comma expression creates the folder before `home` is set, and members are built in
    // declaration order, so the store file is opened only after its folder exists.
    explicit Office(const fs::path& folder) : home((fs::create_directories(folder), folder)) {}
    fs::path home;
    // `reg` and `dist` both work on this one store, so it must be declared before them; the
    // store's file lies inside the home folder.
    RegistryStore store{home / "registry.sqlite3"};
    clsRegistry reg{store};
    clsDist dist{store, home};

    // Saves under the settings key of the local-machine root and fails the test at once if the
    // store refuses the value.
    void Set(const std::string& key, const std::string& name, const std::string& value) {
        ASSERT_TRUE(reg.SaveValue(value, {kLocalMachine, kSettingsKey, key, name}));
    }
    // Returns the value as text; the refused-load checks rely on a missing value reading back as
    // an empty string.
    std::string Get(const std::string& key, const std::string& name) {
        return RegValueText(reg.GetValue({kLocalMachine, kSettingsKey, key, name}));
    }
    // Raw bytes of a map file in the home folder, compared byte for byte so line endings count.
    std::string Map(const std::string& name) const { return ReadFileBytes(home / name); }
};

// A route map with CR LF line ends, 60 bytes long (9 + 18 + 11 + 22); the written header for it
// therefore reads "[ROUTE MAP Flat.zcm] 60".
const std::string kRouteMap = "ZAV=1.1\r\nMAPNAME=Flat.zcm\r\nMAPTYPE=1\r\nMeterTagNbr=1,10,,,0\r\n";

// `ui` is declared before `scoped`, so the fake front end exists before messages are routed to it
// and outlives the routing; every message and question then lands in `ui.calls`.
class DistTest : public testing::Test {
  protected:
    test::TempDir dir;
    test::FakeFrontend ui;
    ScopedFrontend scoped{ui};
    Office office{dir / "home"};

    // Writes the text to in.dst, loads it into the given office and expects success; it removes
    // the closing "loaded." message, so callers see only the warnings raised during the load.
    std::string Load(const std::string& text, Office& into) {
        const std::string file = (dir / "in.dst").string();
        WriteFileBytes(file, text);
        ui.calls.clear();
        EXPECT_TRUE(into.dist.LoadDist(file));
        EXPECT_FALSE(ui.calls.empty());
        if (!ui.calls.empty()) {
            EXPECT_EQ(ui.calls.back(), "ShowMessage(Distribution|" + file + " loaded.)");
            ui.calls.pop_back();
        }
        return file;
    }
};

// Only files with map extensions are written: notes.txt and the folder named folder.zcm are left
// out, and the extension picks the section kind whatever its case.
TEST_F(DistTest, WritesSettingsAndMapFilesInTheFileFormat) {
    office.Set("LoginSetup", "UseLogin", "N");
    office.Set("Route", "Map", "Flat");
    WriteFileBytes(office.home / "Flat.zcm", kRouteMap);
    WriteFileBytes(office.home / "read.ZRM", "ZAV=1.1\r\nMAPTYPE=1\r\n");
    WriteFileBytes(office.home / "odd.zxm", "ZAV=1.1\r\n");
    WriteFileBytes(office.home / "notes.txt", "not a map");
    fs::create_directories(office.home / "folder.zcm");

    const std::string file = (dir / "office.dst").string();
    ASSERT_TRUE(office.dist.WriteDist(file));
    EXPECT_EQ(ui.calls, (V{"ShowMessage(Distribution|" + file + " written.)"}));
    // Version 1.2 framing: each map header carries its byte count (read.ZRM has 9 + 11 = 20 bytes,
    // odd.zxm 9), the bytes follow as they are, then a CR LF separator, and "[END]" closes the
    // file.
    EXPECT_EQ(ReadFileBytes(file),
              "DIST 1.2\r\n[REGISTRY]\r\n"
              "LoginSetup: \r\n    > UseLogin = \"N\"\r\n"
              "Route: \r\n    > Map = \"Flat\"\r\n"
              "\r\n"
              "[ROUTE MAP Flat.zcm] " +
                  std::to_string(kRouteMap.size()) + "\r\n" + kRouteMap +
                  "\r\n"
                  "[UNKNOWN MAP odd.zxm] 9\r\nZAV=1.1\r\n\r\n"
                  "[READING MAP read.ZRM] 20\r\nZAV=1.1\r\nMAPTYPE=1\r\n\r\n"
                  "[END]\r\n");
}

TEST_F(DistTest, WriteLoadWriteGivesTheSameFileAndEveryValueAndMap) {
    // The values cover an empty string, inner quotes, an "=", trailing spaces, a non-UTF-8 byte
    // and brackets.
    const std::string values[] = {"N",          "",        "C:\\routes\\in.txt", "a \"quoted\" word", "x = y",
                                  "trailing  ", "caf\xE9", "[bracket]"};
    // `i % 3` spreads the eight values over three sections; for example value 4 goes to Section1
    // under the name V4.
    for (std::size_t i = 0; i < std::size(values); ++i)
        office.Set("Section" + std::to_string(i % 3), "V" + std::to_string(i), values[i]);
    const std::pair<std::string, std::string> maps[] = {
        {"Flat.zcm", kRouteMap},
        {"LineFeeds.zrm", "ZAV=1.1\nMAPTYPE=2\n"},  // saved with line feeds only
        {"NoBreak.zom", "ZAV=1.1\r\nMAPTYPE=1"},    // no final line break
        {"Blank.zcm", "ZAV=1.1\r\n\r\n\r\n"},       // ends with empty lines
        // Every name the map editor saves: "]" and names as long as the file system allows.
        {"Odd]name] [x].zcm", kRouteMap},
        {std::string(240, 'L') + ".zrm", "ZAV=1.1\r\nMAPTYPE=1\r\n"},
        // Bytes that look like a section header, and text before "ZAV=".
        {"Tricky.zom", "# note\r\nZAV=1.1\r\n[ROUTE MAP x.zcm]ZAV=1.1\r\n[END]\r\n"},
    };
    for (const auto& [name, bytes] : maps) WriteFileBytes(office.home / name, bytes);

    const fs::path first = dir / "first.dst";
    ASSERT_TRUE(office.dist.WriteDist(first.string()));
    Office copy(dir / "copy");
    // The copy office starts empty, so every value and map it ends up with came from the file.
    Load(ReadFileBytes(first), copy);
    // The streamed message is built only when the check fails, so `front()` is never read on an
    // empty list.
    EXPECT_TRUE(ui.calls.empty()) << ui.calls.front();
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(copy.Get("Section" + std::to_string(i % 3), "V" + std::to_string(i)), values[i]) << i;
    for (const auto& [name, bytes] : maps) EXPECT_EQ(copy.Map(name), bytes) << name;

    const fs::path second = dir / "second.dst";
    ASSERT_TRUE(copy.dist.WriteDist(second.string()));
    // A second write from the loaded copy must match the first byte for byte; any value or map
    // that changed on the way would show up here.
    EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
    // And again: the last map does not grow from cycle to cycle.
    Load(ReadFileBytes(second), copy);
    for (const auto& [name, bytes] : maps) EXPECT_EQ(copy.Map(name), bytes) << name;
}

// Without byte counts, a map runs until the next map header begins; the file ends with an empty
// line that the last map must not take in.
TEST_F(DistTest, FilesOfTheEarlierFramingLoadAsBefore) {
    // As version 1.0 wrote them: no separator after a map's bytes.
    const std::string crlf =
        "DIST 1.0\r\n[REGISTRY]\r\nLoginSetup: \r\n    > UseLogin = \"N\"\r\n\r\n"
        "[ROUTE MAP A.zcm]" +
        kRouteMap + "[READING MAP B.zrm]ZAV=1.1\r\nMAPTYPE=1\r\n\r\n";
    Load(crlf, office);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(office.Get("LoginSetup", "UseLogin"), "N");
    EXPECT_EQ(office.Map("A.zcm"), kRouteMap);
    EXPECT_EQ(office.Map("B.zrm"), "ZAV=1.1\r\nMAPTYPE=1\r\n") << "the last map gains no empty line";

    // The same file with line feeds only loads the same way (its maps keep line feeds).
    Office lf(dir / "lf");
    // Removing every CR turns the whole file, map bytes included, into line-feed-only text.
    std::string lfText;
    for (char c : crlf)
        if (c != '\r') lfText += c;
    Load(lfText, lf);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(lf.Get("LoginSetup", "UseLogin"), "N");
    EXPECT_EQ(lf.Map("A.zcm"), "ZAV=1.1\nMAPNAME=Flat.zcm\nMAPTYPE=1\nMeterTagNbr=1,10,,,0\n");
    EXPECT_EQ(lf.Map("B.zrm"), "ZAV=1.1\nMAPTYPE=1\n");

    // As version 1.1 wrote them: a CR LF after each map. A name that holds "]" or is longer than 200
    // characters ends at the "]" before the map's "ZAV=".
    Office v11(dir / "v11");
    // 230 characters is past the 200 limit named above, so this name must be ended by the "]" that
    // comes right before "ZAV=".
    const std::string longName = std::string(230, 'n') + ".zcm";
    // "a]b.zcm" holds a "]", so the name cannot end at the first "]".
    Load("DIST 1.1\r\n[REGISTRY]\r\n\r\n[ROUTE MAP a]b.zcm]" + kRouteMap + "\r\n[ROUTE MAP " + longName + "]" +
             kRouteMap + "\r\n\r\n",
         v11);
    EXPECT_TRUE(ui.calls.empty()) << ui.calls.front();
    EXPECT_EQ(v11.Map("a]b.zcm"), kRouteMap);
    EXPECT_EQ(v11.Map(longName), kRouteMap);
}

// Malformed registry lines are warnings only: the load still succeeds and the well-formed entries
// are stored.
TEST_F(DistTest, RegistryLinesAsTheLoaderReadsThem) {
    Load(
        "DIST 7.3\r\n[Registry]\r\n"  // any version and case; the header line itself is then an entry
        "> Top = \"root value\"\r\n"  // before any key line: the settings key itself
        "LoginSetup:\r\n"
        "    > UseLogin = \"N\"\r\n"
        "  > Spaced =    \"  padded\"  \r\n"  // extra spaces after "=" shift the value's start
        "> Lead = \"  x\"\r\n"                // leading spaces of a value are lost
        "> Quoted = \"\"inner\"\"\r\n"        // a leading quote of the value is lost
        "> Number = &H0000000A\r\n"           // a double-word listing reads back as text
        "> Split = \"first\r\nsecond\"\r\n"   // a value with a line break cannot be carried
        "no marker here\r\n"
        "> = \"no name\"\r\n"
        "a=b> c = d\r\n"
        "Other: Error\r\n"
        "\r\n",
        office);
    // One message per rejected line, in file order; "second\"" is the rest of the Split value,
    // read as a line of its own.
    EXPECT_EQ(ui.calls, (V{"ShowMessage(Marquand|Improperly formatted registry entry\r\nRegistry])",
                           "ShowMessage(Marquand|Improperly formatted registry entry\r\nsecond\")",
                           "ShowMessage(Marquand|Improperly formatted registry entry\r\nno marker here)",
                           "ShowMessage(Marquand|Improperly formatted registry entry\r\n> = \"no name\")",
                           "ShowMessage(Marquand|Improperly formatted registry entry\r\na=b> c = d)",
                           "ShowMessage(Marquand|Improperly formatted registry entry\r\nOther: Error)"}));
    clsRegistry& reg = office.reg;
    // An entry before any key line is stored on the settings key itself.
    EXPECT_EQ(RegValueText(reg.GetValue({kLocalMachine, kSettingsKey, "Top"})), "root value");
    EXPECT_EQ(office.Get("LoginSetup", "UseLogin"), "N");
    EXPECT_EQ(office.Get("LoginSetup", "Spaced"), "  padded");
    EXPECT_EQ(office.Get("LoginSetup", "Lead"), "x");
    EXPECT_EQ(office.Get("LoginSetup", "Quoted"), "inner\"");
    // As with the quote in Quoted, the first character after "= " is dropped, so "&H0000000A" is
    // stored as the text "H0000000A".
    EXPECT_EQ(office.Get("LoginSetup", "Number"), "H0000000A");
    EXPECT_EQ(office.Get("LoginSetup", "Split"), "first");
}

// Refused: a lowercase "dist", an empty file, "DIST" with no line break, and a preamble that is
// not the first line.
TEST_F(DistTest, WrongPreambleAndUnreadableFilesAreRefused) {
    const std::string file = (dir / "bad.dst").string();
    for (const char* text : {"dist 1.0\r\n[REGISTRY]\r\n", "", "DIST", "[REGISTRY]\r\nDIST 1.0\r\n"}) {
        WriteFileBytes(file, text);
        ui.calls.clear();
        EXPECT_FALSE(office.dist.LoadDist(file)) << text;
        EXPECT_EQ(ui.calls, (V{"ShowMessage(Distribution|Distribution file not properly formatted)"})) << text;
    }
    ui.calls.clear();
    EXPECT_FALSE(office.dist.LoadDist((dir / "missing.dst").string()));
    EXPECT_EQ(ui.calls, (V{"ShowMessage(Distribution|File not found)"}));
    ui.calls.clear();
    // The folder does not exist, so the write fails after a first message about the store key,
    // which holds nothing yet.
    EXPECT_FALSE(office.dist.WriteDist((dir / "no" / "such" / "folder.dst").string()));
    EXPECT_EQ(ui.calls.size(), 2u);  // "Error opening key." (nothing stored yet), then the write error
    EXPECT_EQ(ui.calls.back(), "ShowMessage(Distribution|Error: Could not write " +
                                   (dir / "no" / "such" / "folder.dst").string() + ": No such file or directory)");
}

TEST_F(DistTest, HostileMapSectionsWriteNothingOutsideTheHomeFolder) {
    fs::create_directories(dir / "outside");
    WriteFileBytes(dir / "outside" / "target.zcm", "untouched");
    // A link inside the home folder that points to a file outside it; the later load must not
    // write through it.
    fs::create_symlink(dir / "outside" / "target.zcm", office.home / "link.zcm");
    // Names with parent steps, an absolute path, a subfolder, a backslash, "..zcm", a wrong
    // extension, a bare extension, a line break and an empty name.
    const std::string names[] = {"../escape.zcm", "../../escape.zcm",
                                 "/tmp/abs.zcm",  "sub/x.zcm",
                                 "a\\b.zcm",      "..zcm",
                                 "x.txt",         ".zcm",
                                 "x.zcm\r\nMORE", ""};
    // A section that cannot be loaded refuses the whole file: nothing of it is stored.
    std::vector<std::string> refused;
    // These sections use the 1.1 framing, where no byte count follows the header.
    for (const std::string& name : names) refused.push_back("[ROUTE MAP " + name + "]ZAV=1.1\r\n\r\n");
    // A header with no closing bracket, which cannot be parsed.
    refused.push_back("[ORPHAN MAP no-bracket ZAV=1.1\r\n\r\n");
    refused.push_back("[READING MAP nokey.zrm]MAPTYPE=1\r\n\r\n");  // no "ZAV="
    // A 300-character name with no "ZAV=", so no "]" can end it.
    refused.push_back("[ROUTE MAP " + std::string(300, 'x') + ".zcm]MAPTYPE=1\r\n\r\n");
    // A leading \x01 marks a section meant for the 1.2 framing; it is stripped again when the file
    // is built, and the header declares 3 bytes for "abc".
    for (const std::string& name : names) refused.push_back("\x01[ROUTE MAP " + name + "] 3\r\nabc\r\n");
    for (const std::string& section : refused) {
        const bool framed = section.front() == '\x01';
        // Each file has a registry entry, then the bad section, then a valid fine.zcm section (9
        // bytes, "ZAV=1.1\r\n", in the 1.2 form), so a refusal cannot be put down to the file's
        // other parts.
        const std::string text = std::string(framed ? "DIST 1.2" : "DIST 1.1") + "\r\n[REGISTRY]\r\nKey: \r\n" +
                                 "    > A = \"1\"\r\n\r\n" + section.substr(framed ? 1 : 0) + "[ROUTE MAP fine.zcm]" +
                                 (framed ? " 9\r\n" : "") + "ZAV=1.1\r\n\r\n" + (framed ? "[END]\r\n" : "\r\n");
        SCOPED_TRACE(text);
        const std::string file = (dir / "in.dst").string();
        WriteFileBytes(file, text);
        ui.calls.clear();
        EXPECT_FALSE(office.dist.LoadDist(file));
        EXPECT_EQ(ui.calls, (V{"ShowMessage(Marquand|Improperly formatted map file\r\n" + file +
                               " was not loaded: nothing was changed.)"}));
        // The registry entry comes before the bad section, yet it is not stored: the whole file is
        // refused.
        EXPECT_EQ(office.Get("Key", "A"), "");
    }
    // Loaded: a map named as a link replaces the link, not its target; "[UNKNOWN MAP" is skipped.
    Load(
        "DIST 1.1\r\n[REGISTRY]\r\n\r\n[ROUTE MAP link.zcm]ZAV=1.1\r\n\r\n"
        "[UNKNOWN MAP skipped.zcm]ZAV=1.1\r\n\r\n\r\n",
        office);
    EXPECT_TRUE(ui.calls.empty());
    // The target outside the home folder keeps its bytes, and the link is replaced by a plain
    // file.
    EXPECT_EQ(ReadFileBytes(dir / "outside" / "target.zcm"), "untouched");
    EXPECT_FALSE(fs::is_symlink(office.home / "link.zcm"));
    EXPECT_EQ(office.Map("link.zcm"), "ZAV=1.1\r\n");
    V top, home;
    for (const auto& e : fs::directory_iterator(dir.Path())) top.push_back(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(office.home)) {
        const std::string name = e.path().filename().string();
        // Files whose names start with "registry.sqlite3-" are the store's working files, which
        // come and go while it is open, so they are left out of the list.
        if (name.rfind("registry.sqlite3-", 0) != 0) home.push_back(name);  // the store's open log files
    }
    std::sort(top.begin(), top.end());
    std::sort(home.begin(), home.end());
    // Nothing was created beside the home folder, and inside it only the loaded link.zcm remains;
    // skipped.zcm was not written.
    EXPECT_EQ(top, (V{"home", "in.dst", "outside"}));
    EXPECT_EQ(home, (V{"link.zcm", "registry.sqlite3"}));
}

// Loading is all or nothing: a file cut short, a map that cannot be written or a store that cannot
// take the settings changes nothing, and the message says what failed.
TEST_F(DistTest, AFailedLoadChangesNothing) {
    office.Set("Route", "Map", "Flat");
    WriteFileBytes(office.home / "Flat.zcm", kRouteMap);
    WriteFileBytes(office.home / "Read.zrm", "ZAV=1.1\r\nMAPTYPE=2\r\n");
    const fs::path source = dir / "office.dst";
    ASSERT_TRUE(office.dist.WriteDist(source.string()));
    const std::string whole = ReadFileBytes(source);
    // The target already has a different Route value and a different Flat.zcm, so any partial load
    // would show up as a change.
    Office target(dir / "target");
    target.Set("Route", "Map", "Old");
    WriteFileBytes(target.home / "Flat.zcm", "ZAV=1.1\r\nold\r\n");
    const fs::path file = dir / "in.dst";
    // Besides the old value and map, no leftover file whose name starts with ".zavdepot-" may
    // remain after a refused load.
    auto expectUnchanged = [&] {
        EXPECT_EQ(target.Get("Route", "Map"), "Old");
        EXPECT_EQ(target.Map("Flat.zcm"), "ZAV=1.1\r\nold\r\n");
        EXPECT_FALSE(fs::exists(target.home / "Read.zrm"));
        for (const auto& e : fs::directory_iterator(target.home))
            EXPECT_EQ(e.path().filename().string().rfind(".zavdepot-", 0), std::string::npos) << "a partial file";
    };
    // Expects exactly one message made of the reason, the file name and "nothing was changed",
    // then checks the target.
    auto refused = [&](const std::string& message) {
        ui.calls.clear();
        EXPECT_FALSE(target.dist.LoadDist(file.string()));
        EXPECT_EQ(ui.calls, (V{"ShowMessage(Distribution|" + message + "\r\n" + file.string() +
                               " was not loaded: nothing was changed.)"}));
        expectUnchanged();
    };

    // Cut short anywhere before its last line.
    for (std::size_t cut = 10; cut + 2 < whole.size(); ++cut) {
        WriteFileBytes(file, whole.substr(0, cut));
        ui.calls.clear();
        EXPECT_FALSE(target.dist.LoadDist(file.string())) << cut;
        ASSERT_EQ(ui.calls.size(), 1u) << cut;
        EXPECT_NE(ui.calls[0].find("Distribution file incomplete: it ends "), std::string::npos) << ui.calls[0];
        expectUnchanged();
    }
    // The cut falls just after the first line of Flat.zcm, inside that map's bytes.
    WriteFileBytes(file, whole.substr(0, whole.find("MAPNAME=Flat.zcm")));
    refused("Distribution file incomplete: it ends part-way through the map Flat.zcm");
    std::string wrongLength = whole;
    // Read.zrm has 9 + 11 = 20 bytes; the header is changed to say 19 while the length of the file
    // stays the same, so the byte after the declared end is not the separator.
    wrongLength.replace(wrongLength.find("] 20\r\n"), 5, "] 19\r");
    WriteFileBytes(file, wrongLength);
    refused("Distribution file damaged: the map Read.zrm does not end where its header says");

    // A store that cannot take the settings: locked by another process, or only readable.
    WriteFileBytes(file, whole);
    {
        // A second connection holds an exclusive transaction, so the target's store cannot write;
        // the short busy timeout makes the failure come quickly.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((target.home / "registry.sqlite3").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        target.store.SetBusyTimeout(50);
        refused("Error: Could not save the settings in " + (target.home / "registry.sqlite3").string() +
                ": database is locked");
        // Release the lock so that the later loads can write.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    {
        // A second store on the same file, opened read-only, for a loader that can only read.
        RegistryStore readOnly(target.home / "registry.sqlite3", RegistryStore::Access::ReadOnly);
        clsDist dist(readOnly, target.home);
        ui.calls.clear();
        EXPECT_FALSE(dist.LoadDist(file.string()));
        ASSERT_EQ(ui.calls.size(), 1u);
        EXPECT_NE(ui.calls[0].find(": the store can only be read"), std::string::npos) << ui.calls[0];
        expectUnchanged();
    }
    // A map that cannot be written: the disk fills, or a folder stands in its place.
    OutputFaults::FailAfter(10, ENOSPC);
    refused("Error: Could not write Flat.zcm: No space left on device");
    OutputFaults::Clear();
    // A folder named like the second map: Flat.zcm could be written, yet the load must still leave
    // it as it was.
    fs::create_directories(target.home / "Read.zrm");
    ui.calls.clear();
    EXPECT_FALSE(target.dist.LoadDist(file.string()));
    EXPECT_EQ(ui.calls, (V{"ShowMessage(Distribution|Error: Could not write Read.zrm: not a regular file\r\n" +
                           file.string() + " was not loaded: nothing was changed.)"}));
    // The folder is removed first, because `expectUnchanged` checks that Read.zrm does not exist.
    fs::remove(target.home / "Read.zrm");
    expectUnchanged();

    // And whole, it loads.
    Load(whole, target);
    EXPECT_EQ(target.Get("Route", "Map"), "Flat");
    EXPECT_EQ(target.Map("Flat.zcm"), kRouteMap);
}

// Writing: asked before replacing a file, never over the store or a map, and a failed write keeps the
// old file.
TEST_F(DistTest, WritingAsksFirstAndNeverReplacesItsOwnInputs) {
    office.Set("Route", "Map", "Flat");
    WriteFileBytes(office.home / "Flat.zcm", kRouteMap);
    // The store's own file, a link to it, a map, and the same map reached through "..": each write
    // must be refused with a message that says what the target is.
    const std::string store = (office.home / "registry.sqlite3").string();
    fs::create_symlink(office.home / "registry.sqlite3", dir / "store-link.dst");
    for (const std::string& target : {store, (dir / "store-link.dst").string(), (office.home / "Flat.zcm").string(),
                                      (dir / ".." / dir.Path().filename() / "home" / "Flat.zcm").string()}) {
        ui.calls.clear();
        EXPECT_FALSE(office.dist.WriteDist(target)) << target;
        ASSERT_EQ(ui.calls.size(), 1u) << target;
        EXPECT_NE(ui.calls[0].find("ShowMessage(Distribution|Error: Could not write " + target + ": it is the "),
                  std::string::npos)
            << ui.calls[0];
    }
    EXPECT_EQ(office.Get("Route", "Map"), "Flat") << "the store is intact";
    EXPECT_EQ(office.Map("Flat.zcm"), kRouteMap);

    const fs::path file = dir / "office.dst";
    WriteFileBytes(file, "an older distribution");
    // The answer to the overwrite question is "no": the write fails, the reason is logged, and the
    // old file stays.
    ui.yesNoAnswers = {false};
    ui.calls.clear();
    ui.log.clear();
    EXPECT_FALSE(office.dist.WriteDist(file.string()));
    EXPECT_EQ(ui.calls,
              (V{"AskYesNo(Distribution file already exists|" + file.string() + " already exists.  Overwrite?)"}));
    EXPECT_EQ(ui.log, (V{"Error: Distribution file already exists"}));
    EXPECT_EQ(ReadFileBytes(file), "an older distribution");

    // One fault partway through the output and one when it is finished; both times the old file
    // must survive and no ".zavdepot-" temporary file may remain.
    for (const auto& [fault, reason] : {std::pair{0, "No space left on device"}, std::pair{1, "Input/output error"}}) {
        ui.yesNoAnswers = {true};
        if (fault == 0)
            OutputFaults::FailAfter(50, ENOSPC);
        else
            OutputFaults::FailAtFinish(EIO);
        EXPECT_FALSE(office.dist.WriteDist(file.string()));
        OutputFaults::Clear();
        EXPECT_EQ(ui.calls.back(),
                  "ShowMessage(Distribution|Error: Could not write " + file.string() + ": " + reason + ")");
        EXPECT_EQ(ReadFileBytes(file), "an older distribution");
        for (const auto& e : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(e.path().filename().string().rfind(".zavdepot-", 0), std::string::npos) << "a partial file";
    }
    ui.yesNoAnswers = {true};
    EXPECT_TRUE(office.dist.WriteDist(file.string()));
    // After both faults are cleared and the answer is "yes", the file is replaced and starts with
    // the current preamble.
    EXPECT_EQ(ReadFileBytes(file).substr(0, 10), "DIST 1.2\r\n");
}

TEST_F(DistTest, WithoutANameTheOnlyDistFileOrTheDialog) {
    std::vector<std::string> asked;
    // The dialog is replaced by a hook that records what it was asked and returns an empty name,
    // which counts as cancelling.
    office.dist.ChooseFile = [&](const DistFileDialog& d) {
        asked.push_back(d.title + "|" + d.initialFolder + "|" + d.filter + "|" + d.defaultExtension);
        return std::string();
    };
    EXPECT_FALSE(office.dist.WriteDist(""));
    EXPECT_FALSE(office.dist.LoadDist(""));
    const std::string tail = "|" + office.home.string() + "|Distribution Files (*.dst)|*.dst|All Files(*.*)|*.*|DST";
    EXPECT_EQ(asked, (V{"Save Distribution" + tail, "Load Distribution" + tail}));
    EXPECT_TRUE(ui.calls.empty()) << "cancelling is silent";

    // With a single .dst file in the home folder (the extension in any case), loading with no name
    // uses it and the dialog is not shown.
    WriteFileBytes(office.home / "Office.DST", "DIST 1.0\r\n[REGISTRY]\r\nKey: \r\n    > A = \"1\"\r\n\r\n\r\n");
    asked.clear();
    EXPECT_TRUE(office.dist.LoadDist(""));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(office.Get("Key", "A"), "1");
    EXPECT_EQ(ui.calls, (V{"ShowMessage(Distribution|" + (office.home / "Office.DST").string() + " loaded.)"}));

    // A second .dst file makes the choice unclear, so the dialog is asked; the hook cancels, and
    // the load fails.
    WriteFileBytes(office.home / "second.dst", "DIST 1.0\r\n");
    EXPECT_FALSE(office.dist.LoadDist(""));
    EXPECT_EQ(asked.size(), 1u) << "two files: the dialog decides";
}

}  // namespace
}  // namespace zav
