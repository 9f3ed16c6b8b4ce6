// The ZAV file viewer: its two lists over a database read once, the "Viewer..." command with its
// remembered file, the largest databases, and what the lists tell a screen reader.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFileDialog>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <ctime>
#include <iostream>

#include "core/identity.h"
#include "support/fake_frontend.h"
#include "support/large_zav.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"
#include "ui/frm_zav_view.h"
#include "ui/viewer_command.h"
#include "ui_support.h"

namespace zav {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Builds the path of a checked-in fixture under the source tree's tests/fixtures/zav, starting
// from ZAV_SOURCE_DIR, so the tests find it from any working directory.
fs::path Fixture(const char* name) { return fs::path(ZAV_SOURCE_DIR) / "tests" / "fixtures" / "zav" / name; }

// Returns the model's horizontal header texts in column order; Cell and Column find columns by
// these names, so a renamed header makes their lookups fail.
QStringList Headers(const QTableView* list) {
    QStringList names;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        names << list->model()->headerData(c, Qt::Horizontal).toString();
    return names;
}

// The cells of one row, by column header.
QString Cell(const QTableView* list, int row, const QString& column) {
    // indexOf gives -1 for a header that is not there; the EXPECT puts the missing column's name
    // into the failure message.
    const int c = static_cast<int>(Headers(list).indexOf(column));
    EXPECT_GE(c, 0) << column.toStdString();
    return list->model()->index(row, c).data().toString();
}

// Returns one column's cells for every row, top to bottom, looking the column up again for each
// row through Cell.
QStringList Column(const QTableView* list, const QString& column) {
    QStringList cells;
    for (int r = 0; r < list->model()->rowCount(); ++r) cells << Cell(list, r, column);
    return cells;
}

// Gives wall-clock time in fractional milliseconds. CpuMilliseconds turns std::clock ticks
// (process CPU time) into milliseconds, so 2 × CLOCKS_PER_SEC ticks give 2000.0. Together the two
// show whether time went into computing or into waiting.
double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double CpuMilliseconds(std::clock_t ticks) { return 1000.0 * static_cast<double>(ticks) / CLOCKS_PER_SEC; }

class ViewerTest : public ::testing::Test {
  protected:
    // The settings are cleared before each test, so a file remembered by an earlier test or run
    // cannot be preselected in the dialog tests.
    void SetUp() override { QSettings(kCompanyName, kAppTitle).clear(); }
    test::FakeFrontend fake_;
    // Sends the program's Frontend calls to fake_ while the fixture lives, so log lines and
    // message boxes end up in fake_.log and fake_.calls for the tests to check.
    ScopedFrontend scoped_{fake_};
    test::TempDir dir_;
};

TEST_F(ViewerTest, ReadingsOfAVersion2HandheldLeaveTheVersion3FieldsEmpty) {
    frmZAVView viewer;
    ASSERT_TRUE(viewer.Load(Fixture("readings_v2.pdb")));
    EXPECT_EQ(viewer.windowTitle().toStdString(), Fixture("readings_v2.pdb").string());
    EXPECT_EQ(Headers(viewer.Routes()), (QStringList{"Index", "Route", "Meters", "First Read", "Last Read"}));
    QStringList meterColumns{"Sequence", "MeterTagNbr", "MeterType", "Digits", "Decimals", "Reserved1", "PrvReading"};
    EXPECT_EQ(Headers(viewer.Meters()).mid(0, 7), meterColumns);
    EXPECT_EQ(Headers(viewer.Meters()).size(), 38);
    EXPECT_EQ(Headers(viewer.Meters()).last(), "User5");

    // The routes list has exactly one row even though the file also holds an index record.
    ASSERT_EQ(viewer.Routes()->model()->rowCount(), 1) << "the kind 256 route is listed, the index record is not";
    EXPECT_EQ(Cell(viewer.Routes(), 0, "Route"), "0101");
    EXPECT_EQ(Cell(viewer.Routes(), 0, "Meters"), "2");
    // Load makes the first route current, so the meters list already holds that route's two meters
    // without any click.
    EXPECT_EQ(viewer.Routes()->currentIndex().row(), 0) << "the first route is selected";
    EXPECT_EQ(Column(viewer.Meters(), "Sequence"), (QStringList{"10", "20"}));
    EXPECT_EQ(Column(viewer.Meters(), "CurReading"), (QStringList{"1234", "0"}));
    EXPECT_EQ(Column(viewer.Meters(), "InitPulseCount"), (QStringList{"", ""}));
    EXPECT_EQ(Column(viewer.Meters(), "InitTamperCount"), (QStringList{"", ""}));
    // The stored billing name must come back decoded, with its accented letter and its quotes
    // intact.
    EXPECT_EQ(Cell(viewer.Meters(), 0, "BillingName"), QString::fromUtf8("Caf\u00e9 \"Owner\""));
    EXPECT_EQ(Cell(viewer.Meters(), 0, "Message"), "Dog in yard");
}

TEST_F(ViewerTest, WithoutAHeaderOnlyTheFirstFiveFieldsShow) {
    frmZAVView viewer;
    ASSERT_TRUE(viewer.Load(Fixture("no_header.pdb")));
    ASSERT_EQ(viewer.Meters()->model()->rowCount(), 1);
    // Collects every meter column whose first-row cell is not empty. Only three of the first five
    // fields can show up here, because RecType and RouteNbr are not columns of the meters list.
    QStringList filled;
    for (const QString& column : Headers(viewer.Meters()))
        if (!Cell(viewer.Meters(), 0, column).isEmpty()) filled << column;
    EXPECT_EQ(filled, (QStringList{"Sequence", "MeterTagNbr", "MeterType"}));  // with RecType and RouteNbr
}

// Route kinds 1 and 256 are routes, kind 2 meters; orphans, configuration and index records never show.
// Another route's meters come up as it is selected, by mouse or by keyboard, without reading the file.
TEST_F(ViewerTest, SelectingARouteShowsItsMetersFromTheOneReading) {
    test::ReadingsBuilder db(2);
    db.Header(2).Route(1, "0101", kRecRoute).Route(2, "0202");
    db.Meter(1, {{"Sequence", 10}}).Meter(2, {{"Sequence", 20}}).Meter(2, {{"Sequence", 21}});
    // This meter of route 1 comes after route 2's meters in the file, yet it is still listed under
    // route 1, after Sequence 10.
    db.Meter(1, {{"Sequence", 11}});
    // Records of kinds 3 to 7 name route 1. None of them may appear among its meters, which must
    // stay 10 and 11.
    for (const std::int32_t kind : {3, 4, 5, 6, 7}) db.Record(kind, {{"RouteNbr", 1}, {"Sequence", 100 + kind}});
    db.Write(dir_ / "kinds.pdb");

    frmZAVView viewer;
    ASSERT_TRUE(viewer.Load(dir_ / "kinds.pdb"));
    // After this, any route switch can only be served from what Load kept in memory.
    fs::remove(dir_ / "kinds.pdb");  // read once: the lists need the file no more
    EXPECT_EQ(Column(viewer.Routes(), "Route"), (QStringList{"0101", "0202"}));
    EXPECT_EQ(Column(viewer.Meters(), "Sequence"), (QStringList{"10", "11"}));

    viewer.show();
    viewer.Routes()->setFocus();
    // The check follows the key press directly, so moving the current route must refill the meters
    // list at once, without waiting on further events.
    QTest::keyClick(viewer.Routes(), Qt::Key_Down);
    EXPECT_EQ(Column(viewer.Meters(), "Sequence"), (QStringList{"20", "21"}));
    // Targets the centre of row 0's cell in column 1, the Route column, so the mouse click lands
    // on the first route.
    const QRect first = viewer.Routes()->visualRect(viewer.Routes()->model()->index(0, 1));
    QTest::mouseClick(viewer.Routes()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(Column(viewer.Meters(), "Sequence"), (QStringList{"10", "11"}));
    // No log line was written: switching routes never tried to read the file again.
    EXPECT_TRUE(fake_.log.empty());
}

TEST_F(ViewerTest, ListsFillTheWindowAndShowEveryRouteColumnWhole) {
    frmZAVView viewer;
    ASSERT_TRUE(viewer.Load(Fixture("readings_v2.pdb")));
    viewer.resize(900, 500);
    viewer.show();
    const QRect routes = viewer.Routes()->geometry();
    const QRect meters = viewer.Meters()->geometry();
    // The routes list has the same margin above and below: its height is the window height minus
    // its top offset, counted twice.
    EXPECT_EQ(routes.height(), viewer.height() - 2 * routes.top());
    EXPECT_EQ(meters.top(), routes.top());
    EXPECT_EQ(meters.height(), routes.height());
    EXPECT_GT(meters.left(), routes.right());
    // QRect::right() is left + width - 1, hence the +1. The meters list must end exactly one left
    // margin short of the window's right edge.
    EXPECT_EQ(meters.right() + 1, viewer.width() - routes.left());
    EXPECT_LE(viewer.Routes()->horizontalHeader()->length(), viewer.Routes()->viewport()->width())
        << "no route column is cut off";
    for (QAbstractItemView* list : {viewer.Routes(), viewer.Meters()}) {
        const QHeaderView* header = static_cast<QTableView*>(list)->horizontalHeader();
        // Each column must be at least as wide as both its header's hint and its contents' hint,
        // so that no header or cell text is cut off.
        for (int c = 0; c < header->count(); ++c)
            EXPECT_GE(header->sectionSize(c), std::max(header->sectionSizeHint(c), list->sizeHintForColumn(c)))
                << list->objectName().toStdString() << " " << c;
    }
    viewer.resize(500, 300);
    // After shrinking the window, the old margin still holds on the right and at the bottom, so
    // the lists follow the window's size.
    EXPECT_EQ(viewer.Meters()->geometry().right() + 1, 500 - routes.left());
    EXPECT_EQ(viewer.Routes()->height(), 300 - 2 * routes.top());
}

// A screen reader finds two named tables whose cells carry their column's header.
TEST_F(ViewerTest, ListsTellAScreenReaderTheirRowsColumnsAndHeaders) {
    frmZAVView viewer;
    ASSERT_TRUE(viewer.Load(Fixture("readings_v2.pdb")));
    viewer.show();
    for (QTableView* list : {viewer.Routes(), viewer.Meters()}) {
        SCOPED_TRACE(list->objectName().toStdString());
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->role(), QAccessible::Table);
        EXPECT_FALSE(table->text(QAccessible::Name).isEmpty());
        ASSERT_NE(table->tableInterface(), nullptr);
        EXPECT_EQ(table->tableInterface()->rowCount(), list->model()->rowCount());
        EXPECT_EQ(table->tableInterface()->columnCount(), list->model()->columnCount());
        // Tab focus must be part of the list's focus policy, so keyboard users can reach it.
        EXPECT_EQ(list->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // With tab navigation off, Tab moves focus to the next widget instead of between cells;
        // the Tab press further down relies on this.
        EXPECT_FALSE(list->tabKeyNavigation()) << "Tab leaves the list";
    }
    QAccessibleTableInterface* meters = QAccessible::queryAccessibleInterface(viewer.Meters())->tableInterface();
    const int column = static_cast<int>(Headers(viewer.Meters()).indexOf("ServiceAddress"));
    // Row 1 is the second meter of the version-2 fixture. Its ServiceAddress cell must be readable
    // and must name its column header.
    QAccessibleInterface* cell = meters->cellAt(1, column);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "14 Elm St");
    const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.front()->text(QAccessible::Name), "ServiceAddress");

    // Tab moves focus only inside an active window, so the test waits for activation before
    // pressing it.
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    viewer.Routes()->setFocus();
    QTest::keyClick(viewer.Routes(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), viewer.Meters());
}

// The largest databases: 30,000 meters over 40 routes, and 32,767 readings on one route. Each is read
// once; then every route is selected in turn. The figures go to the test log.
TEST_F(ViewerTest, LargestDatabasesOpenAndSwitchRoutesQuickly) {
    struct Case {
        const char* name;
        std::int32_t meters;
        std::int32_t routes;
        bool readings;
    } cases[] = {{"route database", 30000, 40, false}, {"readings database", 32767, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "large.pdb";
        // Writes a fresh database with c.meters meters spread over c.routes routes; c.readings
        // selects the readings kind, which also picks the property name below.
        test::WriteLargeZAV(file, c.meters, c.routes, c.readings);
        frmZAVView viewer;
        viewer.resize(1000, 560);
        viewer.show();
        // Timing starts after show(), so it covers Load and the first paint but not the window's
        // creation.
        const auto start = Clock::now();
        const std::clock_t startCpu = std::clock();
        ASSERT_TRUE(viewer.Load(file));
        QCoreApplication::processEvents();  // paint the first route
        const double openMs = Milliseconds(Clock::now() - start);
        const double openCpuMs = CpuMilliseconds(std::clock() - startCpu);
        EXPECT_EQ(viewer.Routes()->model()->rowCount(), c.routes);

        double slowestMs = 0;
        double totalMs = 0;
        const std::clock_t switchCpu = std::clock();
        int listed = 0;
        // Selects each route in turn and processes events so the list is painted. listed adds up
        // the rows each route shows, and must end equal to c.meters, so no meter is shown twice or
        // lost.
        for (int r = 0; r < c.routes; ++r) {
            const auto t = Clock::now();
            viewer.Routes()->selectRow(r);
            QCoreApplication::processEvents();
            const double ms = Milliseconds(Clock::now() - t);
            slowestMs = std::max(slowestMs, ms);
            totalMs += ms;
            listed += viewer.Meters()->model()->rowCount();
        }
        const double switchCpuMs = CpuMilliseconds(std::clock() - switchCpu);
        EXPECT_EQ(listed, c.meters);
        // The last meter of the last route must carry tag 3100000 + meters - 1, for example
        // 3132766 for 32,767 readings, so meters are listed in order with none missing at the end.
        EXPECT_EQ(Cell(viewer.Meters(), viewer.Meters()->model()->rowCount() - 1, "MeterTagNbr"),
                  QString::number(3100000 + c.meters - 1));
        std::cout << "[ figures  ] " << c.name << ", " << c.meters << " meters over " << c.routes
                  << " route(s): opened and shown in " << openMs << " ms (" << openCpuMs
                  << " ms CPU); switching routes " << totalMs / c.routes << " ms on average (" << switchCpuMs / c.routes
                  << " ms CPU), " << slowestMs << " ms at most\n";
        ::testing::Test::RecordProperty(std::string(c.readings ? "readings" : "route") + "_open_ms",
                                        static_cast<int>(openMs));
        // Generous bounds for a loaded machine: a switch that took seconds would be a regression.
        EXPECT_LT(openMs, 10000);
        EXPECT_LT(slowestMs, 2000);
    }
}

TEST_F(ViewerTest, CommandRemembersTheFileAndPreselectsItNextTime) {
    const fs::path file = Fixture("readings_v2.pdb");
    const QString path = QString::fromStdString(file.string());
    int viewersShown = 0;
    for (int round = 0; round < 2; ++round) {
        // The watcher is armed before RunViewer because RunViewer blocks in the dialog's exec().
        // The callback then runs from inside that event loop.
        test::WhenModal<QFileDialog>([&, round](QFileDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Exchange File");
            EXPECT_EQ(dialog->nameFilters().size(), 2);
            EXPECT_TRUE(dialog->nameFilters().front().startsWith("Palm Database Files (*.pdb"));
            EXPECT_TRUE(dialog->nameFilters().back().startsWith("All Files"));
            EXPECT_EQ(dialog->defaultSuffix(), "pdb");
            if (round == 0) {
                // Round 0 has nothing remembered yet, so the dialog must open in the folder passed
                // to RunViewer.
                EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir_.Path().string().c_str()).canonicalPath())
                    << "starts in the home folder";
            } else {
                EXPECT_EQ(dialog->selectedFiles(), QStringList{path}) << "the remembered file is preselected";
            }
            dialog->selectFile(path);
            // Armed before the dialog is accepted, this watcher keeps polling until the viewer
            // opens modally after the dialog closes. It checks the viewer's two meters and closes
            // it so that RunViewer returns.
            test::WhenModal<frmZAVView>([&](frmZAVView* viewer) {
                ++viewersShown;
                EXPECT_EQ(viewer->windowTitle(), path);
                EXPECT_EQ(viewer->Meters()->model()->rowCount(), 2);
                viewer->close();
            });
            static_cast<QDialog*>(dialog)->accept();
        });
        RunViewer(nullptr, dir_.Path());
    }
    EXPECT_EQ(viewersShown, 2);
    QSettings settings(kCompanyName, kAppTitle);
    // The chosen file is kept under RememberedUse/ViewerFile, and this is what round 1's
    // preselection read back.
    EXPECT_EQ(settings.value("RememberedUse/ViewerFile").toString(), path);
    // A successful view writes no log line and shows no message through the Frontend.
    EXPECT_TRUE(fake_.calls.empty());
    EXPECT_TRUE(fake_.log.empty());
}

// A damaged or missing file: the run-log line and a box, each naming the file and why; no viewer. A
// cancelled dialog remembers nothing.
TEST_F(ViewerTest, UnreadableFileIsLoggedAndShowsNoWindow) {
    // Two damaged fixtures, a .pdb and a .vfs. Each must give the same log line and message, each
    // built from its own path.
    for (const char* name : {"bad_offset_past_end.pdb", "bad_vfs_length_past_end.vfs"}) {
        SCOPED_TRACE(name);
        fake_.log.clear();
        fake_.calls.clear();
        const QString path = QString::fromStdString(Fixture(name).string());
        bool viewerOpened = false;
        QTimer guard;  // were a viewer to open, this notes it and closes it, so the test ends either way
        QObject::connect(&guard, &QTimer::timeout, [&viewerOpened] {
            if (auto* viewer = qobject_cast<frmZAVView*>(QApplication::activeModalWidget())) {
                viewerOpened = true;
                viewer->close();
            }
        });
        // Polls every 20 ms for an unexpected viewer for as long as this case runs.
        guard.start(20);
        // The file is chosen as the remembered one, preselected when the dialog opens: selecting another
        // file by hand would race the dialog's own preselection while it still reads the folder.
        RememberViewerFile(path);
        // Accepts the dialog with the preselected damaged file.
        test::WhenModal<QFileDialog>([](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); });
        RunViewer(nullptr, dir_.Path());
        EXPECT_FALSE(viewerOpened);
        const std::string why = path.toStdString() + ": damaged, or not a route or readings database";
        EXPECT_EQ(fake_.log, std::vector<std::string>{"Error: Could not read ZAV file " + why});
        EXPECT_EQ(fake_.calls,
                  std::vector<std::string>{"ShowMessage(Marquand|Unable to display file\r\nCould not read ZAV file " +
                                           why + ")"});
        // A failed read still keeps the chosen file as the remembered one.
        EXPECT_EQ(RememberedViewerFile(), path);
    }
    // With nothing remembered and the dialog cancelled, the remembered file must stay empty.
    RememberViewerFile("");
    test::WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    RunViewer(nullptr, dir_.Path());
    EXPECT_EQ(RememberedViewerFile(), "");
}

}  // namespace
}  // namespace zav
