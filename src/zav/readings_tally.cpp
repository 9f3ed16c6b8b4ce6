/*
 * Counts header, route and meter records in one pass over a readings database and checks those
 * counts against the header's announced numbers and against bytes left unread. CheckReadingsWhole
 * drives the pass: it rewinds, notes each record, checks, then rewinds again so the caller reads
 * from the start.
 */
#include "zav/readings_tally.h"

#include "core/frontend.h"
#include "zav/zav.h"

namespace zav {

namespace {

std::int32_t Number(const clsZAV& db, std::string_view field) {
    const double n = ValueNumber(db.Item(field));
    // Values outside the int32 range, and NaN (which fails both comparisons), become 0 rather than
    // being cast.
    return n >= INT32_MIN && n <= INT32_MAX ? static_cast<std::int32_t>(n) : 0;
}

std::string Count(std::int32_t n, const char* one, const char* many) {
    // Count(1, "route", "routes") gives "1 route", and Count(3, ...) gives "3 routes"; 0 and
    // negatives take the plural.
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void ReadingsTally::Note(const clsZAV& db) {
    switch (db.RecType()) {
        case kRecHeader:
            if (header_) break;  // the first header is the database's
            header_ = true;
            announcedRoutes_ = Number(db, "RouteNbr");
            announcedMeters_ = Number(db, "PrvReading");
            break;
        case kRecRoute:
        // Both route record kinds add to the one route total compared with the header.
        case kRecRouteReturned:
            ++routes_;
            break;
        case kRecMeter:
            ++meters_;
            break;
        default:
            break;
    }
}

bool ReadingsTally::Check(const clsZAV& db) const {
    bool whole = true;
    // The lambda logs each fault and clears whole without returning, so all disagreements are
    // reported in one pass.
    auto damaged = [&whole](const std::string& what) {
        AddLog("Error: Readings database damaged: " + what);
        whole = false;
    };
    // Without a header there is nothing announced to compare, so only the unread-bytes check
    // applies. A header announcing 3 routes with 2 route records read logs "the header announces 3
    // routes, 2 route records were read".
    if (header_ && routes_ != announcedRoutes_)
        damaged("the header announces " + Count(announcedRoutes_, "route", "routes") + ", " +
                Count(routes_, "route record was", "route records were") + " read");
    if (header_ && meters_ != announcedMeters_)
        damaged("the header announces " + Count(announcedMeters_, "meter", "meters") + ", " +
                Count(meters_, "meter record was", "meter records were") + " read");
    if (const std::uint64_t left = db.BytesLeft(); left > 0)
        damaged("reading ended at an empty record with " + std::to_string(left) + " bytes of the file after it");
    return whole;
}

bool CheckReadingsWhole(clsZAV& db) {
    ReadingsTally tally;
    db.Rewind();
    while (db.ReadData()) tally.Note(db);
    const bool whole = tally.Check(db);
    db.Rewind();
    return whole;
}

}  // namespace zav
