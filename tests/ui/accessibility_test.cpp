// Every window of the desktop, built offscreen, as a keyboard and a screen-reader user meet it: no control
// without an accessible name (text boxes, combo boxes and lists named by their captions, not by what they
// hold), every caption tied to its field, every button, tab and menu item reachable by a key of its own,
// and Tab walking the controls in the intended order (on each tab of a window with tabs).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "accessibility_support.h"
#include "advanced/advanced.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "exchange/exchange.h"
#include "maps/map_use.h"
#include "setup/registry_store.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"
#include "ui/frm_about.h"
#include "ui/frm_adv_dialogs.h"
#include "ui/frm_advanced.h"
#include "ui/frm_favorites.h"
#include "ui/frm_login.h"
#include "ui/frm_main.h"
#include "ui/frm_map_edit.h"
#include "ui/frm_options.h"
#include "ui/frm_preview.h"
#include "ui/frm_prompt_unit.h"
#include "ui/frm_prompt_variables.h"
#include "ui/frm_reports.h"
#include "ui/frm_splash.h"
#include "ui/frm_summary.h"
#include "ui/frm_unit_install.h"
#include "ui/frm_zav_view.h"
#include "ui/input_box.h"
#include "ui/report_status_window.h"
#include "ui/text_view.h"

namespace zav {
namespace {

// Builds every window of the program offscreen and checks it the way a keyboard or screen-reader
// user meets it. The fixture gives all windows one temporary home folder, a registry store inside
// it, exchange and advanced settings objects reading that store, and a fake frontend held for the
// test's lifetime. A table of WindowCase entries says how to open each window, which control Tab
// starts from and the expected Tab walk for each tab page. One test walks the table: it shows each
// window, checks its object name and accessible name, then on every page runs the shared helpers
// and compares the Tab order.
class AccessibilityTest : public ::testing::Test {
  public:
    // Points the exchange at the temporary home, creates the folder tree hotsync/Reader 1/Install
    // under it and adds a favorite for "Reader 1", so windows built from these objects find one
    // unit folder and one favorite rather than none.
    AccessibilityTest() {
        exchange_.HomeFolder = home_.Path();
        std::filesystem::create_directories(home_ / "hotsync" / "Reader 1" / "Install");
        advanced_.AddFavorite("Reader 1", "r1.pdb");
    }

    // The folder the store file lives in and the home folder handed to several windows.
    test::TempDir home_;
    // Declared after home_ and before exchange_ and advanced_: members are built in declaration
    // order, so the path from home_ is ready here and the two objects below get an already built
    // store.
    RegistryStore store_{home_ / "registry.sqlite3"};
    clsExchange exchange_{store_};
    clsAdvanced advanced_{store_, false};
    // scoped_ is built from fake_ and declared after it, so it is destroyed before fake_ at the
    // end of each test.
    test::FakeFrontend fake_;
    ScopedFrontend scoped_{fake_};
};

// One window: how to build it, the control Tab starts from, and the order Tab walks (one list per tab
// for a window with tabs).
struct WindowCase {
    // The object name the built window must carry; it also labels the trace and the screenshot
    // file.
    const char* name;
    // Builds the window from the fixture's shared objects, and may first set those objects up, as
    // the frmOptions case does with two exchange settings.
    std::function<std::unique_ptr<QWidget>(AccessibilityTest&)> open;
    // Object name of the control Tab starts from, looked up first as the window itself and then
    // among its children; nullptr skips the Tab check and requires orders to be empty.
    const char* first;
    // One expected walk per tab page, in tab index order; a window without a QTabWidget has
    // exactly one list.
    std::vector<QStringList> orders;
};

TEST_F(AccessibilityTest, EveryWindowIsNamedTiedAndReachableByKeyboard) {
    const QString tabBar = "qt_tabwidget_tabbar";
    const std::vector<WindowCase> windows = {
        {"frmMain",
         [](AccessibilityTest& t) {
             auto w = std::make_unique<frmMain>(t.exchange_, t.store_, t.home_.Path(), "zavdepot");
             // Gives each of the three conversions a handler that returns true, so the main window
             // is built with all three set.
             for (const Conversion c : {Conversion::Route, Conversion::ReRead, Conversion::Reading})
                 w->SetConversion(c, {[] { return true; }});
             return w;
         },
         "cmdRoute",
         {{"cmdRoute", "cmdRouteEdit", "cmdReRead", "cmdReReadEdit", "cmdReading", "btnLog", "btnClear", "cmdSetup",
           "btnAdvanced", "btnInstall", "txtLog"}}},
        {"frmSplash", [](AccessibilityTest&) { return std::make_unique<frmSplash>(); }, nullptr, {}},
        {"frmAbout", [](AccessibilityTest&) { return std::make_unique<frmAbout>(); }, "cmdOK", {{"cmdOK"}}},
        {"frmLogin",
         [](AccessibilityTest& t) { return std::make_unique<frmLogin>(t.advanced_); },
         "txtUserName",
         {{"txtUserName", "txtPassword", "cmdOK", "cmdCancel"}}},
        {"frmOptions",
         [](AccessibilityTest& t) {
             t.exchange_.OrphanConvert = 1;  // the orphan frame shown, with its controls
             t.exchange_.AutoInstall = -1;   // the unit list and its check boxes enabled
             return std::make_unique<frmOptions>(t.exchange_);
         },
         "tbsOptions",
         {
             {"tbsOptions", "txtSource1", "cmdBrowseSource1", "txtDestination1", "cmdBrowseDestination1", "cboFormat1",
              "cboMap1", "cmdNewMap1", "cmdOK", "cmdCancel", "cmdApply"},
             {"tbsOptions", "txtSource2", "cmdBrowseSource2", "txtDestination2", "cmdBrowseDestination2", "cboFormat2",
              "cboMap2", "cmdNewMap2", "cmdOK", "cmdCancel", "cmdApply"},
             {"tbsOptions", "txtSource3", "cmdBrowseSource3", "txtDestination3", "cmdBrowseDestination3", "cboMap3",
              "cmdNewMap3", "chkAutoReRead", "chkOrphanConvert", "optOrphanReplace", "optOrphanAppend",
              "txtDestination99", "cmdBrowseDestination99", "cboMap99", "cmdNewMap99", "cmdOK", "cmdCancel",
              "cmdApply"},
             {"tbsOptions", "optInstall", "lstUnits", "chkPrompt", "chkLeave", "optJustWrite", "cmdOK", "cmdCancel",
              "cmdApply"},
         }},
        {"frmMapEdit",
         [](AccessibilityTest& t) {
             auto w = std::make_unique<frmMapEdit>(t.home_.Path());
             // Opens a reading map with an empty second argument and the extension the reading map
             // uses, so the editor shows its fields for the walk below.
             w->Open(kMapReading, "", MapUseExtension(kMapReading));
             return w;
         },
         "cboType",
         {{"cboType", "cboFilter", "cboTerminator", "txtLength", "lstFields", "cboAction", "cmdSaveAs", "cmdSave"}}},
        {"frmAdvanced",
         [](AccessibilityTest& t) { return std::make_unique<frmAdvanced>(t.advanced_, t.home_.Path(), nullptr); },
         "qt_tabwidget_tabbar",
         {{"chkUseLogin", "lstLogin", "cmdAddLogin", "cmdClose", "tabAdvanced"},
          {"optMessageType0", "optMessageType1", "optMessageType2", "lstMessage", "cmdAddMessage", "cmdClose",
           "tabAdvanced"},
          {"optChangeoutType0", "optChangeoutType1", "optChangeoutType2", "optChangeoutType3", "lstChangeout",
           "cmdAddChangeout", "cmdClose", "tabAdvanced"},
          {"lstSkip", "cmdAddSkip", "cmdClose", "tabAdvanced"},
          {"cboIndexControl", "optTokenType0", "optTokenType1", "lstToken", "cmdAddToken", "cmdClose", "tabAdvanced"},
          {"chkUseFavorite", "lstFavorite", "cmdAddFavorite", "cmdClose", "tabAdvanced"},
          {"cboAlertOutOfBounds", "cboAlertRollover", "cboAlertTamper", "cmdClose", "tabAdvanced"}}},
        {"frmAdvLogin",
         [](AccessibilityTest& t) { return std::make_unique<frmAdvLogin>(t.advanced_, nullptr); },
         "txtLoginID",
         {{"txtLoginID", "txtPassword", "chkSupervisor", "cmdSave", "cmdCancel", "cmdDelete"}}},
        {"frmAdvMessage",
         [](AccessibilityTest& t) { return std::make_unique<frmAdvMessage>(t.advanced_, nullptr); },
         "txtRouteNbr",
         {{"txtRouteNbr", "chkAny", "txtMeterID", "txtMessage", "cmdSave", "cmdCancel", "cmdDelete"}}},
        {"frmAdvChangeout",
         [](AccessibilityTest& t) { return std::make_unique<frmAdvChangeout>(t.advanced_, nullptr); },
         "txtCode",
         {{"txtCode", "txtDescription", "cmdSave", "cmdCancel", "cmdDelete"}}},
        {"frmAdvSkip",
         [](AccessibilityTest& t) { return std::make_unique<frmAdvSkip>(t.advanced_, nullptr); },
         "txtCode",
         {{"txtCode", "txtDescription", "cmdSave", "cmdCancel", "cmdDelete"}}},
        {"frmAdvToken",
         [](AccessibilityTest& t) { return std::make_unique<frmAdvToken>(t.advanced_, nullptr); },
         "txtToken",
         {{"txtToken", "cmdSave", "cmdCancel", "cmdDelete"}}},
        {"frmAdvFavorite",
         [](AccessibilityTest& t) { return std::make_unique<frmAdvFavorite>(t.advanced_, t.home_.Path(), nullptr); },
         "txtUnitID",
         {{"txtUnitID", "txtPathName", "cmdBrowse", "cmdSave", "cmdCancel", "cmdDelete"}}},
        {"frmFavorites",
         [](AccessibilityTest& t) { return std::make_unique<frmFavorites>(t.advanced_, t.home_.Path(), nullptr); },
         "lstFavorites",
         {{"lstFavorites", "cmdClose"}}},  // "Use" waits for a usable line
        {"frmPromptUnit",
         [](AccessibilityTest&) {
             return std::make_unique<frmPromptUnit>(std::vector<std::string>{"Reader 1", "Reader 2"}, nullptr);
         },
         "lstUnits",
         {{"lstUnits", "btnAction1"}}},  // "Install" waits for a unit
        {"frmPromptVariables",
         [](AccessibilityTest&) {
             // Box names carry the field's index in this list: ReadDate, at index 1, has no box,
             // so the walk goes from txtVariable0 straight to txtVariable2.
             return std::make_unique<frmPromptVariables>(
                 std::vector<PromptField>{{"ReaderID", 1, true}, {"ReadDate", 4, false}, {"Cycle", 2, false}}, nullptr);
         },
         "txtVariable0",
         {{"txtVariable0", "txtVariable2", "cmdOK", "cmdCancel"}}},  // a date has no box
        {"frmUnitInstall",
         [](AccessibilityTest& t) {
             return std::make_unique<frmUnitInstall>(t.home_.Path(), "ZAVELKORN.PRC", nullptr);
         },
         "List1",
         {{"List1", "chkMeazura", "btnAction1"}}},
        {"frmZAVView",
         [](AccessibilityTest&) {
             auto w = std::make_unique<frmZAVView>();
             // The fixture file is found under the source folder ZAV_SOURCE_DIR names, not under
             // the temporary home.
             w->Load(std::filesystem::path(ZAV_SOURCE_DIR) / "tests/fixtures/zav/readings_v2.pdb");
             return w;
         },
         "lstRoutes",
         {{"lstRoutes", "lstMeters", "cmdSummary"}}},  // a readings database offers its summary
        {"frmSummary",
         [](AccessibilityTest&) {
             auto w = std::make_unique<frmSummary>();
             w->Load(std::filesystem::path(ZAV_SOURCE_DIR) / "tests/fixtures/zav/readings_v2.pdb");
             return w;
         },
         "lstSummary",
         {{"lstSummary", "fraChart", "cmdSave", "cmdPrint", "cmdClose"}}},  // no positions: no map
        {"frmReports",
         [](AccessibilityTest&) { return std::make_unique<frmReports>(); },
         "chkReport32",
         {{"chkReport32", "cmdReport32", "cmdSummaryWindow", "chkReport2", "cmdReport2", "chkReport4", "cmdReport4",
           "chkReport8", "cmdReport8", "chkReport16", "cmdReport16", "cmdContinue", "cmdClose"}}},
        {"frmPreview",
         [](AccessibilityTest&) { return std::make_unique<frmPreview>(); },
         "cmdFIRST",
         {{"cmdFIRST", "cmdPREV", "spnPage", "cmdNEXT", "cmdLAST", "cmdZOOMOUT", "cmdZOOMIN", "cmdFITWIDTH",
           "cmdFITPAGE", "cmdPRINT", "cmdPDF", "cmdCLOSE", "fraPage"}}},
        {"Dialog",
         [](AccessibilityTest&) { return std::make_unique<ReportStatusWindow>(); },
         "cmdCancel",
         {{"cmdCancel"}}},
        {"frmTextView",
         [](AccessibilityTest& t) {
             auto w = std::make_unique<frmTextView>();
             // A one-line file is written first so the viewer has real text to load; its path goes
             // through std::string into a QString.
             WriteFileBytes(t.home_ / "route.dat", "1,2,3\r\n");
             w->Load(QString::fromStdString((t.home_ / "route.dat").string()));
             return w;
         },
         "txtText",
         {{"txtText", "cmdClose"}}},
        {"frmInputBox",
         [](AccessibilityTest&) { return std::make_unique<InputBox>("Map Name", "Save Map", "Billing", nullptr); },
         "txtInput",
         {{"txtInput", "cmdOK", "cmdCancel"}}},
    };
    for (const WindowCase& c : windows) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.open(*this);
        // Showing the window and letting pending events run settles layout and focus before any
        // accessibility query.
        window->show();
        QApplication::processEvents();
        // The case name is the expected object name, so the report status window is the one named
        // "Dialog".
        EXPECT_EQ(window->objectName(), c.name);
        QAccessibleInterface* self = QAccessible::queryAccessibleInterface(window.get());
        // A name made only of spaces counts as missing, since it is trimmed first.
        EXPECT_FALSE(self->text(QAccessible::Name).trimmed().isEmpty()) << "the window itself is named";
        // Only the first QTabWidget found below the window is paged; without one the window counts
        // as a single page.
        auto* tabs = window->findChild<QTabWidget*>();
        const int pages = tabs ? tabs->count() : 1;
        // A case with a start control needs one order per page (four for frmOptions, seven for
        // frmAdvanced); a case without one, like frmSplash, needs none. ASSERT returns from the
        // test body, so a mismatch stops the checks of every later window too.
        ASSERT_EQ(c.orders.size(), static_cast<std::size_t>(c.first ? pages : 0));
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(tabs ? PlainCaption(tabs->tabText(page)).toStdString() : std::string("the window"));
            // Switching pages before the checks lets the helpers see the controls of the current
            // page.
            if (tabs) tabs->setCurrentIndex(page);
            QApplication::processEvents();
            // Each helper gives the names of the controls it finds at fault; comparing with an
            // empty list prints those names when the check fails.
            EXPECT_EQ(test::UnnamedControls(window.get()), QStringList{});
            EXPECT_EQ(test::ControlsReadByValue(window.get()), QStringList{});
            EXPECT_EQ(test::UntiedLabels(window.get()), QStringList{});
            EXPECT_EQ(test::KeyboardProblems(window.get()), QStringList{});
            // With $ZAV_SCREENSHOTS set, every window (each tab) is pictured for looking at its layout.
            if (const QString folder = qEnvironmentVariable("ZAV_SCREENSHOTS"); !folder.isEmpty()) {
                QDir().mkpath(folder);
                // For frmOptions on page index 1 the file is window-frmOptions-tab2.png; a window
                // without tabs, such as frmAbout, gives window-frmAbout.png.
                window->grab().save(folder + "/window-" + c.name + (tabs ? QString("-tab%1").arg(page + 1) : "") +
                                    ".png");
            }
            // Comes after the checks above, so a window with no start control still has those
            // checked on every page.
            if (!c.first) continue;
            // frmAdvanced starts from qt_tabwidget_tabbar, the object name Qt gives a QTabWidget's
            // own bar, found here as a child of the window.
            auto* first = window->objectName() == c.first ? window.get() : window->findChild<QWidget*>(c.first);
            // As above, a missing start control ends the whole test, not only this window.
            ASSERT_NE(first, nullptr) << c.first;
            EXPECT_EQ(test::TabOrder(first), c.orders[static_cast<std::size_t>(page)]);
        }
    }
}

}  // namespace
}  // namespace zav
