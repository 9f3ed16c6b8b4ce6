// The options window "Setup": what it loads, its enabling rules and immediate changes, "Apply", "OK"
// and "Cancel", the file dialogs, the map lists and the editor's return, the keyboard.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "accessibility_support.h"
#include "core/identity.h"
#include "exchange/exchange.h"
#include "setup/registry.h"
#include "setup/registry_store.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"
#include "ui/accessible_names.h"
#include "ui/frm_options.h"
#include "ui_support.h"

namespace zav {
namespace {

using test::Items;

// Fixture shared by every test. It sets up a temporary home folder holding the registry database,
// three hotsync users and four map files. The settings object is built on that store, and a fake
// frontend records message boxes instead of showing them.
class OptionsTest : public ::testing::Test {
  protected:
    // Builds the files each test starts from. Tests change exchange_ fields before calling Open,
    // because the window reads them when it is constructed.
    OptionsTest() {
        // Clears the window geometry remembered under the application's QSettings key, so one
        // test's move or resize (see RemembersWhereItWas) does not carry into the next.
        QSettings(kCompanyName, kAppTitle).clear();
        exchange_.HomeFolder = home_.Path();
        exchange_.LoadSettings();  // the defaults, as the main window has them
        // Each user gets an Install subfolder. The names differ only by case and order, so the
        // tests can check both the unit list's ordering and its exact-case selection.
        for (const char* user : {"Reader 2", "reader 1", "Reader 1"})
            std::filesystem::create_directories(home_ / "hotsync" / user / "Install");
        // One map per use, told apart by extension: .zcm for route and re-read, .zrm for reading,
        // .zom for orphans. "Annual.zcm.ZCM" checks that every .zcm suffix is stripped whatever
        // its case, which leaves "Annual".
        for (const char* map : {"Billing.zcm", "Annual.zcm.ZCM", "Upload.zrm", "Orphans.zom"})
            std::ofstream(home_ / map) << "ZAV=1.1\r\n";
    }
    // Opens the window on the settings as they are in memory.
    std::unique_ptr<frmOptions> Open() {
        // The window works on exchange_ itself, which is why immediate changes show up in memory
        // without Apply.
        auto window = std::make_unique<frmOptions>(exchange_);
        // Stands in for the map editor. It records "use:name+extension" for each call and answers
        // with editorAnswer_, the map name the editor reports: empty for not saved, "{DELETED}"
        // for removed.
        window->EditMap = [this](int use, const std::string& name, const std::string& extension) {
            edits_.push_back(std::to_string(use) + ":" + name + extension);
            return editorAnswer_;
        };
        return window;
    }
    // Reads one value back from the store rather than from memory, so tests can tell saved
    // settings apart from settings only changed in exchange_.
    std::string Stored(const std::string& section, const std::string& name) {
        return RegValueText(clsRegistry(store_).GetValue({kLocalMachine, kSettingsKey, section, name}));
    }
    // Collects the list's texts in row order, for comparing with an expected order.
    static QStringList UnitTexts(const QListWidget* list) {
        QStringList units;
        for (int i = 0; i < list->count(); ++i) units << list->item(i)->text();
        return units;
    }

    // Member order matters here: home_ must exist before store_ builds its path from it, and
    // store_ must exist before exchange_ takes it.
    test::TempDir home_;
    RegistryStore store_{home_ / "registry.sqlite3"};
    clsExchange exchange_{store_};
    // scoped_ is declared after fake_, so it is destroyed first and the fake frontend outlives its
    // installation.
    test::FakeFrontend fake_;
    ScopedFrontend scoped_{fake_};
    // Every EditMap call, in order; TheEditorsAnswerDecidesHowTheMapListIsRefilled compares them.
    std::vector<std::string> edits_;
    std::string editorAnswer_;
};

TEST_F(OptionsTest, ShowsItsTabsCaptionsTooltipsAndFormatLists) {
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), "Setup");
    QTabWidget* tabs = w->Tabs();
    ASSERT_EQ(tabs->count(), 4);
    const std::pair<const char*, const char*> expected[] = {
        {"Route Conversion", "Specify Source for Creating ZAV file"},
        {"Re-Read Conversion", "Input Transponder IDs for Re-Reads"},
        {"Reading Conversion", "Specify Conversions for Meter Readings"},
        {"PRC/PDB Installation", "Handling of PRC/PDB files"},
    };
    for (int i = 0; i < 4; ++i) {
        // PlainCaption strips the accelerator marker, so captions compare without the ampersand.
        EXPECT_EQ(PlainCaption(tabs->tabText(i)), expected[i].first);
        EXPECT_EQ(tabs->tabToolTip(i), expected[i].second);
    }
    for (int use : {kMapRoute, kMapReRead})
        EXPECT_EQ(Items(w->FormatBox(use)),
                  (QStringList{"Palm Database File (PDB)", "Palm Resource File (PRC)", "Virtual File System (VFS)"}));
    // The reading tab has no format box, and its accessor returns null for it.
    EXPECT_EQ(w->FormatBox(kMapReading), nullptr);
    EXPECT_EQ(PlainCaption(w->BrowseSourceButton(kMapRoute)->text()), "Browse ...");
    EXPECT_EQ(PlainCaption(w->BrowseDestinationButton(kMapOrphan)->text()), "Browse ...");
    EXPECT_EQ(PlainCaption(w->EditMapButton(kMapOrphan)->text()), "Edit Map");
    EXPECT_EQ(PlainCaption(w->NewMapButton(kMapOrphan)->text()), "New Map");
    EXPECT_EQ(PlainCaption(w->InstallOption()->text()), "Install the PRC/PDB ready for hotsync.");
    EXPECT_EQ(w->InstallOption()->toolTip(),
              "Copy the created route file to the install directory for a handheld unit.");
    EXPECT_EQ(w->PromptBox()->toolTip(),
              "If checked, the choice of the Destination Handheld is made during Route ZAV creation.");
    EXPECT_EQ(w->LeaveBox()->toolTip(), "Check to leave copy of Route ZAV file in destination.");
    EXPECT_EQ(PlainCaption(w->JustWriteOption()->text()), "Just write the PRC/PDB file.");
    EXPECT_EQ(w->JustWriteOption()->toolTip(),
              "The file is left in the destination directory.  You must manually install it onto a handheld.");
    EXPECT_EQ(PlainCaption(w->ReplaceOption()->text()),
              "Replace file each time readings are processed (may lose data)");
    EXPECT_EQ(PlainCaption(w->AppendOption()->text()), "Create or append to file (continues to grow until deleted)");
    EXPECT_EQ(PlainCaption(w->OkButton()->text()), "OK");
    EXPECT_EQ(PlainCaption(w->CancelButton()->text()), "Cancel");
    EXPECT_EQ(PlainCaption(w->ApplyButton()->text()), "Apply");
    // Tabs are counted from 1 by SelectedTab (Ctrl+Tab below cycles 1 to 4), so 1 is the route
    // tab.
    EXPECT_EQ(w->SelectedTab(), 1);

    // Asks for far less than the minimum; the window must not shrink below it.
    w->resize(100, 100);
    // At 15 twips per pixel (96 dpi), 6900 / 15 = 460 and 6060 / 15 = 404.
    EXPECT_GE(w->width(), 460);  // 6900 by 6060 twips at least
    EXPECT_GE(w->height(), 404);
}

// Sets every setting the window reads to a non-default value, then compares the controls one by
// one.
TEST_F(OptionsTest, LoadsTheSettingsIntoTheControls) {
    exchange_.RouteSource = "routes/in.txt";
    exchange_.RouteDestination = "out/RouteZAV.pdb";
    exchange_.RouteZAVType = "VFS";
    exchange_.RouteMap = "BILLING";  // map names are found without regard to case
    exchange_.ReReadZAVType = "PRC";
    exchange_.ReReadMap = "annual";
    exchange_.ReadingSource = "ReadingZAV.pdb";
    exchange_.ReadingMap = "Upload";
    exchange_.OrphanDestination = "orphans.txt";
    exchange_.OrphanMap = "Orphans";
    // AutoReRead and AutoInstall are set with -1 and the orphan flags with 1; each shows as
    // checked below.
    exchange_.AutoReRead = -1;
    exchange_.OrphanConvert = 1;
    exchange_.OrphanReplace = 1;
    exchange_.AutoInstall = -1;
    exchange_.AutoInstallLeave = -1;
    // Lower case on purpose: the list holds both "Reader 1" and "reader 1", and only the exact
    // match may be selected.
    exchange_.AutoInstallUnit = "reader 1";
    auto w = Open();

    EXPECT_EQ(w->SourceBox(kMapRoute)->text(), "routes/in.txt");
    EXPECT_EQ(w->DestinationBox(kMapRoute)->text(), "out/RouteZAV.pdb");
    // Index 2 is the third format, "Virtual File System (VFS)", matching "VFS"; index 1 below
    // matches "PRC".
    EXPECT_EQ(w->FormatBox(kMapRoute)->currentIndex(), 2);
    EXPECT_EQ(w->FormatBox(kMapReRead)->currentIndex(), 1);
    EXPECT_EQ(w->DestinationBox(kMapOrphan)->text(), "orphans.txt");
    // A route map is listed in the route and the re-read lists; every ".zcm" of a name is removed.
    EXPECT_EQ(Items(w->MapBox(kMapRoute)), (QStringList{"Annual", "Billing"}));
    EXPECT_EQ(Items(w->MapBox(kMapReRead)), (QStringList{"Annual", "Billing"}));
    EXPECT_EQ(Items(w->MapBox(kMapReading)), (QStringList{"Upload"}));
    EXPECT_EQ(Items(w->MapBox(kMapOrphan)), (QStringList{"Orphans"}));
    EXPECT_EQ(w->MapBox(kMapRoute)->currentText(), "Billing");
    EXPECT_EQ(w->MapBox(kMapReRead)->currentText(), "Annual");
    EXPECT_TRUE(w->EditMapButton(kMapRoute)->isEnabled());
    EXPECT_TRUE(w->AutoReReadBox()->isChecked());
    EXPECT_TRUE(w->OrphanConvertBox()->isChecked());
    EXPECT_FALSE(w->OrphanFrame()->isHidden());
    EXPECT_TRUE(w->ReplaceOption()->isChecked());
    EXPECT_TRUE(w->InstallOption()->isChecked());
    EXPECT_TRUE(w->LeaveBox()->isChecked());
    EXPECT_FALSE(w->PromptBox()->isChecked());
    // The units in the users' order; the exact name is selected.
    EXPECT_EQ(UnitTexts(w->Units()), (QStringList{"Reader 1", "reader 1", "Reader 2"}));
    ASSERT_EQ(w->Units()->selectedItems().size(), 1);
    EXPECT_EQ(w->Units()->selectedItems().front()->text(), "reader 1");
    // Loading raises no message box.
    EXPECT_TRUE(fake_.calls.empty());

    // Opposite settings give the opposite controls.
    exchange_.OrphanConvert = 0;
    exchange_.OrphanReplace = 0;
    exchange_.AutoInstall = 0;
    // A map name with no file leaves the box unselected (-1), and Edit Map is disabled with it.
    exchange_.RouteMap = "Missing";
    w = Open();
    EXPECT_TRUE(w->OrphanFrame()->isHidden());
    EXPECT_TRUE(w->AppendOption()->isChecked());
    EXPECT_TRUE(w->JustWriteOption()->isChecked());
    EXPECT_EQ(w->MapBox(kMapRoute)->currentIndex(), -1);
    EXPECT_FALSE(w->EditMapButton(kMapRoute)->isEnabled());
}

// Units are matched with case, so "READER 2" selects nothing. Apply then writes the empty
// selection over the unit, both in memory and in the store.
TEST_F(OptionsTest, AUnitInOtherCapitalsIsNotSelectedAndApplyStoresNoUnit) {
    exchange_.AutoInstallUnit = "READER 2";
    exchange_.SaveSettings();
    auto w = Open();
    EXPECT_TRUE(w->Units()->selectedItems().isEmpty());
    w->Apply();
    EXPECT_EQ(exchange_.AutoInstallUnit, "");
    EXPECT_EQ(Stored("PRCInstall", "Unit"), "");
}

// A format text matching none of the three entries shows no selection but survives Apply
// unchanged. A box the user did set is written.
TEST_F(OptionsTest, AnUnknownFormatLeavesNoSelectionAndApplyKeepsIt) {
    exchange_.RouteZAVType = "pdb";  // the exact text only
    exchange_.ReReadZAVType = "ZIP";
    exchange_.SaveSettings();
    auto w = Open();
    EXPECT_EQ(w->FormatBox(kMapRoute)->currentIndex(), -1);
    EXPECT_EQ(w->FormatBox(kMapReRead)->currentIndex(), -1);
    // Index 1 is PRC in the format list.
    w->FormatBox(kMapReRead)->setCurrentIndex(1);
    w->Apply();
    EXPECT_EQ(Stored("Route", "ZAVType"), "pdb");
    EXPECT_EQ(Stored("ReRead", "ZAVType"), "PRC");
}

// Enabling rules: Prompt disables only the unit list; Just write disables the list, Prompt and
// Leave; the orphan checkbox shows or hides the orphan frame.
TEST_F(OptionsTest, InstallControlsFollowTheOptionsAndThePrompt) {
    exchange_.AutoInstall = -1;
    auto w = Open();
    EXPECT_TRUE(w->Units()->isEnabled());
    EXPECT_TRUE(w->PromptBox()->isEnabled());
    EXPECT_TRUE(w->LeaveBox()->isEnabled());

    w->PromptBox()->setChecked(true);  // the unit is chosen during the conversion
    EXPECT_FALSE(w->Units()->isEnabled());
    EXPECT_TRUE(w->LeaveBox()->isEnabled());
    w->PromptBox()->setChecked(false);
    EXPECT_TRUE(w->Units()->isEnabled());

    w->JustWriteOption()->setChecked(true);
    EXPECT_FALSE(w->Units()->isEnabled());
    EXPECT_FALSE(w->PromptBox()->isEnabled());
    EXPECT_FALSE(w->LeaveBox()->isEnabled());
    w->InstallOption()->setChecked(true);
    EXPECT_TRUE(w->Units()->isEnabled());

    w->OrphanConvertBox()->setChecked(true);
    EXPECT_FALSE(w->OrphanFrame()->isHidden());
    w->OrphanConvertBox()->setChecked(false);
    EXPECT_TRUE(w->OrphanFrame()->isHidden());
}

// Esc and the close box, with edits not applied, ask "Save changes to the setup?": Save applies them
// and closes, Discard closes without saving, Cancel keeps the window with the edits. "Cancel" is an
// explicit discard and asks nothing; nothing changed since opening or since "Apply" asks nothing either.
TEST_F(OptionsTest, ClosingWithEditsNotAppliedAsksWhetherToSaveThem) {
    // One row per way of closing. Each row gives how the window is closed, the button that answers
    // the save question, whether the source box is edited first, and the expected results (asked,
    // closes, saved).
    struct Case {
        const char* how;  // "escape", "close box", "cancel button", "applied"
        const char* answer;
        bool edit;
        bool asked;
        bool closes;
        bool saved;
    };
    // In the last rows, an unchanged window closes without asking, and the Cancel button never
    // asks, even with edits. The "applied" row edits, applies and then presses Esc, which asks
    // nothing.
    const Case cases[] = {
        {"escape", "cmdDiscard", true, true, true, false},   {"escape", "cmdCancel", true, true, false, false},
        {"escape", "cmdSave", true, true, true, true},       {"close box", "cmdSave", true, true, true, true},
        {"close box", "cmdSave", false, false, true, false}, {"cancel button", "cmdSave", true, false, true, false},
        {"applied", "cmdSave", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.answer + (c.edit ? "" : " unchanged"));
        // Each case starts from a stored empty source, so "saved" means the store now holds
        // "typed.txt".
        exchange_.RouteSource = "";
        exchange_.SaveSettings();
        auto w = Open();
        w->show();
        if (c.edit) w->SourceBox(kMapRoute)->setText("typed.txt");
        if (std::string(c.how) == "applied") w->Apply();
        // While in scope, this answers the save question with c.answer and records each question
        // as "title|text".
        test::SaveQuestion question(c.answer);
        const std::string how = c.how;
        if (how == "escape" || how == "applied")
            QTest::keyClick(w.get(), Qt::Key_Escape);
        else if (how == "close box")
            w->close();
        else
            QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
        EXPECT_EQ(question.asked, c.asked ? QStringList{"Setup|Save changes to the setup?"} : QStringList{});
        EXPECT_EQ(w->isVisible(), !c.closes);
        // Reads the store, not exchange_, so a close that only changed memory still counts as
        // unsaved.
        EXPECT_EQ(Stored("Route", "Source"), c.saved ? "typed.txt" : "");
        if (!c.closes) {
            // Answering Cancel to the question keeps the typed text in the window, which stays
            // open.
            EXPECT_EQ(w->SourceBox(kMapRoute)->text(), "typed.txt");
        }
    }
}

// Unit, Prompt, Leave and the Install/Just write choice write into exchange_ as they change, while
// text boxes wait for Apply. Closing with Cancel does not undo memory, and the store keeps the old
// values.
TEST_F(OptionsTest, FourInstallChoicesChangeMemoryAtOnceButOnlyApplySavesThem) {
    exchange_.AutoInstall = -1;
    exchange_.AutoInstallUnit = "Reader 1";
    exchange_.SaveSettings();
    auto w = Open();
    w->show();
    QListWidget* units = w->Units();
    // Index 3 is the install tab; the list must be visible for visualItemRect to give a point that
    // can be clicked.
    w->Tabs()->setCurrentIndex(3);
    // Row 2 is "Reader 2" in the order Reader 1, reader 1, Reader 2. A real click is used so that
    // the immediate-change handler runs.
    QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, units->visualItemRect(units->item(2)).center());
    w->PromptBox()->setChecked(true);
    w->LeaveBox()->setChecked(true);
    w->SourceBox(kMapRoute)->setText("typed.txt");  // not an immediate change
    EXPECT_EQ(exchange_.AutoInstallUnit, "Reader 2");
    // A checked box is held in memory as -1.
    EXPECT_EQ(exchange_.AutoInstallPrompt, -1);
    EXPECT_EQ(exchange_.AutoInstallLeave, -1);
    w->JustWriteOption()->setChecked(true);
    EXPECT_EQ(exchange_.AutoInstall, 0);
    QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());

    EXPECT_EQ(exchange_.AutoInstallUnit, "Reader 2");  // memory changed ...
    EXPECT_EQ(exchange_.RouteSource, "");
    EXPECT_EQ(Stored("PRCInstall", "Unit"), "Reader 1");  // ... the store did not
    EXPECT_EQ(Stored("PRCInstall", "AutoInstall"), "Y");
    // AutoInstall and the unit stay as stored before opening, and Prompt stays "N".
    EXPECT_EQ(Stored("PRCInstall", "Prompt"), "N");
}

// Sets every control, presses Apply, then reads each value back from the store by section and
// name.
TEST_F(OptionsTest, ApplyWritesEveryControlSavesAndStaysDisabled) {
    auto w = Open();
    w->SourceBox(kMapRoute)->setText("routes/r.txt");
    w->DestinationBox(kMapRoute)->setText("r.pdb");
    w->FormatBox(kMapRoute)->setCurrentIndex(2);
    // In the list "Annual, Billing", index 1 is Billing; the map is stored by name without its
    // extension.
    w->MapBox(kMapRoute)->setCurrentIndex(1);
    w->SourceBox(kMapReRead)->setText("rr.txt");
    w->DestinationBox(kMapReRead)->setText("rr.pdb");
    w->MapBox(kMapReRead)->setCurrentIndex(0);
    w->SourceBox(kMapReading)->setText("in.pdb");
    w->DestinationBox(kMapReading)->setText("up.txt");
    w->MapBox(kMapReading)->setCurrentIndex(0);
    w->AutoReReadBox()->setChecked(true);
    w->OrphanConvertBox()->setChecked(true);
    w->ReplaceOption()->setChecked(true);
    w->DestinationBox(kMapOrphan)->setText("orph.txt");
    w->MapBox(kMapOrphan)->setCurrentIndex(0);
    w->InstallOption()->setChecked(true);
    // Row 0 is "Reader 1".
    w->Units()->setCurrentRow(0);
    QTest::mouseClick(w->ApplyButton(), Qt::LeftButton);
    EXPECT_FALSE(w->ApplyButton()->isEnabled());

    // ReRead's format was never touched, so it is stored as loaded, "PDB". Prompt and Leave were
    // not checked, so they are "N". Install-tab flags are written as Y/N and the orphan flags as
    // "1".
    const std::pair<const char*, const char*> values[] = {
        {"Route\\Source", "routes/r.txt"},
        {"Route\\Destination", "r.pdb"},
        {"Route\\ZAVType", "VFS"},
        {"Route\\Map", "Billing"},
        {"ReRead\\Source", "rr.txt"},
        {"ReRead\\Destination", "rr.pdb"},
        {"ReRead\\ZAVType", "PDB"},
        {"ReRead\\Map", "Annual"},
        {"Reading\\Source", "in.pdb"},
        {"Reading\\Destination", "up.txt"},
        {"Reading\\Map", "Upload"},
        {"Reading\\AutoReRead", "Y"},
        {"Orphan\\Destination", "orph.txt"},
        {"Orphan\\Map", "Orphans"},
        {"Orphan\\Convert", "1"},
        {"Orphan\\Replace", "1"},
        {"PRCInstall\\AutoInstall", "Y"},
        {"PRCInstall\\Unit", "Reader 1"},
        {"PRCInstall\\Prompt", "N"},
        {"PRCInstall\\Leave", "N"},
    };
    for (const auto& [path, value] : values) {
        const std::string p = path;
        // Splits "Section\\Name" at the backslash into the two parts Stored takes.
        const std::size_t slash = p.find('\\');
        EXPECT_EQ(Stored(p.substr(0, slash), p.substr(slash + 1)), value) << path;
    }

    w->SourceBox(kMapRoute)->setText("later.txt");  // "Apply" stays disabled; "OK" still writes and saves
    EXPECT_FALSE(w->ApplyButton()->isEnabled());
    w->show();
    // OK writes every control whatever the state of the Apply button, then closes.
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Stored("Route", "Source"), "later.txt");
}

// ChooseFile replaces the file dialog. Each call is recorded and answered with answer, where an
// empty answer means cancelled.
TEST_F(OptionsTest, BrowseButtonsAskWithTheUsesTitlesFiltersAndCurrentFiles) {
    exchange_.ReadingSource = "incoming/Readings.PRC";
    exchange_.RouteDestination = "/elsewhere/RouteZAV.pdb";
    exchange_.OrphanDestination = "orphans.txt";
    auto w = Open();
    std::vector<FileDialogRequest> asked;
    std::string answer;
    w->ChooseFile = [&](const FileDialogRequest& request) {
        asked.push_back(request);
        return answer;
    };
    QTest::mouseClick(w->BrowseSourceButton(kMapReading), Qt::LeftButton);  // cancelled: nothing changes
    EXPECT_EQ(w->SourceBox(kMapReading)->text(), "incoming/Readings.PRC");
    // A NUL in the answer ends the file name, and what follows it is dropped, as the expected text
    // shows.
    answer = (home_ / "incoming/New.zav").string() + std::string(1, '\0') + "junk";
    QTest::mouseClick(w->BrowseSourceButton(kMapReading), Qt::LeftButton);
    EXPECT_EQ(w->SourceBox(kMapReading)->text(), "incoming/New.zav");  // inside the home folder: relative
    answer = "/data/route.txt";
    QTest::mouseClick(w->BrowseSourceButton(kMapRoute), Qt::LeftButton);
    EXPECT_EQ(w->SourceBox(kMapRoute)->text(), "/data/route.txt");
    QTest::mouseClick(w->BrowseDestinationButton(kMapRoute), Qt::LeftButton);
    QTest::mouseClick(w->BrowseDestinationButton(kMapOrphan), Qt::LeftButton);

    // Five dialogs: the reading source twice, then the route source, the route destination and the
    // orphan destination.
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[0].title, "Reading");
    EXPECT_EQ(asked[0].filter, kZavFileFilter);
    // The filter index follows the current file's extension whatever its case, so ".PRC" gives 3.
    EXPECT_EQ(asked[0].filterIndex, 3);  // ".PRC"
    EXPECT_EQ(asked[0].defaultExtension, ".txt");
    // A relative setting is passed to the dialog resolved against the home folder.
    EXPECT_EQ(asked[0].initialFile, (home_ / "incoming/Readings.PRC").string());
    EXPECT_EQ(asked[2].title, "Route");
    // The route source and the orphan destination offer all files; the reading source and the
    // route destination use the ZAV filter.
    EXPECT_EQ(asked[2].filter, "All Files(*.*)|*.*");
    EXPECT_EQ(asked[2].filterIndex, 0);
    // With no current file, the dialog starts in the home folder instead.
    EXPECT_EQ(asked[2].initialFile, "");
    EXPECT_EQ(asked[2].initialFolder, home_.Path().string());
    EXPECT_TRUE(asked[3].save);
    EXPECT_EQ(asked[3].title, "Route");
    EXPECT_EQ(asked[3].filter, kZavFileFilter);
    EXPECT_EQ(asked[3].filterIndex, 4);  // ".pdb"
    // An absolute path is passed as it is.
    EXPECT_EQ(asked[3].initialFile, "/elsewhere/RouteZAV.pdb");
    EXPECT_TRUE(asked[4].save);
    EXPECT_EQ(asked[4].title, "Orphan");
    EXPECT_EQ(asked[4].filter, "All Files(*.*)|*.*");
    // The orphan destination got the answer still set from the route source clicks; the reading
    // destination was never browsed.
    EXPECT_EQ(w->DestinationBox(kMapOrphan)->text(), "/data/route.txt");
    EXPECT_EQ(w->DestinationBox(kMapReading)->text(), "");

    struct Case {
        const char* name;
        int index;
    };
    // ZavFilterIndex maps an extension, in any case, to its place in the ZAV filter: zav 1, dat 2,
    // prc 3, pdb 4. Any other extension, a bare "zav" with no dot, or an empty name gives 0.
    for (const Case& c : {Case{"a.zav", 1}, Case{"A.DAT", 2}, Case{"x.prc", 3}, Case{"RouteZAV.pdb", 4},
                          Case{"notes.txt", 0}, Case{"zav", 0}, Case{"", 0}})
        EXPECT_EQ(ZavFilterIndex(c.name), c.index) << c.name;
}

// Checks how the editor's answer refills the route list. Empty leaves the list alone. A new name
// is added and selected, and also added to the re-read list. The same name keeps the list, another
// name re-reads it and selects that name, and "{DELETED}" re-reads it and clears the selection.
TEST_F(OptionsTest, TheEditorsAnswerDecidesHowTheMapListIsRefilled) {
    exchange_.RouteMap = "Billing";
    exchange_.ReReadMap = "Annual";
    auto w = Open();
    QComboBox* route = w->MapBox(kMapRoute);
    // Writes a map file in the home folder, where a refill looks for maps.
    auto newMapFile = [this](const char* name) { std::ofstream(home_ / name) << "ZAV=1.1\r\n"; };

    editorAnswer_ = "";  // a new map not saved: nothing changes
    // Zeta.zcm exists, but with an empty answer the list is not re-read, so Zeta stays unlisted.
    newMapFile("Zeta.zcm");
    QTest::mouseClick(w->NewMapButton(kMapRoute), Qt::LeftButton);
    EXPECT_EQ(Items(route), (QStringList{"Annual", "Billing"}));

    editorAnswer_ = "Zeta";  // a new map saved: listed and selected, in the re-read list too
    QTest::mouseClick(w->NewMapButton(kMapRoute), Qt::LeftButton);
    EXPECT_EQ(Items(route), (QStringList{"Annual", "Billing", "Zeta"}));
    EXPECT_EQ(route->currentText(), "Zeta");
    EXPECT_EQ(Items(w->MapBox(kMapReRead)), (QStringList{"Annual", "Billing", "Zeta"}));
    // The re-read list gains the new map but keeps its own selection.
    EXPECT_EQ(w->MapBox(kMapReRead)->currentText(), "Annual");

    editorAnswer_ = "Zeta";  // the same name back: the list stays as it was
    // Extra.zcm now exists on disk, but the answer is the unchanged "Zeta", so the list is not
    // re-read and the count stays 3.
    newMapFile("Extra.zcm");
    QTest::mouseClick(w->EditMapButton(kMapRoute), Qt::LeftButton);
    EXPECT_EQ(route->count(), 3);

    editorAnswer_ = "Extra";  // saved under another name: that one is selected
    QTest::mouseClick(w->EditMapButton(kMapRoute), Qt::LeftButton);
    EXPECT_EQ(Items(route), (QStringList{"Annual", "Billing", "Extra", "Zeta"}));
    EXPECT_EQ(route->currentText(), "Extra");

    editorAnswer_ = "{DELETED}";
    // The file is removed, as the editor would have done before answering {DELETED}.
    std::filesystem::remove(home_ / "Extra.zcm");
    QTest::mouseClick(w->EditMapButton(kMapRoute), Qt::LeftButton);
    EXPECT_EQ(Items(route), (QStringList{"Annual", "Billing", "Zeta"}));
    EXPECT_EQ(route->currentIndex(), -1);
    EXPECT_FALSE(w->EditMapButton(kMapRoute)->isEnabled());

    // The orphan New Map passes use 99 and the .zom extension.
    QTest::mouseClick(w->NewMapButton(kMapOrphan), Qt::LeftButton);
    // New Map sends an empty name and Edit Map sends the selected one. The calls are two New
    // clicks, Edit on Zeta twice, Edit on Extra once, then the orphan New.
    EXPECT_EQ(edits_,
              (std::vector<std::string>{"1:.zcm", "1:.zcm", "1:Zeta.zcm", "1:Zeta.zcm", "1:Extra.zcm", "99:.zom"}));
}

// Ctrl+Tab on the focused control moves to the next tab and wraps from the fourth tab back to the
// first.
TEST_F(OptionsTest, CtrlTabGoesRoundTheTabs) {
    auto w = Open();
    w->show();
    w->activateWindow();
    // Key events go to the focus widget, which exists only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        seen.push_back(w->SelectedTab());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1, 2}));
}

// The position and size set while the window is shown are stored on close (here through Cancel),
// and the next window's constructor applies them.
TEST_F(OptionsTest, RemembersWhereItWas) {
    {
        // The block destroys the first window before the second opens.
        auto w = Open();
        w->show();
        w->move(70, 60);
        w->resize(620, 480);
        QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    }
    auto w = Open();
    EXPECT_EQ(w->pos(), QPoint(70, 60));
    EXPECT_EQ(w->size(), QSize(620, 480));
}

// 256 extra users plus the fixture's three: the overflow is reported through the frontend, the
// unit list stays empty, and the window is still built.
TEST_F(OptionsTest, TooManyUsersAreReportedAndTheWindowStillOpens) {
    for (int i = 0; i < 256; ++i)
        std::filesystem::create_directories(home_ / "hotsync" / ("Unit " + std::to_string(i)));
    auto w = Open();
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"ShowMessage(Error|Overflow)"}));
    EXPECT_EQ(w->Units()->count(), 0);
}

TEST_F(OptionsTest, EveryControlHasANameAndTheKeyboardReadsEachTabInOrder) {
    exchange_.RouteMap = "Billing";
    exchange_.ReadingMap = "Upload";
    exchange_.OrphanMap = "Orphans";
    auto w = Open();
    w->show();
    // UnnamedControls lists controls without an accessible name; none may remain. TabOrder follows
    // the focus chain from the given control.
    EXPECT_EQ(test::UnnamedControls(w.get()), QStringList{});
    EXPECT_EQ(w->SourceBox(kMapRoute)->accessibleName(), "Route Source:");
    EXPECT_EQ(w->MapBox(kMapOrphan)->accessibleName(), "Mapping:");
    // The unit list takes its accessible name from the install option's caption.
    EXPECT_EQ(w->Units()->accessibleName(), "Install the PRC/PDB ready for hotsync.");
    EXPECT_EQ(test::TabOrder(w->SourceBox(kMapRoute)),
              (QStringList{"txtSource1", "cmdBrowseSource1", "txtDestination1", "cmdBrowseDestination1", "cboFormat1",
                           "cboMap1", "cmdEditMap1", "cmdNewMap1", "cmdOK", "cmdCancel", "cmdApply", "tbsOptions"}));
    // The orphan controls join the reading tab's focus chain only while the orphan frame is shown;
    // index 2 is the reading tab.
    w->OrphanConvertBox()->setChecked(true);
    w->Tabs()->setCurrentIndex(2);
    EXPECT_EQ(test::TabOrder(w->SourceBox(kMapReading)), (QStringList{"txtSource3",
                                                                      "cmdBrowseSource3",
                                                                      "txtDestination3",
                                                                      "cmdBrowseDestination3",
                                                                      "cboMap3",
                                                                      "cmdEditMap3",
                                                                      "cmdNewMap3",
                                                                      "chkAutoReRead",
                                                                      "chkOrphanConvert",
                                                                      "optOrphanReplace",
                                                                      "optOrphanAppend",
                                                                      "txtDestination99",
                                                                      "cmdBrowseDestination99",
                                                                      "cboMap99",
                                                                      "cmdEditMap99",
                                                                      "cmdNewMap99",
                                                                      "cmdOK",
                                                                      "cmdCancel",
                                                                      "cmdApply",
                                                                      "tbsOptions"}));
}

}  // namespace
}  // namespace zav
