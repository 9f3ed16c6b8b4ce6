/*
 * Draws the readings summary in two widgets. PaintMeterMap plots each meter with a position as a
 * dot coloured by state, with a legend and a north arrow, and MapProjection fits the points below
 * the legend. MeterMapView repaints that map with one route highlighted. SummaryChartView caches
 * the summary report's chart as a QImage and redraws it only when the summary or the width
 * changes.
 */
#include "ui/summary_views.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "qtsurface/painter_surface.h"
#include "reports/summary_report.h"

namespace zav {

namespace {

QColor Color(std::uint32_t rgb) { return QColor(QRgb(rgb)); }

// Lat and Lng within these bounds are taken as millionths of a degree, so a degree of longitude is drawn
// as wide as it is on the ground at the map's latitude; other values are drawn as they are.
constexpr double kMicro = 1e6;
// An empty list counts as in bounds. A lat of 45000000 with a lng of -93000000 passes, but one lng
// of 200000000 makes every point use aspect 1.
bool InDegrees(const std::vector<MeterPoint>& points) {
    return std::all_of(points.begin(), points.end(), [](const MeterPoint& p) {
        return std::abs(static_cast<double>(p.lat)) <= 90 * kMicro &&
               std::abs(static_cast<double>(p.lng)) <= 180 * kMicro;
    });
}

}  // namespace

QString NoPositionText(std::int64_t count) {
    // Zero or negative counts give an empty string, and 1 takes the singular; for example, 3 gives
    // "3 meters have no position".
    if (count <= 0) return {};
    return count == 1 ? QString("1 meter has no position") : QString("%1 meters have no position").arg(count);
}

MapProjection::MapProjection(const std::vector<MeterPoint>& points, const QRectF& area) : centre_(area.center()) {
    if (points.empty()) return;
    auto [minLat, maxLat] = std::minmax_element(points.begin(), points.end(),
                                                [](const MeterPoint& a, const MeterPoint& b) { return a.lat < b.lat; });
    auto [minLng, maxLng] = std::minmax_element(points.begin(), points.end(),
                                                [](const MeterPoint& a, const MeterPoint& b) { return a.lng < b.lng; });
    midLat_ = (static_cast<double>(minLat->lat) + maxLat->lat) / 2;
    midLng_ = (static_cast<double>(minLng->lng) + maxLng->lng) / 2;
    // Longitude is shrunk by the cosine of the middle latitude, floored at 0.01 so a map near a
    // pole keeps some width. For example, a middle latitude of 60000000 gives aspect 0.5.
    const double aspect = InDegrees(points) ? std::max(0.01, std::cos(midLat_ / kMicro * std::numbers::pi / 180)) : 1.0;
    const double width = (static_cast<double>(maxLng->lng) - minLng->lng) * aspect;
    const double height = static_cast<double>(maxLat->lat) - minLat->lat;
    double scale = 0;  // pixels per unit of latitude
    // The smaller ratio makes both spans fit. For example, a 400 by 300 area with spans 2000 wide
    // and 1000 high gives min(0.2, 0.3) = 0.2. A zero span leaves the other to decide, and a
    // single point gives 0, which puts it at the centre.
    if (width > 0 && height > 0)
        scale = std::min(area.width() / width, area.height() / height);
    else if (width > 0)
        scale = area.width() / width;
    else if (height > 0)
        scale = area.height() / height;
    xScale_ = scale * aspect;
    yScale_ = scale;
}

QPointF MapProjection::At(const MeterPoint& p) const {
    return {centre_.x() + (p.lng - midLng_) * xScale_, centre_.y() - (p.lat - midLat_) * yScale_};
}

QRectF PaintMeterMap(QPainter& painter, const QRectF& area, const ReadingsSummary& summary, std::int32_t highlight) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Sizes in device pixels for a 96 dpi screen, larger on a printer or a picture of higher resolution.
    const double unit = std::max(1.0, painter.device()->logicalDpiX() / 96.0);
    painter.fillRect(area, Qt::white);
    painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), unit));
    painter.drawRect(area.adjusted(unit / 2, unit / 2, -unit / 2, -unit / 2));
    QFont font = painter.font();
    font.setPointSizeF(9);
    font.setBold(false);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());

    const std::vector<MeterPoint>& points = summary.points;
    std::array<std::int64_t, kMeterStates> counts{};
    // Each state's value must be below kMeterStates to index these arrays.
    for (const MeterPoint& p : points) ++counts[static_cast<std::size_t>(p.state)];

    // The legend: the states that occur, each with its count, in lines that keep clear of the north arrow.
    const double arrow = 16 * unit;
    const double line = metrics.height() + 2 * unit;
    const double swatch = metrics.height() * 0.7;
    const double legendLeft = area.left() + 8 * unit, legendRight = area.right() - arrow - 16 * unit;
    double x = legendLeft, y = area.top() + 8 * unit;
    if (!points.empty()) {
        for (std::size_t s = 0; s < kMeterStates; ++s) {
            const auto state = static_cast<MeterState>(s);
            // Every state appears in the legend, with a count of 0 if need be, except kOther,
            // which is listed only when some meter has that state.
            if (counts[s] == 0 && state == MeterState::kOther) continue;
            const QString label = QString("%1 %2").arg(MeterStateName(state)).arg(counts[s]);
            const double width = swatch + 4 * unit + metrics.horizontalAdvance(label);
            // An entry that would reach the arrow's column starts a new line, unless it is already
            // first on its line.
            if (x > legendLeft && x + width > legendRight) {
                x = legendLeft;
                y += line;
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(Color(StateColor(state)));
            painter.drawEllipse(QRectF(x, y + (line - swatch) / 2, swatch, swatch));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x + swatch + 4 * unit, y + (line + metrics.ascent() - metrics.descent()) / 2),
                             label);
            x += width + 14 * unit;
        }
    }
    // The legend's bottom is always below the north arrow and its "N", so the map field never
    // overlaps them, even with a single legend line.
    const double legendBottom = std::max(y + line, area.top() + 8 * unit + arrow + metrics.height());

    const std::size_t n = points.size();
    // Dots shrink as the count grows: 6 units under 2000 points, 4.5 under 10000, and 3.5
    // otherwise. The margin adds a dot so that points on the edge stay inside the border.
    const double dot = (n < 2000 ? 6 : n < 10000 ? 4.5 : 3.5) * unit;
    const double margin = 12 * unit + dot;
    const QRectF field(QPointF(area.left() + margin, legendBottom + dot),
                       QPointF(area.right() - margin, area.bottom() - margin));
    const MapProjection projection(points, field);

    // The points by state, the highlighted route's apart to be drawn last.
    std::array<QList<QPointF>, kMeterStates> byState;
    std::array<QList<QPointF>, kMeterStates> highlighted;
    // A highlight of 0 means no highlight, so points of route 0 are never set apart.
    for (const MeterPoint& p : points) {
        const auto s = static_cast<std::size_t>(p.state);
        (highlight != 0 && p.route == highlight ? highlighted : byState)[s].push_back(projection.At(p));
    }
    // Dimming applies only when the highlighted route actually has points; a route with no points
    // leaves the map at full colour.
    const bool anyHighlighted =
        std::any_of(highlighted.begin(), highlighted.end(), [](const auto& l) { return !l.isEmpty(); });
    for (std::size_t s = 0; s < kMeterStates; ++s) {
        QColor colour = Color(StateColor(static_cast<MeterState>(s)));
        if (anyHighlighted) colour.setAlpha(70);  // the selected route stands out
        painter.setPen(QPen(colour, dot, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoints(byState[s]);
    }
    for (std::size_t s = 0; s < kMeterStates; ++s) {
        if (highlighted[s].isEmpty()) continue;
        // A black dot 3 units wider lies under a state-coloured dot 1 unit wider, which gives each
        // highlighted point an outline.
        painter.setPen(QPen(Qt::black, dot + 3 * unit, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoints(highlighted[s]);
        painter.setPen(QPen(Color(StateColor(static_cast<MeterState>(s))), dot + unit, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoints(highlighted[s]);
    }
    if (n == 0) {
        painter.setPen(Qt::darkGray);
        painter.drawText(area, Qt::AlignCenter, "No meter has a position");
    }

    // North up: an arrow and "N" at the top right.
    const QPointF tip(area.right() - 16 * unit, area.top() + 8 * unit);
    QPainterPath north;
    north.moveTo(tip);
    north.lineTo(tip + QPointF(-arrow / 3, arrow));
    north.lineTo(tip + QPointF(0, arrow * 0.75));
    north.lineTo(tip + QPointF(arrow / 3, arrow));
    north.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x42, 0x42, 0x42));
    painter.drawPath(north);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(tip.x() - 20 * unit, tip.y() + arrow, 40 * unit, metrics.height()), Qt::AlignCenter, "N");
    painter.restore();
    return field;
}

MeterMapView::MeterMapView(QWidget* parent) : QWidget(parent) {
    setObjectName("picMap");
    setAccessibleName("Meter map");
    setFocusPolicy(Qt::StrongFocus);  // reached by Tab like every other control
    setMinimumSize(240, 200);
}

void MeterMapView::SetSummary(const ReadingsSummary* summary) {
    summary_ = summary;
    highlight_ = 0;
    if (summary_) {
        std::array<std::int64_t, kMeterStates> counts{};
        for (const MeterPoint& p : summary_->points) ++counts[static_cast<std::size_t>(p.state)];
        QStringList parts;
        for (std::size_t s = 0; s < kMeterStates; ++s)
            if (counts[s] > 0) parts << QString("%1 %2").arg(counts[s]).arg(MeterStateName(static_cast<MeterState>(s)));
        // Unlike the legend, only states with a count above 0 are named; an empty summary reads "0
        // meters with a position: none".
        setAccessibleDescription(QString("%1 meters with a position: %2")
                                     .arg(summary_->points.size())
                                     .arg(parts.isEmpty() ? QString("none") : parts.join(", ")));
    }
    update();
}

void MeterMapView::SetHighlight(std::int32_t route) {
    if (route == highlight_) return;
    highlight_ = route;
    update();
}

void MeterMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A null summary paints as an empty one, which shows "No meter has a position".
    static const ReadingsSummary none;
    PaintMeterMap(painter, rect(), summary_ ? *summary_ : none, highlight_);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

SummaryChartView::SummaryChartView(QWidget* parent) : QWidget(parent) {
    setObjectName("picChart");
    setAccessibleName("Chart of the meters by route");
}

double SummaryChartView::DotsPerInch() const {
    // The report's 8-point type, a quarter larger on screen.
    return logicalDpiX() * 1.25;
}

void SummaryChartView::SetSummary(const ReadingsSummary* summary) {
    summary_ = summary;
    if (summary_) {
        ImageSurface measure(DotsPerInch());
        // The chart's length in inches, measured at the same resolution, times that resolution and
        // rounded up. For example, 2.1 inches at 120 dpi gives 252 pixels.
        setMinimumHeight(
            static_cast<int>(std::ceil(clsSummaryReport::ChartLength(measure, *summary_) * DotsPerInch())));
    }
    Redraw();
}

QImage SummaryChartView::Render(const ReadingsSummary& summary, double widthInches, double dotsPerInch) {
    ImageSurface surface(dotsPerInch);
    const double length = clsSummaryReport::ChartLength(surface, summary);
    // The page is as long as the chart needs, so the image height follows the content.
    surface.SetPageSize(widthInches, length);
    clsSummaryReport::DrawChart(surface, summary, widthInches);
    return surface.Image();
}

void SummaryChartView::Redraw() {
    if (!summary_ || width() <= 0) {
        image_ = QImage();
    } else {
        // The width in inches is the widget width over the resolution; for example, 600 pixels at
        // 120 dpi renders a 5-inch chart.
        image_ = Render(*summary_, width() / DotsPerInch(), DotsPerInch());
    }
    update();
}

QSize SummaryChartView::sizeHint() const { return {480, std::max(120, minimumHeight())}; }

void SummaryChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a width change redraws; a height change keeps the cached image.
    if (image_.width() != width()) Redraw();
}

void SummaryChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
}

}  // namespace zav
