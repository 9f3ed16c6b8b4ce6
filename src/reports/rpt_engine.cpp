/*
 * Runs banded reports and draws their print elements. Begin raises the band events in a fixed
 * order: report start, page header, report header, detail rows until the handler answers below 0,
 * report footer, page footer, report end. Each band handler calls PrintElements, which places
 * every element relative to CurrentYPos or on page coordinates and draws it only when the page
 * lies in the requested range. Heights answered by the handlers advance currentYPos_, and
 * TestOverflow calls NewPage once the threshold is reached. PrintReportOn and PreviewReport set
 * the surface and printer mode around Begin, and the preview reruns the whole report for each page
 * it shows.
 */
#include "reports/rpt_engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <tuple>

#include "core/clock.h"
#include "core/errors.h"
#include "core/frontend.h"
#include "reports/rpt_text.h"

namespace zav {

namespace {

constexpr const char* kCrLf = "\r\n";
// The element width unit of report barcodes, in device pixels.
constexpr int kBarcodeElementWidth = 14;

// A style flag set on `font`: 1 plain, else 4 italic, else 2 bold; each clears underlining. 0 keeps the
// style as it is.
void ApplyStyle(std::int32_t style, FontSpec& font) {
    // The flags are checked in this order, so plain wins when several are set: plain plus bold
    // leaves the font plain.
    if (style & kStylePlain) {
        font.bold = font.italic = font.underline = false;
    } else if (style & kStyleItalic) {
        font.italic = true;
        font.bold = font.underline = false;
    } else if (style & kStyleBold) {
        font.bold = true;
        font.italic = font.underline = false;
    }
}

// Any value except an empty monostate is printed through PrintedText, numbers included.
bool IsTextValue(const Value& value) { return !std::holds_alternative<std::monostate>(value); }

}  // namespace

clsPrintElement MakeElement(double x, double y, const Value& value, std::int32_t align, std::int32_t fontStyle,
                            const std::string& source, std::int16_t fontSize, double printWidth,
                            const std::string& formatString) {
    clsPrintElement e;
    e.X = x;
    e.Y = y;
    e.Value = value;
    e.Align = align;
    e.FontStyle = fontStyle;
    e.Source = source;
    e.FontSize = fontSize;
    e.PrintWidth = printWidth;
    e.FormatString = formatString;
    return e;
}

// FontStyle holds only the box flag, so DrawElement takes the box branch and fills with FillColor.
clsPrintElement MakeBox(double x, double y, double width, double height, std::uint32_t rgb) {
    clsPrintElement e;
    e.X = x;
    e.Y = y;
    e.PrintWidth = width;
    e.PrintHeight = height;
    e.FontStyle = kStyleBox;
    e.FillColor = rgb;
    return e;
}

// Width and height are the line's x and y extents, so a zero height gives a horizontal line and
// both non-zero give a diagonal.
clsPrintElement MakeLine(double x, double y, double lineWidth, double lineHeight) {
    clsPrintElement e;
    e.X = x;
    e.Y = y;
    e.PrintWidth = lineWidth;
    e.PrintHeight = lineHeight;
    e.FontStyle = kStyleLine;
    return e;
}

RptEngine::RptEngine(ReportBands& bands) : bands_(bands) {}
RptEngine::~RptEngine() = default;

void RptEngine::PageSetup(double pageWidth, double pageHeight, double marginLeft, double marginRight, double marginTop,
                          double marginBottom, double overFlowThreshold) {
    PageWidth = pageWidth;
    pageLength_ = pageHeight;
    MarginLeft = marginLeft;
    MarginRight = marginRight;
    MarginTop = marginTop;
    marginBottom_ = marginBottom;
    overFlowThreshold_ = overFlowThreshold;
}

void RptEngine::SetPageLength(double value) {
    pageLength_ = value;
    // With the defaults, 11 minus 0.5 gives 10.5.
    overFlowThreshold_ = pageLength_ - marginBottom_;
}

void RptEngine::SetMarginBottom(double value) {
    marginBottom_ = value;
    overFlowThreshold_ = pageLength_ - marginBottom_;
}

double RptEngine::LineHeight() { return surface_ ? surface_->TextHeight("X") : 0; }

// Pages outside the range are still laid out, so numbering and page counts stay right, but they
// are not drawn. With from 3 and thru 3, every page except page 3 is skipped; thru 0 means no
// upper limit.
bool RptEngine::PageSkipped() const { return pageNo_ < fromPage_ || (thruPage_ != 0 && pageNo_ > thruPage_); }

void RptEngine::ApplyFont(const std::string& name, std::int16_t size, std::int32_t style) {
    // An empty name, a size of 0 and a style of 0 each keep the current setting. SetFont runs only
    // when the result differs from the current font.
    FontSpec font = surface_->Font();
    if (!name.empty()) font.name = name;
    if (size != 0) font.size = size;
    ApplyStyle(style, font);
    if (!(font == surface_->Font())) surface_->SetFont(font);
}

double RptEngine::PrintElements(const zav::PrintElements& elements, bool relativeToPage) {
    // Once cancelled, or with no surface, every later band draws nothing and reports height 0.
    if (cancel_ || !surface_) return 0;
    // Each call starts from the base font, so fonts changed by earlier elements or style tags do
    // not carry into the next band.
    ApplyFont(BaseFontName, BaseFontSize, BaseFontStyle);
    // DrawText recomputes this flag when the band runs onto a new page.
    bool skipped = PageSkipped();
    double maxHeight = 0;
    for (const clsPrintElement& element : elements) {
        if (element.FontStyle & kStyleSkip) continue;
        std::string error;
        try {
            DrawElement(element, !relativeToPage, maxHeight, skipped);
        } catch (const RuntimeError& e) {
            error = e.Description();
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!error.empty()) {
            // A drawing error ends this call and cancels the rest of the report.
            CurrentFrontend().ShowMessage(error, "Error");
            double height = 0;
            // The error band's answered height is ignored.
            bands_.PrintEvent(kEventError, 0, height);
            cancel_ = true;
            break;
        }
    }
    // Page-mode elements do not advance the band, so the caller adds nothing.
    return relativeToPage ? 0 : maxHeight;
}

void RptEngine::DrawElement(const clsPrintElement& element, bool relative, double& maxHeight, bool& skipped) {
    // `relative` is the inverse of PrintElements' relativeToPage.
    if (relative) {
        // Y below 0 keeps the line the previous element started on.
        curY_ = element.Y >= 0 ? element.Y + currentYPos_ : lineY_;
        // X below 0 continues at curX_, where the previous element ended.
        if (element.X >= 0) curX_ = element.X + MarginLeft;
    } else {
        curY_ = element.Y;
        curX_ = element.X;
    }
    // Remembered so the next element with a negative Y stays on this element's line.
    lineY_ = curY_;
    // A size of 0 falls back to the base size, while an empty name and a style of 0 keep the
    // current font.
    ApplyFont(element.FontName, element.FontSize != 0 ? element.FontSize : BaseFontSize, element.FontStyle);

    if (element.FontStyle & kStyleLine) {
        // The position moves to the line's end, so the next element can continue from it.
        if (!skipped) surface_->DrawLine(curX_, curY_, curX_ + element.PrintWidth, curY_ + element.PrintHeight);
        curX_ += element.PrintWidth;
        curY_ += element.PrintHeight;
    } else if (element.FontStyle & kStyleBox) {
        // The box starts where the element is placed; the next element may continue after it.
        if (!skipped && element.PrintWidth > 0 && element.PrintHeight > 0)
            surface_->FillRectColor(curX_, curY_, element.PrintWidth, element.PrintHeight, element.FillColor);
        // The box's bottom counts toward the band height even though the position only moves
        // right.
        if (relative) maxHeight = std::max(maxHeight, curY_ + element.PrintHeight - currentYPos_);
        curX_ += element.PrintWidth;
    } else if (element.FontStyle & kStyleBarcode) {
        // The barcode drawer is created on first use and kept for later elements.
        if (!barcode_) barcode_ = std::make_unique<clsDrawBarcode>();
        if (!skipped)
            barcode_->Draw(kCode128, *surface_, element.X, element.Y, element.PrintHeight, kBarcodeElementWidth,
                           ValueText(element.Value));
    } else if (IsTextValue(element.Value)) {
        DrawText(element, PrintedText(element.Value, element.FormatString), relative, maxHeight, skipped);
    }
    if (relative) maxHeight = std::max(maxHeight, curY_ - currentYPos_);
}

void RptEngine::DrawText(const clsPrintElement& element, const std::string& value, bool relative, double& maxHeight,
                         bool& skipped) {
    std::string text = value;
    // Non-literal text gets its placeholders replaced with the page number, company, title,
    // subtitle and today's short date.
    if (!element.Literal) text = ReplacePlaceholders(text, {pageNo_, Company, Title, SubTitle, ShortDate(Now())});
    if (element.PrintWidth != 0)
        text = WraptoWidth(text, element.PrintWidth, [this](const std::string& s) { return surface_->TextWidth(s); });
    // Decides below whether every piece moves Y down or only the last one does.
    const bool multiLine = text.find(kCrLf) != std::string::npos;
    // Every line is aligned against the element's starting X, not against where the previous line
    // ended.
    const double x = curX_;
    std::size_t pos = 0;
    // Splits the text at each CR LF and, for non-literal text, at each '<', so every style tag
    // starts its own piece: "a<b>bold</b>" gives "a", "<b>bold" and "</b>".
    do {
        std::size_t end;
        std::size_t next;
        const std::size_t crlf = text.find(kCrLf, pos);
        if (crlf != std::string::npos) {
            end = crlf;
            next = crlf + 2;
        } else {
            // The search starts after `pos`, so a piece that begins with '<' does not split at its
            // own tag.
            end = element.Literal ? std::string::npos : text.find('<', pos + 1);
            if (end == std::string::npos) end = text.size();
            next = end;
        }
        std::string piece = text.substr(pos, end - pos);
        pos = next;

        // Checks whether CurrentYPos has reached the threshold; if it has, NewPage has already
        // drawn the footer, moved to the next page and drawn the header.
        if (relative && TestOverflow()) {
            // The band continues on the new page, below its header.
            skipped = PageSkipped();
            maxHeight = 0;
            curY_ = currentYPos_;
            ApplyFont(element.FontName, element.FontSize != 0 ? element.FontSize : BaseFontSize, element.FontStyle);
        }
        bool continueLine = false;
        if (!element.Literal && !piece.empty() && piece[0] == '<') {
            // A style tag: "<b>", "<i>", "<u>" turn a style on, "</x>" turns them all off.
            FontSpec font = surface_->Font();
            // The tag's length is '<', an optional '/', the letter and an optional '>': "<b>"
            // removes 3 characters and "</b>" removes 4. An unknown letter such as "<x>" changes
            // no style but is still removed.
            std::size_t tagLength = 1;
            const char kind = piece.size() > 1 ? piece[1] : '\0';
            switch (kind) {
                case 'i':
                case 'I':
                    font.italic = true;
                    break;
                case 'b':
                case 'B':
                    font.bold = true;
                    break;
                case 'u':
                case 'U':
                    font.underline = true;
                    break;
                case '/':
                    font.bold = font.italic = font.underline = false;
                    ++tagLength;
                    break;
                default:
                    break;
            }
            if (piece.size() > tagLength) ++tagLength;  // the letter
            if (tagLength < piece.size() && piece[tagLength] == '>') ++tagLength;
            piece.erase(0, tagLength);
            if (!(font == surface_->Font())) surface_->SetFont(font);
            // Text after a tag continues at curX_ instead of being aligned again.
            continueLine = true;
        }
        const double width = surface_->TextWidth(piece);
        double drawX = curX_;
        if (!continueLine) {
            // For a piece 2 wide at x 4, right alignment starts it at 2 and centring starts it at
            // 3.
            drawX = element.Align == kAlignRight ? x - width : element.Align == kAlignCenter ? x - width / 2 : x;
        }
        if (!skipped && !piece.empty()) surface_->DrawText(drawX, curY_, piece);
        curX_ = drawX + width;
        const double height = surface_->TextHeight(piece);
        // If the text has any line break, every piece moves Y down by its height; otherwise only
        // the last piece does, so the tagged pieces of a single line stay on that line.
        if (multiLine || pos >= text.size()) curY_ += height;
        if (relative) maxHeight = std::max(maxHeight, curY_ - currentYPos_);
    } while (pos < text.size());
}

void RptEngine::AddSectionHeight() {
    currentYPos_ += sectionHeight_;
    sectionHeight_ = 0;
}

// The section height is left as it is, so a later AddSectionHeight() still adds it.
void RptEngine::AddSectionHeight(double newHeight) {
    currentYPos_ += newHeight;
    TestOverflow();
}

bool RptEngine::TestOverflow() {
    // The test includes equality: with threshold 10.5, a position of exactly 10.5 starts a new
    // page.
    if (currentYPos_ < overFlowThreshold_) return false;
    NewPage(0);
    return true;
}

void RptEngine::NewPage(int level) {
    sectionHeight_ = 0;
    // The footer's answered height is reset before use, so it never moves the position.
    bands_.PrintEvent(kEventPageFooter, 0, sectionHeight_);
    const bool wasDrawn = !PageSkipped();
    ++pageNo_;
    // A new sheet is started only when printing and both the old and the new page are drawn, so
    // pages outside the range leave no blank sheets.
    if (printer_ && wasDrawn && !PageSkipped() && !cancel_) surface_->NewSheet();
    currentYPos_ = MarginTop;
    sectionHeight_ = 0;
    // The status window's Cancel is checked on every page.
    UpdateStatus();
    bands_.PrintEvent(kEventPageHeader, level, sectionHeight_);
    AddSectionHeight();
}

void RptEngine::ThrowEvent(int event, int level) {
    sectionHeight_ = 0;
    bands_.PrintEvent(event, level, sectionHeight_);
    // A zero or negative answer moves nothing.
    if (sectionHeight_ > 0) AddSectionHeight();
}

bool RptEngine::Begin(long fromPage, long thruPage, long& lastPage) {
    cancel_ = false;
    rows_ = 0;
    fromPage_ = fromPage;
    thruPage_ = thruPage;
    curX_ = curY_ = lineY_ = 0;
    pageNo_ = 1;
    ShowStatus(Title + kCrLf + "Retrieving data");
    // The report starts in its base font, so that measurements at report start are the report's.
    if (surface_) ApplyFont(BaseFontName, BaseFontSize, BaseFontStyle);
    ThrowEvent(kEventReportStart, 0);
    // Set after the report-start event, so any height that band answered is discarded.
    currentYPos_ = MarginTop;
    pageNo_ = 1;
    ThrowEvent(kEventPageHeader, 0);
    ThrowEvent(kEventReportHeader, 0);
    for (;;) {
        TestOverflow();
        sectionHeight_ = 0;
        // A detail band answering 0 is neither counted nor advances the position, and the loop
        // asks again; only an answer below 0 ends the data.
        bands_.PrintEvent(kEventDetail, 0, sectionHeight_);
        if (sectionHeight_ < 0) break;
        if (sectionHeight_ > 0) {
            ++rows_;
            AddSectionHeight();
        }
    }
    // Overflow is tested before the report footer and again before the closing page footer, so
    // each can start a new page first.
    TestOverflow();
    ThrowEvent(kEventReportFooter, 0);
    TestOverflow();
    ThrowEvent(kEventPageFooter, 0);
    ThrowEvent(kEventReportEnd, 0);
    // Only a caller passing 0 gets the count; the preview keeps the count from its first run.
    if (lastPage == 0) lastPage = pageNo_;
    ClearStatus();
    // A cancelled print run never ends its document here.
    if (printer_ && !cancel_) surface_->EndDocument();
    return cancel_;
}

void RptEngine::ShowStatus(const std::string& text) {
    // Cancel only sets cancel_; the loop in Begin keeps raising events until the detail band ends,
    // and PrintElements then draws nothing.
    if (Status && Status->Status(text)) cancel_ = true;
}

void RptEngine::UpdateStatus() {
    ShowStatus(Title + kCrLf + "Formatting page " + std::to_string(pageNo_) + kCrLf +
               "Rows processed: " + std::to_string(rows_));
}

void RptEngine::ClearStatus() {
    if (Status) Status->Status("");
}

bool RptEngine::PrintReport(long fromPage, long thruPage, int tray) {
    if (!OutputDevice) {
        CurrentFrontend().ShowMessage("No printer is set up.", "Error");
        return false;
    }
    return PrintReportOn(*OutputDevice, fromPage, thruPage, tray);
}

bool RptEngine::PrintReportOn(Surface& device, long fromPage, long thruPage, int tray) {
    // The previous surface and mode are restored after the run, even when it throws.
    Surface* previous = surface_;
    const bool previousMode = printer_;
    surface_ = &device;
    printer_ = !device.IsPicture();
    bool ok = false;
    try {
        if (printer_) {
            // 0 and 0 take the range chosen on the device itself.
            if (fromPage == 0 && thruPage == 0) std::tie(fromPage, thruPage) = device.ChosenPages();
            device.SetTitle(Title);
            device.SetPageSize(PageWidth, pageLength_);
            if (tray != -1) device.SetPaperBin(tray);  // a printer without that bin keeps its own
            device.StartDocument();
        }
        long lastPage = 0;
        // Stays false when Begin throws.
        ok = !Begin(fromPage, thruPage, lastPage);
    } catch (const RuntimeError& e) {
        CurrentFrontend().ShowMessage(e.Description(), "Error");
    } catch (const std::exception& e) {
        CurrentFrontend().ShowMessage(e.what(), "Error");
    }
    ClearStatus();
    surface_ = previous;
    printer_ = previousMode;
    return ok;
}

bool RptEngine::PreviewReport() {
    // Each displayed page is a full run of the report with only that page drawn on the picture
    // surface.
    if (!Preview) return false;
    Surface& picture = Preview->PagePicture();
    Preview->SetPageSize(PageWidth, pageLength_);
    long page = 1;
    long lastPage = 0;
    for (;;) {
        picture.Clear();
        surface_ = &picture;
        printer_ = false;
        // Stays true when Begin throws, so a failed run ends the preview with false.
        bool cancelled = true;
        try {
            cancelled = Begin(page, page, lastPage);
        } catch (const RuntimeError& e) {
            CurrentFrontend().ShowMessage(e.Description(), "Error");
            ClearStatus();
        } catch (const std::exception& e) {
            CurrentFrontend().ShowMessage(e.what(), "Error");
            ClearStatus();
        }
        if (cancelled) return false;
        Preview->ShowPageNumber(page, lastPage);
        const std::string command =
            Preview->Display(Title + " Page " + std::to_string(page) + " of " + std::to_string(lastPage));
        if (command == kPreviewFirst) {
            page = 1;
        } else if (command == kPreviewPrev) {
            // Previous and Next stop at the first and last page; an unknown command shows the same
            // page again.
            if (page >= 2) --page;
        } else if (command == kPreviewNext) {
            if (page < lastPage) ++page;
        } else if (command == kPreviewLast) {
            page = lastPage;
        } else if (command.rfind(std::string(kPreviewPage) + " ", 0) == 0) {
            const long wanted = std::strtol(command.c_str() + std::strlen(kPreviewPage) + 1, nullptr, 10);
            // A bad number parses as 0 and becomes page 1; "PAGE 99" on a 12-page report shows
            // page 12.
            page = std::clamp(wanted, 1L, std::max(lastPage, 1L));
        } else if (command == kPreviewClose) {
            return true;
        } else if (command == kPreviewPrint) {
            // Prints the range chosen on the printer with the default tray, then closes the
            // preview.
            PrintReport(0, 0, -1);
            return true;
        } else if (command == kPreviewPdf) {
            if (SaveAsPdf) {
                // The PDF gets the whole report, and the preview stays open on the same page.
                if (auto pdf = SaveAsPdf()) PrintReportOn(*pdf, 0, 0, -1);
            }
        }
    }
}

}  // namespace zav
