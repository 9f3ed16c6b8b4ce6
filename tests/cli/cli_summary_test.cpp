// zavdepot summary: the table (one line per route and a total line) and the same as JSON, damaged and
// unreadable databases, usage; and the Summary Report as PDF (`report summary`).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "support/readings_builder.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

namespace fs = std::filesystem;

// SetUp writes two routes with eight meters between them and one orphan on route 2. Run merges
// standard error into `out`, so error lines can be compared whole.
class CliSummaryTest : public testing::Test {
  protected:
    test::TempDir dir;

    void SetUp() override {
        test::ReadingsBuilder b;
        // Route 2's name ends in a code-page byte above 0x7F, which both the table and the JSON
        // must show as UTF-8.
        b.Header(2, {{"ResponseText", std::string("UNIT07")}}).Route(1, "0412").Route(2, "RT \xE9");
        // Each pair is one meter's Status and ReadType, chosen to spread the meters over the
        // summary's columns.
        const std::int16_t categories[][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}};
        int n = 0;
        for (const auto& [status, readType] : categories)
            b.Meter(1 + n++ % 2, {{"Status", status},
                                  {"ReadType", readType},
                                  {"CurReading", 500 * n},
                                  {"MinReading", 100},
                                  {"MaxReading", 2000},
                                  {"TamperCount", static_cast<std::int16_t>(n % 3)},
                                  {"ReadingDate", 20240109},
                                  {"ReadingTime", 80000 + n}});
        b.Orphan({{"RouteNbr", 2}});
        b.Write(dir / "ReadingZAV.pdb");
    }
    // Runs the program; `out` gets what it printed (and only that).
    int Run(const std::string& args, std::string* out) {
        // Cleared because the caller may reuse the string across runs.
        out->clear();
        const std::string cmd = "cd '" + dir.Path().string() + "' && " + ZAV_BINARY + " --home '" +
                                (dir / "home").string() + "' " + args + " </dev/null 2>&1";
        return test::RunCommand(cmd, out);
    }
};

// Splits at newlines. Text ending in a newline gives no empty last element.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every count of the table is the JSON's: route by route, then the totals.
TEST_F(CliSummaryTest, TheJsonSaysWhatTheTableSays) {
    std::string table, json;
    ASSERT_EQ(Run("summary ReadingZAV.pdb", &table), 0) << table;
    ASSERT_EQ(Run("summary ReadingZAV.pdb --json", &json), 0) << json;
    const std::vector<std::string> lines = Lines(table);
    ASSERT_EQ(lines.size(), 4u) << table;  // headings, two routes, the total
    EXPECT_EQ(lines[0].substr(0, 5), "Route");
    // The table's number columns after the route name, in order; each is also a member name of the
    // JSON route and total objects.
    const std::vector<std::string> keys = {"meters",  "read",   "radio",      "keyed",   "probe",
                                           "skipped", "missed", "exceptions", "tampers", "orphans"};
    // The JSON's objects in order: two routes, then "total".
    std::vector<std::map<std::string, std::string>> objects;
    // Matches objects without nested braces whose body starts with "number" (a route) or "meters"
    // (the total). Group 1 is the body.
    const std::regex object(R"re(\{("number"[^{}]*|"meters"[^{}]*)\})re");
    // A member is a quoted name with either a quoted string, escapes allowed, or an integer. The
    // value keeps its quotes, e.g. "\"0412\"" against "8".
    const std::regex member(R"re("(\w+)": ("(?:[^"\\]|\\.)*"|-?\d+))re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), object); it != std::sregex_iterator(); ++it) {
        std::map<std::string, std::string> members;
        const std::string body = (*it)[1];
        for (auto m = std::sregex_iterator(body.begin(), body.end(), member); m != std::sregex_iterator(); ++m)
            members[(*m)[1]] = (*m)[2];
        objects.push_back(members);
    }
    ASSERT_EQ(objects.size(), 3u) << json;
    EXPECT_EQ(objects[0]["route"], "\"0412\"");
    EXPECT_EQ(objects[1]["route"], "\"RT \xC3\xA9\"") << "Windows-1252 as UTF-8, as view --json gives it";
    EXPECT_NE(lines[2].find("RT \xC3\xA9"), std::string::npos) << "the table shows the same letters";
    EXPECT_NE(json.find("\"unit\": \"UNIT07\""), std::string::npos);
    for (std::size_t row = 0; row < 3; ++row) {
        std::istringstream cells(lines[row + 1]);
        std::string route;
        cells >> route;
        if (row == 1) cells >> route;  // "RT" and the letter
        for (const std::string& key : keys) {
            std::string cell;
            cells >> cell;
            // Compared as text, so the JSON number and the table cell must be written identically.
            EXPECT_EQ(objects[row][key], cell) << "row " << row << " " << key;
        }
        std::string date, time;
        cells >> date >> time;
        EXPECT_EQ(date, "2024/01/09") << lines[row + 1];
        const std::string first = objects[row]["first_time"];
        // The table gives the first reading time as 08:00:0 plus one digit. The JSON's first_time
        // must end in that same digit, since every reading falls one to eight seconds after
        // 08:00:00.
        EXPECT_EQ(time, "08:00:0" + first.substr(first.size() - 1)) << lines[row + 1];
    }
    // The total counts all eight meters of both routes and the one orphan.
    EXPECT_EQ(objects[2]["meters"], "8");
    EXPECT_EQ(objects[2]["orphans"], "1");
    EXPECT_EQ(lines[3].substr(0, 5), "Total");
}

TEST_F(CliSummaryTest, DamagedAndUnreadableDatabasesFailWithTheReadingConversionsLines) {
    test::ReadingsBuilder b;
    b.Header(3).Route(1, "A").Route(2, "B");
    b.Write(dir / "short.pdb");
    std::string out;
    EXPECT_EQ(Run("summary short.pdb", &out), 1);
    // A header announcing more routes than are stored fails with status 1 and one line giving both
    // counts.
    EXPECT_EQ(out, "Error: Readings database damaged: the header announces 3 routes, 2 route records were read\n");
    EXPECT_EQ(Run("summary short.pdb --json", &out), 1);
    // The JSON form fails the same way without printing any part of an object.
    EXPECT_EQ(out.find('{'), std::string::npos) << out;
    std::ofstream(dir / "bad.pdb") << "not a database";
    for (const char* db : {"bad.pdb", "missing.pdb"}) {
        EXPECT_EQ(Run(std::string("summary ") + db, &out), 1);
        // Only the missing file gives the system's reason; the unreadable file gets the same text
        // that view gives.
        const std::string why = std::string(db) == "missing.pdb" ? ": No such file or directory"
                                                                 : ": damaged, or not a route or readings database";
        EXPECT_EQ(out, "Error: Could not read ZAV file " + std::string(db) + why + "\n") << db;
    }
}

TEST_F(CliSummaryTest, UsageAndHelp) {
    std::string out;
    // No database argument and an unknown option are both usage errors, status 2.
    EXPECT_EQ(Run("summary", &out), 2) << out;
    EXPECT_EQ(Run("summary ReadingZAV.pdb --csv", &out), 2) << out;
    EXPECT_EQ(Run("summary --help", &out), 0);
    for (const char* word : {"READINGS", "--json", "radio"})
        EXPECT_NE(out.find(word), std::string::npos) << word << "\n" << out;
    EXPECT_EQ(Run("--help", &out), 0);
    EXPECT_NE(out.find("summary"), std::string::npos) << out;
}

TEST_F(CliSummaryTest, TheSummaryReportAsPdf) {
    if (!fs::exists(fs::path(ZAV_BINARY).parent_path() / "zavdepot-pdf.so"))
        GTEST_SKIP() << "this build has no PDF module (built without Qt)";
    std::string out;
    ASSERT_EQ(Run("report summary ReadingZAV.pdb --pdf summary.pdf", &out), 0) << out;
    // A successful report prints nothing.
    EXPECT_EQ(out, "");
    if (test::RunCommand("command -v pdftotext >/dev/null") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    std::string text;
    ASSERT_EQ(test::RunCommand("pdftotext -layout '" + (dir / "summary.pdf").string() + "' -", &text), 0);
    // The labels, the unit, a route name, the totals and the first reading time must all appear in
    // the extracted text.
    for (const char* expected : {"Summary Report", "UNIT07", "Exceptions", "0412", "Total", "Meters by route", "Radio",
                                 "Keyed", "Probe", "Skipped", "Missed", "Other", "2024/01/09 08:00:01"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    test::ReadingsBuilder b;
    b.Header(3).Route(1, "A");
    b.Write(dir / "short.pdb");
    // A damaged database fails before anything is written: status 1 and no PDF file.
    EXPECT_EQ(Run("report summary short.pdb --pdf short.pdf", &out), 1);
    EXPECT_NE(out.find("Error: Readings database damaged"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "short.pdf"));
}

}  // namespace
}  // namespace zav
