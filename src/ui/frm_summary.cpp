/*
 * Shows the summary of one readings database in a table, a bar chart and a meter map. Load reads
 * the file into summary_, and the table model, the chart view and the map view all point at that
 * one summary. Choosing a row in the table sends the row's route number to the map as its
 * highlight. Picture paints the title, the chart and the map onto one 150 dpi image, which is used
 * for the PNG, the printed page and the PDF. File and printer choices go through std::function
 * members that the constructor fills with dialog defaults and that callers may replace. The window
 * position is restored in Load and saved in done.
 */
#include "ui/frm_summary.h"

#include <QAbstractTableModel>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "core/identity.h"
#include "qtsurface/painter_surface.h"
#include "reports/summary_report.h"
#include "ui/printer_surface.h"
#include "ui/qt_text.h"
#include "ui/summary_views.h"
#include "ui/window_position.h"

namespace zav {

namespace {

// This is both the dialog's object name and the key under which its position is restored and
// saved.
constexpr const char* kWindowName = "frmSummary";
// The picture: 11 x 7.5 inches at 150 dots per inch, the chart at the left, the map at the right.
constexpr double kPictureDpi = 150;
// At 150 dpi the picture is 11 × 150 = 1650 pixels wide.
constexpr double kPictureWidth = 11;
// At 150 dpi the picture is 7.5 × 150 = 1125 pixels tall.
constexpr double kPictureHeight = 7.5;

}  // namespace

// The table of the window: a row per route and the totals (bold), counts right-aligned.
class SummaryTableModel final : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model does not own the summary. Resetting makes every view ask for its rows again, and
    // nullptr empties the table.
    void SetSummary(const ReadingsSummary* summary) {
        beginResetModel();
        summary_ = summary;
        endResetModel();
    }
    // The route of row `row`; 0 for the totals.
    std::int32_t RouteAt(int row) const {
        // Any row outside the routes gives 0. This covers the totals row (index routes.size()) and
        // -1 (no current row).
        return summary_ && row >= 0 && static_cast<std::size_t>(row) < summary_->routes.size()
                   ? summary_->routes[static_cast<std::size_t>(row)].number
                   : 0;
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat, so child rows never exist. With a summary there is one row per route
        // plus the totals row last; for example, 3 routes give 4 rows.
        return parent.isValid() || !summary_ ? 0 : static_cast<int>(summary_->routes.size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kSummaryColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!summary_ || !index.isValid()) return {};
        const auto row = static_cast<std::size_t>(index.row());
        // The totals row comes right after the last route. With 3 routes, rows 0–2 are routes and
        // row 3 is the totals.
        const bool total = row == summary_->routes.size();
        switch (role) {
            case Qt::DisplayRole: {
                // Each call builds every cell of the row, then returns only the requested column.
                const auto cells = total ? SummaryCells(kSummaryTotal, summary_->total)
                                         : SummaryCells(summary_->routes[row].id, summary_->routes[row].counts);
                return ToQt(cells[static_cast<std::size_t>(index.column())]);
            }
            case Qt::TextAlignmentRole:
                // Uses the same alignment rule as headerData, so each heading lines up with its
                // column.
                return QVariant::fromValue((SummaryColumnIsCount(index.column()) ? Qt::AlignRight : Qt::AlignLeft) |
                                           Qt::AlignVCenter);
            case Qt::FontRole:
                if (total) {
                    QFont font;
                    font.setBold(true);
                    return font;
                }
                return {};
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Only the column headings answer; the vertical header is hidden.
        if (orientation != Qt::Horizontal || section < 0 || section >= kSummaryColumns) return {};
        if (role == Qt::DisplayRole) return QString(SummaryHeadings()[static_cast<std::size_t>(section)]);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue((SummaryColumnIsCount(section) ? Qt::AlignRight : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
        return {};
    }

  private:
    // This points at frmSummary::summary_ and is never owned by the model.
    const ReadingsSummary* summary_ = nullptr;
};

// picChart_ starts without a parent; setWidget below gives it to the scroll area.
frmSummary::frmSummary(QWidget* parent)
    : QDialog(parent),
      lblFile_(new QLabel(this)),
      model_(new SummaryTableModel(this)),
      lstSummary_(new QTableView(this)),
      fraChart_(new QScrollArea(this)),
      picChart_(new SummaryChartView),
      picMap_(new MeterMapView(this)),
      lblNoPosition_(new QLabel(this)),
      cmdSave_(new QPushButton("&Save Picture...", this)),
      cmdPrint_(new QPushButton("&Print...", this)),
      cmdClose_(new QPushButton("&Close", this)) {
    setObjectName(kWindowName);
    setWindowTitle("Summary");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    lblFile_->setObjectName("lblFile");
    lblFile_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lstSummary_->setObjectName("lstSummary");
    lstSummary_->setAccessibleName("Counts per route");
    lstSummary_->setModel(model_);
    lstSummary_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSummary_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSummary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSummary_->setTabKeyNavigation(false);  // Tab moves on to the chart, arrows move within the table
    lstSummary_->setWordWrap(false);
    lstSummary_->setAlternatingRowColors(true);
    lstSummary_->verticalHeader()->hide();
    lstSummary_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has a fixed height of one line plus 6 pixels. FitToContents computes the table
    // height from this same value.
    lstSummary_->verticalHeader()->setDefaultSectionSize(lstSummary_->fontMetrics().height() + 6);
    lstSummary_->horizontalHeader()->setHighlightSections(false);
    lstSummary_->horizontalHeader()->setStretchLastSection(true);
    // When no row is current, the slot receives -1, which RouteAt turns into route 0, the same
    // value the totals row gives.
    connect(lstSummary_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { RouteSelected(current.isValid() ? current.row() : -1); });

    fraChart_->setObjectName("fraChart");
    fraChart_->setAccessibleName("Chart of the meters by route");
    fraChart_->setWidget(picChart_);
    // The chart follows the area's width, and with horizontal scrolling off, a tall chart scrolls
    // only vertically.
    fraChart_->setWidgetResizable(true);
    fraChart_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fraChart_->setFocusPolicy(Qt::StrongFocus);  // arrows and Page keys scroll a long chart
    fraChart_->setBackgroundRole(QPalette::Base);

    lblNoPosition_->setObjectName("lblNoPosition");
    lblNoPosition_->setAccessibleName("Meters without a position");

    auto* left = new QSplitter(Qt::Vertical, this);
    left->setObjectName("splTableChart");
    left->addWidget(lstSummary_);
    left->addWidget(fraChart_);
    left->setChildrenCollapsible(false);
    left->setStretchFactor(0, 0);
    left->setStretchFactor(1, 1);  // a taller window gives the chart the room
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("splSummary");
    split->addWidget(left);
    split->addWidget(picMap_);
    split->setChildrenCollapsible(false);
    // The horizontal splitter gives extra width to the table and chart and to the map in a 3 to 2
    // ratio.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    // No button becomes the default on focus, so Enter in the table presses none of them.
    for (QPushButton* button : {cmdSave_, cmdPrint_, cmdClose_}) button->setAutoDefault(false);
    cmdSave_->setObjectName("cmdSave");
    cmdSave_->setAccessibleName("Save Picture...");
    cmdSave_->setToolTip("Save the chart and the map as a PNG picture");
    cmdPrint_->setObjectName("cmdPrint");
    cmdPrint_->setAccessibleName("Print...");
    cmdPrint_->setToolTip("Print the chart and the map");
    cmdClose_->setObjectName("cmdClose");
    cmdClose_->setAccessibleName("Close");
    connect(cmdSave_, &QPushButton::clicked, this, &frmSummary::SaveClicked);
    connect(cmdPrint_, &QPushButton::clicked, this, &frmSummary::PrintClicked);
    // Close goes through accept and therefore through done, which saves the window position.
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdPrint_);
    buttons->addSpacing(12);
    // With stretch 1, the label takes the spare width and pushes Close to the right edge.
    buttons->addWidget(lblNoPosition_, 1);
    buttons->addWidget(cmdClose_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFile_);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    QWidget::setTabOrder(lstSummary_, fraChart_);
    QWidget::setTabOrder(fraChart_, picMap_);
    QWidget::setTabOrder(picMap_, cmdSave_);
    QWidget::setTabOrder(cmdSave_, cmdPrint_);
    QWidget::setTabOrder(cmdPrint_, cmdClose_);

    // Default file chooser, parented to the dialog. An empty string means cancelled, and both
    // callers check for it.
    ChooseFile = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, suggested, filter);
    };
    HasPrinter = PrinterAvailable;
    ChoosePrinter = [this]() -> std::unique_ptr<QPrinter> {
        // Landscape orientation and the document name are set before the dialog opens, so the
        // dialog starts with them. Cancelling the dialog yields nullptr.
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPageOrientation(QPageLayout::Landscape);
        printer->setDocName("Summary");
        QPrintDialog dialog(printer.get(), this);
        if (dialog.exec() != QDialog::Accepted) return nullptr;
        return printer;
    };
}

frmSummary::~frmSummary() = default;

bool frmSummary::Load(const std::filesystem::path& file) {
    // All three views let go of summary_ before ReadReadingsSummary overwrites it, so none of them
    // paints a summary that is half replaced.
    model_->SetSummary(nullptr);
    picChart_->SetSummary(nullptr);
    picMap_->SetSummary(nullptr);
    // On failure the summary is emptied and the views stay cleared; file_ keeps its earlier value.
    if (!ReadReadingsSummary(file, summary_, true)) {
        summary_ = {};
        return false;
    }
    file_ = file;
    QString text = QFile::decodeName(file.string().c_str());
    if (!summary_.unit.empty()) text += "    Unit ID: " + ToQt(summary_.unit);
    lblFile_->setText(text);
    model_->SetSummary(&summary_);
    picChart_->SetSummary(&summary_);
    picMap_->SetSummary(&summary_);
    lblNoPosition_->setText(NoPositionText(summary_.total.noPosition));
    // Without a position there is nothing to map: the table and the chart take the window.
    picMap_->setVisible(!summary_.points.empty());
    // The window is fitted to the content first, so whatever RestoreWindowPosition applies comes
    // last.
    FitToContents();
    RestoreWindowPosition(*this, kWindowName);
    return true;
}

void frmSummary::FitToContents() {
    // The table as wide as its columns, as tall as its rows up to a dozen; the chart as tall as its
    // routes up to a limit; the map beside them when there is one.
    lstSummary_->resizeColumnsToContents();
    // The frame is counted once per side.
    const int frame = 2 * lstSummary_->frameWidth();
    const int rowHeight = lstSummary_->verticalHeader()->defaultSectionSize();
    const int rows = model_->rowCount();
    // At most 12 rows are shown. For example, 20 routes give 21 rows and 12 shown, so the scroll
    // bar's width is added to the table width.
    const int shownRows = std::min(rows, 12);
    const int scrollBar = lstSummary_->verticalScrollBar()->sizeHint().width();
    const int tableWidth = lstSummary_->horizontalHeader()->length() + frame + (rows > shownRows ? scrollBar : 0);
    // For example, a 24-pixel header, 5 rows of 20 pixels and a 2-pixel frame give 24 + 100 + 2 =
    // 126.
    const int tableHeight = lstSummary_->horizontalHeader()->sizeHint().height() + shownRows * rowHeight + frame;
    // The chart's full minimum height is asked for, capped at 420; a longer chart scrolls.
    const int chartHeight = std::min(picChart_->minimumHeight() + 2 * fraChart_->frameWidth(), 420);
    // The left side is kept between 480 and 900 pixels wide, whatever the columns need.
    const int left = std::clamp(tableWidth, 480, 900);
    // isVisibleTo is used because the dialog has not been shown yet, and isVisible would report
    // false even when the map is meant to be shown.
    const int mapWidth = picMap_->isVisibleTo(this) ? 460 : 0;
    // The splitters are found by the object names set in the constructor. Renaming either one
    // leaves a null pointer here.
    auto* vertical = findChild<QSplitter*>("splTableChart");
    auto* horizontal = findChild<QSplitter*>("splSummary");
    vertical->setSizes({tableHeight, chartHeight});
    horizontal->setSizes({left, mapWidth});
    const QMargins m = layout()->contentsMargins();
    const int handle = horizontal->handleWidth();
    const int width = m.left() + left + (mapWidth > 0 ? handle + mapWidth : 0) + m.right();
    const int content = lblFile_->sizeHint().height() + tableHeight + vertical->handleWidth() + chartHeight +
                        cmdClose_->sizeHint().height() + 2 * layout()->spacing() + m.top() + m.bottom();
    // When the map is shown, the window is made at least 640 pixels tall.
    resize(width, mapWidth > 0 ? std::max(content, 640) : content);
}

bool frmSummary::Display(const std::filesystem::path& file) {
    if (!Load(file)) return false;
    lstSummary_->setFocus();
    exec();
    return true;
}

// The totals row and the no-row case both pass route 0 to the map.
void frmSummary::RouteSelected(int row) { picMap_->SetHighlight(model_->RouteAt(row)); }

QImage frmSummary::Picture() const {
    // The image is 1650 × 1125 pixels.
    const QSize size(static_cast<int>(kPictureWidth * kPictureDpi), static_cast<int>(kPictureHeight * kPictureDpi));
    QImage image(size, QImage::Format_RGB32);
    // 150 / 0.0254 = 5905.5, which rounds to 5906 dots per metre, so the saved PNG records 150
    // dpi.
    const int dotsPerMeter = static_cast<int>(std::lround(kPictureDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Each position below is given in inches and multiplied by this pixels-per-inch value.
    const double in = kPictureDpi;
    QFont font = painter.font();
    font.setPointSizeF(12);
    font.setBold(true);
    painter.setFont(font);
    QString title = "Summary: " + QFile::decodeName(file_.filename().string().c_str());
    if (!summary_.unit.empty()) title += "    Unit ID: " + ToQt(summary_.unit);
    // The title band starts 0.25 inches in and is 10.5 inches wide, leaving 0.25 inches on each
    // side of the 11-inch picture.
    painter.drawText(QRectF(0.25 * in, 0.15 * in, 10.5 * in, 0.4 * in), Qt::AlignLeft | Qt::AlignVCenter, title);

    // The chart at the left, shrunk to fit when the routes are many.
    const QRectF chartArea(0.25 * in, 0.65 * in, 5.25 * in, (kPictureHeight - 0.9) * in);
    // Drawn at a lower resolution (so in smaller type) rather than scaled down, which would blur it.
    ImageSurface measure(in);
    // The chart's length is measured at 150 dpi. Dividing the area height by it gives dots per
    // inch, so the length is read as inches. For example, an area 990 pixels tall and a chart 8
    // inches long give 123.75 dpi. A 5-inch chart gives 198, which is capped at 150.
    const double length = clsSummaryReport::ChartLength(measure, summary_);
    const double dpi = std::min(in, chartArea.height() / length);
    // The width is passed in inches at the chosen dpi, so the rendered chart still fills 787.5
    // pixels: 787.5 / 123.75 ≈ 6.36 inches.
    painter.drawImage(chartArea.topLeft(), SummaryChartView::Render(summary_, chartArea.width() / dpi, dpi));

    // The map at the right, what it cannot place said below it.
    const QRectF mapArea(5.75 * in, 0.65 * in, 5.0 * in, (kPictureHeight - 1.15) * in);
    // The picture uses the map's current highlight, so it shows the route selected in the table.
    PaintMeterMap(painter, mapArea, summary_, picMap_->Highlight());
    font.setBold(false);
    font.setPointSizeF(9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(mapArea.left(), mapArea.bottom() + 0.05 * in, mapArea.width(), 0.3 * in),
                     Qt::AlignLeft | Qt::AlignVCenter, NoPositionText(summary_.total.noPosition));
    return image;
}

bool frmSummary::SavePicture(const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into memory, so the file is written whole in one call.
    Picture().save(&buffer, "PNG");
    try {
        WriteFileBytes(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()));
    } catch (const RuntimeError& e) {
        CurrentFrontend().ShowMessage(e.Description(), "Error");
        return false;
    }
    return true;
}

namespace {

// Draws `picture` on the page of `device`, as large as it fits, centred.
bool DrawOnPage(QPagedPaintDevice& device, const QImage& picture) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRectF page(0, 0, device.width(), device.height());
    // The picture is scaled to the page while keeping its shape. For example, 1650 × 1125 on a
    // 3000 × 2250 page is limited by width, so it becomes 3000 × 2045 and is centred with about
    // 102 pixels above and below.
    const QSizeF size = QSizeF(picture.size()).scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(page.center() - QPointF(size.width() / 2, size.height() / 2), size), picture);
    return painter.end();
}

}  // namespace

bool frmSummary::PrintPicture(QPrinter& printer) {
    // Orientation is set here again because the printer may come from a replaced ChoosePrinter.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!DrawOnPage(printer, Picture())) {
        CurrentFrontend().ShowMessage("The picture could not be printed.", "Error");
        return false;
    }
    return true;
}

void frmSummary::SaveClicked() {
    const QString folder = QFile::decodeName(file_.parent_path().string().c_str());
    // The suggested file is Summary.png in the database's folder.
    const QString path = ChooseFile("Save Picture", folder + "/Summary.png", "PNG Pictures (*.png)");
    if (!path.isEmpty()) SavePicture(path);
}

void frmSummary::PrintClicked() {
    // When a printer exists, cancelling the print dialog does nothing: no PDF is offered.
    if (HasPrinter()) {
        if (std::unique_ptr<QPrinter> printer = ChoosePrinter()) PrintPicture(*printer);
        return;
    }
    if (!CurrentFrontend().AskYesNo("Summary", "No printer is set up.\r\nSave the picture as a PDF file instead?",
                                    true))
        return;
    const QString folder = QFile::decodeName(file_.parent_path().string().c_str());
    const QString path = ChooseFile("Save as PDF", folder + "/Summary.pdf", "PDF Files (*.pdf)");
    if (path.isEmpty()) return;
    // The PDF is made in memory and written as every other output is: whole, or not at all.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The PDF writer lives only inside this block, which ends before the bytes are written out
        // to the file.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(kProductName);
        pdf.setResolution(300);
        // A Letter page in landscape with half-inch margins leaves 10 × 7.5 inches, which is 3000
        // × 2250 pixels at 300 dpi, so DrawOnPage draws the picture 3000 × 2045.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                      QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch));
        if (!DrawOnPage(pdf, Picture())) {
            CurrentFrontend().ShowMessage("The picture could not be drawn as PDF.", "Error");
            // If drawing fails, nothing is written to the chosen file.
            return;
        }
    }
    try {
        WriteFileBytes(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()));
    } catch (const RuntimeError& e) {
        CurrentFrontend().ShowMessage(e.Description(), "Error");
    }
}

void frmSummary::done(int result) {
    // The position is saved before the base class closes the dialog, on every way of closing it.
    SaveWindowPosition(*this, kWindowName);
    QDialog::done(result);
}

}  // namespace zav
