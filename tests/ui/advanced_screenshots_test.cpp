// Pictures of the advanced options window's tabs, its edit dialogs and the favorites picker, for looking
// at their layout. Written only when ZAV_SCREENSHOTS names a folder (run under a real display, e.g.
// xvfb-run with QT_QPA_PLATFORM=xcb); otherwise skipped.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>

#include "advanced_support.h"
#include "core/file_io.h"
#include "install/hotsync.h"
#include "ui/frm_adv_dialogs.h"
#include "ui/frm_advanced.h"
#include "ui/frm_favorites.h"

namespace zav {
namespace {

// Shows the window, lets pending events run and waits 50 ms so layout and painting settle before
// the grab. The PNG goes into the folder ZAV_SCREENSHOTS names, and the assertion fails the test
// if the file cannot be written, for example when that folder does not exist.
void Save(QWidget& window, const QString& name) {
    window.show();
    QApplication::processEvents();
    QTest::qWait(50);
    ASSERT_TRUE(window.grab().save(qEnvironmentVariable("ZAV_SCREENSHOTS") + "/" + name + ".png"));
}

// Pictures the modal dialog of type T that `open` shows, then closes it.
template <typename T>
void SaveModal(const QString& name, const std::function<void()>& open, std::function<void(T*)> prepare = {}) {
    // The handler is set up before `open` runs, because `open` shows the dialog modally and
    // returns only once the handler closes it. `name` and `prepare` are captured by value since
    // the handler runs later, from inside that modal loop.
    test::WhenModal<T>([name, prepare](T* dialog) {
        if (prepare) prepare(dialog);
        Save(*dialog, name);
        test::SaveQuestion discard("cmdDiscard");  // what `prepare` typed is not kept
        // Rejecting ends the modal loop, so `open` returns and the next picture can be taken.
        dialog->reject();
    });
    open();
}

class AdvancedScreenshots : public test::AdvancedFixture {};

TEST_F(AdvancedScreenshots, TabsDialogsAndPicker) {
    if (qEnvironmentVariableIsEmpty("ZAV_SCREENSHOTS")) GTEST_SKIP() << "ZAV_SCREENSHOTS is not set";
    // A HotSync user with no favorite gives the favorites tab a line with no path;
    // "favorite-edit-user" below edits this user.
    HotSyncDesktop(home_.Path()).UmAddUser("Reader 3", 0);
    advanced_.AddLogin("Boss", "secret", "S");
    advanced_.AddLogin("Reader", "pw", "");
    advanced_.AddMessage("Account", "0412", "100234567", "Dog in yard");
    advanced_.AddMessage("Account", "ANY", "1001", "Gate code 12");
    advanced_.AddMessage("Account", "04120000001", "1002", "Call first");
    advanced_.AddChangeout("RC", "01", "Broken register");
    advanced_.AddChangeout("RC", "02", "A description of more than thirty characters in all");
    advanced_.AddSkip("DOG", "Dog in yard");
    advanced_.AddSkip("LOCK", "Gate locked");
    std::filesystem::create_directories(home_ / "units");
    // The three favorites cover a path to a file that exists under the home, a path outside it,
    // and an empty path.
    WriteFileBytes(home_ / "units/r1.pdb", "readings");
    advanced_.AddFavorite("Reader 1", (home_ / "units/r1.pdb").string());
    advanced_.AddFavorite("Reader 2", "/mnt/handhelds/reader2/ReadingZAV.pdb");
    advanced_.AddFavorite("Reader 4", "");
    advanced_.UseFavorite(true);

    frmAdvanced window(advanced_, home_.Path(), nullptr);
    // One picture per tab, numbered from 1.
    for (int tab = 0; tab < window.Tabs()->count(); ++tab) {
        window.Tabs()->setCurrentIndex(tab);
        Save(window, QString("advanced-tab%1").arg(tab + 1));
    }
    frmFavorites picker(advanced_, home_.Path(), nullptr);
    Save(picker, "favorites");
    for (const char* unit : {"Reader 1", "Reader 2", "Reader 4"}) advanced_.DeleteFavorite(unit);
    // Moving to tab 0 first makes the switch back to Favorites a real change, so the tab reloads
    // its list without the deleted paths; setting the index it already has would not.
    window.Tabs()->setCurrentIndex(0);
    window.Tabs()->setCurrentIndex(frmAdvanced::kFavorites);
    Save(window, "advanced-tab6-no-paths");

    clsAdvanced& adv = advanced_;
    // Each dialog is a temporary made inside `open`, so it is gone once the picture is taken and
    // it is rejected.
    SaveModal<frmAdvLogin>("login-edit", [&] { frmAdvLogin(adv, nullptr).Display(AdvMode::Edit, "Boss"); });
    SaveModal<frmAdvChangeout>("changeout-edit",
                               [&] { frmAdvChangeout(adv, nullptr).Display(AdvMode::Edit, "RC", "01"); });
    SaveModal<frmAdvSkip>("skip-add", [&] { frmAdvSkip(adv, nullptr).Display(AdvMode::Add, ""); });
    SaveModal<frmAdvToken>("token-add", [&] { frmAdvToken(adv, nullptr).Display(AdvMode::Add, "Address", ""); });
    SaveModal<frmAdvFavorite>("favorite-edit-user",
                              [&] { frmAdvFavorite(adv, home_.Path(), nullptr).Display(AdvMode::Edit, "Reader 3"); });
    SaveModal<frmAdvMessage>(
        "message-add", [&] { frmAdvMessage(adv, nullptr).Display(AdvMode::Add, "SerialNbr", "", ""); },
        [](frmAdvMessage* d) { QTest::keyClicks(d->RouteNbr(), "0412"); });
    SaveModal<frmAdvMessage>("message-edit-any",
                             [&] { frmAdvMessage(adv, nullptr).Display(AdvMode::Edit, "Account", "ANY", "1001"); });
}

}  // namespace
}  // namespace zav
