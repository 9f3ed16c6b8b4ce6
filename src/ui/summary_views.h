// The Summary window's pictures of a readings summary: the bar chart (the Summary Report's chart, drawn
// through the same report code on a page image as wide as the view) and the meter map (each meter with a
// position as a point, x from Lng and y from Lat, north up, scaled to fit; coloured by its state; a route's
// points highlighted). No map tiles, no network: the points are all there is.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "reports/readings_summary.h"

class QPainter;

namespace zav {

// Draws the map of `summary`'s points into `area`: a white field with a thin frame, the points, the
// legend (each state's colour, name and count) at the top left and a north arrow at the top right; the
// points of route `highlight` (a RouteNbr; 0 for none) drawn larger and on top, the others faded. Returns
// the field the points were fitted into (below the legend).
QRectF PaintMeterMap(QPainter& painter, const QRectF& area, const ReadingsSummary& summary, std::int32_t highlight);

// "12 meters have no position" ("1 meter has no position"); empty when every meter has one.
QString NoPositionText(std::int64_t count);

// Where the map puts a point (device coordinates of `area`), the projection PaintMeterMap uses.
class MapProjection {
  public:
    MapProjection(const std::vector<MeterPoint>& points, const QRectF& area);
    QPointF At(const MeterPoint& point) const;

  private:
    double midLat_ = 0, midLng_ = 0, xScale_ = 0, yScale_ = 0;
    QPointF centre_;
};

class MeterMapView final : public QWidget {
    Q_OBJECT
  public:
    explicit MeterMapView(QWidget* parent = nullptr);
    // Shows `summary` (not copied: it must outlive the view or the next call).
    void SetSummary(const ReadingsSummary* summary);
    // Highlights the points of route `route` (0: none).
    void SetHighlight(std::int32_t route);
    std::int32_t Highlight() const { return highlight_; }
    QSize sizeHint() const override { return {420, 420}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const ReadingsSummary* summary_ = nullptr;
    std::int32_t highlight_ = 0;
};

// The chart as a picture as wide as the view; its height follows the number of routes.
class SummaryChartView final : public QWidget {
    Q_OBJECT
  public:
    explicit SummaryChartView(QWidget* parent = nullptr);
    void SetSummary(const ReadingsSummary* summary);
    const QImage& Image() const { return image_; }
    // The chart drawn `widthInches` wide at `dotsPerInch`.
    static QImage Render(const ReadingsSummary& summary, double widthInches, double dotsPerInch);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Redraw();
    double DotsPerInch() const;

    const ReadingsSummary* summary_ = nullptr;
    QImage image_;
};

}  // namespace zav
