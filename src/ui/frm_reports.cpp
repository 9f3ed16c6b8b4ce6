/*
 * Asks which reading reports to print, or which one to preview. Each report kind in
 * kReportPrintOrder is also its bit. Continue sums the ticked bits and saves the sum in the user's
 * settings, and the next Display ticks that saved choice again. Preview buttons return their kind
 * plus one; the Summary window button returns kChooseSummaryWindow, and Close returns 0.
 */
#include "ui/frm_reports.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "core/identity.h"

namespace zav {

namespace {

// Each call opens the settings scoped to the company and application names.
QSettings UserSettings() { return QSettings(kCompanyName, kAppTitle); }
constexpr const char* kChoiceKey = "Reports/Options";

}  // namespace

std::int16_t StoredReportChoice() {
    bool ok = false;
    // The value is stored as text. Text that isn't a number reads as 0, which means no report is
    // ticked.
    const int value = UserSettings().value(kChoiceKey, "0").toString().trimmed().toInt(&ok);
    return ok ? static_cast<std::int16_t>(value) : 0;
}

frmReports::frmReports(QWidget* parent) : QDialog(parent) {
    setObjectName("frmReports");
    setWindowTitle("Reports");
    auto* label = new QLabel("Select reports to print.  (Click name to preview)", this);
    label->setObjectName("lblSelect");
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    // Rows in the order the reports print.
    for (std::size_t i = 0; i < kReportPrintOrder.size(); ++i) {
        const int kind = kReportPrintOrder[i];
        const QString title = QString::fromStdString(ReportKindTitle(kind));
        chkReport_[i] = new QCheckBox(this);
        chkReport_[i]->setObjectName(QString("chkReport%1").arg(kind));
        chkReport_[i]->setAccessibleName("Print " + title);
        chkReport_[i]->setToolTip("Print the " + title);
        cmdPreview_[i] = new QPushButton("&" + QString::fromStdString(ReportKindButton(kind)), this);
        cmdPreview_[i]->setObjectName(QString("cmdReport%1").arg(kind));
        cmdPreview_[i]->setToolTip("Preview the " + title);
        cmdPreview_[i]->setAutoDefault(false);
        grid->addWidget(chkReport_[i], static_cast<int>(i), 0);
        grid->addWidget(cmdPreview_[i], static_cast<int>(i), 1);
        connect(cmdPreview_[i], &QPushButton::clicked, this,
                [this, kind] { Finish(static_cast<std::int16_t>(kind + 1)); });
    }
    // The Summary window, beside the Summary Report's row.
    cmdSummaryWindow_ = new QPushButton("Summary &Window...", this);
    cmdSummaryWindow_->setObjectName("cmdSummaryWindow");
    cmdSummaryWindow_->setToolTip("The counts per route, their chart and the meter map");
    cmdSummaryWindow_->setAutoDefault(false);
    // The Summary window button goes into column 2 of the Summary report's row, and only if that
    // row exists.
    if (const QCheckBox* summary = CheckBox(kReportSummary)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(summary), &row, &column, &rowSpan, &columnSpan);
        grid->addWidget(cmdSummaryWindow_, row, 2);
    }
    connect(cmdSummaryWindow_, &QPushButton::clicked, this, [this] { Finish(kChooseSummaryWindow); });
    cmdContinue_ = new QPushButton("Conti&nue", this);
    cmdContinue_->setObjectName("cmdContinue");
    cmdContinue_->setDefault(true);
    cmdClose_ = new QPushButton("&Close", this);
    cmdClose_->setObjectName("cmdClose");
    cmdClose_->setAutoDefault(false);
    connect(cmdContinue_, &QPushButton::clicked, this, [this] {
        int choice = 0;
        for (std::size_t i = 0; i < kReportPrintOrder.size(); ++i)
            if (chkReport_[i]->isChecked()) choice += kReportPrintOrder[i];
        // Only Continue saves the choice; preview, Summary window and Close leave the stored
        // choice as it was.
        UserSettings().setValue(kChoiceKey, QString::number(choice));
        Finish(static_cast<std::int16_t>(choice));
    });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { Finish(0); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdContinue_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    QWidget* previous = label;
    for (std::size_t i = 0; i < kReportPrintOrder.size(); ++i) {
        // Tab goes along each row, check box then preview button, with the Summary window button
        // after the Summary row.
        QWidget::setTabOrder(previous, chkReport_[i]);
        QWidget::setTabOrder(chkReport_[i], cmdPreview_[i]);
        previous = cmdPreview_[i];
        if (kReportPrintOrder[i] == kReportSummary) {
            QWidget::setTabOrder(previous, cmdSummaryWindow_);
            previous = cmdSummaryWindow_;
        }
    }
    QWidget::setTabOrder(cmdPreview_.back(), cmdContinue_);
    QWidget::setTabOrder(cmdContinue_, cmdClose_);
    // The window is fixed to its laid-out size.
    setFixedSize(sizeHint());
}

QCheckBox* frmReports::CheckBox(int kind) const {
    for (std::size_t i = 0; i < kReportPrintOrder.size(); ++i)
        if (kReportPrintOrder[i] == kind) return chkReport_[i];
    return nullptr;
}

QPushButton* frmReports::PreviewButton(int kind) const {
    for (std::size_t i = 0; i < kReportPrintOrder.size(); ++i)
        if (kReportPrintOrder[i] == kind) return cmdPreview_[i];
    return nullptr;
}

std::int16_t frmReports::Display() {
    const std::int16_t stored = StoredReportChoice();
    for (std::size_t i = 0; i < kReportPrintOrder.size(); ++i)
        chkReport_[i]->setChecked((stored & kReportPrintOrder[i]) != 0);
    // Escape rejects without calling Finish, so the reset leaves 0 as the result.
    choice_ = 0;
    exec();
    return choice_;
}

void frmReports::Finish(std::int16_t choice) {
    choice_ = choice;
    // Hiding the window before done() lets exec return while the window is already gone.
    hide();
    done(QDialog::Accepted);
}

void frmReports::closeEvent(QCloseEvent* event) {
    // The close box chooses nothing, like Close.
    choice_ = 0;
    QDialog::closeEvent(event);
}

}  // namespace zav
