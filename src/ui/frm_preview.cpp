/*
 * Shows one report page at a time and returns the user's choice of what to do next. The engine
 * draws into page_ at 192 dots per inch. Display keeps a copy in shown_ and then runs its own
 * event loop until a command is stored in command_. ShowPage turns the zoom into a scale, rescales
 * the copy into picPage_ and calls LayOut. LayOut sizes the frame and the two scroll bars, and
 * MovePicture places the picture from the bars' values. The zoom actions only change the view and
 * never end Display; the other toolbar actions, the page box, Escape and the close box all store a
 * command that does.
 */
#include "ui/frm_preview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "core/frontend.h"

namespace zav {

namespace {

// The page is drawn at twice the screen's resolution, so it stays sharp up to 200%.
constexpr double kPageDotsPerInch = 192;
// At 100% one page inch is 96 screen pixels, so an 8.5-inch page is 816 pixels wide.
constexpr double kScreenDotsPerInch = 96;
// The zoom is clamped to this range, which is wider than the steps, so a fitted zoom can fall
// below 25%.
constexpr int kSmallestZoom = 10;
constexpr int kLargestZoom = 400;

}  // namespace

// Going up, the result is the first step strictly above percent (100 gives 110, 87 gives 90), or
// 400 at the top. Going down, it is the last step strictly below percent (100 gives 90), or 25 at
// the bottom.
int NextZoomStep(int percent, int direction) {
    if (direction > 0) {
        for (const int step : kPreviewZoomSteps)
            if (step > percent) return step;
        return std::size(kPreviewZoomSteps) ? kPreviewZoomSteps[std::size(kPreviewZoomSteps) - 1] : percent;
    }
    for (auto it = std::rbegin(kPreviewZoomSteps); it != std::rend(kPreviewZoomSteps); ++it)
        if (*it < percent) return *it;
    return kPreviewZoomSteps[0];
}

// page_ is the surface the engine draws on, at twice the screen's resolution.
frmPreview::frmPreview(QWidget* parent) : QDialog(parent), page_(kPageDotsPerInch) {
    setObjectName("frmPreview");
    setWindowTitle("Preview");  // until the first page shows the report's title
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    tlbPreview_ = new QToolBar(this);
    tlbPreview_->setObjectName("tlbPreview");
    tlbPreview_->setAccessibleName("Preview");
    tlbPreview_->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // Items are added from left to right, and the tab-order loop below follows the same order.
    AddAction(kPreviewFirst, "First", QKeySequence(Qt::Key_Home));
    AddAction(kPreviewPrev, "Previous", QKeySequence(Qt::Key_PageUp));
    spnPage_ = new QSpinBox(tlbPreview_);
    spnPage_->setObjectName("spnPage");
    spnPage_->setAccessibleName("Page number");
    spnPage_->setToolTip("Page number (type a page and press Enter)");
    spnPage_->setPrefix("Page ");
    // The range is 1 to 1 until ShowPageNumber sets the real page count.
    spnPage_->setRange(1, 1);
    // With keyboard tracking off, the box's value changes when typing is finished, not after each
    // digit.
    spnPage_->setKeyboardTracking(false);
    tlbPreview_->addWidget(spnPage_);
    lblPages_ = new QLabel(" of 1 ", tlbPreview_);
    lblPages_->setObjectName("lblPages");
    tlbPreview_->addWidget(lblPages_);
    AddAction(kPreviewNext, "Next", QKeySequence(Qt::Key_PageDown));
    AddAction(kPreviewLast, "Last", QKeySequence(Qt::Key_End));
    tlbPreview_->addSeparator();
    AddAction(kZoomOut, "Zoom Out", QKeySequence(Qt::CTRL | Qt::Key_Minus));
    AddAction(kZoomIn, "Zoom In", QKeySequence(Qt::CTRL | Qt::Key_Plus));
    AddAction(kFitWidth, "Fit Width", QKeySequence(Qt::CTRL | Qt::Key_1));
    AddAction(kFitPage, "Fit Page", QKeySequence(Qt::CTRL | Qt::Key_2));
    lblZoom_ = new QLabel(tlbPreview_);
    lblZoom_->setObjectName("lblZoom");
    lblZoom_->setAccessibleName("Zoom");
    // The label is sized for the widest text, so the toolbar doesn't shift when the zoom changes,
    // for example from 90% to 400%.
    lblZoom_->setMinimumWidth(lblZoom_->fontMetrics().horizontalAdvance(" 400% "));
    lblZoom_->setAlignment(Qt::AlignCenter);
    tlbPreview_->addWidget(lblZoom_);
    tlbPreview_->addSeparator();
    AddAction(kPreviewPrint, "Print", QKeySequence::Print);
    AddAction(kPreviewPdf, "Save as PDF", QKeySequence::Save);
    tlbPreview_->addSeparator();
    AddAction(kPreviewClose, "Close", QKeySequence(Qt::Key_Escape));

    // editingFinished fires on Enter and on focus loss. A page command is sent only while Display
    // waits, and only when the typed page differs from the "shown" property that ShowPageNumber
    // keeps. Tabbing out of the box unchanged therefore redraws nothing; typing 7 while page 3
    // shows sends kPreviewPage, a space and 7.
    connect(spnPage_, &QSpinBox::editingFinished, this, [this] {
        if (waiting_ && spnPage_->value() != spnPage_->property("shown").toInt())
            Command(std::string(kPreviewPage) + " " + std::to_string(spnPage_->value()));
    });
    // AddAction gives no Command connection to the zoom keys, so these four only rescale the view.
    connect(actions_[kZoomIn], &QAction::triggered, this,
            [this] { SetZoom(PreviewZoom::Percent, NextZoomStep(percent_, 1)); });
    connect(actions_[kZoomOut], &QAction::triggered, this,
            [this] { SetZoom(PreviewZoom::Percent, NextZoomStep(percent_, -1)); });
    connect(actions_[kFitWidth], &QAction::triggered, this, [this] { SetZoom(PreviewZoom::FitWidth); });
    connect(actions_[kFitPage], &QAction::triggered, this, [this] { SetZoom(PreviewZoom::FitPage); });

    // The frame is the viewport. Scrolling moves picPage_ inside it to negative offsets.
    fraPage_ = new QFrame(this);
    fraPage_->setObjectName("fraPage");
    fraPage_->setAccessibleName("Page");
    fraPage_->setFrameShape(QFrame::NoFrame);
    fraPage_->setAutoFillBackground(true);
    fraPage_->setFocusPolicy(Qt::StrongFocus);  // the arrow keys scroll the page that has the focus
    // The filter draws a box around the frame while it has the focus.
    fraPage_->installEventFilter(this);
    QPalette grey = fraPage_->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    fraPage_->setPalette(grey);
    picPage_ = new QLabel(fraPage_);
    picPage_->setObjectName("picPage");
    picPage_->setAccessibleName("Page picture");
    picPage_->setCursor(Qt::OpenHandCursor);
    // The filter on the picture handles dragging with the left button.
    picPage_->installEventFilter(this);
    vsbPage_ = new QScrollBar(Qt::Vertical, this);
    vsbPage_->setObjectName("vsbPage");
    vsbPage_->setAccessibleName("Scroll the page up and down");
    hsbPage_ = new QScrollBar(Qt::Horizontal, this);
    hsbPage_->setObjectName("hsbPage");
    hsbPage_->setAccessibleName("Scroll the page left and right");
    // The bars never take the focus, so the arrow keys stay with the page frame and reach
    // keyPressEvent.
    vsbPage_->setFocusPolicy(Qt::NoFocus);
    hsbPage_->setFocusPolicy(Qt::NoFocus);
    // Both bars call MovePicture, which reads both of their values.
    connect(vsbPage_, &QScrollBar::valueChanged, this, &frmPreview::MovePicture);
    connect(hsbPage_, &QScrollBar::valueChanged, this, &frmPreview::MovePicture);

    // Tab: the toolbar's controls from the left, then the page.
    QWidget* previous = nullptr;
    // Items with no widget, or whose widget takes no Tab focus, such as the labels, are skipped.
    // The chain is then the buttons and the page box, with the frame last.
    for (QAction* action : tlbPreview_->actions()) {
        QWidget* w = tlbPreview_->widgetForAction(action);
        if (!w || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    if (previous) setTabOrder(previous, fraPage_);
    resize(1000, 720);
    // ShowPage has not run yet, so the label shows the starting percent_ of 100.
    lblZoom_->setText(QString("%1%").arg(percent_));
}

// The action gets the object name "tbr" plus the key and its button gets "cmd" plus the key. The
// tooltip pairs the caption with the shortcut's native text. The action is stored in actions_
// under the key, and a repeated key replaces the earlier entry.
QAction* frmPreview::AddAction(const char* key, const char* caption, const QKeySequence& shortcut) {
    QAction* action = tlbPreview_->addAction(caption);
    action->setObjectName(QString("tbr") + key);
    action->setShortcut(shortcut);
    action->setToolTip(QString("%1 (%2)").arg(caption, shortcut.toString(QKeySequence::NativeText)));
    if (auto* button = qobject_cast<QToolButton*>(tlbPreview_->widgetForAction(action))) {
        button->setObjectName(QString("cmd") + key);
        button->setFocusPolicy(Qt::StrongFocus);  // the keyboard reaches the toolbar
    }
    const std::string command = key;
    // The zoom keys are left out here because the constructor connects them to SetZoom.
    const bool zoom = command == kZoomIn || command == kZoomOut || command == kFitWidth || command == kFitPage;
    if (!zoom) connect(action, &QAction::triggered, this, [this, command] { Command(command); });
    actions_[command] = action;
    return action;
}

// Width and length are in inches. Emptying shown_ stops ShowPage from rescaling the old page to
// the new size; the label keeps its old picture until Display copies a new page.
void frmPreview::SetPageSize(double width, double length) {
    pageWidth_ = width;
    pageLength_ = length;
    page_.SetPageSize(width, length);
    shown_ = QImage();
    ShowPage();
}

void frmPreview::ShowPageNumber(long page, long lastPage) {
    // Signals stay blocked while the range and value are set from code.
    const QSignalBlocker quiet(spnPage_);
    // A lastPage below 1 is shown as one page.
    spnPage_->setRange(1, static_cast<int>(std::max(lastPage, 1L)));
    spnPage_->setValue(static_cast<int>(page));
    spnPage_->setProperty("shown", static_cast<int>(page));
    lblPages_->setText(QString(" of %1 ").arg(std::max(lastPage, 1L)));
}

// Print with no printer asks whether to save a PDF instead: yes turns the command into the PDF
// command, and no drops it. With a printer and ChoosePrinter set, a false answer drops the
// command.
void frmPreview::Command(const std::string& key) {
    std::string command = key;
    if (command == kPreviewPrint && !printerAvailable) {
        if (!CurrentFrontend().AskYesNo("Print", "No printer is set up.\r\nSave the report as a PDF file instead?",
                                        true))
            return;
        command = kPreviewPdf;
    } else if (command == kPreviewPrint && ChoosePrinter && !ChoosePrinter()) {
        return;  // the print dialog was cancelled
    }
    command_ = command;
    // Disabling the window while Display waits stops a second click from replacing the stored
    // command before the loop returns it. Outside Display the window is already disabled.
    if (waiting_) setEnabled(false);
}

// The loop blocks in processEvents until events arrive, and it ends as soon as Command or
// closeEvent fills command_. waiting_ is true only during the loop; it controls the page box, the
// disabling in Command and the close box.
std::string frmPreview::Display(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
    // A command stored before this call is dropped.
    command_.clear();
    // copy() detaches the image from the surface, so the engine can draw the next page into page_
    // while this one stays shown.
    shown_ = page_.Image().copy();
    setEnabled(true);
    setWindowModality(Qt::ApplicationModal);
    if (!isVisible()) show();
    raise();
    activateWindow();
    ShowPage();
    waiting_ = true;
    while (command_.empty()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    waiting_ = false;
    // The engine draws the next page while the window waits, disabled and blank.
    setEnabled(false);
    // Clearing the label also empties its pixmap. The next Display's ShowPage then sees a size
    // mismatch and rescales the new page even when the size is unchanged.
    picPage_->clear();
    return command_;
}

void frmPreview::SetZoom(PreviewZoom zoom, int percent) {
    zoom_ = zoom;
    // In the fitted modes this percent is overwritten by ShowPage with the fitted scale.
    percent_ = std::clamp(percent, kSmallestZoom, kLargestZoom);
    ShowPage();
}

// Take a Letter page (816 by 1056 pixels at 96 dpi) in a 1000 by 720 window with, say, a 30-pixel
// toolbar, giving an area of 1000 by 690. Fit Page gives min(1.225, 0.653) = 0.653. Fit Width
// gives 1.225, but 1056 × 1.225 is more than 690, so with a 17-pixel bar the scale becomes 983 /
// 816 = 1.205.
double frmPreview::FittedScale(PreviewZoom zoom) const {
    const double pageW = pageWidth_ * kScreenDotsPerInch;
    const double pageH = pageLength_ * kScreenDotsPerInch;
    const double areaW = width();
    // The area's height is kept at one pixel or more, so it never reaches zero or goes negative.
    const double areaH = std::max(1, height() - tlbPreview_->sizeHint().height());
    double scale = 1;
    if (zoom == PreviewZoom::FitPage) {
        scale = std::min(areaW / pageW, areaH / pageH);
    } else {
        scale = areaW / pageW;
        // The vertical bar will show, so the page is fitted to the width left beside it, which
        // keeps a horizontal bar away.
        if (pageH * scale > areaH) scale = (areaW - vsbPage_->sizeHint().width()) / pageW;  // room for the bar
    }
    return std::clamp(scale, kSmallestZoom / 100.0, kLargestZoom / 100.0);
}

void frmPreview::ShowPage() {
    // The fitted zooms use their exact scale, so the page meets the frame's edge; the steps go from the
    // percentage shown.
    const double scale = zoom_ == PreviewZoom::Percent ? percent_ / 100.0 : FittedScale(zoom_);
    // The fitted percent is rounded, so 1.205 shows as 120%, and Zoom In then goes from 120 to
    // 125.
    if (zoom_ != PreviewZoom::Percent) percent_ = static_cast<int>(std::lround(scale * 100));
    lblZoom_->setText(QString("%1%").arg(percent_));
    // The small epsilon keeps a product that should be whole from flooring one pixel short; 8.5 ×
    // 96 × 0.5 gives 408.
    const QSize size(static_cast<int>(std::floor(pageWidth_ * kScreenDotsPerInch * scale + 1e-6)),
                     static_cast<int>(std::floor(pageLength_ * kScreenDotsPerInch * scale + 1e-6)));
    // The page is rescaled only when a page exists and the target size has changed, so a resize
    // that keeps the size does no resampling.
    if (!shown_.isNull() && picPage_->pixmap().size() != size)
        picPage_->setPixmap(QPixmap::fromImage(shown_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The label is resized even without an image, so LayOut works from the page's size.
    picPage_->resize(size);
    LayOut();
}

void frmPreview::LayOut() {
    // While the window is minimized its size gives nothing to lay out, so LayOut returns at once.
    if (isMinimized()) return;
    const int top = tlbPreview_->sizeHint().height();
    tlbPreview_->setGeometry(0, 0, width(), top);
    // A bar is needed when the page is larger than the frame; the frame gives up the room of the bars shown.
    const int barW = vsbPage_->sizeHint().width();
    const int barH = hsbPage_->sizeHint().height();
    const QSize page = picPage_->size();
    const int areaW = width();
    const int areaH = std::max(0, height() - top);
    // Each bar can make the other necessary, so the vertical test is done again after the
    // horizontal one. For example, in a 1000 by 690 area with 17-pixel bars, a 990 by 700 page
    // needs the vertical bar. That leaves 983 pixels of width, so it also needs the horizontal
    // bar.
    bool needV = page.height() > areaH;
    bool needH = page.width() > areaW - (needV ? barW : 0);
    needV = page.height() > areaH - (needH ? barH : 0);
    // The frame gives up the room of each bar shown, never going below zero.
    const QSize frame(std::max(0, areaW - (needV ? barW : 0)), std::max(0, areaH - (needH ? barH : 0)));
    fraPage_->setGeometry(0, top, frame.width(), frame.height());
    vsbPage_->setGeometry(frame.width(), top, barW, frame.height());
    hsbPage_->setGeometry(0, top + frame.height(), frame.width(), barH);
    // Bar units are a hundredth of a pixel; a bar whose maximum would be negative is hidden.
    auto setUp = [](QScrollBar* sb, int picture, int frameSize) {
        const int max = (picture - frameSize) * 100;
        if (max <= 0) {
            sb->setMaximum(0);
            sb->setValue(0);
            sb->hide();
            return;
        }
        sb->setMaximum(max);
        sb->setPageStep(frameSize * 100);
        sb->setSingleStep(frameSize * 10);
        sb->show();
    };
    setUp(vsbPage_, page.height(), frame.height());
    setUp(hsbPage_, page.width(), frame.width());
    // MovePicture is called directly because the new ranges may leave the values unchanged and
    // then emit nothing.
    MovePicture();
}

void frmPreview::MovePicture() {
    // A page narrower than the frame stands in its middle.
    const int spare = fraPage_->width() - picPage_->width();
    // A 653-pixel picture in a 983-pixel frame has 330 pixels spare and sits at x = 165. A page
    // shorter than the frame still sits at the top, because only x is centred.
    const int x = spare > 0 ? spare / 2 : -hsbPage_->value() / 100;
    picPage_->move(x, -vsbPage_->value() / 100);
}

// A resize changes the fitted scale and the bars, so the page is scaled and laid out again.
void frmPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ShowPage();
}

// Only the four arrow keys are handled here; every other key goes to QDialog, which turns Escape
// into reject.
void frmPreview::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = nullptr;
    int direction = 0;
    switch (event->key()) {
        case Qt::Key_Up:
            bar = vsbPage_, direction = -1;
            break;
        case Qt::Key_Down:
            bar = vsbPage_, direction = 1;
            break;
        case Qt::Key_Left:
            bar = hsbPage_, direction = -1;
            break;
        case Qt::Key_Right:
            bar = hsbPage_, direction = 1;
            break;
        default:
            QDialog::keyPressEvent(event);
            return;
    }
    // Ctrl steps by the whole maximum, which the clamp turns into a jump to the end. Shift steps
    // by a frame, and a plain key by a tenth of a frame.
    const int step = event->modifiers() & Qt::ControlModifier ? bar->maximum()
                     : event->modifiers() & Qt::ShiftModifier ? bar->pageStep()
                                                              : bar->singleStep();
    // A hidden bar has a maximum of 0, so its arrow keys move nothing.
    bar->setValue(std::clamp(bar->value() + direction * step, 0, bar->maximum()));
}

bool frmPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fraPage_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The page shows that it has the keyboard.
        const bool focused = event->type() == QEvent::FocusIn;
        fraPage_->setFrameStyle(focused ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        fraPage_->setLineWidth(focused ? 2 : 0);
    } else if (watched == picPage_) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                dragging_ = true;
                // Global positions are used because the picture moves under the mouse, which would
                // shift positions taken within the picture.
                dragFrom_ = mouse->globalPosition().toPoint();
                picPage_->setCursor(Qt::ClosedHandCursor);
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && dragging_) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint now = mouse->globalPosition().toPoint();
            const QPoint moved = now - dragFrom_;
            dragFrom_ = now;
            // The page follows the mouse.
            hsbPage_->setValue(std::clamp(hsbPage_->value() - moved.x() * 100, 0, hsbPage_->maximum()));
            vsbPage_->setValue(std::clamp(vsbPage_->value() - moved.y() * 100, 0, vsbPage_->maximum()));
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease && dragging_) {
            dragging_ = false;
            picPage_->setCursor(Qt::OpenHandCursor);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Overriding reject keeps QDialog from hiding the window; Escape becomes a close command like the
// Close button.
void frmPreview::reject() { Command(kPreviewClose); }

void frmPreview::closeEvent(QCloseEvent* event) {
    if (waiting_) {
        // command_ is set directly, without Command, so Display's loop ends at once.
        command_ = kPreviewClose;
        event->ignore();  // the engine ends the preview; its owner closes the window
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace zav
