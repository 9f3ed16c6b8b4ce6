// The printer as a report surface: the system's printer (the one last chosen, else the default), drawn
// from the paper's corner (the report keeps its own margins), landscape when the page is wider than high,
// the tray as paper source where the printer offers it. The print dialog sets the printer, the copies and
// the pages; a document carries the report's title as its job name.
#pragma once

#include <QPrinter>
#include <memory>

#include "qtsurface/painter_surface.h"

class QWidget;

namespace zav {

// True when a printer is set up on this system.
bool PrinterAvailable();

class PrinterSurface final : public PainterSurface {
  public:
    PrinterSurface();
    ~PrinterSurface() override;

    void SetPageSize(double width, double length) override;
    // Tray n selects the printer's paper source n - 1 (bins count from 1 where trays are numbered; 0 and
    // bins the printer does not offer keep its own choice).
    bool SetPaperBin(int tray) override;
    // The print job's name.
    void SetTitle(const std::string& title) override;
    // The page range chosen in the print dialog (0 and 0 for all pages).
    std::pair<long, long> ChosenPages() const override;
    void StartDocument() override;
    void NewSheet() override;
    void EndDocument() override;

    QPrinter& Printer() { return *printer_; }

  private:
    std::unique_ptr<QPrinter> printer_;
};

// The system's print dialog for `printer` (printer, copies and, when `pageRange`, the pages). On OK the
// chosen printer is remembered for the next time (per user: section "Reports", key "Printer") and true
// returned; false when cancelled.
bool AskPrintSettings(QWidget* parent, PrinterSurface& printer, bool pageRange);

}  // namespace zav
