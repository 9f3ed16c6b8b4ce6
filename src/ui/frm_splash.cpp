/*
 * Builds a frameless splash window that shows the program icon beside five text lines taken from
 * the identity constants. It centres itself on the primary screen's available area. It closes
 * itself when a timer runs out or on any key press. Every close emits closed(), so the owner
 * learns when the splash is gone.
 */
#include "ui/frm_splash.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/identity.h"
#include "core/text.h"
#include "ui/program_icon.h"
#include "ui/qt_text.h"

namespace zav {

QStringList SplashTexts() {
    // For example, major 2, minor 1 and revision 7 give "Version 2.1.7".
    const std::string version = "Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
                                std::to_string(kVersionRevision);
    return {ToQt(version), ToQt(kProductName), ToQt(kCompanyName), ToQt(ReplaceAll(kLegalCopyright, "(c)", "\xA9")),
            ToQt(ReplaceAll(kFileDescription, "(r)", "\xAE"))};
}

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("frmSplash");
    // Closing by the timer or a key hides the window without deleting it, so the object stays with
    // whoever created it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QStringList texts = SplashTexts();
    setAccessibleName(ToQt(kProductName) + " " + texts[0]);  // screen readers announce what is starting
    setAccessibleDescription(texts.join(", "));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    frame->setLineWidth(2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(32, 24, 32, 24);
    row->setSpacing(24);
    auto* logo = new QLabel(frame);
    logo->setObjectName("picLogo");
    logo->setPixmap(ProgramIcon().pixmap(96, 96));
    logo->setAccessibleName(ToQt(kProductName));
    row->addWidget(logo, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // These names run parallel to SplashTexts. The loop indexes this array by the text position,
    // so there must be no more texts than these five names.
    const char* names[] = {"lblVersion", "lblProductName", "lblCompany", "lblCopyright", "lblDescription"};
    for (int i = 0; i < texts.size(); ++i) {
        auto* label = new QLabel(texts[i], frame);
        label->setObjectName(names[i]);
        if (i == 1) {
            QFont big = label->font();
            big.setPointSizeF(big.pointSizeF() * 2.2);
            big.setBold(true);
            label->setFont(big);
        }
        // The version line sits at the right; every other line sits at the left.
        column->addWidget(label, 0, i == 0 ? Qt::AlignRight : Qt::AlignLeft);
        if (i == 1) column->addSpacing(12);
    }
    // The window takes its final size before centring, because the move below uses
    // rect().center().
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The timer is bound to this widget, so it does not fire after the widget has been destroyed.
    QTimer::singleShot(kSplashMilliseconds, this, &QWidget::close);
}

void frmSplash::keyPressEvent(QKeyEvent*) { close(); }

void frmSplash::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Emitted after the base class has handled the close, whatever caused it.
    emit closed();
}

}  // namespace zav
