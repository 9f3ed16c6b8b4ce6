/*
 * Runs the reading reports through the report engine's callbacks. Begin sets the page up, opens
 * and checks the database, and then hands control to the engine, which calls PrintEvent. Report
 * start rewinds the database and builds the element rows, each page header prints the title row
 * and re-arms the unit block, and each detail event reads one record. The unit block prints before
 * the first meter or orphan record after a page header or a new header record. The database is
 * held only for the run and is released on every return path of Begin.
 */
#include "reports/report.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/frontend.h"
#include "zav/readings_tally.h"
#include "zav/zav.h"

namespace zav {

namespace {

struct Column {
    double x;
    const char* heading;
    double wrapWidth;
};
// Positions are x offsets in inches. Only the billing/address and exception columns are given a
// wrap width.
constexpr Column kColumns[kReportColumns] = {
    {0, "Transponder", 0},  {1.0, "Tamper", 0},        {1.5, "Reading", 0},
    {2.2, "Previous", 0},   {2.9, "Min", 0},           {3.6, "Max", 0},
    {4.7, "Date/Time", 0},  {5.6, "Account/Meter", 0}, {7.1, "Billing/Address", 1.9},
    {9.4, "Exception", 1.1}};

// Unit block: the texts before the values, the values, the headings.
constexpr int kUnitValue = 2;
// Indexes into unitBlock_: 0 and 1 are the labels, 2 and 3 the values filled per unit, and the
// column headings follow from 4.
constexpr int kReaderValue = 3;

}  // namespace

// The engine is given this object, whose PrintEvent receives its events.
clsReport::clsReport() : p(*this) {}
clsReport::~clsReport() = default;

bool clsReport::Begin(bool preview, const std::filesystem::path& filename, int filter, const std::string& reportTitle) {
    SetUpReadingReport(p, filter, reportTitle);
    filter_ = filter;

    db_ = std::make_unique<clsZAV>();
    try {
        db_->OpenZAVWithFileVersion(filename);
    } catch (const RuntimeError& e) {
        db_.reset();
        AddLog(e.Description());  // CouldNotReadZAV(filename)
        return false;
    }
    // A database whose records disagree with its header or container is refused as the reading
    // conversion refuses it: a report of part of the meters would pass for the whole route.
    if (!CheckReadingsWhole(*db_)) {
        db_.reset();
        return false;
    }
    // Tray is the base class's paper bin. The database is released after either path, whether or
    // not the run succeeded.
    const bool done = preview ? p.PreviewReport() : p.PrintReport(0, 0, Tray);
    db_.reset();
    return done;
}

void clsReport::BuildRows() {
    titleRow_ = ReadingReportTitleRow(p);

    // The labels sit at x 0 and the values at x 1.0, with the reader line one line height below
    // the unit line. The headings sit 0.4 below the reader line.
    unitBlock_ = {p.MakeElement(0, 0, std::string("Unit ID:")), p.MakeElement(0, lh_, std::string("Reader:")),
                  p.MakeElement(1.0, 0, std::string(), kAlignLeft, kStyleItalic | kStyleBold),
                  p.MakeElement(1.0, lh_, std::string(), kAlignLeft, kStyleItalic | kStyleBold)};
    unitBlock_[kUnitValue].Literal = unitBlock_[kReaderValue].Literal = true;
    for (int i = 0; i < kReportColumns; ++i)
        unitBlock_.push_back(p.MakeElement(kColumns[i].x, lh_ + 0.4, std::string(kColumns[i].heading), kAlignLeft,
                                           i == 0 ? kStyleBold : 0));

    detailRow_.clear();
    for (const Column& column : kColumns) {
        detailRow_.push_back(p.MakeElement(column.x, 0, std::string(), kAlignLeft, 0, {}, 0, column.wrapWidth));
        detailRow_.back().Literal = true;  // values print exactly as the database holds them
    }

    footerRow_ = ReadingReportFooterRow(p, ShortDate(Now()));
}

void clsReport::PrintEvent(int eventId, int level, double& sectionHeight) {
    switch (eventId) {
        case kEventReportStart:
            db_->Rewind();
            // The line height is read once at report start and spaces every band afterwards.
            lh_ = p.LineHeight();
            unit_.clear();
            BuildRows();
            break;
        case kEventPageHeader:
            // A page header takes the title row's height plus one blank line. It also makes the
            // next meter or orphan row repeat the unit block on the new page.
            sectionHeight = p.PrintElements(titleRow_, false) + lh_;
            unitPending_ = true;
            break;
        case kEventPageFooter:
            p.PrintElements(footerRow_, true);
            // The footer is drawn in page coordinates and claims no band height.
            sectionHeight = 0;
            break;
        case kEventReportEnd:
            titleRow_.clear();
            unitBlock_.clear();
            detailRow_.clear();
            footerRow_.clear();
            break;
        case kEventDetail:
            Detail(sectionHeight);
            break;
        default:
            break;
    }
}

void clsReport::Detail(double& sectionHeight) {
    if (!db_->ReadData()) {
        // When no record is left, the height is set to -1; this is the only case where Detail
        // gives a negative height.
        sectionHeight = -1;
        return;
    }
    const std::int32_t recType = db_->RecType();
    if (recType == kRecHeader) {
        // A header record only stores the unit and re-arms the block; sectionHeight is left as
        // passed in.
        unit_ = ValueText(db_->Item("ResponseText"));
        unitPending_ = true;
        return;
    }
    // Route and other records print nothing and leave sectionHeight unchanged.
    if (recType != kRecMeter && recType != kRecOrphan) return;
    if (unitPending_) {
        unitPending_ = false;
        unitBlock_[kUnitValue].Value = unit_;
        // The reader initials come from the first meter or orphan record that reaches this point
        // after the block is armed.
        unitBlock_[kReaderValue].Value = ValueText(db_->Item("Initials"));
        // The block's height goes in through AddSectionHeight, because sectionHeight below is
        // given only the row's height.
        p.AddSectionHeight(lh_ / 2 + p.PrintElements(unitBlock_, false));
    }
    const ReportRow row = MakeReportRow(*db_);
    // A row sharing no bit with the report's kind is skipped with zero height.
    if ((row.bits & filter_) == 0) {
        sectionHeight = 0;
        return;
    }
    for (int i = 0; i < kReportColumns; ++i) detailRow_[i].Value = row.cells[i];
    // The row's height is half a line of spacing plus the height that PrintElements returns for
    // the row.
    sectionHeight = lh_ / 2 + p.PrintElements(detailRow_, false);
}

}  // namespace zav
