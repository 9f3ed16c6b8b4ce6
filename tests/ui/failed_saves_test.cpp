// Settings and files that cannot be saved are never lost silently: on a read-only store the windows
// still show the settings, a failed save says why and the window stays open with what was typed; a
// map name a distribution file could not carry is refused; a report PDF that cannot be written whole
// leaves the older one.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <cerrno>
#include <fstream>

#include "advanced/advanced.h"
#include "advanced_support.h"
#include "core/file_io.h"
#include "core/identity.h"
#include "core/output_file.h"
#include "exchange/exchange.h"
#include "maps/map_use.h"
#include "reports/report_rows.h"
#include "setup/registry.h"
#include "setup/registry_store.h"
#include "support/fake_frontend.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"
#include "ui/frm_advanced.h"
#include "ui/frm_map_edit.h"
#include "ui/frm_options.h"
#include "ui/reading_reports.h"
#include "ui_support.h"

namespace zav {
namespace {

namespace fs = std::filesystem;

// A home folder whose store holds a few settings, opened again for reading only (as the program opens
// a store whose file or folder the user may not write).
class ReadOnlyStoreTest : public ::testing::Test {
  protected:
    // Clears saved program settings so none left by earlier runs affect the test. The writable
    // store sits in its own block so it is closed before the same file is opened again for reading
    // only.
    ReadOnlyStoreTest() {
        QSettings(kCompanyName, kAppTitle).clear();
        {
            RegistryStore writable(home_ / "registry.sqlite3");
            clsRegistry reg(writable);
            reg.SaveValue("routes/r.txt", {kLocalMachine, kSettingsKey, "Route", "Source"});
            reg.SaveValue("Y", {kLocalMachine, kSettingsKey, "LoginSetup", "UseLogin"});
        }
        store_ = std::make_unique<RegistryStore>(home_ / "registry.sqlite3", RegistryStore::Access::ReadOnly);
    }
    // The reason text that every failed save in these tests is expected to quote.
    std::string Reason() const {
        return "Could not save the settings in " + (home_ / "registry.sqlite3").string() +
               ": the store can only be read (its file or folder is read-only for this user)";
    }

    test::TempDir home_;
    std::unique_ptr<RegistryStore> store_;
    test::FakeFrontend fake_;
    // Sends the program's questions and messages to `fake_` while the test runs. It is declared
    // after `fake_`, so it is destroyed first.
    ScopedFrontend scoped_{fake_};
};

TEST_F(ReadOnlyStoreTest, AdvancedStaysOpenWithItsEditsUntilTheUserLetsThemGo) {
    clsAdvanced advanced(*store_, false);
    EXPECT_TRUE(advanced.UseLoginSecurity()) << "the store is read";
    frmAdvanced window(advanced, home_.Path(), nullptr);
    window.show();
    ASSERT_TRUE(window.UseLogin()->isChecked());
    // The edit changes only the options held in memory; the store cannot take it.
    test::ClickMark(window.UseLogin());
    ASSERT_FALSE(advanced.UseLoginSecurity());

    const std::string question = "AskYesNo(Advanced|The advanced options could not be saved.\r\n" + Reason() +
                                 "\r\n\r\nClose without saving them?)";
    fake_.yesNoAnswers = {false};
    // Closing tries to save, fails, and asks the queued question; the answer No keeps the window
    // open.
    QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{question}));
    EXPECT_TRUE(window.isVisible()) << "No: the window stays";
    EXPECT_FALSE(window.UseLogin()->isChecked());
    EXPECT_FALSE(advanced.UseLoginSecurity()) << "with the edit";

    fake_.yesNoAnswers = {true};
    QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible()) << "Yes: closed without saving";
    // Closing without saving reloads the options from the store, so the edit is dropped.
    EXPECT_TRUE(advanced.UseLoginSecurity()) << "back to what the store holds";
    EXPECT_EQ(RegValueText(clsRegistry(*store_).GetValue({kLocalMachine, kSettingsKey, "LoginSetup", "UseLogin"})),
              "Y");
}

TEST_F(ReadOnlyStoreTest, SetupShowsTheSettingsAndKeepsWhatWasTypedWhenApplyFails) {
    clsExchange exchange(*store_);
    exchange.HomeFolder = home_.Path();
    exchange.LoadSettings();
    frmOptions window(exchange);
    window.show();
    EXPECT_EQ(window.SourceBox(kMapRoute)->text(), "routes/r.txt");
    window.SourceBox(kMapRoute)->setText("typed.txt");

    const std::string message =
        "ShowMessage(" + std::string(kAppTitle) + "|The settings could not be saved.\r\n" + Reason() + ")";
    // Apply fails and says why; the typed text stays in the box.
    QTest::mouseClick(window.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{message}));
    EXPECT_TRUE(window.ApplyButton()->isEnabled()) << "Apply may be tried again";
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    // OK tries the save again, which fails with a second message.
    EXPECT_EQ(fake_.calls.size(), 2u);
    EXPECT_TRUE(window.isVisible()) << "OK keeps the window open when nothing could be saved";
    EXPECT_EQ(window.SourceBox(kMapRoute)->text(), "typed.txt");
    // The store still holds the value written before it was opened for reading only.
    EXPECT_EQ(RegValueText(clsRegistry(*store_).GetValue({kLocalMachine, kSettingsKey, "Route", "Source"})),
              "routes/r.txt");
}

TEST(MapEditorNames, ANameADistributionFileCouldNotCarryIsRefusedSayingWhy) {
    test::TempDir folder;
    test::FakeFrontend fake;
    ScopedFrontend scoped(fake);
    frmMapEdit editor(folder.Path());
    std::deque<std::string> names = {"Tab\there", "Fine ] name [x]"};
    // Answers the name prompt from the queue: first a name with a tab, then one with brackets.
    editor.AskName = [&](const std::string&, const std::string&, const std::string&) {
        std::optional<std::string> answer = names.front();
        names.pop_front();
        return answer;
    };
    editor.Open(kMapRoute, "", MapUseExtension(kMapRoute));
    editor.show();
    QTest::mouseClick(editor.SaveAsButton(), Qt::LeftButton);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"ShowMessage(Save Map|A map name cannot hold a control character "
                                                    "(such as a tab): a distribution file could not carry it.)"}));
    EXPECT_TRUE(editor.isVisible());
    // The refused name wrote no file.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    QTest::mouseClick(editor.SaveAsButton(), Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    // Brackets are allowed; the map is saved under the second name and the editor closes.
    EXPECT_TRUE(fs::exists(folder / "Fine ] name [x].zcm"));
}

TEST(ReportPdf, APdfThatCannotBeWrittenWholeLeavesTheOlderOne) {
    test::TempDir dir;
    test::FakeFrontend fake;
    ScopedFrontend scoped(fake);
    test::ReadingsBuilder b;
    b.Header(1).Route(1, "0412").Meter(1, {{"MeterTagNbr", 5001}, {"Status", std::int16_t{1}}});
    b.Write(dir / "ReadingZAV.pdb");
    const fs::path pdf = dir / "Reading Report.pdf";
    WriteFileBytes(pdf, "an older report");
    ReadingReports flow(nullptr, dir / "ReadingZAV.pdb", dir.Path());
    // With no printer the flow asks whether to write PDF files instead, and the queued answer says
    // yes.
    flow.HasPrinter = [] { return false; };
    flow.ChoosePdfFile = [&](const std::string&) { return pdf.string(); };
    // The first case fails the write after 1000 bytes with no space left, the second fails only
    // when the file is finished.
    for (const auto& [fault, reason] : {std::pair{0, "No space left on device"}, std::pair{1, "Input/output error"}}) {
        fake.calls.clear();
        fake.yesNoAnswers = {true};  // no printer: PDF files instead
        if (fault == 0)
            OutputFaults::FailAfter(1000, ENOSPC);
        else
            OutputFaults::FailAtFinish(EIO);
        flow.Print(kReportReadings);
        // Cleared after each print so the fault does not carry into the next case.
        OutputFaults::Clear();
        // Two calls each time: the PDF question, then the error.
        ASSERT_EQ(fake.calls.size(), 2u);
        EXPECT_EQ(fake.calls[1], "ShowMessage(Error|Error: Could not write " + pdf.string() + ": " + reason + ")");
        EXPECT_EQ(ReadFileBytes(pdf), "an older report");
        // `rfind` at position 0 tests whether the name starts with ".zavdepot-", so no partial
        // file is left behind.
        for (const auto& e : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(e.path().filename().string().rfind(".zavdepot-", 0), std::string::npos) << "a partial file";
    }
    // Never over the readings database it reports.
    flow.ChoosePdfFile = [&](const std::string&) { return (dir / "ReadingZAV.pdb").string(); };
    fake.calls.clear();
    fake.yesNoAnswers = {true};
    // Choosing the readings database itself as the PDF file is refused with its own reason.
    flow.Print(kReportReadings);
    EXPECT_EQ(fake.calls.back(), "ShowMessage(Error|Error: Could not write " + (dir / "ReadingZAV.pdb").string() +
                                     ": it is the readings database)");
}

}  // namespace
}  // namespace zav
