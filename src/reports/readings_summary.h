// How the readings of a day went, per route and for the whole readings database: how many meters were
// read and how (radio, keyed, optical probe), skipped or missed, how many are exceptions to read again
// or report a tamper, the orphan readings, and the first and last reading. The database is read as the
// reading conversion reads it (its version from the header, the routes by number, the same checks for
// damage). The command line prints it, the Summary report draws it, the desktop's Summary window shows
// it with a map of the meters.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zav {

// The handheld statistics' categories of a meter by its Status and ReadType: Status 0 is missed; Status 1
// is missed (ReadType 0), radio (1), keyed (2), probe (3) or skipped (4); anything else counts only as a
// meter (kOther).
enum class ReadCategory : std::uint8_t { kRadio, kKeyed, kProbe, kSkipped, kMissed, kOther };
ReadCategory CategoryOf(std::int32_t status, std::int32_t readType);

// What a meter's point on the map says: missed and skipped by its category, else an exception when the
// re-read builder would read it again, else read (radio, keyed or probe); kOther for the rest.
enum class MeterState : std::uint8_t { kRead, kMissed, kSkipped, kException, kOther };
inline constexpr int kMeterStates = 5;
MeterState StateOf(ReadCategory category, bool exception);
// "Read", "Missed", "Skipped", "Exception", "Other".
const char* MeterStateName(MeterState state);

struct SummaryCounts {
    std::int64_t meters = 0;
    std::int64_t radio = 0, keyed = 0, probe = 0, skipped = 0, missed = 0;
    std::int64_t exceptions = 0;  // by the re-read builder's exception test
    std::int64_t tampers = 0;     // TamperCount above 0
    std::int64_t orphans = 0;     // orphan readings that name the route
    std::int64_t noPosition = 0;  // meters whose Lat and Lng are both 0
    // The first and last reading (ReadingDate yyyymmdd, ReadingTime hhmmss) of the meters with a reading
    // date; 0 when there is none.
    std::int32_t firstDate = 0, firstTime = 0, lastDate = 0, lastTime = 0;

    std::int64_t Read() const { return radio + keyed + probe; }
    // Meters of no category: another Status, or Status 1 with a ReadType above 4.
    std::int64_t Other() const { return meters - Read() - skipped - missed; }
    std::int64_t Count(ReadCategory category) const;
    // Counts one meter record.
    void AddMeter(ReadCategory category, bool exception, std::int32_t tamperCount, bool positioned,
                  std::int32_t readingDate, std::int32_t readingTime);
    // Takes a reading date and time into the first and last reading.
    void NoteReading(std::int32_t date, std::int32_t time);
};

struct RouteSummary {
    std::int32_t number = 0;  // the route's RouteNbr (its ordinal in the database)
    std::string id;           // the route record's Initials: the host's route identifier (bytes)
    SummaryCounts counts;
};

// A meter with a position: Lat and Lng as the database holds them (usually millionths of a degree,
// negative south and west), its route and its state.
struct MeterPoint {
    std::int32_t lat = 0;
    std::int32_t lng = 0;
    std::int32_t route = 0;  // RouteNbr
    MeterState state = MeterState::kRead;
};

struct ReadingsSummary {
    std::string unit;                  // the header's ResponseText: the unit's ID
    std::vector<RouteSummary> routes;  // by route number
    SummaryCounts total;               // every meter and every orphan reading
    std::vector<MeterPoint> points;    // the meters with a position, file order (when asked for)
};

// Reads the readings database `file` into `summary` (points only when `withPoints`). False, with the
// reason in the run log, when the file cannot be read ("Error: Could not read ZAV file <file>: <reason>"), when a
// record names a route outside the route list, or when the database is damaged (the reading conversion's "Error:
// Readings database damaged: " lines).
bool ReadReadingsSummary(const std::filesystem::path& file, ReadingsSummary& summary, bool withPoints = false);

// The table of a summary: its columns' headings, and a row's cells (route identifier, counts, first and
// last reading as "yyyy/mm/dd hh:mm:ss"). Every column but the first and the last two holds a count.
inline constexpr int kSummaryColumns = 13;
const std::array<const char*, kSummaryColumns>& SummaryHeadings();
std::array<std::string, kSummaryColumns> SummaryCells(const std::string& route, const SummaryCounts& counts);
// The row of the totals: "Total" in the route column.
inline constexpr const char* kSummaryTotal = "Total";
bool SummaryColumnIsCount(int column);

// The summary as one JSON object: "unit", "routes" (one object per route: "number", "route" and the
// counts) and "total" (the counts). Count keys: "meters", "read", "radio", "keyed", "probe", "skipped",
// "missed", "exceptions", "tampers", "orphans"; the first and last reading: "first_date", "first_time",
// "last_date", "last_time" (numbers yyyymmdd and hhmmss as the database holds them, 0 when none).
std::string SummaryJson(const ReadingsSummary& summary);

// The colours the chart and the map give each category and state (0xRRGGBB).
std::uint32_t CategoryColor(ReadCategory category);
std::uint32_t StateColor(MeterState state);
// The chart's categories in the order their segments stack, with their legend names ("Radio", "Keyed",
// "Probe", "Skipped", "Missed"; "Other" for meters of no category).
inline constexpr std::array<ReadCategory, 6> kChartCategories = {ReadCategory::kRadio,  ReadCategory::kKeyed,
                                                                 ReadCategory::kProbe,  ReadCategory::kSkipped,
                                                                 ReadCategory::kMissed, ReadCategory::kOther};
const char* CategoryName(ReadCategory category);

}  // namespace zav
