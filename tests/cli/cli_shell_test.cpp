// The command line as the shell sees it: --version, which stream says what, the PDF on standard output,
// texts crossing the terminal in its character set, the run history, and bash completion written from
// the same command table as the manual page.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/file_io.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

namespace fs = std::filesystem;

// SetUp writes a one-route readings database, ReadingZAV.pdb, into the temporary folder. Runs use
// that folder as working directory, so relative names resolve there. `home` starts absent, and
// CopyDemo fills it where a test needs maps and data.
class CliShellTest : public testing::Test {
  protected:
    test::TempDir dir;
    fs::path home = dir / "home";
    // Passed as XDG_STATE_HOME, so the run history lands in state/zavdepot rather than in the
    // user's own state folder.
    fs::path state = dir / "state";

    void SetUp() override {
        test::ReadingsBuilder b;
        // The meter's BillingName holds a byte above 0x7F in the database's single-byte code page,
        // so the charset test can look for its UTF-8 form.
        b.Header(1, {{"ResponseText", std::string("UNIT07")}}).Route(1, "0412");
        b.Meter(1, {{"MeterTagNbr", 5001},
                    {"Status", std::int16_t{1}},
                    {"ReadType", std::int16_t{1}},
                    {"BillingName", std::string("M\xdcLLER")}});
        b.Write(dir / "ReadingZAV.pdb");
    }
    // Runs zavdepot in `dir` with the history under `state`; standard output in `out`, standard error in
    // `err`.
    int Run(const std::string& args, std::string* out, std::string* err = nullptr, const std::string& env = "") {
        // Standard error goes to a file rather than into `out`, so `out` holds only standard
        // output and `err` can be compared exactly. `env` comes before the binary so a test can
        // set a locale such as LC_ALL=C.UTF-8.
        const std::string cmd =
            "cd '" + dir.Path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_STATE_HOME='" + state.string() +
            "' " + env + " " + ZAV_BINARY + " " + args + " </dev/null 2>'" + (dir / "stderr").string() + "'";
        // Emptied first, so a string reused across runs never keeps an earlier run's text.
        if (out) out->clear();
        const int status = test::RunCommand(cmd, out);
        // The shell redirection truncates the stderr file on each run, so `err` holds only this
        // run's messages.
        if (err) *err = ReadFileBytes(dir / "stderr");
        return status;
    }
    void CopyDemo() { fs::copy(fs::path(ZAV_SOURCE_DIR) / "examples/demo-home", home, fs::copy_options::recursive); }
    // PDF output comes from a module file next to the binary; the PDF tests are skipped, not
    // failed, when it is absent.
    static bool PdfModuleBuilt() { return fs::exists(fs::path(ZAV_BINARY).parent_path() / "zavdepot-pdf.so"); }
};

// Both spellings print the version line on standard output and nothing on standard error, and
// --help lists them together.
TEST_F(CliShellTest, VersionOnStandardOutput) {
    for (const char* flag : {"--version", "-V"}) {
        std::string out, err;
        EXPECT_EQ(Run(flag, &out, &err), 0) << flag;
        EXPECT_EQ(out, "zavdepot 3.0.0\n") << flag;
        EXPECT_EQ(err, "") << flag;
    }
    std::string out;
    EXPECT_EQ(Run("--help", &out), 0);
    EXPECT_NE(out.find("-V,--version"), std::string::npos) << out;
}

// Results on standard output, problems on standard error naming the path; a conversion's run log stays
// on standard output.
TEST_F(CliShellTest, ErrorsGoToStandardErrorAndNameThePath) {
    // A folder and a plain-text file with database names, to get the "is a folder" and "damaged"
    // errors rather than "No such file".
    fs::create_directories(dir / "folder.pdb");
    std::ofstream(dir / "text.pdb") << "not a database";
    // Every case must exit 1 with nothing on standard output. Standard error must contain its
    // text: a database path exactly as given, relative to the working directory, and an unusable
    // home as an absolute path.
    const struct {
        std::string args;
        std::string error;
    } cases[] = {
        {"view missing.pdb", "Error: Could not read ZAV file missing.pdb: No such file or directory\n"},
        {"view --json text.pdb",
         "Error: Could not read ZAV file text.pdb: damaged, or not a route or readings database\n"},
        {"view folder.pdb", "folder.pdb is a folder"},
        {"report reading missing.pdb --pdf out.pdf",
         "Error: Could not read ZAV file missing.pdb: No such file or directory\n"},
        {"summary text.pdb", "text.pdb"},
        {"--home ReadingZAV.pdb map list", "The home folder " + (dir / "ReadingZAV.pdb").string() + " cannot be used"},
        {"--home ReadingZAV.pdb/sub route",
         "The home folder " + (dir / "ReadingZAV.pdb/sub").string() + " cannot be used"},
    };
    for (const auto& c : cases) {
        std::string out, err;
        // The fixture's --home comes first, so the cases that give another --home show that the
        // later one is used: the error names it, not `home`.
        EXPECT_EQ(Run("--home '" + home.string() + "' " + c.args, &out, &err), 1) << c.args;
        EXPECT_EQ(out, "") << c.args;
        EXPECT_NE(err.find(c.error), std::string::npos) << c.args << "\n" << err;
    }

    CopyDemo();
    std::string out, err;
    // A conversion that succeeds exits 0, and its run log, through its last line, is written to
    // standard output.
    ASSERT_EQ(Run("--home '" + home.string() + "' --yes route", &out, &err), 0) << err;
    EXPECT_NE(out.find("320 meters written to Route ZAV File\nRoute Conversion Finished\n"), std::string::npos)
        << "the run log:\n"
        << out;
    EXPECT_EQ(err.find("meters written"), std::string::npos) << err;
}

TEST_F(CliShellTest, PdfToStandardOutput) {
    if (!PdfModuleBuilt()) GTEST_SKIP() << "this build has no PDF module (built without Qt)";
    std::string pdf, err;
    // "--pdf -" asks for the PDF on standard output. The title is typed in UTF-8 under a UTF-8
    // locale.
    ASSERT_EQ(Run("--home '" + home.string() +
                      "' report reading ReadingZAV.pdb --pdf - --title \"\xc3\x9c"
                      "bersicht\"",
                  &pdf, &err, "LC_ALL=C.UTF-8"),
              0)
        << err;
    EXPECT_EQ(err, "");
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // Searching from eight bytes before the end allows at most a short line ending after %%EOF.
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos) << "the whole document, nothing after it";
    EXPECT_FALSE(fs::exists(dir / "-")) << "no file named \"-\"";
    // Saved in binary mode so pdfinfo can read the title back.
    std::ofstream(dir / "stdout.pdf", std::ios::binary) << pdf;
    if (test::RunCommand("command -v pdfinfo >/dev/null") != 0) GTEST_SKIP() << "pdfinfo (poppler-utils) is missing";
    std::string title;
    // sed prints only the value after "Title:" in pdfinfo's listing.
    ASSERT_EQ(test::RunCommand("pdfinfo '" + (dir / "stdout.pdf").string() + "' | sed -n 's/^Title: *//p'", &title), 0);
    EXPECT_EQ(title,
              "\xc3\x9c"
              "bersicht\n")
        << "typed in UTF-8, kept in the code page, drawn as itself";

    // A report that fails writes nothing to standard output.
    pdf.clear();
    // A failed report leaves standard output empty, so a pipe never receives a partial PDF.
    EXPECT_EQ(Run("--home '" + home.string() + "' report reading missing.pdb --pdf -", &pdf, &err), 1);
    EXPECT_EQ(pdf, "");
}

TEST_F(CliShellTest, TextsTheCodePageCannotHoldAreRefused) {
    for (const char* title : {"\xce\xa9mega", "\xe2\x9c\x93 done",
                              "M\xfc"
                              "ller"}) {  // Greek, a check mark, Latin-1 bytes
        // Each title must be refused as a usage error (2). The message starts with the option's
        // name, and no PDF file is created.
        std::string out, err;
        EXPECT_EQ(
            Run("--home '" + home.string() + "' report reading ReadingZAV.pdb --pdf out.pdf --title '" + title + "'",
                &out, &err, "LC_ALL=C.UTF-8"),
            2)
            << title;
        // rfind with position 0 only matches at the start, so this checks that err begins with
        // "--title: ".
        EXPECT_EQ(err.rfind("--title: ", 0), 0u) << err;
        EXPECT_FALSE(fs::exists(dir / "out.pdf"));
    }
    CopyDemo();
    std::string out, err;
    // Other text options are checked the same way. The --prompt refusal quotes the offending
    // character and gives its code point.
    EXPECT_EQ(Run("--home '" + home.string() + "' route --prompt 'Z\xce\xa9NE=1'", &out, &err, "LC_ALL=C.UTF-8"), 2);
    EXPECT_NE(err.find("--prompt: \"\xce\xa9\" (U+03A9) cannot be kept"), std::string::npos) << err;
}

TEST_F(CliShellTest, DatabaseTextsAreShownInTheTerminalsCharset) {
    std::string out;
    // The meter's name, stored as one code-page byte per letter, is printed in its UTF-8 form.
    ASSERT_EQ(Run("--home '" + home.string() + "' view ReadingZAV.pdb", &out, nullptr, "LC_ALL=C.UTF-8"), 0);
    EXPECT_NE(out.find("M\xc3\x9cLLER"), std::string::npos) << out;
    ASSERT_EQ(Run("--home '" + home.string() + "' view ReadingZAV.pdb", &out, nullptr, "LC_ALL=C"), 0);
    EXPECT_NE(out.find("M\xc3\x9cLLER"), std::string::npos) << "the C locale is taken as UTF-8";
}

// Two route conversions, one succeeding and one failing on an unknown map, with a view run between
// them. Only the conversions appear in the history.
TEST_F(CliShellTest, ConversionsAreKeptInTheRunHistory) {
    CopyDemo();
    std::string out, err;
    ASSERT_EQ(Run("--home '" + home.string() + "' --yes route", &out, &err), 0) << err;
    const std::string runLog = out;
    // `view` is not a conversion, so it adds no header: the expected list holds only the two route
    // runs.
    ASSERT_EQ(Run("--home '" + home.string() + "' view home/RouteZAV.pdb", &out, &err), 0) << err;
    ASSERT_EQ(Run("--home '" + home.string() + "' --yes route --map 'No Such Map'", &out, &err), 1);
    std::vector<fs::path> days;
    // All runs of this test go into one history file.
    for (const auto& e : fs::directory_iterator(state / "zavdepot")) days.push_back(e.path());
    ASSERT_EQ(days.size(), 1u);
    const std::string history = ReadFileBytes(days[0]);
    std::istringstream lines(history);
    std::vector<std::string> headers;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("=== ", 0) == 0) headers.push_back(line.substr(line.find(" | ")));
    EXPECT_EQ(headers,
              (std::vector<std::string>{
                  " | zavdepot --home " + home.string() + " --yes route | home " + home.string() + " | succeeded",
                  " | zavdepot --home " + home.string() + " --yes route --map 'No Such Map' | home " + home.string() +
                      " | failed"}))
        << history;
    ASSERT_FALSE(runLog.empty());
    // The first run's standard output appears in the history exactly as it was printed.
    EXPECT_NE(history.find(runLog), std::string::npos) << "the run log as it was shown";

    // A history that cannot be written: said once in the run log, and the run still succeeds.
    fs::remove_all(state);
    // A file at the state path makes the history folder impossible to create.
    std::ofstream(state) << "a file where the folder should be";
    ASSERT_EQ(Run("--home '" + home.string() + "' --yes route", &out, &err), 0) << err;
    // The failure shows up as a notice naming the folder on standard output, and the conversion
    // still exits 0.
    EXPECT_NE(out.find("Notice: The run history could not be written: " + (state / "zavdepot").string()),
              std::string::npos)
        << out;

    // The retention is a setting.
    fs::remove(state);
    // With KeepDays set to 0, a successful conversion leaves no history folder at all.
    ASSERT_EQ(Run("--home '" + home.string() + "' registry set History KeepDays 0", &out, &err), 0) << err;
    ASSERT_EQ(Run("--home '" + home.string() + "' --yes route", &out, &err), 0) << err;
    EXPECT_FALSE(fs::exists(state / "zavdepot"));
}

TEST_F(CliShellTest, WordsWithoutACommand) {
    std::string out, err;
    // A word that only starts like a command is not completed to it: it is an unknown command with
    // status 2.
    EXPECT_EQ(Run("--home '" + home.string() + "' rout", &out, &err), 2);
    EXPECT_NE(err.find("Unknown command: rout"), std::string::npos) << err;
}

// Bash completion: run as bash runs it, on a home folder with maps and units.
class CompletionTest : public testing::Test {
  protected:
    test::TempDir dir;
    // The space in this name makes the completion script handle a home path containing a space.
    fs::path home = dir / "my home";

    void SetUp() override {
        // Two unit folders under hotsync; `install` completes to their names, one of which holds a
        // space.
        fs::create_directories(home / "hotsync" / "Unit 7" / "Install");
        fs::create_directories(home / "hotsync" / "North" / "Install");
        // One map of each extension plus a second .zcm. Their content is irrelevant, since
        // completion goes by file names and extensions.
        for (const char* map : {"Demo Route.zcm", "Billing.zcm", "Demo Reading.zrm", "Orphans.zom"})
            std::ofstream(home / map) << "ZAV=1.1\n";
    }
    // The completions of `line` (the word being completed is the last one; "" for a new word), sorted.
    std::string Complete(const std::string& line) {
        // The line is read from a file by `read -r -a`, which splits it on spaces into COMP_WORDS.
        // Quotes in the line are not interpreted.
        std::ofstream(dir / "line") << line;
        // A line ending in a space means a new, empty word is being completed, so an empty element
        // is appended. COMP_CWORD is set to the last index, and the replies are sorted in byte
        // order.
        const std::string script =
            "source '" + std::string(ZAV_COMPLETION) +
            "'; read -r -a COMP_WORDS <line; [[ \"$(cat line)\" == *' ' ]] && COMP_WORDS+=(''); "
            "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _zavdepot; printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort";
        std::string out;
        // The quoted here-document keeps the outer shell from expanding anything in the script.
        // ZAVDEPOT_HOME gives the home that maps and units are read from.
        EXPECT_EQ(test::RunCommand("cd '" + dir.Path().string() + "' && ZAVDEPOT_HOME='" + home.string() +
                                       "' bash -c \"$(cat <<'EOS'\n" + script + "\nEOS\n)\"",
                                   &out),
                  0);
        std::string joined;
        std::istringstream lines(out);
        for (std::string l; std::getline(lines, l);)
            if (!l.empty()) joined += (joined.empty() ? "" : "|") + l;
        return joined;
    }
};

// --map offers the maps of its command's kind without extension, while `map show` gives full file
// names of every kind. Unit names with spaces complete whole, and options complete after a prefix.
TEST_F(CompletionTest, CommandsOptionsMapsAndUnits) {
    const struct {
        const char* line;
        const char* completions;
    } cases[] = {
        {"zavdepot re", "readings|registry|report|reread"},
        {"zavdepot route --m", "--map"},
        {"zavdepot route --map ", "Billing|Demo Route"},
        {"zavdepot route --map D", "Demo Route"},
        {"zavdepot readings --map ", "Demo Reading"},
        {"zavdepot map ", "list|show"},
        {"zavdepot map show ", "Billing.zcm|Demo Reading.zrm|Demo Route.zcm|Orphans.zom"},
        {"zavdepot install ", "North|Unit 7"},
        {"zavdepot --yes install U", "Unit 7"},
        {"zavdepot report ", "exception|missed|orphan|reading|summary"},
        {"zavdepot route --format ", "PDB|PRC|VFS"},
        {"zavdepot dist ", "load|write"},
        {"zavdepot settings set Route", "RouteDestination|RouteMap|RouteSource|RouteZAVType"},
        {"zavdepot summary --", "--help|--home|--json|--no|--yes"},
        {"zavdepot --ver", "--version"},
    };
    for (const auto& c : cases) EXPECT_EQ(Complete(c.line), c.completions) << c.line;
}

// A --home on the line, even after the command, replaces ZAVDEPOT_HOME and is taken relative to
// the working directory.
TEST_F(CompletionTest, TheHomeFolderOfTheCommandLine) {
    fs::create_directories(dir / "other" / "hotsync" / "South");
    std::ofstream(dir / "other" / "Other.zcm") << "ZAV=1.1\n";
    EXPECT_EQ(Complete("zavdepot --home other install "), "South");
    EXPECT_EQ(Complete("zavdepot route --home other --map "), "Other");
}

// The manual page and the completion come from the same --help texts: every command and option of one
// is in the other.
TEST_F(CompletionTest, EveryCommandOfTheManualPageCompletes) {
    // The page's subsection headings are command paths. Each must be offered when completing a new
    // word after its parent.
    const std::string page = ReadFileBytes(fs::path(ZAV_SOURCE_DIR) / "packaging" / "zavdepot.1");
    std::istringstream lines(page);
    int commands = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".SS zavdepot ", 0) != 0 && line.rfind(".SS ", 0) != 0) continue;
        // Drops ".SS " and keeps the path.
        std::string path = line.substr(4);
        // The page writes hyphens as \-, so they are turned back into plain hyphens before
        // comparing.
        for (std::size_t at; (at = path.find("\\-")) != std::string::npos;) path.replace(at, 2, "-");
        const std::size_t space = path.rfind(' ');
        // For the heading "map show", parent is "map " and name "show", so completing "zavdepot
        // map " must offer "show". A one-word heading has an empty parent.
        const std::string parent = space == std::string::npos ? "" : path.substr(0, space) + " ";
        const std::string name = space == std::string::npos ? path : path.substr(space + 1);
        // Wrapping both sides in "|" matches whole entries only, so "route" is not found inside
        // "reroute" or "routes".
        EXPECT_NE(("|" + Complete("zavdepot " + parent) + "|").find("|" + name + "|"), std::string::npos) << path;
        ++commands;
    }
    // At least 13 headings must be found, so a page that could not be read or parsed cannot pass.
    EXPECT_GE(commands, 13);
}

}  // namespace
}  // namespace zav
