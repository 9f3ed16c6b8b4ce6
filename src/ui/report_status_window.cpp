/*
 * A non-modal status window that the report engine drives through Status. Each non-empty text is
 * shown, and pending events are processed so that Cancel and close requests are registered. An
 * empty text hides the window and resets the cancel flag for the next report.
 */
#include "ui/report_status_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/identity.h"
#include "ui/qt_text.h"

namespace zav {

ReportStatusWindow::ReportStatusWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("Dialog");
    setWindowTitle(kAppTitle);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setMinimumWidth(260);
    lblStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdCancel_ = new QPushButton("&Cancel...", this);
    cmdCancel_->setObjectName("cmdCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus_);
    layout->addWidget(cmdCancel_, 0, Qt::AlignHCenter);
    connect(cmdCancel_, &QPushButton::clicked, this, &ReportStatusWindow::CancelPressed);
}

void ReportStatusWindow::CancelPressed() {
    // Repeated presses are ignored. Once cancelled, the label keeps "Cancelling..." because Status
    // stops overwriting it.
    if (cancelled_) return;
    cancelled_ = true;
    cmdCancel_->setEnabled(false);
    lblStatus_->setText("Cancelling...");
}

bool ReportStatusWindow::Status(const std::string& text) {
    if (text.empty()) {
        cancelled_ = false;
        cmdCancel_->setEnabled(true);
        hide();
        return false;
    }
    if (!cancelled_) lblStatus_->setText(MessageText(text));
    if (!isVisible()) show();
    raise();
    // Processing events here is what lets a click on Cancel reach CancelPressed in the middle of a
    // long layout.
    QApplication::processEvents();
    return cancelled_;
}

void ReportStatusWindow::closeEvent(QCloseEvent* event) {
    // Closing the window asks to cancel, as the button does.
    CancelPressed();
    event->ignore();
}

}  // namespace zav
