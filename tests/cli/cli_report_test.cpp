// zavdepot report: a reading report as PDF without a display (the PDF module loaded beside the program),
// the text it holds, an unreadable or damaged database, a PDF that cannot be written whole, and usage errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "core/file_io.h"
#include "core/output_file.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

namespace fs = std::filesystem;

class CliReportTest : public testing::Test {
  protected:
    test::TempDir dir;

    void SetUp() override {
        test::ReadingsBuilder b;
        // The header's ResponseText is printed after "Unit ID:" on the report.
        b.Header(1, {{"ResponseText", std::string("UNIT07")}}).Route(1, "0412");
        b.Meter(1, {{"MeterTagNbr", 5001},
                    {"CurReading", 1234},
                    {"Status", std::int16_t{1}},
                    {"ReadType", std::int16_t{1}},
                    {"ReadingDate", 20240109},
                    {"BillingName", std::string("SMITH <BOB>")},
                    {"ServiceAddress", std::string("12 %d ST")},
                    {"Initials", std::string("JD")}});
        b.Meter(1, {{"MeterTagNbr", 5002}, {"Status", std::int16_t{0}}});
        b.Write(dir / "ReadingZAV.pdb");
    }
    // The display variables are removed from the environment, so a run that needed a display would
    // fail here.
    int Run(const std::string& args, std::string* out) {
        // No display: the command must not need one.
        const std::string cmd = "cd '" + dir.Path().string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + ZAV_BINARY +
                                " --home '" + (dir / "home").string() + "' " + args + " </dev/null 2>&1";
        return test::RunCommand(cmd, out);
    }
    // Tests that produce a PDF are skipped when the PDF module was not built beside the program.
    static bool PdfModuleBuilt() { return fs::exists(fs::path(ZAV_BINARY).parent_path() / "zavdepot-pdf.so"); }
};

TEST_F(CliReportTest, WritesTheReportAsPdf) {
    if (!PdfModuleBuilt()) GTEST_SKIP() << "this build has no PDF module (built without Qt)";
    std::string out;
    ASSERT_EQ(Run("report reading ReadingZAV.pdb --pdf out.pdf", &out), 0) << out;
    // A successful report prints nothing.
    EXPECT_EQ(out, "");
    const std::string pdf = ReadFileBytes(dir / "out.pdf");
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    // pdftotext is needed to read back the PDF's text; without it the text checks are skipped.
    if (test::RunCommand("command -v pdftotext >/dev/null") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    std::string text;
    ASSERT_EQ(test::RunCommand("pdftotext -layout '" + (dir / "out.pdf").string() + "' -", &text), 0);
    for (const char* expected : {"Marquand", "Reading Report", "Page 1", "Unit ID:", "UNIT07", "Transponder",
                                 "Billing/Address", "5001", "1234", "SMITH <BOB>", "12 %d ST", "2024/01/09"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("5002"), std::string::npos);  // the missed meter is on the Missed Report only

    ASSERT_EQ(Run("report MISSED ReadingZAV.pdb --pdf missed.pdf --title \"Route 0412 not read\"", &out), 0) << out;
    ASSERT_EQ(test::RunCommand("pdftotext -layout '" + (dir / "missed.pdf").string() + "' -", &text), 0);
    EXPECT_NE(text.find("Route 0412 not read"), std::string::npos) << text;
    EXPECT_NE(text.find("5002"), std::string::npos) << text;
    EXPECT_NE(text.find("Missed"), std::string::npos) << text;
    std::string info;
    ASSERT_EQ(test::RunCommand("pdfinfo '" + (dir / "missed.pdf").string() + "'", &info), 0);
    EXPECT_NE(info.find("792 x 612 pts"), std::string::npos) << info;  // 11 x 8.5 inches, landscape
    // The PDF's Title is the report's title: --title's, else the report's own.
    auto title = [this](const char* pdf) {
        std::string lines;
        // sed keeps only the text after "Title:" on the line pdfinfo prints for the title.
        EXPECT_EQ(test::RunCommand("pdfinfo '" + (dir / pdf).string() + "' | sed -n 's/^Title: *//p'", &lines), 0);
        return lines;
    };
    EXPECT_EQ(title("missed.pdf"), "Route 0412 not read\n");
    // Without --title, the report's own name becomes the PDF title.
    EXPECT_EQ(title("out.pdf"), "Reading Report\n");
}

TEST_F(CliReportTest, UnreadableDatabaseWritesNothing) {
    std::ofstream(dir / "bad.pdb") << "not a database";
    std::ofstream(dir / "kept.pdf") << "an older report";
    std::string out;
    for (const char* db : {"bad.pdb", "missing.pdb"}) {
        out.clear();
        EXPECT_EQ(Run(std::string("report orphan ") + db + " --pdf new.pdf", &out), 1);
        // A missing file reports the system's reason, while a file that is not a database reports
        // that it is damaged or of the wrong kind.
        const std::string why = std::string(db) == "missing.pdb" ? ": No such file or directory"
                                                                 : ": damaged, or not a route or readings database";
        EXPECT_EQ(out, "Error: Could not read ZAV file " + std::string(db) + why + "\n");
        // A failed run must not leave a new PDF behind.
        EXPECT_FALSE(fs::exists(dir / "new.pdf"));
    }
    // An existing PDF is left as it was when the database cannot be read.
    EXPECT_EQ(Run("report orphan bad.pdb --pdf kept.pdf", &out), 1);
    EXPECT_EQ(ReadFileBytes(dir / "kept.pdf"), "an older report");
}

TEST_F(CliReportTest, UsageErrorsAndHelp) {
    std::string out;
    // An unknown report kind is a usage error with status 2.
    EXPECT_EQ(Run("report weekly ReadingZAV.pdb --pdf out.pdf", &out), 2) << out;
    EXPECT_EQ(Run("report reading ReadingZAV.pdb", &out), 2) << out;  // --pdf is required
    EXPECT_EQ(Run("report --help", &out), 0);
    // The help text names the arguments and options, among other words.
    for (const char* word : {"KIND", "READINGS", "--pdf", "--title", "exception"})
        EXPECT_NE(out.find(word), std::string::npos) << word << "\n" << out;
    // The checks below write PDFs, so they need the module.
    if (!PdfModuleBuilt()) return;
    EXPECT_EQ(Run("report reading ReadingZAV.pdb --pdf ReadingZAV.pdb", &out), 1) << out;  // never over the data
    EXPECT_EQ(Run("report reading ReadingZAV.pdb --pdf no-such-folder/out.pdf", &out), 1) << out;
    // A path inside a folder that does not exist fails with a write error, not a usage error.
    EXPECT_NE(out.find("Could not write PDF file"), std::string::npos) << out;
}

// Every way a report can fail to be written whole: exit status 1, one "Error: " line that says why, the
// older PDF as it was and no partial file.
TEST_F(CliReportTest, AReportThatCannotBeWrittenWholeLeavesTheOldPdf) {
    if (!PdfModuleBuilt()) GTEST_SKIP() << "this build has no PDF module (built without Qt)";
    test::ReadingsBuilder damaged;  // the header announces five meters, two follow
    damaged.Header(1, {{"PrvReading", 5}}).Route(1, "0412");
    damaged.Meter(1, {{"MeterTagNbr", 1}}).Meter(1, {{"MeterTagNbr", 2}});
    damaged.Write(dir / "Damaged.pdb");
    fs::create_directories(dir / "home");
    // A file posing as the settings store of the home folder, which the report must refuse to
    // replace.
    WriteFileBytes(dir / "home" / "registry.sqlite3", "the settings");
    // Another run is writing locked.pdf: it holds the lock on the file that becomes locked.pdf.
    WriteFileBytes(dir / "locked.pdf", "older");
    // The working file that a run writes before replacing locked.pdf. Holding its lock stands for
    // another run that is writing the same PDF.
    const fs::path working = dir / OutputWorkingName(dir / "locked.pdf");
    const int held = ::open(working.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    // LOCK_NB makes the test fail here instead of blocking if the lock cannot be taken.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    struct Case {
        std::string args;
        std::string message;
        // Left empty for /dev/full, where there is no file to compare.
        fs::path kept;  // the file that must stay as it was
    };
    const Case cases[] = {
        {"--yes report reading Damaged.pdb --pdf old.pdf",
         "Error: Readings database damaged: the header announces 5 meters, 2 meter records were read\n", "old.pdf"},
        {"report reading ReadingZAV.pdb --pdf old.pdf",
         "Question: old.pdf already exists.  Overwrite? - answered No\nError: PDF file already exists\n", "old.pdf"},
        {"--yes report reading ReadingZAV.pdb --pdf locked.pdf",
         "Notice: File locked.pdf overwritten on request\nError: Could not write PDF file locked.pdf: another run is "
         "writing it\n",
         "locked.pdf"},
        {"report reading ReadingZAV.pdb --pdf /dev/full",
         "Error: Could not write PDF file /dev/full: not a regular file\n", ""},
        {"--yes report reading ReadingZAV.pdb --pdf home/registry.sqlite3",
         "Error: Could not write PDF file home/registry.sqlite3: it is the settings store of " +
             (dir / "home").string() + "\n",
         "home/registry.sqlite3"},
        {"--yes report reading ReadingZAV.pdb --pdf ./ReadingZAV.pdb",
         "Error: Could not write PDF file ./ReadingZAV.pdb: it is the readings database\n", "ReadingZAV.pdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Restores old.pdf before every case, so each one starts from the same older report.
        WriteFileBytes(dir / "old.pdf", "an older report");
        const fs::path kept = dir.Path() / c.kept;
        // Takes a snapshot of the protected file before the run, to compare with after it.
        const std::string before = c.kept.empty() ? "" : ReadFileBytes(kept);
        std::string out;
        EXPECT_EQ(Run(c.args, &out), 1);
        EXPECT_EQ(out, c.message);
        if (!c.kept.empty()) {
            EXPECT_EQ(ReadFileBytes(kept), before);
        }
        // Any file in the folder named with the ".zavdepot-" prefix would be a partial report. The
        // only exception is the working file held by this test.
        for (const auto& e : fs::directory_iterator(dir.Path())) {
            if (e.path() != working) {
                EXPECT_EQ(e.path().filename().string().rfind(".zavdepot-", 0), std::string::npos) << "a partial file";
            }
        }
    }
    ::close(held);
    // Asked and answered Yes: replaced once the new report is complete.
    std::string out;
    // With the lock released, the report replaces old.pdf once it has been written whole.
    EXPECT_EQ(Run("--yes report reading ReadingZAV.pdb --pdf old.pdf", &out), 0) << out;
    EXPECT_EQ(out, "Notice: File old.pdf overwritten on request\n");
    EXPECT_EQ(ReadFileBytes(dir / "old.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace zav
