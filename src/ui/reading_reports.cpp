/*
 * Runs the report choices after a reading conversion. The constructor fills each std::function
 * hook with the real window, file dialog or printer dialog, and these can be replaced before Run.
 * Run shows frmReports repeatedly until it returns 0 or a print choice. Preview and Print each
 * build one ReadingReport per kind and point its RptEngine at an output Surface and a
 * ReportStatusWindow.
 */
#include "ui/reading_reports.h"

#include <QFileDialog>

#include "core/file_io.h"
#include "core/frontend.h"
#include "core/overwrite.h"
#include "qtsurface/painter_surface.h"
#include "reports/reading_report.h"
#include "reports/report_rows.h"
#include "ui/frm_preview.h"
#include "ui/frm_reports.h"
#include "ui/frm_summary.h"
#include "ui/printer_surface.h"
#include "ui/report_status_window.h"

namespace zav {

ReadingReports::ReadingReports(QWidget* parent, std::filesystem::path readings, std::filesystem::path folder)
    : parent_(parent), readings_(std::move(readings)), folder_(std::move(folder)) {
    ChooseReports = [this] {
        frmReports window(parent_);
        return window.Display();
    };
    HasPrinter = PrinterAvailable;
    ChoosePdfFile = [this](const std::string& title) {
        // The save dialog starts in the home folder with the report's title as the file name, for
        // example <folder>/<title>.pdf. A cancelled dialog yields an empty string.
        const QString start = QString::fromStdString((folder_ / (title + ".pdf")).string());
        return QFileDialog::getSaveFileName(parent_, "Save as PDF", start, "PDF Files (*.pdf)").toStdString();
    };
    ChoosePrinter = [this](int reports) -> std::unique_ptr<Surface> {
        auto printer = std::make_unique<PrinterSurface>();
        // The page range is offered only when exactly one report is to be printed; a cancelled
        // dialog gives nullptr.
        if (!AskPrintSettings(parent_, *printer, reports == 1)) return nullptr;
        return printer;
    };
    ShowSummary = [this] {
        frmSummary window(parent_);
        window.Display(readings_);
    };
}

void ReadingReports::Run() {
    for (;;) {
        const std::int16_t choice = ChooseReports();
        // 0 ends the loop. The Summary window and previews go back to the report window, while a
        // print choice ends the loop after printing.
        if (choice == 0) return;
        if (choice == kChooseSummaryWindow) {
            ShowSummary();
            continue;
        }
        if (choice & kReportPreview) {
            // The preview flag is masked off so that only the report kind bits are passed on.
            Preview(choice & ~kReportPreview);
            continue;
        }
        Print(choice);
        return;
    }
}

std::unique_ptr<Surface> ReadingReports::PdfFor(const std::string& title) {
    const std::string path = ChoosePdfFile(title);
    if (path.empty()) return nullptr;
    // A non-empty problem, for example a path that names the readings database, is shown and
    // handled like a cancel.
    if (const std::string problem = ProtectedOutputProblem(path, path, {{readings_, "the readings database"}}, folder_);
        !problem.empty()) {
        CurrentFrontend().ShowMessage(problem, "Error");
        return nullptr;
    }
    // Written whole once the document is complete, or not at all (a full disk is an error, never a
    // truncated PDF; the error ends the report as failed).
    return std::make_unique<PdfSurface>([path](std::string_view bytes) { WriteFileBytes(path, bytes); });
}

bool ReadingReports::Preview(int kind) {
    const bool printer = HasPrinter();
    std::unique_ptr<Surface> device;  // chosen when "Print" is pressed
    frmPreview preview(parent_);
    preview.printerAvailable = printer;
    ReportStatusWindow status(&preview);
    const std::unique_ptr<ReadingReport> report = MakeReadingReport(kind);
    RptEngine& engine = report->Engine();
    // `device` lives in this frame, so the engine's OutputDevice pointer stays valid for the whole
    // Begin call, even when Print is pressed during the preview.
    preview.ChoosePrinter = [this, &device, &engine] {
        device = ChoosePrinter(1);
        engine.OutputDevice = device.get();
        return device != nullptr;
    };
    engine.Preview = &preview;
    engine.Status = &status;
    engine.SaveAsPdf = [this, &engine] { return PdfFor(engine.Title); };
    if (PreviewOpened) PreviewOpened(preview);
    const bool done = report->Begin(true, readings_, kind, "");
    preview.hide();
    return done;
}

void ReadingReports::Print(int choice) {
    const bool printer = HasPrinter();
    if (!printer &&
        !CurrentFrontend().AskYesNo("Reports", "No printer is set up.\r\nSave the reports as PDF files instead?", true))
        return;
    // One print dialog for all the reports; each is its own print job, named by its title.
    std::unique_ptr<Surface> printerDevice;
    if (printer) {
        int reports = 0;
        // Counts the ticked kinds. For example, summary and reading ticked gives 2, so the dialog
        // offers no page range.
        for (const int kind : kReportPrintOrder) reports += (choice & kind) != 0;
        printerDevice = ChoosePrinter(reports);
        if (!printerDevice) return;
    }
    ReportStatusWindow status(parent_);
    for (const int kind : kReportPrintOrder) {
        if (!(choice & kind)) continue;
        const std::string title = ReportKindTitle(kind);
        // Without a printer, each report asks for its own PDF file; a cancelled or refused file
        // skips only that report.
        std::unique_ptr<Surface> pdf = printer ? nullptr : PdfFor(title);
        Surface* device = printer ? printerDevice.get() : pdf.get();
        if (!device) continue;
        const std::unique_ptr<ReadingReport> report = MakeReadingReport(kind);
        report->Engine().OutputDevice = device;
        report->Engine().Status = &status;
        report->Begin(false, readings_, kind, title);
    }
}

}  // namespace zav
