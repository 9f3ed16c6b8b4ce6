// The Summary window: the table (a route selected highlights its meters on the map), the chart, the meter
// map (north up, in proportion, coloured by state), the meters without a position, the picture saved as
// PNG and printed (as PDF without a printer), names and keyboard order; how the Reports window and the
// viewer open it; and, with ZAV_SCREENSHOTS naming a folder, pictures of it on the demo office's readings
// and on a town of 30,000 meters:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb ZAV_SCREENSHOTS=/tmp/shots ui_tests --gtest_filter='SummaryScreenshots*'
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <cmath>
#include <iostream>

#include "accessibility_support.h"
#include "core/file_io.h"
#include "core/identity.h"
#include "support/fake_frontend.h"
#include "support/positioned_readings.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"
#include "ui/frm_reports.h"
#include "ui/frm_summary.h"
#include "ui/frm_zav_view.h"
#include "ui/reading_reports.h"
#include "ui/summary_views.h"
#include "ui_support.h"

namespace zav {
namespace {

namespace fs = std::filesystem;
using test::ReadingsBuilder;

// Two routes: "0412" with a read meter north-west, a missed one south-east and one without a position;
// "0413" with a skipped meter and one read outside its range.
void WriteReadings(const fs::path& path) {
    ReadingsBuilder b;
    b.Header(2, {{"ResponseText", std::string("UNIT07")}}).Route(1, "0412").Route(2, "0413");
    const auto meter = [&b](std::int32_t route, std::int16_t status, std::int16_t readType, std::int32_t cur,
                            std::int32_t lat, std::int32_t lng) {
        b.Meter(route, {{"Status", status},
                        {"ReadType", readType},
                        {"CurReading", cur},
                        {"MinReading", 100},
                        {"MaxReading", 200},
                        {"Lat", lat},
                        {"Lng", lng}});
    };
    meter(1, 1, 1, 150, 45510000, -122690000);  // read, north-west
    meter(1, 0, 0, 0, 45500000, -122670000);    // missed, south-east
    meter(1, 1, 2, 150, 0, 0);                  // no position
    meter(2, 1, 4, 0, 45505000, -122680000);    // skipped, in the middle
    meter(2, 1, 3, 900, 45505000, -122675000);  // an exception
    b.Write(path);
}

class SummaryWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings(kCompanyName, kAppTitle).clear();
        WriteReadings(readings);
    }
    test::FakeFrontend fake;
    ScopedFrontend scoped{fake};
    test::TempDir dir;
    fs::path readings = dir / "ReadingZAV.pdb";
};

QString Cell(const QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

TEST_F(SummaryWindowTest, TableChartMapAndTheMetersWithoutAPosition) {
    frmSummary window;
    ASSERT_TRUE(window.Load(readings));
    EXPECT_EQ(window.windowTitle(), "Summary");
    QTableView* table = window.Table();
    ASSERT_EQ(table->model()->rowCount(), 3);  // two routes and the totals
    ASSERT_EQ(table->model()->columnCount(), kSummaryColumns);
    EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(), "Route");
    EXPECT_EQ(table->model()->headerData(8, Qt::Horizontal).toString(), "Exceptions");
    EXPECT_EQ(Cell(table, 0, 0), "0412");
    EXPECT_EQ(Cell(table, 0, 1), "3");
    EXPECT_EQ(Cell(table, 1, 6), "1") << "route 0413: one skipped";
    EXPECT_EQ(Cell(table, 2, 0), "Total");
    EXPECT_EQ(Cell(table, 2, 1), "5");
    EXPECT_EQ(Cell(table, 2, 8), "3") << "the missed meter, the skipped one (no reading in its range), the one "
                                         "outside its range";
    EXPECT_TRUE(table->model()->index(2, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(table->model()->index(0, 1).data(Qt::TextAlignmentRole).value<int>() & Qt::AlignRight);
    EXPECT_EQ(window.NoPosition()->text(), "1 meter has no position");
    EXPECT_EQ(NoPositionText(12), "12 meters have no position");
    EXPECT_EQ(NoPositionText(0), "");
    EXPECT_EQ(window.Summary().points.size(), 4u);

    // Selecting a route highlights its meters; the totals row highlights none.
    window.show();
    EXPECT_EQ(window.Map()->Highlight(), 0);
    table->setFocus();
    table->selectRow(1);
    EXPECT_EQ(window.Map()->Highlight(), 2);
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(window.Map()->Highlight(), 1);
    table->selectRow(2);
    EXPECT_EQ(window.Map()->Highlight(), 0);

    // The chart is the report's chart: as wide as its view, one bar per route in the categories' colours.
    QApplication::processEvents();
    const QImage& chart = window.Chart()->Image();
    ASSERT_FALSE(chart.isNull());
    EXPECT_EQ(chart.width(), window.Chart()->width());
    EXPECT_EQ(chart.height(), window.Chart()->minimumHeight());
    bool radio = false, missed = false;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x) {
            const QRgb p = chart.pixel(x, y) & 0xFFFFFF;
            radio |= p == CategoryColor(ReadCategory::kRadio);
            missed |= p == CategoryColor(ReadCategory::kMissed);
        }
    EXPECT_TRUE(radio);
    EXPECT_TRUE(missed);
}

// North up, x from Lng and y from Lat in proportion, each point in its state's colour.
TEST_F(SummaryWindowTest, TheMapPlacesEachMeterNorthUpInProportionAndColoursItsState) {
    ReadingsSummary summary;
    ASSERT_TRUE(ReadReadingsSummary(readings, summary, true));
    const QRectF area(0, 0, 400, 300);
    const MapProjection projection(summary.points, area);
    const QPointF read = projection.At(summary.points[0]), missed = projection.At(summary.points[1]),
                  skipped = projection.At(summary.points[2]);
    EXPECT_LT(read.y(), missed.y()) << "north is up";
    EXPECT_LT(read.x(), missed.x()) << "east is right";
    EXPECT_NEAR(skipped.x(), area.center().x(), 1e-6) << "the extent is centred";
    // 0.02 degrees of longitude at 45.5 N are as long as 0.014 degrees of latitude: the extent is 1.4 times
    // as wide as high.
    const double width = missed.x() - read.x(), height = missed.y() - read.y();
    EXPECT_NEAR(width / height, 0.02 * std::cos(45.505 * M_PI / 180) / 0.01, 0.01);
    EXPECT_NEAR(width, 400, 1e-6) << "the wider side fills the area";

    QImage image(400, 300, QImage::Format_RGB32);
    QRectF field;
    {
        QPainter painter(&image);
        field = PaintMeterMap(painter, area, summary, 0);
    }
    EXPECT_TRUE(area.contains(field));
    EXPECT_GT(field.top(), 20) << "below the legend";
    const MapProjection drawn(summary.points, field);
    for (const MeterPoint& p : summary.points) {
        const QPoint at = drawn.At(p).toPoint();
        EXPECT_EQ(image.pixel(at) & 0xFFFFFF, StateColor(p.state)) << MeterStateName(p.state);
    }
    // A route highlighted: its points on top with a dark ring, the others faded.
    {
        QPainter painter(&image);
        PaintMeterMap(painter, area, summary, 2);
    }
    const QPoint faded = drawn.At(summary.points[0]).toPoint();
    EXPECT_NE(image.pixel(faded) & 0xFFFFFF, StateColor(summary.points[0].state));
    const QPoint lit = drawn.At(summary.points[2]).toPoint();
    EXPECT_EQ(image.pixel(lit) & 0xFFFFFF, StateColor(summary.points[2].state));
}

TEST_F(SummaryWindowTest, SavesThePictureAsPngAndPrintsItAsPdfWithoutAPrinter) {
    frmSummary window;
    ASSERT_TRUE(window.Load(readings));
    std::vector<QString> asked;
    window.ChooseFile = [&](const QString& caption, const QString& suggested, const QString& filter) {
        asked.push_back(caption + "|" + QFileInfo(suggested).fileName() + "|" + filter);
        return caption == "Save Picture" ? QString::fromStdString((dir / "map.png").string())
                                         : QString::fromStdString((dir / "map.pdf").string());
    };
    window.HasPrinter = [] { return false; };
    window.SaveButton()->click();
    QImage png;
    ASSERT_TRUE(png.load(QString::fromStdString((dir / "map.png").string()), "PNG"));
    EXPECT_EQ(png.size(), QSize(1650, 1125));
    fake.yesNoAnswers = {true};
    window.PrintButton()->click();
    EXPECT_EQ(ReadFileBytes(dir / "map.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(asked, (std::vector<QString>{"Save Picture|Summary.png|PNG Pictures (*.png)",
                                           "Save as PDF|Summary.pdf|PDF Files (*.pdf)"}));
    EXPECT_EQ(fake.calls, (std::vector<std::string>{
                              "AskYesNo(Summary|No printer is set up.\r\nSave the picture as a PDF file instead?)"}));
    // A folder that does not exist: said, nothing written.
    window.ChooseFile = [&](const QString&, const QString&, const QString&) {
        return QString::fromStdString((dir / "no-such-folder" / "map.png").string());
    };
    fake.calls.clear();
    window.SaveButton()->click();
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].rfind("ShowMessage(Error|Error: Could not write", 0), 0u) << fake.calls[0];
}

TEST_F(SummaryWindowTest, EveryControlIsNamedAndReachedByTheKeyboard) {
    frmSummary window;
    ASSERT_TRUE(window.Load(readings));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(test::UnnamedControls(&window), QStringList());
    EXPECT_EQ(test::TabOrder(window.Table()),
              (QStringList{"lstSummary", "fraChart", "picMap", "cmdSave", "cmdPrint", "cmdClose"}));
    window.Table()->setFocus();
    QTest::keyClick(window.Table(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.ChartArea());
    // "&Close": a button's mnemonic clicks it a moment later, as a mouse click looks.
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }, 2000));
}

TEST_F(SummaryWindowTest, ADamagedDatabaseOpensNoWindow) {
    ReadingsBuilder b;
    b.Header(3).Route(1, "A");
    b.Write(dir / "short.pdb");
    frmSummary window;
    EXPECT_FALSE(window.Display(dir / "short.pdb"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(fake.log,
              std::vector<std::string>{
                  "Error: Readings database damaged: the header announces 3 routes, 1 route record was read"});
}

// The Reports window offers the Summary Report (unticked until chosen, then remembered) and the window.
TEST_F(SummaryWindowTest, TheReportsWindowOffersTheSummaryReportAndTheWindow) {
    frmReports reports;
    test::WhenModal<frmReports>([](frmReports* w) {
        EXPECT_FALSE(w->CheckBox(kReportSummary)->isChecked());
        EXPECT_EQ(w->PreviewButton(kReportSummary)->text(), "&Summary");
        EXPECT_EQ(w->CheckBox(kReportSummary)->accessibleName(), "Print Summary Report");
        EXPECT_EQ(w->SummaryWindowButton()->text(), "Summary &Window...");
        EXPECT_EQ(test::UnnamedControls(w), QStringList());
        // Its row comes first: the day's cover sheet.
        EXPECT_EQ(w->PreviewButton(kReportSummary)->nextInFocusChain(), w->SummaryWindowButton());
        EXPECT_EQ(w->SummaryWindowButton()->nextInFocusChain(), w->CheckBox(kReportExceptions));
        w->CheckBox(kReportSummary)->setChecked(true);
        w->ContinueButton()->click();
    });
    EXPECT_EQ(reports.Display(), kReportSummary);
    test::WhenModal<frmReports>([](frmReports* w) {
        EXPECT_TRUE(w->CheckBox(kReportSummary)->isChecked()) << "remembered";
        w->SummaryWindowButton()->click();
    });
    EXPECT_EQ(reports.Display(), kChooseSummaryWindow);

    // The flow: the window, then the Reports window again; the Summary Report printed first.
    ReadingReports flow(nullptr, readings, dir.Path());
    std::vector<std::int16_t> choices = {kChooseSummaryWindow, kReportSummary + kReportMissed};
    flow.ChooseReports = [&] {
        const std::int16_t c = choices.front();
        choices.erase(choices.begin());
        return c;
    };
    int summaries = 0;
    flow.ShowSummary = [&] { ++summaries; };
    flow.HasPrinter = [] { return false; };
    std::vector<std::string> titles;
    flow.ChoosePdfFile = [&](const std::string& title) {
        titles.push_back(title);
        return (dir / (title + ".pdf")).string();
    };
    fake.yesNoAnswers = {true};
    flow.Run();
    EXPECT_EQ(summaries, 1);
    EXPECT_EQ(titles, (std::vector<std::string>{"Summary Report", "Missed Report"}));
    EXPECT_EQ(ReadFileBytes(dir / "Summary Report.pdf").substr(0, 5), "%PDF-");

    // The window the flow opens by default.
    ReadingReports real(nullptr, readings, dir.Path());
    bool opened = false;
    test::WhenModal<frmSummary>([&](frmSummary* w) {
        opened = true;
        EXPECT_EQ(w->Table()->model()->rowCount(), 3);
        w->CloseButton()->click();
    });
    real.ShowSummary();
    EXPECT_TRUE(opened);
}

// The viewer offers the Summary window for a readings database only.
TEST_F(SummaryWindowTest, TheViewerOffersTheWindowForAReadingsDatabase) {
    ReadingsBuilder route;
    route.Header(1).Route(1, "0412", kRecRoute).Meter(1, {});
    route.Write(dir / "RouteZAV.pdb");
    frmZAVView viewer;
    ASSERT_TRUE(viewer.Load(dir / "RouteZAV.pdb"));
    viewer.resize(800, 500);
    viewer.show();
    EXPECT_FALSE(viewer.SummaryButton()->isVisible());
    EXPECT_EQ(viewer.Routes()->geometry().top(), 8);
    ASSERT_TRUE(viewer.Load(readings));
    QApplication::processEvents();
    EXPECT_TRUE(viewer.SummaryButton()->isVisible());
    EXPECT_EQ(viewer.SummaryButton()->text(), "&Summary...");
    const QRect routes = viewer.Routes()->geometry();
    EXPECT_GT(routes.top(), viewer.SummaryButton()->geometry().bottom());
    EXPECT_EQ(routes.height(), viewer.height() - 2 * routes.top());
    bool opened = false;
    test::WhenModal<frmSummary>([&](frmSummary* w) {
        opened = true;
        EXPECT_EQ(w->Summary().routes.size(), 2u);
        w->close();
    });
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QTest::keyClick(viewer.windowHandle(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&opened] { return opened; }, 2000));
}

// Pictures of the window for a look at its layout (skipped unless ZAV_SCREENSHOTS names a folder).
TEST(SummaryScreenshots, DemoOfficeAndATownOf30000Meters) {
    const QString folder = qEnvironmentVariable("ZAV_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "ZAV_SCREENSHOTS is not set";
    QDir().mkpath(folder);
    test::FakeFrontend fake;
    ScopedFrontend scoped(fake);
    test::TempDir dir;
    test::WritePositionedReadings(dir / "town.pdb", 30000, 40);
    const std::vector<std::pair<fs::path, QString>> files = {
        {fs::path(ZAV_SOURCE_DIR) / "examples/demo-home/ReadingZAV.pdb", "summary-demo"},
        {dir / "town.pdb", "summary-30000"}};
    for (const auto& [file, name] : files) {
        frmSummary window;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(window.Load(file)) << file;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        std::cout << name.toStdString() << ": loaded and shown in "
                  << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()
                  << " ms\n";
        EXPECT_TRUE(window.grab().save(folder + "/" + name + ".png"));
        window.Table()->selectRow(1);
        QTest::qWait(50);
        EXPECT_TRUE(window.grab().save(folder + "/" + name + "-route2.png"));
        const QImage picture = window.Picture();
        EXPECT_TRUE(picture.save(folder + "/" + name + "-picture.png"));
        EXPECT_TRUE(picture.copy(0, 0, 900, 450).save(folder + "/" + name + "-picture-detail.png"));
    }
    frmZAVView viewer;
    ASSERT_TRUE(viewer.Load(files[0].first));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_TRUE(viewer.grab().save(folder + "/viewer-readings-summary-button.png"));
    test::WhenModal<frmReports>([&folder](frmReports* w) {
        EXPECT_TRUE(w->grab().save(folder + "/frmReports-summary.png"));
        w->CloseButton()->click();
    });
    frmReports reports;
    reports.Display();
}

}  // namespace
}  // namespace zav
