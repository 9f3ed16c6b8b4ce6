// The reports after a successful reading conversion: the report window (frmReports) until the user
// continues or closes it; a preview button previews that report and shows the window again, as does the
// Summary window; Continue prints the ticked reports in the order summary, exception, reading, orphan,
// missed, after one print dialog for all of them. Without a printer it says so and offers PDF files instead.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "reports/surface.h"

class QWidget;

namespace zav {

class frmPreview;

class ReadingReports {
  public:
    // `readings`: the readings database; `folder`: the home folder, where PDF files are offered first.
    ReadingReports(QWidget* parent, std::filesystem::path readings, std::filesystem::path folder);

    void Run();
    // One report previewed; false when it could not be produced.
    bool Preview(int kind);
    // The reports of `choice` printed (or written as PDF files without a printer).
    void Print(int choice);

    // What the user and the system answer; the defaults are the windows and the printer.
    std::function<std::int16_t()> ChooseReports;
    std::function<bool()> HasPrinter;
    // The PDF file for a report of `title`; "" when cancelled.
    std::function<std::string(const std::string& title)> ChoosePdfFile;
    // The printer after the system's print dialog, for `reports` reports (the pages are offered for one
    // report only); nullptr when the dialog was cancelled.
    std::function<std::unique_ptr<Surface>(int reports)> ChoosePrinter;
    // Called with the preview window before the preview starts (tests drive it from here).
    std::function<void(frmPreview&)> PreviewOpened;
    // Shows the Summary window of the readings database.
    std::function<void()> ShowSummary;

  private:
    std::unique_ptr<Surface> PdfFor(const std::string& title);

    QWidget* parent_;
    std::filesystem::path readings_;
    std::filesystem::path folder_;
};

}  // namespace zav
