// The map editor: the title and lists of a new and an existing map, what each type and action shows,
// every change going into the map, "Save", "Save As", "Delete", and the refused numbers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "accessibility_support.h"
#include "core/file_io.h"
#include "maps/map_use.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"
#include "ui/frm_map_edit.h"
#include "ui/number_box.h"
#include "ui_support.h"

namespace zav {
namespace {

using test::Items;

class MapEditorTest : public ::testing::Test {
  protected:
    // An editor on the test folder whose "Save Map" question answers from `names_`.
    std::unique_ptr<frmMapEdit> Open(int use, const std::string& name) {
        // Each call builds a fresh editor rooted at the test's temporary folder, so every map file
        // it reads or writes lives there and is removed with `folder_`.
        auto w = std::make_unique<frmMapEdit>(folder_.Path());
        // The name question is replaced so that no dialog opens. Each call is logged as
        // "title|prompt|default" in `asked_` and answered from the front of `names_`. An empty
        // queue answers nullopt, the same as a cancelled question.
        w->AskName = [this](const std::string& prompt, const std::string& title, const std::string& defaultText) {
            asked_.push_back(title + "|" + prompt + "|" + defaultText);
            std::optional<std::string> answer;
            if (!names_.empty()) {
                answer = names_.front();
                names_.pop_front();
            }
            return answer;
        };
        // The extension comes from the use, so in these tests a Reading map is a ".zrm" file, a
        // Route or ReRead map a ".zcm", and an Orphan map a ".zom".
        w->Open(use, name, MapUseExtension(use));
        // The window is shown so that `isVisible` reports whether Save, Delete or closing hid it,
        // and so that focus and simulated keys reach its boxes.
        w->show();
        return w;
    }
    // Selects field `name` in the list.
    static void Select(frmMapEdit& w, const QString& name) {
        // The name must match one list entry exactly, label suffixes included such as
        // "(Required)". Otherwise the assertion fails the test and the helper returns without
        // selecting anything.
        const QList<QListWidgetItem*> found = w.Fields()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        w.Fields()->setCurrentItem(found.front());
    }
    static void Choose(QComboBox* box, const QString& text) {
        // `findText` matches the whole text by default, so a typo in a test fails here instead of
        // leaving the previous entry chosen.
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }
    // Types into a box as the user does: the whole text replaced by `text`, key by key.
    static void Type(QLineEdit* box, const QString& text) {
        // Focus, select all, then Delete leaves an empty box. `keyClicks` then sends one key at a
        // time, so the box checks each partial text in turn, such as "1" and then "11" for "11".
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Bytes are read unchanged so that tests can look for the exact "\r\n" line endings the editor
    // writes.
    std::string FileText(const std::string& name) { return ReadFileBytes(folder_ / name); }

    test::TempDir folder_;
    // `fake_` records every front-end call in `calls` and answers yes/no questions from
    // `yesNoAnswers` in order.
    test::FakeFrontend fake_;
    // `scoped_` is declared after `fake_`, so it is built after it and torn down before it. The
    // fake therefore outlives its use as the front end for the whole test.
    ScopedFrontend scoped_{fake_};
    std::deque<std::optional<std::string>> names_;
    std::vector<std::string> asked_;
};

TEST_F(MapEditorTest, ANewReadingMapOpensFixedWithCrLfAllEntriesAndNothingMapped) {
    auto w = Open(kMapReading, "");
    EXPECT_EQ(w->windowTitle(), "New Reading Map");
    EXPECT_EQ(w->TypeList()->currentText(), "Fixed");
    EXPECT_EQ(w->TerminatorList()->currentText(), "<crlf>");
    EXPECT_EQ(w->FilterList()->currentText(), "All Entries");
    EXPECT_EQ(w->Map().MapType(), 1);
    // A reading map lists 38 fields, and this count holds whether the map is new or could not be
    // loaded.
    EXPECT_EQ(w->Fields()->count(), 38);
    for (int row = 0; row < w->Fields()->count(); ++row) {
        w->Fields()->setCurrentRow(row);
        EXPECT_EQ(w->ActionList()->currentText(), "Do Not Map") << row;
        // Each reading field offers only two actions. Route fields offer more, as the next test
        // shows.
        EXPECT_EQ(Items(w->ActionList()), (QStringList{"Do Not Map", "Write to Destination"}));
    }
    EXPECT_TRUE(w->RowShown(w->FilterList()));
    EXPECT_TRUE(w->RowShown(w->TerminatorList()));
    EXPECT_TRUE(w->RowShown(w->LengthBox()));
    EXPECT_FALSE(w->RowShown(w->DelimiterList()));
    EXPECT_FALSE(w->RowShown(w->QuoteList()));
    EXPECT_FALSE(w->DeleteButton()->isEnabled());  // nothing to delete yet
    EXPECT_EQ(Items(w->TypeList()), (QStringList{"Fixed", "Delimited", "MVRS", "E5000"}));
    EXPECT_EQ(Items(w->FilterList()), (QStringList{"All Entries", "Only Readings", "Readings/Exceptions", "Unread"}));
    EXPECT_EQ(Items(w->TerminatorList()), (QStringList{"<none>", "<cr>", "<lf>", "<crlf>", "<null>"}));
    EXPECT_EQ(Items(w->DelimiterList()), (QStringList{"<tab>", ",", ";", "||"}));
    EXPECT_EQ(Items(w->QuoteList()), (QStringList{"<none>", "\""}));
    EXPECT_EQ(Items(w->AlignList()), (QStringList{"Left", "Right"}));
    EXPECT_EQ(Items(w->PadList()), (QStringList{"Spaces", "Zeros"}));
    Select(*w, "ReadingTime");
    EXPECT_EQ(Items(w->FormatList()), (QStringList{"HHMM", "HH:MM", "HHMMSS", "HH:MM:SS"}));
    Select(*w, "ReadingDate");
    // The date format list's item data differs from its position: the fourth entry carries 14. The
    // map stores this data value, not the index.
    EXPECT_EQ(w->FormatList()->count(), 18);
    EXPECT_EQ(w->FormatList()->itemText(3), "YYYYMMDD");
    EXPECT_EQ(w->FormatList()->itemData(3).toInt(), 14);
    Select(*w, "Status");
    // A field with no format choices hides the whole Format row, not just an empty list.
    EXPECT_FALSE(w->RowShown(w->FormatList()));
}

TEST_F(MapEditorTest, TitlesAndTypeListsFollowTheUse) {
    // The file holds key=value lines ending in CRLF. A type code of 2 loads as "Delimited", and
    // the delimiter and quote are read as literal text.
    std::ofstream(folder_ / "Billing.zcm") << "MAPTYPE=2\r\nMAPDELIMITER=;\r\nMAPQUOTE=\"\r\n";
    auto w = Open(kMapReRead, "Billing");
    EXPECT_EQ(w->windowTitle(), "Edit ReRead Map: Billing");
    EXPECT_EQ(w->TypeList()->currentText(), "Delimited");
    EXPECT_EQ(w->DelimiterList()->currentText(), ";");
    EXPECT_EQ(w->QuoteList()->currentText(), "\"");
    EXPECT_TRUE(w->RowShown(w->TerminatorList()));  // re-read maps have a terminator, route maps do not
    EXPECT_FALSE(w->RowShown(w->FilterList()));
    // Delete is enabled only because "Billing" names an existing map. A new map keeps it disabled.
    EXPECT_TRUE(w->DeleteButton()->isEnabled());
    // Reassigning `w` destroys the previous editor before the route editor on the same ".zcm" name
    // is checked.
    w = Open(kMapRoute, "Billing");
    EXPECT_EQ(w->windowTitle(), "Edit Route Map: Billing");
    EXPECT_FALSE(w->RowShown(w->TerminatorList()));
    EXPECT_FALSE(w->RowShown(w->LengthBox()));
    w = Open(kMapOrphan, "");
    EXPECT_EQ(w->windowTitle(), "New Orphan Map");
    // Orphan maps offer only the first two types, where a reading map offers four.
    EXPECT_EQ(Items(w->TypeList()), (QStringList{"Fixed", "Delimited"}));
    EXPECT_EQ(w->Fields()->item(6)->text(), "NearbyTagNbr1");  // labels stand for their fields

    // 9 and 7 are codes the lists do not contain, used to show that loading leaves those lists
    // with no selection.
    std::ofstream(folder_ / "Odd.zrm") << "MAPTYPE=9\r\nMAPFILTER=7\r\n";
    w = Open(kMapReading, "Odd");  // unknown codes select nothing
    EXPECT_EQ(w->TypeList()->currentIndex(), -1);
    EXPECT_EQ(w->FilterList()->currentIndex(), -1);
    // No "Missing.zrm" exists. The title still says "Edit" with the given name, and the full field
    // list is shown.
    w = Open(kMapReading, "Missing");  // a map that cannot be loaded opens with nothing mapped
    EXPECT_EQ(w->windowTitle(), "Edit Reading Map: Missing");
    EXPECT_EQ(w->Fields()->count(), 38);
}

TEST_F(MapEditorTest, SequenceOffersAutonumberWhereOtherRouteFieldsOfferConstantAndPrompt) {
    auto w = Open(kMapRoute, "");
    EXPECT_EQ(w->windowTitle(), "New Route Map");
    EXPECT_EQ(w->Fields()->item(0)->text(), "RouteNbr(Required)");
    Select(*w, "Sequence(Required)");
    EXPECT_EQ(Items(w->ActionList()), (QStringList{"Do Not Map", "Map from Source", "Autonumber"}));
    Select(*w, "BillingName");
    EXPECT_EQ(Items(w->ActionList()), (QStringList{"Do Not Map", "Map from Source", "Map Constant", "Prompt"}));
    Select(*w, "Pulse Scaling (434)");
    // The field group box takes its title from the selected entry's label.
    EXPECT_EQ(w->findChild<QGroupBox*>("fraField")->title(), "Pulse Scaling (434)");
}

TEST_F(MapEditorTest, HostFormatsHideTheFieldsAndMvrsRouteMapsShowTheirOptions) {
    auto w = Open(kMapRoute, "");
    Choose(w->TypeList(), "MVRS");
    // Choosing "MVRS" sets the map type to 3, its position plus one in the type list, as
    // "Delimited" gives 2.
    EXPECT_EQ(w->Map().MapType(), 3);
    EXPECT_TRUE(w->Fields()->isHidden());
    EXPECT_FALSE(w->MVRSFrame()->isHidden());
    EXPECT_EQ(w->MVRSFrame()->title(), "MVRS Options");
    w->RadioBox()->setChecked(true);
    // The check box writes option 1 as "Y" or "N", both when it is checked and when it is cleared.
    EXPECT_EQ(w->Map().MapOptions(1), "Y");
    w->RadioBox()->setChecked(false);
    EXPECT_EQ(w->Map().MapOptions(1), "N");
    Choose(w->TypeList(), "E5000");
    EXPECT_TRUE(w->Fields()->isHidden());
    EXPECT_TRUE(w->MVRSFrame()->isHidden());
    // Going back to a field-based type shows the field list again.
    Choose(w->TypeList(), "Fixed");
    EXPECT_FALSE(w->Fields()->isHidden());

    w = Open(kMapReading, "");
    Choose(w->TypeList(), "MVRS");
    EXPECT_TRUE(w->Fields()->isHidden());
    EXPECT_TRUE(w->MVRSFrame()->isHidden());  // the options are the route conversion's
    EXPECT_FALSE(w->RowShown(w->TerminatorList()));
    EXPECT_FALSE(w->RowShown(w->LengthBox()));
    // A reading map keeps its filter under MVRS but loses the terminator and length rows.
    EXPECT_TRUE(w->RowShown(w->FilterList()));
}

TEST_F(MapEditorTest, TheActionDecidesWhichBoxesShowAndEveryChangeReachesTheMap) {
    auto w = Open(kMapReading, "");
    Select(*w, "MeterTagNbr");
    EXPECT_FALSE(w->RowShown(w->PositionBox()));
    Choose(w->ActionList(), "Write to Destination");
    // The stored action value is not the action's list position. The test checks only that the
    // choice reaches the map at once.
    EXPECT_EQ(w->Map().MapOption("MeterTagNbr"), 5);
    EXPECT_TRUE(w->RowShown(w->PositionBox()));
    EXPECT_TRUE(w->RowShown(w->WidthBox()));
    EXPECT_TRUE(w->RowShown(w->AlignList()));
    EXPECT_TRUE(w->RowShown(w->PadList()));
    EXPECT_FALSE(w->RowShown(w->ConstantBox()));
    // Choosing the action also writes the default align and pad into the map. Left is stored as 1
    // and Spaces as 2. After the edits below, Right is stored as 2 and Zeros as 1.
    EXPECT_EQ(w->AlignList()->currentText(), "Left");  // the first entries, in the map too
    EXPECT_EQ(w->Map().MapAlign("MeterTagNbr"), 1);
    EXPECT_EQ(w->Map().MapPad("MeterTagNbr"), 2);
    Type(w->PositionBox(), "11");
    Type(w->WidthBox(), "8");
    Choose(w->AlignList(), "Right");
    Choose(w->PadList(), "Zeros");
    Select(*w, "ReadingDate");
    Choose(w->ActionList(), "Write to Destination");
    Choose(w->FormatList(), "MM/DD/YYYY");
    // Switching to Delimited renames the Position row to "Column", and the box's accessible name
    // changes with it.
    Choose(w->TypeList(), "Delimited");
    EXPECT_EQ(w->PositionLabel()->text(), "Column");
    EXPECT_EQ(w->PositionBox()->accessibleName(), "Column");
    // The delimiter list accepts text that is not one of its items. "~~" is stored exactly as
    // typed.
    w->DelimiterList()->setCurrentText("~~");  // typed text is taken as it stands
    w->QuoteList()->setCurrentText("\"");
    EXPECT_EQ(w->Map().MapQuote(), "\"");
    Choose(w->QuoteList(), "<none>");  // stored as shown; a map file's "<none>" loads as no quote
    Choose(w->TerminatorList(), "<lf>");
    Choose(w->FilterList(), "Unread");
    Type(w->LengthBox(), "120");

    // This is a reference to the editor's own map, so every value below reflects the edits made
    // above and was never saved to disk.
    clsExchMap& map = w->Map();
    EXPECT_EQ(map.DataPosition("MeterTagNbr"), 11);
    EXPECT_EQ(map.DataWidth("MeterTagNbr"), 8);
    EXPECT_EQ(map.MapAlign("MeterTagNbr"), 2);
    EXPECT_EQ(map.MapPad("MeterTagNbr"), 1);
    // 26 is the item data of "MM/DD/YYYY", following the same data-not-index rule as the date list
    // above.
    EXPECT_EQ(map.MapFormat("ReadingDate"), 26);
    EXPECT_EQ(map.MapType(), 2);
    EXPECT_EQ(map.MapDelimiter(), "~~");
    EXPECT_EQ(map.MapQuote(), "<none>");
    // The terminator is stored as its list position: "<lf>" is third, so 2. Likewise "Unread" is
    // fourth in the filter list, giving 3.
    EXPECT_EQ(map.MapTerminator(), 2);
    EXPECT_EQ(map.MapFilter(), 3);
    EXPECT_EQ(map.MapLength(), 120);
    Select(*w, "MeterTagNbr");  // coming back shows what was set
    EXPECT_EQ(w->PositionBox()->text(), "11");
    EXPECT_EQ(w->AlignList()->currentText(), "Right");

    w = Open(kMapRoute, "");
    Select(*w, "BillingName");
    Choose(w->ActionList(), "Map Constant");
    // "Map Constant" shows the constant box in place of position. "Map from Source" brings
    // position back but not align or pad.
    EXPECT_TRUE(w->RowShown(w->ConstantBox()));
    EXPECT_FALSE(w->RowShown(w->PositionBox()));
    Type(w->ConstantBox(), "Demo Utility");
    EXPECT_EQ(w->Map().MapConstant("BillingName"), "Demo Utility");
    Choose(w->ActionList(), "Map from Source");
    EXPECT_TRUE(w->RowShown(w->PositionBox()));
    EXPECT_FALSE(w->RowShown(w->AlignList()));
}

TEST_F(MapEditorTest, NumbersOutOfRangeOrNotNumbersAreRefusedInTheBox) {
    auto w = Open(kMapReading, "");
    Type(w->LengthBox(), "80");
    EXPECT_EQ(w->Map().MapLength(), 80);
    EXPECT_EQ(w->StatusLabel()->text(), "");
    // Each text breaks the rule a different way: above 32767, negative, not a digit, a decimal
    // point, or an exponent.
    for (const char* bad : {"40000", "-1", "x", "1.5", "1e3"}) {  // pasted over the whole text
        SCOPED_TRACE(bad);
        QGuiApplication::clipboard()->setText(bad);
        w->LengthBox()->selectAll();
        QTest::keyClick(w->LengthBox(), Qt::Key_V, Qt::ControlModifier);
        // A refused paste leaves the last accepted text in the box and the last accepted value in
        // the map. The status label names the field, the range and the refused text.
        EXPECT_EQ(w->LengthBox()->text(), "80");
        EXPECT_EQ(w->Map().MapLength(), 80);
        EXPECT_EQ(w->StatusLabel()->text().toStdString(),
                  std::string("Record Length takes a whole number from 0 to 32767; \"") + bad + "\" was not taken.");
    }
    w->LengthBox()->setFocus();
    w->LengthBox()->end(false);
    // With the cursor at the end, "8000" is accepted as 800 and then 8000, so the map holds 8000.
    // "80000" exceeds 32767 and is refused.
    QTest::keyClicks(w->LengthBox(), "000");  // 80000 is refused at the third zero: 8000 stays
    EXPECT_EQ(w->LengthBox()->text(), "8000");
    EXPECT_EQ(w->Map().MapLength(), 8000);
    EXPECT_EQ(w->StatusLabel()->text(), "Record Length takes a whole number from 0 to 32767; \"80000\" was not taken.");
    // The next accepted edit clears the refusal message and stores its value, here 800.
    QTest::keyClick(w->LengthBox(), Qt::Key_Backspace);
    EXPECT_EQ(w->StatusLabel()->text(), "");
    EXPECT_EQ(w->Map().MapLength(), 800);

    Select(*w, "MeterTagNbr");
    Choose(w->ActionList(), "Write to Destination");
    Type(w->PositionBox(), "32767");
    // Appending "9" would make 327679, which is over the range, so the box keeps 32767, the upper
    // bound itself.
    QTest::keyClicks(w->PositionBox(), "9");
    EXPECT_EQ(w->PositionBox()->text(), "32767");
    EXPECT_EQ(w->Map().DataPosition("MeterTagNbr"), 32767);
    w->WidthBox()->setFocus();
    QTest::keyClicks(w->WidthBox(), "a");
    // The width box already holds "0" for the newly mapped field. With no selection the typed "a"
    // would give "0a", and that text is refused.
    EXPECT_EQ(w->WidthBox()->text(), "0");
    EXPECT_EQ(w->WidthBox()->Refusal(), "Width takes a whole number from 0 to 32767; \"0a\" was not taken.");

    struct Case {
        const char* text;
        std::optional<std::int16_t> value;
    };
    // Empty text parses as 0 and surrounding spaces are ignored. "-0", "&H10" and the zero-padded
    // "0000012" are refused even though they look like numbers within the range.
    for (const Case& c :
         {Case{"", 0}, Case{" 12 ", 12}, Case{"32767", 32767}, Case{"32768", std::nullopt}, Case{"-0", std::nullopt},
          Case{"1e3", std::nullopt}, Case{"&H10", std::nullopt}, Case{"0000012", std::nullopt}})
        EXPECT_EQ(NumberBox::Parse(c.text, 0, 32767), c.value) << c.text;
    // The bounds are parameters, so negative values pass when the range allows them.
    EXPECT_EQ(NumberBox::Parse("-5", -10, 10), -5);
}

TEST_F(MapEditorTest, NullTerminatorSurvivesSaveAndReopen) {
    std::ofstream(folder_ / "Upload.zrm") << "ZAV=1.1\r\nMAPTYPE=1\r\n";
    auto w = Open(kMapReading, "Upload");
    Choose(w->TerminatorList(), "<null>");
    // "<null>" is the fifth terminator entry, so the map stores 4.
    EXPECT_EQ(w->Map().MapTerminator(), 4);
    // Saving a map that already has a name writes it without asking for a name (`asked_` stays
    // empty), hides the window, and answers the name without its extension.
    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->Result(), "Upload");
    // The saved value is written with a space on each side of the number, followed by CRLF.
    EXPECT_NE(FileText("Upload.zrm").find("MAPTERMINATOR= 4 \r\n"), std::string::npos);
    w = Open(kMapReading, "Upload");
    EXPECT_EQ(w->TerminatorList()->currentText(), "<null>");
    EXPECT_TRUE(asked_.empty());
}

TEST_F(MapEditorTest, SaveAsReplacesSeparatorsAndWritesTheNamedFile) {
    auto w = Open(kMapRoute, "");
    // Answers must be queued before the click, because the name question is asked during the
    // click.
    names_ = {"A.B/C"};
    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);  // a map without a name asks for one
    // A new map has no name yet, so the default answer offered is empty.
    EXPECT_EQ(asked_, (std::vector<std::string>{"Save Map|Map Name|"}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->Result(), "A_B_C");
    // `rfind` with position 0 checks a prefix: the file starts with the version line, followed by
    // the map name with its extension.
    EXPECT_EQ(FileText("A_B_C.zcm").rfind("ZAV=1.1\r\nMAPNAME=A_B_C.zcm\r\n", 0), 0u);
    // Outer spaces are trimmed, and each ':', '\\' and '.' left inside, the trailing dot included,
    // becomes '_'.
    EXPECT_EQ(MapNameFromAnswer(" x:y\\z. "), "x_y_z_");

    w = Open(kMapRoute, "A_B_C");
    names_ = {"Copy"};
    QTest::mouseClick(w->SaveAsButton(), Qt::LeftButton);
    // "Save As" on a named map offers its current name as the default, and the original file is
    // kept beside the copy.
    EXPECT_EQ(asked_.back(), "Save Map|Map Name|A_B_C");
    EXPECT_EQ(w->Result(), "Copy");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Copy.zcm"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "A_B_C.zcm"));

    // Saving over another map asks first; No keeps both files as they were.
    w = Open(kMapRoute, "Copy");
    names_ = {"A_B_C"};
    // The first yes/no question is answered No.
    fake_.yesNoAnswers = {false};
    QTest::mouseClick(w->SaveAsButton(), Qt::LeftButton);
    EXPECT_EQ(fake_.calls.back(), "AskYesNo(Save Map|A map named A_B_C exists already. Replace it?)");
    EXPECT_TRUE(w->isVisible());
    // After No, the editor stays open and keeps its own map name, and no file is replaced.
    EXPECT_EQ(w->Map().MapName(), "Copy.zcm");
}

TEST_F(MapEditorTest, AnEmptyOrCancelledNameSavesNothing) {
    auto w = Open(kMapReading, "");
    // A cancelled answer, an empty one and one of only spaces are each refused without any further
    // question and without writing a file.
    names_ = {std::nullopt, std::string(), std::string("   ")};
    for (int i = 0; i < 3; ++i) QTest::mouseClick(w->SaveAsButton(), Qt::LeftButton);
    EXPECT_EQ(asked_.size(), 3u);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Result(), "");
    // An empty name must not produce a file named only by the extension.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));  // no ".zrm" named by the extension alone
    EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(MapEditorTest, DeleteAsksThenRemovesTheFileAndAnswersDeleted) {
    std::ofstream(folder_ / "Old.zom") << "ZAV=1.1\r\n";
    auto w = Open(kMapOrphan, "Old");
    // The answers are used in order: the first Delete is refused, the second confirmed.
    fake_.yesNoAnswers = {false, true};
    QTest::mouseClick(w->DeleteButton(), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Old.zom"));
    QTest::mouseClick(w->DeleteButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Old.zom"));
    // A deleted map answers `kMapDeleted` in place of a name.
    EXPECT_EQ(w->Result(), kMapDeleted);
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"AskYesNo(Delete Map|Delete the map Old?)",
                                                     "AskYesNo(Delete Map|Delete the map Old?)"}));
}

// Closing (Escape or the close box) with changes not saved asks first: Save writes them and closes,
// Discard closes and leaves the file as it was, Cancel keeps the window open with the changes. Nothing
// changed: the window closes without a question and answers the name it was given.
TEST_F(MapEditorTest, ClosingWithUnsavedChangesAsksToSaveDiscardOrCancel) {
    // The file is rewritten with this text before each case, so `written` can be judged by
    // comparing against it.
    const std::string stored = "ZAV=1.1\r\nMAPTYPE=1\r\n";
    struct Case {
        const char* answer;
        bool escape;  // else the close box
        bool change;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"cmdDiscard", true, true, true, false},  {"cmdCancel", true, true, false, false},
        {"cmdSave", true, true, true, true},      {"cmdCancel", false, true, false, false},
        {"cmdDiscard", false, true, true, false}, {"cmdCancel", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.escape ? " Escape" : " close box") + (c.change ? "" : " unchanged"));
        // `trunc` restores the original file before each case, so a Save case cannot affect the
        // cases after it.
        std::ofstream(folder_ / "Keep.zcm", std::ios::trunc) << stored;
        auto w = Open(kMapRoute, "Keep");
        if (c.change) Choose(w->TypeList(), "Delimited");
        // `SaveQuestion` answers the close question with the named button and records each
        // question as "title|text".
        test::SaveQuestion question(c.answer);
        if (c.escape)
            QTest::keyClick(w.get(), Qt::Key_Escape);
        else
            w->close();
        EXPECT_EQ(question.asked,
                  c.change ? QStringList{"Edit Route Map: Keep|Save changes to the map Keep?"} : QStringList{});
        EXPECT_EQ(w->isVisible(), !c.closes);
        // The result stays the name the editor was opened with in every case: saved, discarded,
        // cancelled or unchanged.
        EXPECT_EQ(w->Result(), "Keep");
        EXPECT_EQ(FileText("Keep.zcm") != stored, c.written);
        if (!c.closes) {
            // A cancelled close keeps the unsaved type choice in the open window.
            EXPECT_EQ(w->TypeList()->currentText(), "Delimited");  // the edits are still there
        }
    }
    // A new map, named only when saved.
    auto w = Open(kMapRoute, "");
    Choose(w->TypeList(), "Delimited");
    test::SaveQuestion question("cmdDiscard");
    w->close();
    // A new map is called "the new map" in the question, since it has no name yet.
    EXPECT_EQ(question.asked, QStringList{"New Route Map|Save changes to the new map?"});
    // Discard wrote no file, so the folder holds only the file left by the loop.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);  // Keep.zcm alone
}

TEST_F(MapEditorTest, EveryControlHasANameAndTheKeyboardReadsTheWindowInOrder) {
    auto w = Open(kMapReading, "");
    // Delimited, plus a mapped date field, makes the delimiter, quote, position, width, align, pad
    // and format controls visible, so they are included in both the name check and the tab order.
    Choose(w->TypeList(), "Delimited");
    Select(*w, "ReadingDate");
    Choose(w->ActionList(), "Write to Destination");
    // An empty list means no visible control lacks an accessible name.
    EXPECT_EQ(test::UnnamedControls(w.get()), QStringList{});
    EXPECT_EQ(w->Fields()->accessibleName(), "ZAV Data Fields");
    EXPECT_EQ(w->LengthBox()->accessibleName(), "Record Length");
    EXPECT_EQ(test::TabOrder(w->TypeList()),
              (QStringList{"cboType", "cboDelimiter", "cboQuote", "cboFilter", "cboTerminator", "txtLength",
                           "lstFields", "cboAction", "txtPosition", "txtWidth", "cboAlign", "cboPad", "cboFormat",
                           "cmdSaveAs", "cmdSave"}));  // "Delete" waits for a saved map
}

}  // namespace
}  // namespace zav
