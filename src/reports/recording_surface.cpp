/*
 * Records drawing instead of performing it. Each drawing call appends an item tagged with the
 * current sheet and font, and the queries filter those items afterwards. Starting a document
 * counts it and clears the record, so items and sheet numbers restart from 1 for each document.
 */
#include "reports/recording_surface.h"

namespace zav {

void RecordingSurface::StartDocument() {
    ++documentsStarted;
    Clear();
}

void RecordingSurface::Clear() {
    items_.clear();
    sheet_ = 1;
}

// Width in inches. For example, 10 characters at size 10 give 10 × 10 × 0.6 / 72, about 0.83.
double RecordingSurface::TextWidth(const std::string& text) { return text.size() * font_.size * 0.6 / 72; }

// The height ignores the text, so a multi-line string measures as one line.
double RecordingSurface::TextHeight(const std::string&) { return font_.size * 1.2 / 72; }

void RecordingSurface::DrawText(double x, double y, const std::string& text) {
    items_.push_back({DrawnItem::Text, sheet_, x, y, 0, 0, text, font_});
}

void RecordingSurface::DrawLine(double x1, double y1, double x2, double y2) {
    items_.push_back({DrawnItem::Line, sheet_, x1, y1, x2, y2, {}, font_});
}

void RecordingSurface::FillRect(double x, double y, double width, double height) {
    items_.push_back({DrawnItem::Rect, sheet_, x, y, width, height, {}, font_});
}

void RecordingSurface::FillRectColor(double x, double y, double width, double height, std::uint32_t rgb) {
    // Only this call records a colour; every other item keeps 0.
    items_.push_back({DrawnItem::Rect, sheet_, x, y, width, height, {}, font_, rgb});
}

std::vector<std::string> RecordingSurface::Texts(int page) const {
    std::vector<std::string> out;
    // A page of 0 matches every page.
    for (const DrawnItem& item : items_)
        if (item.kind == DrawnItem::Text && (page == 0 || item.page == page)) out.push_back(item.text);
    return out;
}

const DrawnItem* RecordingSurface::FindText(const std::string& text, int page) const {
    for (const DrawnItem& item : items_)
        if (item.kind == DrawnItem::Text && item.text == text && (page == 0 || item.page == page)) return &item;
    return nullptr;
}

}  // namespace zav
