/*
 * Reads a readings database into per-route and total counts, optionally with map points, and turns
 * those counts into table cells or JSON. ReadReadingsSummary walks the records once. The first
 * header gives the unit and the route count, and route records give route identifiers. Each meter
 * record is classified by CategoryOf and the exception test, then added to both its route and the
 * total. Orphans go to the total and, when they name a listed route, to that route too. Routes are
 * gathered in order of first appearance and sorted by number at the end. The name and colour
 * functions map the same two enums for the chart and the map.
 */
#include "reports/readings_summary.h"

#include <algorithm>

#include "core/errors.h"
#include "core/frontend.h"
#include "reports/report_rows.h"
#include "zav/json_text.h"
#include "zav/reading_exception.h"
#include "zav/readings_tally.h"
#include "zav/zav.h"
#include "zav/zav_field_reader.h"

namespace zav {

// Status decides before ReadType. Status 0 is missed whatever the ReadType, and only Status 1
// looks at ReadType. For example, (1, 3) is probe while (2, 3) is other.
ReadCategory CategoryOf(std::int32_t status, std::int32_t readType) {
    if (status == 0) return ReadCategory::kMissed;
    if (status != 1) return ReadCategory::kOther;
    switch (readType) {
        case 0:
            return ReadCategory::kMissed;
        case 1:
            return ReadCategory::kRadio;
        case 2:
            return ReadCategory::kKeyed;
        case 3:
            return ReadCategory::kProbe;
        case 4:
            return ReadCategory::kSkipped;
        default:
            return ReadCategory::kOther;
    }
}

// Missed and skipped win over the exception flag, so a skipped meter that fails the exception test
// still shows as skipped. kOther is returned only when there is no exception.
MeterState StateOf(ReadCategory category, bool exception) {
    if (category == ReadCategory::kMissed) return MeterState::kMissed;
    if (category == ReadCategory::kSkipped) return MeterState::kSkipped;
    if (exception) return MeterState::kException;
    return category == ReadCategory::kOther ? MeterState::kOther : MeterState::kRead;
}

const char* MeterStateName(MeterState state) {
    switch (state) {
        case MeterState::kRead:
            return "Read";
        case MeterState::kMissed:
            return "Missed";
        case MeterState::kSkipped:
            return "Skipped";
        case MeterState::kException:
            return "Exception";
        case MeterState::kOther:
            break;
    }
    // Leaving the switch instead of returning inside it gives one return for kOther and for any
    // value outside the enum.
    return "Other";
}

const char* CategoryName(ReadCategory category) {
    switch (category) {
        case ReadCategory::kRadio:
            return "Radio";
        case ReadCategory::kKeyed:
            return "Keyed";
        case ReadCategory::kProbe:
            return "Probe";
        case ReadCategory::kSkipped:
            return "Skipped";
        case ReadCategory::kMissed:
            return "Missed";
        case ReadCategory::kOther:
            break;
    }
    return "Other";
}

// Colours that stay apart on a grey-scale printer too: the three ways of reading in dark to light greens
// and teal, skipped amber, missed red, exceptions purple, anything else grey.
std::uint32_t CategoryColor(ReadCategory category) {
    switch (category) {
        case ReadCategory::kRadio:
            return 0x1B5E20;
        case ReadCategory::kKeyed:
            return 0x43A047;
        case ReadCategory::kProbe:
            return 0x80CBC4;
        case ReadCategory::kSkipped:
            return 0xFFB300;
        case ReadCategory::kMissed:
            return 0xC62828;
        case ReadCategory::kOther:
            break;
    }
    return 0x9E9E9E;
}

std::uint32_t StateColor(MeterState state) {
    switch (state) {
        case MeterState::kRead:
            // Every read meter gets the keyed colour, whichever way it was read. The exception
            // colour is used by no category.
            return CategoryColor(ReadCategory::kKeyed);
        case MeterState::kMissed:
            return CategoryColor(ReadCategory::kMissed);
        case MeterState::kSkipped:
            return CategoryColor(ReadCategory::kSkipped);
        case MeterState::kException:
            return 0x6A1B9A;
        case MeterState::kOther:
            break;
    }
    return CategoryColor(ReadCategory::kOther);
}

std::int64_t SummaryCounts::Count(ReadCategory category) const {
    switch (category) {
        case ReadCategory::kRadio:
            return radio;
        case ReadCategory::kKeyed:
            return keyed;
        case ReadCategory::kProbe:
            return probe;
        case ReadCategory::kSkipped:
            return skipped;
        case ReadCategory::kMissed:
            return missed;
        case ReadCategory::kOther:
            break;
    }
    // kOther has no counter of its own; it is whatever remains of meters after the named
    // categories.
    return Other();
}

void SummaryCounts::NoteReading(std::int32_t date, std::int32_t time) {
    // A date of 0 or below counts as no reading and leaves the first and last reading untouched.
    if (date <= 0) return;
    // Compares by date, then by time on the same date. yyyymmdd and hhmmss values order correctly
    // as plain integers.
    const auto before = [](std::int32_t d1, std::int32_t t1, std::int32_t d2, std::int32_t t2) {
        return d1 < d2 || (d1 == d2 && t1 < t2);
    };
    // A zero firstDate marks "none yet", so the first dated reading sets both ends. A reading
    // taken later in file order but with an earlier date and time replaces the first reading.
    if (firstDate == 0 || before(date, time, firstDate, firstTime)) {
        firstDate = date;
        firstTime = time;
    }
    if (lastDate == 0 || before(lastDate, lastTime, date, time)) {
        lastDate = date;
        lastTime = time;
    }
}

void SummaryCounts::AddMeter(ReadCategory category, bool exception, std::int32_t tamperCount, bool positioned,
                             std::int32_t readingDate, std::int32_t readingTime) {
    // Every meter counts toward meters, kOther included. The category counters skip kOther so that
    // Other() can derive it.
    ++meters;
    switch (category) {
        case ReadCategory::kRadio:
            ++radio;
            break;
        case ReadCategory::kKeyed:
            ++keyed;
            break;
        case ReadCategory::kProbe:
            ++probe;
            break;
        case ReadCategory::kSkipped:
            ++skipped;
            break;
        case ReadCategory::kMissed:
            ++missed;
            break;
        case ReadCategory::kOther:
            break;
    }
    // Each bool adds 0 or 1, so tampers counts meters with any tamper, not the sum of their tamper
    // counts.
    exceptions += exception;
    tampers += tamperCount > 0;
    noPosition += !positioned;
    NoteReading(readingDate, readingTime);
}

namespace {

// A route of the summary as the route table keeps it while the database is read.
struct RouteEntry {
    bool listed = false;  // already in the order of first appearance
    RouteSummary summary;
};

}  // namespace

bool ReadReadingsSummary(const std::filesystem::path& file, ReadingsSummary& summary, bool withPoints) {
    // Reset first, so counts from an earlier call never mix into this one.
    summary = {};
    clsZAV db;
    try {
        // An open failure is logged with its description and returns before any record is looked
        // at.
        db.OpenZAVWithFileVersion(file);
    } catch (const RuntimeError& e) {
        AddLog(e.Description());  // CouldNotReadZAV(file)
        return false;
    }
    ReadingsRoutes<RouteEntry> routes;
    ReadingsTally tally;
    std::vector<std::int32_t> numbers;  // the routes named, in order of first appearance
    // Looks a route up by number (routes.At is handed `what` to describe the record). The first
    // time a route is named, it sets the route's number and appends it to `numbers`, so a route is
    // listed once however many records name it.
    const auto entry = [&](std::int32_t number, const char* what) -> RouteSummary& {
        RouteEntry& e = routes.At(number, what);
        if (!e.listed) {
            e.listed = true;
            e.summary.number = number;
            numbers.push_back(number);
        }
        return e.summary;
    };
    bool header = false;
    ZAVFieldReader read(db);
    // Field positions are found once by name and reused for each record after read.Load().
    const int routeNbr = read.Find("RouteNbr"), status = read.Find("Status"), readType = read.Find("ReadType"),
              cur = read.Find("CurReading"), min = read.Find("MinReading"), max = read.Find("MaxReading"),
              tamper = read.Find("TamperCount"), lat = read.Find("Lat"), lng = read.Find("Lng"),
              date = read.Find("ReadingDate"), time = read.Find("ReadingTime");
    try {
        while (db.ReadData()) {
            // Each record, of whatever type, goes to the tally so that the check after the loop
            // sees the whole file.
            tally.Note(db);
            read.Load();
            switch (db.RecType()) {
                case kRecHeader:
                    // Later headers are skipped, so the unit and the announced route count come
                    // only from the first header.
                    if (header) break;  // the first header is the database's
                    header = true;
                    // The announced count becomes the upper bound the orphan branch uses to decide
                    // whether an orphan's route number is in the list.
                    routes.Announce(read.Long(routeNbr));
                    summary.unit = ValueText(db.Item("ResponseText"));
                    break;
                case kRecRoute:
                case kRecRouteReturned:
                    entry(read.Long(routeNbr), "a route record").id = ValueText(db.Item("Initials"));
                    break;
                case kRecMeter: {
                    RouteSummary& route = entry(read.Long(routeNbr), "a meter record");
                    const std::int32_t s = read.Long(status);
                    const ReadCategory category = CategoryOf(s, read.Long(readType));
                    const bool exception = IsReadingException(s, read.Long(cur), read.Long(min), read.Long(max));
                    const std::int32_t y = read.Long(lat), x = read.Long(lng);
                    // A meter at exactly 0, 0 counts as having no position.
                    const bool positioned = y != 0 || x != 0;
                    // The same meter goes into its route and into the total, so the total's meter
                    // counts equal the sum over routes.
                    for (SummaryCounts* counts : {&route.counts, &summary.total})
                        counts->AddMeter(category, exception, read.Long(tamper), positioned, read.Long(date),
                                         read.Long(time));
                    // Points are gathered only when asked for, and only for meters with a
                    // position, in file order.
                    if (withPoints && positioned)
                        summary.points.push_back({y, x, route.number, StateOf(category, exception)});
                    break;
                }
                case kRecOrphan: {
                    // An orphan belongs to no route; one that names a route of the list is counted there too.
                    ++summary.total.orphans;
                    const std::int32_t number = read.Long(routeNbr);
                    // Only numbers from 1 to the announced count are credited to a route, so an
                    // orphan naming 0 stays in the total alone. This may add a route that no route
                    // record has named yet.
                    if (number >= 1 && number <= routes.Announced()) ++entry(number, "an orphan record").counts.orphans;
                    break;
                }
                default:
                    break;
            }
        }
    } catch (const RuntimeError& e) {
        // A failure while reading records is logged as an error line and returns false, leaving
        // the counts gathered so far.
        AddLog(ErrorLine(e.Description()));
        return false;
    }
    // The tally decides after the full pass whether the database is whole. A damaged one returns
    // false even though counts were collected.
    if (!tally.Check(db)) return false;
    // Sorting makes summary.routes ordered by route number instead of by first appearance.
    std::sort(numbers.begin(), numbers.end());
    summary.routes.reserve(numbers.size());
    // Each route's summary is moved out of the table. At finds only routes that are already listed
    // here.
    for (const std::int32_t number : numbers) summary.routes.push_back(std::move(routes.At(number, "").summary));
    return true;
}

const std::array<const char*, kSummaryColumns>& SummaryHeadings() {
    static const std::array<const char*, kSummaryColumns> headings = {
        "Route",  "Meters",     "Read",    "Radio",   "Keyed",      "Probe",    "Skipped",
        "Missed", "Exceptions", "Tampers", "Orphans", "First read", "Last read"};
    return headings;
}

// Columns 1 to 10 (Meters through Orphans) hold counts. Column 0 is the route, and columns 11 and
// 12 are the first and last reading.
bool SummaryColumnIsCount(int column) { return column >= 1 && column <= 10; }

namespace {

std::string ReadingText(std::int32_t date, std::int32_t time) {
    // No reading date gives an empty cell. A time that formats as empty leaves the date alone,
    // with no trailing space.
    if (date <= 0) return {};
    const std::string t = ReadingTimeText(time);
    return ReadingDateText(date) + (t.empty() ? "" : " " + t);
}

}  // namespace

std::array<std::string, kSummaryColumns> SummaryCells(const std::string& route, const SummaryCounts& c) {
    return {route,
            std::to_string(c.meters),
            std::to_string(c.Read()),
            std::to_string(c.radio),
            std::to_string(c.keyed),
            std::to_string(c.probe),
            std::to_string(c.skipped),
            std::to_string(c.missed),
            std::to_string(c.exceptions),
            std::to_string(c.tampers),
            std::to_string(c.orphans),
            ReadingText(c.firstDate, c.firstTime),
            ReadingText(c.lastDate, c.lastTime)};
}

namespace {

// The counts as JSON members, without braces.
void AppendCounts(std::string& out, const SummaryCounts& c) {
    const std::pair<const char*, std::int64_t> fields[] = {
        {"meters", c.meters},      {"read", c.Read()},       {"radio", c.radio},          {"keyed", c.keyed},
        {"probe", c.probe},        {"skipped", c.skipped},   {"missed", c.missed},        {"exceptions", c.exceptions},
        {"tampers", c.tampers},    {"orphans", c.orphans},   {"first_date", c.firstDate}, {"first_time", c.firstTime},
        {"last_date", c.lastDate}, {"last_time", c.lastTime}};
    // The separator starts empty so that no comma comes before the first member.
    const char* separator = "";
    for (const auto& [key, value] : fields) {
        out += separator;
        separator = ", ";
        out += '"';
        out += key;
        out += "\": ";
        // Every value, the date and time fields included, is written as a bare number, with 0 for
        // none.
        out += std::to_string(value);
    }
}

}  // namespace

std::string SummaryJson(const ReadingsSummary& summary) {
    std::string out = "{\"unit\": ";
    AppendJsonString(out, summary.unit);
    out += ",\n \"routes\": [";
    for (std::size_t i = 0; i < summary.routes.size(); ++i) {
        const RouteSummary& r = summary.routes[i];
        // Each route object starts on its own line, and a comma comes before all but the first.
        out += i == 0 ? "\n  {" : ",\n  {";
        out += "\"number\": " + std::to_string(r.number) + ", \"route\": ";
        AppendJsonString(out, r.id);
        out += ", ";
        AppendCounts(out, r.counts);
        out += '}';
    }
    // An empty route list closes as [] on the same line; otherwise the closing bracket goes on a
    // line of its own.
    out += summary.routes.empty() ? "],\n" : "\n ],\n";
    out += " \"total\": {";
    AppendCounts(out, summary.total);
    // Closes the total object, then the outer object.
    out += "}}";
    return out;
}

}  // namespace zav
