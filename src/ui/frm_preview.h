// frmPreview: the report preview. A toolbar (First, Previous, the page number box, Next, Last, Zoom Out,
// Zoom In, Fit Width, Fit Page, Print, Save as PDF, Close; each button's shortcut in its tooltip) over a
// frame that holds the page picture, with scroll bars at its right and bottom edge. The page opens fitted
// to the window's width, so no column is cut off; Fit Page shows the whole page, Zoom In and Zoom Out
// step from 25% to 400% (100%: the page at the screen's 96 dots per inch). The arrow keys scroll (with
// Shift by a frame, with Ctrl to the end) and the page can be dragged with the left mouse button. Tab
// reaches the toolbar's buttons, the page number box and the page.
//
// Display shows the page the engine has drawn and waits for a toolbar command; while the engine draws the
// next page the window stays up, disabled.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <functional>
#include <map>
#include <string>

#include "qtsurface/painter_surface.h"
#include "reports/rpt_engine.h"

class QAction;
class QFrame;
class QLabel;
class QScrollBar;
class QSpinBox;
class QToolBar;

namespace zav {

// How the preview sizes the page.
enum class PreviewZoom { FitWidth, FitPage, Percent };

// The zoom steps of Zoom In and Zoom Out, in percent.
inline constexpr int kPreviewZoomSteps[] = {25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};

// The next zoom step above (`direction` 1) or below (-1) `percent`, held within the steps.
int NextZoomStep(int percent, int direction);

class frmPreview final : public QDialog, public PreviewWindow {
    Q_OBJECT
  public:
    explicit frmPreview(QWidget* parent = nullptr);

    Surface& PagePicture() override { return page_; }
    void SetPageSize(double width, double length) override;
    void ShowPageNumber(long page, long lastPage) override;
    // Sets the caption, shows the page and waits for a command: "FIRST", "PREV", "NEXT", "LAST", "PAGE n",
    // "PRINT", "PDF" or "CLOSE" (closing the window).
    std::string Display(const std::string& caption) override;

    // Without a printer, "Print" says so and offers the PDF instead.
    bool printerAvailable = true;
    // With a printer, "Print" first asks this (the print dialog); false keeps the preview as it is.
    std::function<bool()> ChoosePrinter;

    // Zoom: fit the width (the default), fit the page, or a percentage (100: 96 dots per inch).
    void SetZoom(PreviewZoom zoom, int percent = 100);
    PreviewZoom Zoom() const { return zoom_; }
    // The percentage the page is shown at.
    int ZoomPercent() const { return percent_; }

    QAction* Action(const std::string& key) const { return actions_.at(key); }
    QToolBar* ToolBar() const { return tlbPreview_; }
    QScrollBar* VScroll() const { return vsbPage_; }
    QScrollBar* HScroll() const { return hsbPage_; }
    QLabel* Picture() const { return picPage_; }
    QFrame* Frame() const { return fraPage_; }
    QSpinBox* PageBox() const { return spnPage_; }
    // Stores a command as a toolbar button does.
    void Command(const std::string& key);

    // Keys of the zoom actions (Action()).
    static constexpr const char* kZoomIn = "ZOOMIN";
    static constexpr const char* kZoomOut = "ZOOMOUT";
    static constexpr const char* kFitWidth = "FITWIDTH";
    static constexpr const char* kFitPage = "FITPAGE";

  public slots:
    // Escape and the window's close box: "CLOSE".
    void reject() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAction* AddAction(const char* key, const char* caption, const QKeySequence& shortcut);
    void LayOut();
    void MovePicture();
    // Scales the page to the zoom and lays the window out again.
    void ShowPage();
    // The scale (1: 96 dots per inch) the zoom mode gives in the window's present room.
    double FittedScale(PreviewZoom zoom) const;

    ImageSurface page_;
    double pageWidth_ = 8.5;  // inches
    double pageLength_ = 11;
    QImage shown_;  // the page drawn last, at the surface's resolution
    PreviewZoom zoom_ = PreviewZoom::FitWidth;
    int percent_ = 100;
    QToolBar* tlbPreview_;
    QSpinBox* spnPage_;
    QLabel* lblPages_;
    QLabel* lblZoom_;
    QFrame* fraPage_;
    QLabel* picPage_;
    QScrollBar* vsbPage_;
    QScrollBar* hsbPage_;
    std::map<std::string, QAction*> actions_;
    std::string command_;
    bool waiting_ = false;
    QPoint dragFrom_;
    bool dragging_ = false;
};

}  // namespace zav
