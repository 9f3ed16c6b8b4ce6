/*
 * Wraps a high-resolution QPrinter as a PainterSurface. The constructor picks the remembered
 * printer, and the Set calls shape the page and the job. AskPrintSettings lets the user change the
 * printer and stores the choice. StartDocument, NewSheet and EndDocument bracket the painting, and
 * the destructor also ends any painting still open.
 */
#include "ui/printer_surface.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QSettings>
#include <stdexcept>

#include "core/identity.h"
#include "ui/qt_text.h"

namespace zav {

namespace {

constexpr const char* kPrinterKey = "Reports/Printer";

QSettings UserSettings() { return QSettings(kCompanyName, kAppTitle); }

}  // namespace

bool PrinterAvailable() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

PrinterSurface::PrinterSurface() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // The printer last chosen, while it is still there; else the system's default.
    const QString remembered = UserSettings().value(kPrinterKey).toString();
    // A remembered name that is no longer installed is ignored, which leaves QPrinter's default
    // printer.
    if (!remembered.isEmpty() && QPrinterInfo::availablePrinterNames().contains(remembered))
        printer_->setPrinterName(remembered);
    printer_->setFullPage(true);
    SetDevice(printer_.get());
}

PrinterSurface::~PrinterSurface() { EndPainting(); }

void PrinterSurface::SetPageSize(double width, double length) {
    // The size is always given portrait, with the orientation set on its own. For example, width
    // 11 and length 8.5 become an 8.5 by 11 inch page in landscape; equal sides stay portrait.
    const bool landscape = length < width;
    const QPageSize size(QSizeF(landscape ? length : width, landscape ? width : length), QPageSize::Inch);
    printer_->setPageSize(size);
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0));
}

bool PrinterSurface::SetPaperBin(int tray) {
    if (tray <= 0) return false;
    // Tray 1 maps to paper source value 0. The return value reports whether the printer kept the
    // requested source.
    const auto source = static_cast<QPrinter::PaperSource>(tray - 1);
    printer_->setPaperSource(source);  // a source the printer does not offer is not taken
    return printer_->paperSource() == source;
}

void PrinterSurface::SetTitle(const std::string& title) { printer_->setDocName(ToQt(title)); }

std::pair<long, long> PrinterSurface::ChosenPages() const {
    // Anything but an explicit page range, such as all pages, reports 0 and 0.
    if (printer_->printRange() != QPrinter::PageRange) return {0, 0};
    return {printer_->fromPage(), printer_->toPage()};
}

void PrinterSurface::StartDocument() {
    if (!printer_->isValid()) throw std::runtime_error("No printer is set up.");
    Painter();
}

void PrinterSurface::NewSheet() {
    Painter();
    if (!printer_->newPage()) throw std::runtime_error("The printer could not start a new page.");
}

void PrinterSurface::EndDocument() { EndPainting(); }

bool AskPrintSettings(QWidget* parent, PrinterSurface& printer, bool pageRange) {
    QPrintDialog dialog(&printer.Printer(), parent);
    dialog.setObjectName("dlgPrint");
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Only an accepted dialog stores the printer name, so Cancel keeps the earlier choice for the
    // next run.
    UserSettings().setValue(kPrinterKey, printer.Printer().printerName());
    return true;
}

}  // namespace zav
