// frmReports ("Reports"): which reading reports to print, or one to preview. A check box per report to
// print and a button per report to preview it; "Conti&nue" prints the ticked ones (the choice is
// remembered per user: section "Reports", key "Options"), "&Close" chooses nothing. "Summary &Window..."
// (beside the Summary Report) asks for the Summary window.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "reports/report_rows.h"

class QCheckBox;
class QPushButton;

namespace zav {

// The choice that asks for the Summary window (no report kind has this bit).
inline constexpr std::int16_t kChooseSummaryWindow = 64;

class frmReports final : public QDialog {
    Q_OBJECT
  public:
    explicit frmReports(QWidget* parent = nullptr);

    // Ticks the remembered choice, shows the window modally and returns the choice: the sum of the ticked
    // reports' bits (Continue), a report's bit + 1 (its preview button), kChooseSummaryWindow, or 0 (Close).
    std::int16_t Display();
    std::int16_t Choice() const { return choice_; }

    QCheckBox* CheckBox(int kind) const;
    QPushButton* PreviewButton(int kind) const;
    QPushButton* ContinueButton() const { return cmdContinue_; }
    QPushButton* CloseButton() const { return cmdClose_; }
    QPushButton* SummaryWindowButton() const { return cmdSummaryWindow_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Finish(std::int16_t choice);

    std::array<QCheckBox*, kReportPrintOrder.size()> chkReport_{};
    std::array<QPushButton*, kReportPrintOrder.size()> cmdPreview_{};
    QPushButton* cmdSummaryWindow_;
    QPushButton* cmdContinue_;
    QPushButton* cmdClose_;
    std::int16_t choice_ = 0;
};

// The remembered choice of reports to print (0 when none is stored).
std::int16_t StoredReportChoice();

}  // namespace zav
