/*
 * Draws report elements and measures texts on a Qt paint device, with a PDF writer and an
 * in-memory page image as the two devices. Positions arrive in inches and are scaled by the
 * device's logical dots per inch. The painter starts lazily on the first draw and is ended before
 * the device is read or replaced. Text skips Qt's shaping: for each font and style, Tables builds
 * glyph and advance tables for all 256 bytes, cached per device, and DrawText lays one glyph per
 * byte. SetDevice empties that cache and SetFont drops the current tables, so the next measure or
 * draw rebuilds or refinds them.
 */
#include "qtsurface/painter_surface.h"

#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QStringDecoder>
#include <cmath>
#include <stdexcept>

namespace zav {

QString ReportText(const std::string& bytes) {
    QStringDecoder decoder("windows-1252");
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QFont ReportFont(const FontSpec& spec) {
    QFont font(QString::fromStdString(spec.name));
    const QString lower = font.family().toLower();
    if (lower.contains("courier") || lower.contains("mono"))
        font.setStyleHint(QFont::TypeWriter);
    else
        font.setStyleHint(QFont::SansSerif);
    // A size of 0 or less falls back to 10 points.
    font.setPointSizeF(spec.size > 0 ? spec.size : 10);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    // Measure and draw at the font's own metrics, not snapped to the device's pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

PainterSurface::PainterSurface() : spec_{"Arial", 10}, font_(ReportFont(spec_)) {}

void PainterSurface::SetDevice(QPaintDevice* device) {
    device_ = device;
    tables_ = nullptr;
    fonts_.clear();
}

QPainter& PainterSurface::Painter() {
    if (!painter_.isActive()) {
        // The only place painting begins; a missing device or a failed begin becomes the error the
        // user sees.
        if (!device_ || !painter_.begin(device_)) throw std::runtime_error("The report cannot be drawn on this device");
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        painter_.setFont(font_);
        // The pen is at least one device pixel wide and grows with resolution: at 1200 dpi it is
        // 12 pixels, a hundredth of an inch.
        painter_.setPen(QPen(Qt::black, std::max(1.0, PixelsPerInch() / 100)));
    }
    return painter_;
}

void PainterSurface::EndPainting() {
    if (painter_.isActive()) painter_.end();
}

// Without a device, 96 is assumed so measurements still come out in inches.
double PainterSurface::PixelsPerInch() const { return device_ ? device_->logicalDpiX() : 96; }

void PainterSurface::SetFont(const FontSpec& font) {
    // An unchanged font keeps the cached tables pointer.
    if (font == spec_) return;
    spec_ = font;
    font_ = ReportFont(spec_);
    // Only the pointer is dropped; the map keeps each font's tables, so a font used again is found
    // by its key in Tables.
    tables_ = nullptr;
    if (painter_.isActive()) painter_.setFont(font_);
}

const PainterSurface::FontTables& PainterSurface::Tables() {
    if (tables_) return *tables_;
    const std::string key = spec_.name + "|" + std::to_string(spec_.size) + "|" + (spec_.bold ? "b" : "") +
                            (spec_.italic ? "i" : "") + (spec_.underline ? "u" : "");
    auto [it, added] = fonts_.try_emplace(key);
    FontTables& t = it->second;
    if (added) {
        // The bytes as their Windows-1252 letters; each byte's glyph and advance at the device's size.
        static const QString letters = [] {
            std::string bytes(256, '\0');
            for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
            return ReportText(bytes);
        }();
        t.raw = QRawFont::fromFont(font_);
        // Points to device pixels: 10 points at 1200 dpi gives 10 × 1200 / 72 ≈ 166.7 pixels.
        t.raw.setPixelSize(font_.pointSizeF() * device_->logicalDpiY() / 72.0);
        // If the bytes did not decode to exactly 256 letters, spaces are used, so every byte still
        // gets a glyph.
        const QList<quint32> glyphs = t.raw.glyphIndexesForString(letters.size() == 256 ? letters : QString(256, ' '));
        const QList<QPointF> advances = t.raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        // Bounded by both lists: entries past a short result stay 0.
        for (int b = 0; b < 256 && b < glyphs.size() && b < advances.size(); ++b) {
            t.glyphs[b] = glyphs[b];
            t.advances[b] = advances[b].x();
        }
        t.ascent = t.raw.ascent();
        // One line's height is ascent plus descent, with no leading.
        t.height = t.raw.ascent() + t.raw.descent();
    }
    tables_ = &t;
    return t;
}

double PainterSurface::TextWidth(const std::string& text) {
    const FontTables& t = Tables();
    double width = 0;
    for (const char c : text) width += t.advances[static_cast<unsigned char>(c)];
    // Advances are device pixels; dividing by the horizontal resolution gives inches.
    return width / PixelsPerInch();
}

// Every text gets the same one-line height, converted with the vertical resolution.
double PainterSurface::TextHeight(const std::string&) { return Tables().height / device_->logicalDpiY(); }

void PainterSurface::DrawText(double x, double y, const std::string& text) {
    if (text.empty()) return;
    const FontTables& t = Tables();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(static_cast<qsizetype>(text.size()));
    positions.reserve(static_cast<qsizetype>(text.size()));
    // Each glyph sits at the sum of the earlier advances, with no kerning or shaping.
    double at = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        glyphs.push_back(t.glyphs[b]);
        positions.push_back(QPointF(at, 0));
        at += t.advances[b];
    }
    QGlyphRun run;
    run.setRawFont(t.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(spec_.underline);
    // `y` is the top of the line; adding the ascent puts the baseline below it.
    Painter().drawGlyphRun(QPointF(x * PixelsPerInch(), y * device_->logicalDpiY() + t.ascent), run);
}

void PainterSurface::DrawLine(double x1, double y1, double x2, double y2) {
    const double dx = PixelsPerInch();
    const double dy = device_->logicalDpiY();
    Painter().drawLine(QPointF(x1 * dx, y1 * dy), QPointF(x2 * dx, y2 * dy));
}

void PainterSurface::FillRect(double x, double y, double width, double height) {
    const double dx = PixelsPerInch();
    const double dy = device_->logicalDpiY();
    Painter().fillRect(QRectF(x * dx, y * dy, width * dx, height * dy), Qt::black);
}

void PainterSurface::FillRectColor(double x, double y, double width, double height, std::uint32_t rgb) {
    const double dx = PixelsPerInch();
    const double dy = device_->logicalDpiY();
    Painter().fillRect(QRectF(x * dx, y * dy, width * dx, height * dy), QColor(QRgb(rgb)));
}

PdfSurface::PdfSurface(Deliver deliver) : deliver_(std::move(deliver)) {
    document_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&document_);
    writer_->setResolution(1200);
    writer_->setCreator("ZavDepot");
    SetDevice(writer_.get());
    // Letter size until the report sets its own page.
    SetPageSize(8.5, 11);
}

PdfSurface::~PdfSurface() { EndPainting(); }

void PdfSurface::SetPageSize(double width, double length) {
    // The longer side decides orientation: 11 × 8.5 becomes a landscape page whose size is still
    // given as 8.5 × 11.
    const bool landscape = length < width;
    const QPageSize size(QSizeF(landscape ? length : width, landscape ? width : length), QPageSize::Inch);
    writer_->setPageLayout(
        QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

void PdfSurface::SetTitle(const std::string& title) { writer_->setTitle(ReportText(title)); }

// Beginning the painter opens the PDF's first page.
void PdfSurface::StartDocument() { Painter(); }

void PdfSurface::NewSheet() {
    Painter();
    // The painter must be active, with its first page, before the next page is added.
    writer_->newPage();
}

void PdfSurface::EndDocument() {
    EndPainting();  // the writer completes the document
    // The buffer holds the whole PDF only after the painter has ended.
    const QByteArray& bytes = document_.data();
    if (deliver_) deliver_(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

ImageSurface::ImageSurface(double dotsPerInch) : dpi_(dotsPerInch) { SetPageSize(8.5, 11); }

ImageSurface::~ImageSurface() { EndPainting(); }

void ImageSurface::SetPageSize(double width, double length) {
    // The painter must end before the image it paints on is replaced.
    EndPainting();
    // At 96 dpi a Letter page is 816 × 1056 pixels.
    image_ = QImage(static_cast<int>(std::lround(width * dpi_)), static_cast<int>(std::lround(length * dpi_)),
                    QImage::Format_RGB32);
    // 96 dpi is about 3780 dots per meter, which the image keeps as its logical resolution.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi_ / 0.0254));
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
    SetDevice(&image_);
    Clear();
}

void ImageSurface::Clear() {
    EndPainting();
    image_.fill(Qt::white);
}

const QImage& ImageSurface::Image() {
    // Ending the painter makes all drawing so far part of the returned image.
    EndPainting();
    return image_;
}

}  // namespace zav
