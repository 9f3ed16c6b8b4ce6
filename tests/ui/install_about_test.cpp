// The install window (its units, the enabling rule of Install, what it schedules), the About window,
// and the main window's commands that open them and the viewer.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "accessibility_support.h"
#include "core/file_io.h"
#include "core/identity.h"
#include "exchange/exchange.h"
#include "install/hotsync.h"
#include "install/unit_install.h"
#include "setup/registry_store.h"
#include "support/temp_dir.h"
#include "ui/accessible_names.h"
#include "ui/frm_about.h"
#include "ui/frm_splash.h"
#include "ui/frm_unit_install.h"
#include "ui_support.h"

namespace zav {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// Changes the check state directly; the window has to react to the item change itself, as
// Install's enabling below shows.
void Tick(QListWidget* list, int row, bool on) { list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }

class InstallWindowTest : public ::testing::Test {
  protected:
    // Registers units with the desktop's user list in the home folder, in the order given.
    void AddUnits(std::initializer_list<const char*> names) {
        HotSyncDesktop desktop(home_.Path());
        for (const char* name : names) desktop.UmAddUser(name, 0);
    }
    // Writes the program and the two support files into the home folder, each holding its own
    // name, so the install has something to copy.
    void AddProgramFiles() {
        for (const char* f : {"ZAVELKORN.PRC", kMeazuraLibFile, kMeazuraStartupPatchFile}) WriteFileBytes(home_ / f, f);
    }
    // Files scheduled for a unit go into home/hotsync/<unit>/Install.
    fs::path Install(const std::string& unit) const { return home_ / "hotsync" / unit / "Install"; }
    // Counts the entries in a unit's install folder, or 0 when that folder was never made.
    std::size_t Scheduled(const std::string& unit) const {
        return fs::exists(Install(unit)) ? static_cast<std::size_t>(std::distance(fs::directory_iterator(Install(unit)),
                                                                                  fs::directory_iterator()))
                                         : 0;
    }
    // Opens the window and acts on it while it is shown.
    void Run(std::function<void(frmUnitInstall*)> act) {
        // The action is armed before the window exists; Display() runs the window modally and
        // returns when it closes.
        test::WhenModal<frmUnitInstall>(std::move(act));
        frmUnitInstall window(home_.Path(), "ZAVELKORN.PRC");
        window.Display();
    }

    test::TempDir home_;
    // The fake receives every message and log line for the fixture's lifetime; scoped_ is declared
    // after it, so it is released first.
    test::FakeFrontend fake_;
    ScopedFrontend scoped_{fake_};
};

TEST_F(InstallWindowTest, ListsTheUnitsWithCheckBoxesAndInstallFollowsTheTicks) {
    AddUnits({"Unit 2", "Unit 1", "Route Truck"});
    Run([](frmUnitInstall* w) {
        EXPECT_EQ(w->windowTitle(), "Install to Unit(s)");
        EXPECT_EQ(PlainCaption(w->Meazura()->text()), "Include files required for Meazura");
        EXPECT_FALSE(w->Meazura()->isChecked());
        EXPECT_EQ(w->InstallButton()->text(), "&Install Unit(s)");
        EXPECT_EQ(w->CancelButton()->text(), "&Cancel");
        EXPECT_EQ(w->InstallButton()->property("tag").toString(), "INSTALL");
        EXPECT_EQ(w->CancelButton()->property("tag").toString(), "CANCEL");
        QListWidget* units = w->Units();
        ASSERT_EQ(units->count(), 3);
        QStringList names;
        for (int i = 0; i < units->count(); ++i) {
            names << units->item(i)->text();
            EXPECT_TRUE(units->item(i)->flags() & Qt::ItemIsUserCheckable);
            EXPECT_EQ(units->item(i)->checkState(), Qt::Unchecked);
        }
        // Added as Unit 2, Unit 1, Route Truck but listed as below, so the window does not keep
        // the order of adding.
        EXPECT_EQ(names, (QStringList{"Route Truck", "Unit 1", "Unit 2"})) << "the snapshot's order";
        EXPECT_FALSE(w->InstallButton()->isEnabled());

        Tick(units, 1, true);
        EXPECT_TRUE(w->InstallButton()->isEnabled());
        Tick(units, 1, false);
        // Install stays enabled while at least one unit is ticked, and turns off when the last
        // tick goes.
        EXPECT_FALSE(w->InstallButton()->isEnabled()) << "unticking the only ticked unit";
        Tick(units, 0, true);
        Tick(units, 2, true);
        Tick(units, 0, false);
        EXPECT_TRUE(w->InstallButton()->isEnabled()) << "one unit is still ticked";

        // The keyboard: Space on the current line ticks it.
        Tick(units, 2, false);
        // Key presses need an active window with focus; if activation fails, the ASSERT leaves
        // only this lambda.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        units->setFocus();
        units->setCurrentRow(1);
        QTest::keyClick(units, Qt::Key_Space);
        EXPECT_EQ(units->item(1)->checkState(), Qt::Checked);
        EXPECT_TRUE(w->InstallButton()->isEnabled());

        EXPECT_EQ(test::UnnamedControls(w), QStringList{});
        // The tab order, by object name, runs from the list through the checkbox to the two
        // buttons.
        EXPECT_EQ(test::TabOrder(units), (QStringList{"List1", "chkMeazura", "btnAction0", "btnAction1"}));
        QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    });
    // Cancel creates no install folder at all.
    EXPECT_EQ(Scheduled("Unit 1"), 0u) << "Cancel schedules nothing";
    EXPECT_TRUE(fake_.calls.empty());
}

// Two ticked units with the Meazura files: per unit in list order, the program, the support library
// and the startup patch, each logged, then a summary. With none of them in the home folder, each missing
// file is said once (not once per unit) and logged.
TEST_F(InstallWindowTest, TwoUnitsWithMeazuraScheduleSixFilesInOrder) {
    AddUnits({"Unit 1", "Unit 2", "Unit 3"});
    // Ticks rows 2 and 0, Unit 3 before Unit 1; the log below still follows list order, Unit 1
    // first.
    auto tickFirstAndLast = [](frmUnitInstall* w) {
        Tick(w->Units(), 2, true);
        Tick(w->Units(), 0, true);
        w->Meazura()->setChecked(true);
        QTest::mouseClick(w->InstallButton(), Qt::LeftButton);
    };
    Run(tickFirstAndLast);
    // In this first run none of the three files exist in the home folder.
    const std::string notFound = "Application not found in " + home_.Path().string() + ": ";
    const std::string why = ": No such file or directory";
    // Each missing file is reported once although two units are ticked: three messages, not six.
    EXPECT_EQ(fake_.calls, (V{"ShowMessage(Marquand|" + notFound + "ZAVELKORN.PRC" + why + ")",
                              "ShowMessage(Marquand|" + notFound + "MeazuraLib_V302b.prc" + why + ")",
                              "ShowMessage(Marquand|" + notFound + "MeazuraStartupPatch_V200b.prc" + why + ")"}));
    // The first log line is the program's error, index 3 a warning that the support extension
    // failed, and the last a summary counting 0 of 6, three files for each of two units.
    ASSERT_EQ(fake_.log.size(), 8u);
    EXPECT_EQ(fake_.log[0], "Error: " + notFound + "ZAVELKORN.PRC" + why);
    EXPECT_EQ(fake_.log[3], "Warning: Meazura Support extension file failed to install");
    EXPECT_EQ(fake_.log.back(), "Warning: Install to Unit(s): 0 of 6 files scheduled for 2 units");

    fake_.calls.clear();
    fake_.log.clear();
    // With the files present all six copies succeed, one Info line each, with no message shown.
    AddProgramFiles();
    Run(tickFirstAndLast);
    EXPECT_TRUE(fake_.calls.empty());
    EXPECT_EQ(fake_.log, (V{"Info: ZAVELKORN.PRC copied to HotSync install folder for Unit 1",
                            "Info: MeazuraLib_V302b.prc copied to HotSync install folder for Unit 1",
                            "Info: MeazuraStartupPatch_V200b.prc copied to HotSync install folder for Unit 1",
                            "Info: ZAVELKORN.PRC copied to HotSync install folder for Unit 3",
                            "Info: MeazuraLib_V302b.prc copied to HotSync install folder for Unit 3",
                            "Info: MeazuraStartupPatch_V200b.prc copied to HotSync install folder for Unit 3",
                            "Info: Install to Unit(s): 6 files scheduled for 2 units"}));
    for (const char* unit : {"Unit 1", "Unit 3"}) {
        for (const char* f : {"ZAVELKORN.PRC", kMeazuraLibFile, kMeazuraStartupPatchFile})
            EXPECT_TRUE(fs::exists(Install(unit) / f)) << unit << " " << f;
    }
    // Unit 2 was never ticked.
    EXPECT_EQ(Scheduled("Unit 2"), 0u);

    // The Meazura choice is not remembered; without it only the program is scheduled.
    Run([](frmUnitInstall* w) {
        EXPECT_FALSE(w->Meazura()->isChecked());
        Tick(w->Units(), 1, true);
        QTest::mouseClick(w->InstallButton(), Qt::LeftButton);
    });
    EXPECT_EQ(Scheduled("Unit 2"), 1u);
    EXPECT_TRUE(fs::exists(Install("Unit 2") / "ZAVELKORN.PRC"));
}

TEST_F(InstallWindowTest, EscAndTheFrameScheduleNothing) {
    AddUnits({"Unit 1"});
    AddProgramFiles();
    // Both ways of leaving without Install, Esc and closing the frame, are tried; a tick alone
    // schedules nothing.
    for (const bool byFrame : {false, true}) {
        Run([byFrame](frmUnitInstall* w) {
            Tick(w->Units(), 0, true);
            if (byFrame)
                w->close();
            else
                QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_EQ(Scheduled("Unit 1"), 0u);
    }
}

TEST_F(InstallWindowTest, WithoutUnitsItSaysSoAndShowsNoWindow) {
    bool shown = false;
    // Without units Display() must not open the window; the timer looks for a modal install window
    // every 20 ms and closes it, so a failing run still ends.
    QTimer guard;  // were the window to open, this notes it and closes it so the test ends
    QObject::connect(&guard, &QTimer::timeout, [&shown] {
        if (auto* w = qobject_cast<frmUnitInstall*>(QApplication::activeModalWidget())) {
            shown = true;
            w->close();
        }
    });
    guard.start(20);
    frmUnitInstall window(home_.Path(), "ZAVELKORN.PRC");
    window.Display();
    EXPECT_FALSE(shown);
    // The message shown instead of the window.
    EXPECT_EQ(fake_.calls, V{"ShowMessage(Marquand|Unable to locate any units!\r\nPerhaps the Palm Desktop software "
                             "is not installed \r\nor is not set up for your login id?)"});
}

TEST(AboutWindow, ShowsTheVersionRecordAndTheQtVersionAndOkClosesIt) {
    frmAbout about;
    QStringList texts;
    // Gathers every label's text, so the check does not depend on which label holds which line.
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    for (const QString& text : SplashTexts()) EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_TRUE(texts.contains("Qt " + QString::fromLatin1(qVersion())));
    EXPECT_EQ(about.windowTitle(), "About ZavDepot");
    // The handler clicks OK during exec(); exec then returns Accepted and the dialog is no longer
    // visible.
    test::WhenModal<frmAbout>([](frmAbout* w) {
        auto* ok = w->findChild<QPushButton*>("cmdOK");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(PlainCaption(ok->text()), "OK");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

// The main window's "Install to Unit(s)", "Viewer..." and "About" open their windows.
TEST_F(InstallWindowTest, MainWindowCommandsOpenTheirWindows) {
    QSettings(kCompanyName, kAppTitle).clear();
    // One unit exists, so Install opens its window instead of the no-units message.
    AddUnits({"Unit 1"});
    RegistryStore store(home_ / "registry.sqlite3");
    clsExchange exchange(store);
    frmMain main(exchange, store, home_.Path(), "zavdepot");
    auto* install = main.findChild<QPushButton*>("btnInstall");
    auto* viewer = main.menuBar()->findChild<QAction*>("mnuViewer");
    auto* about = main.menuBar()->findChild<QAction*>("mnuAbout");
    ASSERT_TRUE(install && viewer && about);
    EXPECT_TRUE(install->isEnabled());
    EXPECT_TRUE(viewer->isEnabled());
    EXPECT_TRUE(about->isEnabled());

    int opened = 0;
    // Each handler counts and closes its window; the count checked after each command proves that
    // command opened its window.
    test::WhenModal<frmUnitInstall>([&opened](frmUnitInstall* w) {
        ++opened;
        EXPECT_EQ(w->Units()->count(), 1);
        w->close();
    });
    install->click();
    EXPECT_EQ(opened, 1);
    // The viewer command starts by asking for a file in a dialog with this title.
    test::WhenModal<QFileDialog>([&opened](QFileDialog* w) {
        ++opened;
        EXPECT_EQ(w->windowTitle(), "Exchange File");
        w->close();
    });
    viewer->trigger();
    EXPECT_EQ(opened, 2);
    test::WhenModal<frmAbout>([&opened](frmAbout* w) {
        ++opened;
        w->close();
    });
    about->trigger();
    EXPECT_EQ(opened, 3);
    // None of the three commands produced a message.
    EXPECT_TRUE(fake_.calls.empty());
}

}  // namespace
}  // namespace zav
