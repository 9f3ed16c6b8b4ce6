// The reports' windows: frmReports (choice, remembered per user), the status window, the preview window
// (caption, commands, scrolling) and the reports after a reading conversion, printed or as PDF files
// without a printer.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <deque>

#include "core/file_io.h"
#include "core/identity.h"
#include "reports/recording_surface.h"
#include "reports/report_rows.h"
#include "support/fake_frontend.h"
#include "support/readings_builder.h"
#include "support/temp_dir.h"
#include "ui/accessible_names.h"
#include "ui/frm_preview.h"
#include "ui/frm_reports.h"
#include "ui/printer_surface.h"
#include "ui/reading_reports.h"
#include "ui/report_status_window.h"
#include "ui_support.h"

namespace zav {
namespace {

namespace fs = std::filesystem;

// Write and read the remembered report choice in the application's QSettings under
// "Reports/Options", the value frmReports loads and saves.
void StoreChoice(const QString& value) { QSettings(kCompanyName, kAppTitle).setValue("Reports/Options", value); }
QString StoredChoice() { return QSettings(kCompanyName, kAppTitle).value("Reports/Options").toString(); }

// Saves `widget` as a PNG in $ZAV_SCREENSHOTS (when set), for looking at the windows.
void Screenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("ZAV_SCREENSHOTS");
    // Without the variable nothing is written, so the tests behave the same on machines with no
    // screenshot folder.
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    widget.grab().save(folder + "/" + name + ".png");
}

// The window loads its ticks from the stored value. Continue stores the new choice and returns its
// flags. A preview button returns that report plus kReportPreview. Close returns 0 and stores
// nothing.
TEST(FrmReports, CaptionsAndTheRememberedChoice) {
    StoreChoice("20");  // reading + missed
    frmReports window;
    int shown = 0;
    // WhenModal runs the callback once the modal frmReports is up, so the callback acts inside
    // Display's event loop.
    test::WhenModal<frmReports>([&](frmReports* w) {
        ++shown;
        EXPECT_EQ(w->windowTitle(), "Reports");
        EXPECT_NE(w->findChild<QLabel*>("lblSelect"), nullptr);
        EXPECT_EQ(w->findChild<QLabel*>("lblSelect")->text(), "Select reports to print.  (Click name to preview)");
        EXPECT_FALSE(w->CheckBox(kReportExceptions)->isChecked());
        EXPECT_TRUE(w->CheckBox(kReportReadings)->isChecked());
        EXPECT_FALSE(w->CheckBox(kReportOrphans)->isChecked());
        EXPECT_TRUE(w->CheckBox(kReportMissed)->isChecked());
        EXPECT_EQ(PlainCaption(w->PreviewButton(kReportExceptions)->text()), "Exceptions");
        EXPECT_EQ(PlainCaption(w->PreviewButton(kReportReadings)->text()), "Readings");
        EXPECT_EQ(PlainCaption(w->PreviewButton(kReportOrphans)->text()), "Orphans");
        EXPECT_EQ(PlainCaption(w->PreviewButton(kReportMissed)->text()), "Missed");
        EXPECT_EQ(w->ContinueButton()->text(), "Conti&nue");
        EXPECT_EQ(w->CloseButton()->text(), "&Close");
        EXPECT_EQ(w->CheckBox(kReportOrphans)->accessibleName(), "Print Orphan Report");
        // Tab order: each report's box, then its preview button, then Continue and Close.
        EXPECT_EQ(w->CheckBox(kReportExceptions)->nextInFocusChain(), w->PreviewButton(kReportExceptions));
        EXPECT_EQ(w->PreviewButton(kReportExceptions)->nextInFocusChain(), w->CheckBox(kReportReadings));
        EXPECT_EQ(w->PreviewButton(kReportMissed)->nextInFocusChain(), w->ContinueButton());
        Screenshot(*w, "frmReports");
        w->CheckBox(kReportMissed)->setChecked(false);
        w->CheckBox(kReportExceptions)->setChecked(true);
        // Continue ends the modal loop; the two changes above turn the choice into exceptions plus
        // readings.
        w->ContinueButton()->click();
    });
    // Display returns only after the callback has clicked a button.
    EXPECT_EQ(window.Display(), kReportExceptions + kReportReadings);
    EXPECT_EQ(shown, 1);
    // The stored text now holds the new choice's flags in place of "20".
    EXPECT_EQ(StoredChoice(), "6");

    // A preview button returns at once with that one report and the preview flag, whatever the
    // boxes hold.
    test::WhenModal<frmReports>([](frmReports* w) { w->PreviewButton(kReportOrphans)->click(); });
    EXPECT_EQ(window.Display(), kReportOrphans + kReportPreview);
    test::WhenModal<frmReports>([](frmReports* w) {
        // Ticked and then closed: the tick is not stored.
        w->CheckBox(kReportOrphans)->setChecked(true);
        w->CloseButton()->click();
    });
    EXPECT_EQ(window.Display(), 0);
    EXPECT_EQ(StoredChoice(), "6");  // Close keeps the remembered choice
}

// Status returns whether the user has cancelled: false while running and true after Cancel. Empty
// text hides the window and resets the cancel state for the next run.
TEST(StatusDialog, ShowsTheTextAndCancelsOnce) {
    ReportStatusWindow status;
    EXPECT_FALSE(status.Status("Reading Report\r\nFormatting page 2\r\nRows processed: 52"));
    EXPECT_TRUE(status.isVisible());
    // CRLF line breaks in the text become LF on the label.
    EXPECT_EQ(status.Label()->text(), "Reading Report\nFormatting page 2\nRows processed: 52");
    EXPECT_EQ(status.CancelButton()->text(), "&Cancel...");
    Screenshot(status, "Dialog");
    status.CancelButton()->click();
    // Cancel works once: the button is disabled and the label says so until the state is reset.
    EXPECT_FALSE(status.CancelButton()->isEnabled());
    EXPECT_EQ(status.Label()->text(), "Cancelling...");
    EXPECT_TRUE(status.Status("Reading Report\r\nFormatting page 3\r\nRows processed: 104"));
    // Status text sent after cancelling is not shown.
    EXPECT_EQ(status.Label()->text(), "Cancelling...");
    // Empty text ends the run: it returns false, hides the window and enables Cancel again.
    EXPECT_FALSE(status.Status(""));
    EXPECT_FALSE(status.isVisible());
    EXPECT_TRUE(status.CancelButton()->isEnabled());
    // The next run starts out not cancelled.
    EXPECT_FALSE(status.Status("next run"));
}

// Fixture: a temporary folder with a readings database, plus a fake frontend that records message
// boxes and answers yes/no questions from yesNoAnswers.
class ReportsFlowTest : public testing::Test {
  protected:
    test::TempDir dir;
    fs::path readings = dir / "ReadingZAV.pdb";
    test::FakeFrontend frontend;
    ScopedFrontend scoped{frontend};

    // Three meters by default; tests that need more pages call WriteReadings again.
    void SetUp() override { WriteReadings(3); }
    // A readings database of `count` meters read on one route.
    void WriteReadings(int count) {
        test::ReadingsBuilder b;
        b.Header(1, {{"ResponseText", std::string("UNIT07")}}).Route(1, "0412");
        // Tag numbers start at 5001, and only the second meter has a response text.
        for (int i = 0; i < count; ++i)
            b.Meter(1, {{"MeterTagNbr", 5001 + i},
                        {"CurReading", 1234},
                        {"Status", std::int16_t{1}},
                        {"ReadType", std::int16_t{1}},
                        {"ReadingDate", 20240109},
                        {"ReadingTime", 93015},
                        {"BillingName", std::string("SMITH, ANN")},
                        {"ServiceAddress", std::string("12 OAK ST")},
                        {"ServiceUniqueID", std::string("100-200")},
                        {"MeterSerialNbr", std::string("X9")},
                        {"ResponseText", std::string(i == 1 ? "DOG; GATE" : "")}});
        b.Write(readings);
    }
};

// Run first asks which reports to show and gets a readings preview, which the steps below walk
// through. It then asks again and gets three reports to print. With no printer it asks once
// whether to save PDF files, then asks for a file per report.
TEST_F(ReportsFlowTest, PreviewOfAOnePageReportThenPrintingWithoutAPrinterOffersPdfFiles) {
    ReadingReports flow(nullptr, readings, dir.Path());
    std::deque<std::int16_t> choices = {kReportReadings + kReportPreview,
                                        kReportMissed + kReportReadings + kReportExceptions};
    // Each call takes the next answer, so the empty deque at the end shows Run asked exactly
    // twice.
    flow.ChooseReports = [&] {
        const std::int16_t c = choices.front();
        choices.pop_front();
        return c;
    };
    flow.HasPrinter = [] { return false; };
    std::vector<std::string> asked;
    flow.ChoosePdfFile = [&](const std::string& title) {
        asked.push_back(title);
        // An empty answer for the missed report means no file is chosen, so none is written.
        return title == "Missed Report" ? std::string() : (dir / (title + ".pdf")).string();
    };
    std::vector<std::string> captions;
    flow.PreviewOpened = [&](frmPreview& preview) {
        // Each step waits for the window to show a page (enabled), then acts.
        auto steps = std::make_shared<std::deque<std::function<void()>>>();
        steps->push_back([&] {
            captions.push_back(preview.windowTitle().toStdString());
            EXPECT_EQ(preview.Action(kPreviewPdf)->text(), "Save as PDF");
            EXPECT_EQ(preview.Action(kPreviewPrint)->text(), "Print");
            EXPECT_EQ(preview.Action(kPreviewFirst)->toolTip(), "First (Home)");  // the shortcut in the tooltip
            EXPECT_EQ(preview.PageBox()->value(), 1);
            EXPECT_EQ(preview.PageBox()->maximum(), 1);
            EXPECT_FALSE(preview.Picture()->pixmap().isNull());
            // The page opens fitted to the window's width: no column is cut off.
            EXPECT_EQ(preview.Zoom(), PreviewZoom::FitWidth);
            // Fit width leaves the picture within 2 pixels of the frame width, so no horizontal
            // scroll is needed.
            EXPECT_LE(preview.Picture()->width(), preview.Frame()->width());
            EXPECT_GE(preview.Picture()->width(), preview.Frame()->width() - 2);
            EXPECT_FALSE(preview.HScroll()->isVisible());
            preview.SetZoom(PreviewZoom::Percent, 100);
            EXPECT_EQ(preview.Picture()->pixmap().size(), QSize(1056, 816));  // 11 x 8.5 inches at 96 dpi
            preview.resize(900, 600);
            QApplication::processEvents();
            EXPECT_TRUE(preview.VScroll()->isVisible());
            // The scroll bars count in hundredths of a pixel: the page height 816 minus the
            // visible frame height, times 100.
            EXPECT_EQ(preview.VScroll()->maximum(), (816 - preview.Frame()->height()) * 100);
            QTest::keyClick(&preview, Qt::Key_Down);
            EXPECT_EQ(preview.VScroll()->value(), preview.VScroll()->singleStep());
            QTest::keyClick(&preview, Qt::Key_Down, Qt::ControlModifier);
            EXPECT_EQ(preview.VScroll()->value(), preview.VScroll()->maximum());
            // The picture moves up by the scroll value divided by 100 pixels.
            EXPECT_EQ(preview.Picture()->y(), -preview.VScroll()->maximum() / 100);
            QTest::keyClick(&preview, Qt::Key_Up, Qt::ControlModifier);
            EXPECT_EQ(preview.VScroll()->value(), 0);
            QTest::keyClick(&preview, Qt::Key_Right, Qt::ShiftModifier);
            EXPECT_EQ(preview.HScroll()->value(),
                      std::min(preview.HScroll()->pageStep(), preview.HScroll()->maximum()));
            preview.HScroll()->setValue(0);
            // Dragging the page up and left by (40, 60) pixels scrolls it by as much: it follows the mouse.
            auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
                QMouseEvent event(type, QPointF(at), preview.Picture()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                                  buttons, Qt::NoModifier);
                QApplication::sendEvent(preview.Picture(), &event);
            };
            // Press at (100,100) and move to (60,40): a drag of 40 left and 60 up, which gives 40
            // × 100 = 4000 and 60 × 100 = 6000 in scroll units.
            send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
            send(QEvent::MouseMove, {60, 40}, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, {60, 40}, Qt::NoButton);
            EXPECT_EQ(preview.HScroll()->value(), 4000);
            EXPECT_EQ(preview.VScroll()->value(), 6000);
            preview.VScroll()->setValue(0);
            preview.HScroll()->setValue(0);
            preview.resize(1120, 960);  // the whole page fits: no scroll bars
            QApplication::processEvents();
            EXPECT_FALSE(preview.VScroll()->isVisible());
            EXPECT_FALSE(preview.HScroll()->isVisible());
            Screenshot(preview, "frmPreview");
            // The report has one page, so Next and Prev stay on page 1 and all three captions read
            // "Page 1 of 1".
            preview.Action(kPreviewNext)->trigger();
        });
        steps->push_back([&] {
            captions.push_back(preview.windowTitle().toStdString());
            preview.Action(kPreviewPrev)->trigger();
        });
        steps->push_back([&] {
            captions.push_back(preview.windowTitle().toStdString());
            preview.Action(kPreviewClose)->trigger();
        });
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [&preview, steps, poll] {
            if (steps->empty()) return;
            if (preview.isVisible() && preview.isEnabled()) {
                auto step = steps->front();
                steps->pop_front();
                step();
            }
            QTimer::singleShot(10, *poll);
        };
        QTimer::singleShot(10, *poll);
    };
    // Answers yes to the question about the missing printer.
    frontend.yesNoAnswers = {true};
    flow.Run();
    EXPECT_EQ(captions, std::vector<std::string>(3, "Reading Report Page 1 of 1"));
    EXPECT_EQ(frontend.calls,
              (std::vector<std::string>{
                  "AskYesNo(Reports|No printer is set up.\r\nSave the reports as PDF files instead?)"}));
    // Printed in the order exception, reading, missed; the missed report's file was not chosen.
    EXPECT_EQ(asked, (std::vector<std::string>{"Exception Report", "Reading Report", "Missed Report"}));
    // Only the chosen files were written, and each starts with the PDF signature.
    EXPECT_EQ(ReadFileBytes(dir / "Exception Report.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(ReadFileBytes(dir / "Reading Report.pdf").substr(0, 5), "%PDF-");
    EXPECT_TRUE(choices.empty());
}

// Runs `steps` one by one on `preview`, each once the window shows a page (enabled).
void WhenShown(frmPreview& preview, std::deque<std::function<void()>> steps) {
    // Both queue and poll are shared, so they outlive this call while the timers fire.
    auto queue = std::make_shared<std::deque<std::function<void()>>>(std::move(steps));
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&preview, queue, poll] {
        if (queue->empty()) return;
        if (preview.isVisible() && preview.isEnabled()) {
            auto step = queue->front();
            queue->pop_front();
            step();
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(10, *poll);
}

// The page opens fitted to the width; Zoom In and Zoom Out step through the zoom steps, Fit Page shows
// the whole page; the page number box goes to the page typed. Each zoom is pictured for looking at.
TEST_F(ReportsFlowTest, PreviewZoomsAndGoesToTheTypedPage) {
    // 80 meters give at least two pages.
    WriteReadings(80);  // more than one page
    ReadingReports flow(nullptr, readings, dir.Path());
    flow.HasPrinter = [] { return false; };
    std::vector<std::string> captions;
    flow.PreviewOpened = [&](frmPreview& preview) {
        WhenShown(preview,
                  {[&] {
                       captions.push_back(preview.windowTitle().toStdString());
                       preview.resize(1000, 720);
                       QApplication::processEvents();
                       EXPECT_EQ(preview.Zoom(), PreviewZoom::FitWidth);
                       // Fit width makes the pixmap exactly as wide as the frame.
                       EXPECT_EQ(preview.Picture()->pixmap().width(), preview.Frame()->width());  // no column cut off
                       EXPECT_FALSE(preview.HScroll()->isVisible());
                       EXPECT_TRUE(preview.VScroll()->isVisible());
                       EXPECT_EQ(preview.PageBox()->value(), 1);
                       EXPECT_GE(preview.PageBox()->maximum(), 2);
                       Screenshot(preview, "frmPreview-fit-width");

                       // Zoom steps count from the fitted percent, which need not be a step
                       // itself.
                       const int fitted = preview.ZoomPercent();
                       preview.Action(frmPreview::kZoomIn)->trigger();
                       EXPECT_EQ(preview.ZoomPercent(), NextZoomStep(fitted, 1));
                       // 1056 pixels is the page width at 100 percent.
                       EXPECT_EQ(preview.Picture()->pixmap().width(), 1056 * preview.ZoomPercent() / 100);
                       EXPECT_TRUE(preview.HScroll()->isVisible());
                       Screenshot(preview, "frmPreview-zoom-in");
                       preview.Action(frmPreview::kZoomOut)->trigger();
                       preview.Action(frmPreview::kZoomOut)->trigger();
                       // Zoom in, then out twice, starting from the fitted percent; each step
                       // counts from the current percent.
                       EXPECT_EQ(preview.ZoomPercent(), NextZoomStep(NextZoomStep(NextZoomStep(fitted, 1), -1), -1));
                       Screenshot(preview, "frmPreview-zoom-out");

                       preview.Action(frmPreview::kFitPage)->trigger();
                       EXPECT_EQ(preview.Zoom(), PreviewZoom::FitPage);
                       EXPECT_FALSE(preview.HScroll()->isVisible());
                       EXPECT_FALSE(preview.VScroll()->isVisible());
                       EXPECT_LE(preview.Picture()->height(), preview.Frame()->height());
                       EXPECT_LE(preview.Picture()->width(), preview.Frame()->width());
                       Screenshot(preview, "frmPreview-fit-page");

                       // The zoom stays as the pages change; the page box takes a page and Enter.
                       QSpinBox* box = preview.PageBox();
                       box->setFocus();
                       box->selectAll();
                       // Typing "2" and pressing Enter goes to page 2; the next step checks this
                       // once the page is shown.
                       QTest::keyClicks(box, "2");
                       QTest::keyClick(box, Qt::Key_Return);
                   },
                   [&] {
                       captions.push_back(preview.windowTitle().toStdString());
                       EXPECT_EQ(preview.PageBox()->value(), 2);
                       EXPECT_EQ(preview.Zoom(), PreviewZoom::FitPage);
                       // NextZoomStep holds at 400 and at 25, the ends of the range. From 93,
                       // which lies between steps, it moves to the nearest step in the direction
                       // asked.
                       EXPECT_EQ(NextZoomStep(400, 1), 400);  // held within the steps
                       EXPECT_EQ(NextZoomStep(25, -1), 25);
                       EXPECT_EQ(NextZoomStep(93, 1), 100);
                       EXPECT_EQ(NextZoomStep(93, -1), 90);
                       preview.Action(kPreviewClose)->trigger();
                   }});
    };
    // Preview returns true after the last step closes the window.
    EXPECT_TRUE(flow.Preview(kReportReadings));
    ASSERT_EQ(captions.size(), 2u);
    // rfind with position 0 tests that the caption starts with the text; the page count depends on
    // the layout.
    EXPECT_EQ(captions[0].rfind("Reading Report Page 1 of ", 0), 0u);
    EXPECT_EQ(captions[1].rfind("Reading Report Page 2 of ", 0), 0u);
}

// A printer that records each document's title and pages.
struct RecordingPrinter : RecordingSurface {
    // Not owned; the test's vector receives each title passed to SetTitle.
    std::vector<std::string>* titles;
    explicit RecordingPrinter(std::vector<std::string>* t) : titles(t) {}
    void SetTitle(const std::string& text) override { titles->push_back(text); }
};

// "Continue" with a printer asks the print dialog once for all the ticked reports (the pages offered only
// for one report); each report is its own document under its title, in the print order. Cancelling the
// dialog prints nothing.
TEST_F(ReportsFlowTest, ContinueAsksThePrintDialogOnceForAllTickedReports) {
    ReadingReports flow(nullptr, readings, dir.Path());
    flow.HasPrinter = [] { return true; };
    std::vector<int> asked;
    std::vector<std::string> titles;
    bool cancel = true;
    // ChoosePrinter gets the number of reports to print and returns null for a cancelled dialog.
    flow.ChoosePrinter = [&](int reports) -> std::unique_ptr<Surface> {
        asked.push_back(reports);
        if (cancel) return nullptr;
        return std::make_unique<RecordingPrinter>(&titles);
    };
    flow.Print(kReportMissed + kReportReadings + kReportExceptions);
    // Three reports need one dialog; cancelled, nothing is printed.
    EXPECT_EQ(asked, std::vector<int>{3});
    EXPECT_TRUE(titles.empty());
    cancel = false;
    flow.Print(kReportMissed + kReportReadings + kReportExceptions);
    EXPECT_EQ(asked, (std::vector<int>{3, 3}));
    // Each report is its own document, in the order exceptions, readings, missed.
    EXPECT_EQ(titles, (std::vector<std::string>{"Exception Report", "Reading Report", "Missed Report"}));
    flow.Print(kReportOrphans);
    EXPECT_EQ(asked, (std::vector<int>{3, 3, 1}));
    // With a printer, nothing goes through the frontend.
    EXPECT_TRUE(frontend.calls.empty());
}

// "Print" in the preview asks the print dialog first; cancelled, the preview stays as it was.
TEST_F(ReportsFlowTest, PreviewPrintAsksThePrintDialogFirst) {
    ReadingReports flow(nullptr, readings, dir.Path());
    flow.HasPrinter = [] { return true; };
    int asked = 0;
    std::vector<std::string> titles;
    flow.ChoosePrinter = [&](int reports) -> std::unique_ptr<Surface> {
        EXPECT_EQ(reports, 1);
        // The first call cancels; the second gives a printer.
        if (++asked == 1) return nullptr;
        return std::make_unique<RecordingPrinter>(&titles);
    };
    flow.PreviewOpened = [&](frmPreview& preview) {
        WhenShown(preview, {[&] {
                      preview.Action(kPreviewPrint)->trigger();  // cancelled: still waiting
                      // A cancelled dialog leaves the preview enabled, ready for the next command.
                      EXPECT_TRUE(preview.isEnabled());
                      preview.Action(kPreviewPrint)->trigger();
                  }});
    };
    EXPECT_TRUE(flow.Preview(kReportExceptions));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(titles, std::vector<std::string>{"Exception Report"});
}

// The print job carries the report's title; the last printer chosen is the next one's start. Against a
// real print queue only where CUPS has a PDF printer.
TEST(PrinterSurface, TheJobIsNamedByTheReportsTitle) {
    PrinterSurface printer;
    printer.SetTitle("Reading Report");
    EXPECT_EQ(printer.Printer().docName(), "Reading Report");
    // Before a range is chosen the pages are {0,0}; after that, the range set on the printer comes
    // back as its from and to pages.
    EXPECT_EQ(printer.ChosenPages(), (std::pair<long, long>{0, 0}));
    printer.Printer().setPrintRange(QPrinter::PageRange);
    printer.Printer().setFromTo(2, 3);
    EXPECT_EQ(printer.ChosenPages(), (std::pair<long, long>{2, 3}));
}

TEST_F(ReportsFlowTest, PrintsOnARealPdfQueue) {
    QString queue;
    // Picks the last printer whose name or make and model mentions PDF.
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        if (info.printerName().contains("PDF", Qt::CaseInsensitive) ||
            info.makeAndModel().contains("PDF", Qt::CaseInsensitive))
            queue = info.printerName();
    if (queue.isEmpty()) GTEST_SKIP() << "no CUPS PDF print queue on this machine (cups with a PDF printer)";
    // Counts the lines lpstat prints for completed jobs on the queue; a newly finished job adds a
    // line.
    auto completedJobs = [&queue] {
        QProcess lpstat;
        lpstat.start("lpstat", {"-W", "completed", "-o", queue});
        lpstat.waitForFinished(10000);
        return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).count('\n');
    };
    const int before = completedJobs();
    ReadingReports flow(nullptr, readings, dir.Path());
    flow.HasPrinter = [] { return true; };
    flow.ChoosePrinter = [&queue](int) -> std::unique_ptr<Surface> {
        auto printer = std::make_unique<PrinterSurface>();
        printer->Printer().setPrinterName(queue);
        return printer;
    };
    flow.Print(kReportReadings);
    EXPECT_TRUE(frontend.calls.empty());
    // Waits up to 100 × 100 ms, about 10 seconds, for the count to grow.
    for (int i = 0; i < 100 && completedJobs() == before; ++i) QTest::qWait(100);
    EXPECT_GT(completedJobs(), before) << "the job reached the queue " << queue.toStdString();
}

// Answering no to the PDF question ends the run without asking for files: one frontend call and no
// ChoosePdfFile call.
TEST_F(ReportsFlowTest, NoPrinterAndNoPdfWritesNothingButSaysSo) {
    ReadingReports flow(nullptr, readings, dir.Path());
    flow.ChooseReports = [] { return std::int16_t{kReportReadings}; };
    flow.HasPrinter = [] { return false; };
    int asked = 0;
    flow.ChoosePdfFile = [&](const std::string&) {
        ++asked;
        return std::string();
    };
    frontend.yesNoAnswers = {false};
    flow.Run();
    EXPECT_EQ(frontend.calls.size(), 1u);
    EXPECT_EQ(asked, 0);
}

TEST_F(ReportsFlowTest, PreviewPrintWithoutAPrinterOffersThePdf) {
    ReadingReports flow(nullptr, readings, dir.Path());
    flow.HasPrinter = [] { return false; };
    std::string written;
    flow.ChoosePdfFile = [&](const std::string& title) { return written = (dir / (title + ".pdf")).string(); };
    flow.PreviewOpened = [&](frmPreview& preview) {
        auto poll = std::make_shared<std::function<void()>>();
        auto printed = std::make_shared<bool>(false);
        *poll = [&preview, poll, printed] {
            if (preview.isVisible() && preview.isEnabled()) {
                preview.Action(*printed ? kPreviewClose : kPreviewPrint)->trigger();
                if (*printed) return;
                *printed = true;
            }
            QTimer::singleShot(10, *poll);
        };
        QTimer::singleShot(10, *poll);
    };
    frontend.yesNoAnswers = {true};
    EXPECT_TRUE(flow.Preview(kReportExceptions));
    // The preview's question has the title "Print" and speaks of a single report, unlike Run's
    // question.
    EXPECT_EQ(
        frontend.calls,
        (std::vector<std::string>{"AskYesNo(Print|No printer is set up.\r\nSave the report as a PDF file instead?)"}));
    EXPECT_EQ(written, (dir / "Exception Report.pdf").string());
    EXPECT_EQ(ReadFileBytes(dir / "Exception Report.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace zav
