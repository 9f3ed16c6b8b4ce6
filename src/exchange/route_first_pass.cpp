// The first pass of ConvertRouteFlat: the routes of a flat route file in the order first met, their
// meter counts and the number of lines. A file of some size is read in two halves at once: this thread
// takes the first, a worker the second (from the first line that starts after the middle). The worker
// keeps, for each of its lines, which of its routes it names; this thread then counts those lines in
// order as if it had read them, so the routes, counts and errors (with their line numbers) are those
// of reading the file from start to end.
#include <exception>
#include <stop_token>
#include <thread>
#include <unordered_map>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "core/number.h"
#include "exchange/exchange.h"
#include "exchange/route_meter.h"

namespace zav {

namespace {

constexpr long kProgressBlock = 128;
// Below this size a file is read by this thread alone. (The middle of a larger file lies past the first
// block the stream reads as it opens, so the stream can still be told to end there.)
constexpr std::uintmax_t kSplitBytes = 256 * 1024;

// What the worker found in the second half.
struct SecondHalf {
    std::vector<std::string> routes;  // its route numbers, in the order first met
    std::vector<std::int32_t> lines;  // for each line, its route (an index into `routes`)
    std::exception_ptr error;         // where it stopped: parsing the line after `lines`, or reading
    bool errorInLine = false;         // true: parsing that line; false: reading after the lines
};

void CountSecondHalf(const std::filesystem::path& path, std::uintmax_t begin, std::uintmax_t end,
                     const RouteLinePlan& plan, int routeField, std::stop_token stop, SecondHalf& out) {
    try {
        TextFileStream source(path, begin, end);
        RouteFields rec;
        std::string letter;
        std::int16_t autoNumber = 0;  // unused: a map with an autonumber is not split
        std::unordered_map<std::string, std::int32_t> known;
        std::string scratch;
        std::string_view line;
        while (!stop.stop_requested() && source.ReadLine(line)) {
            try {
                ParseRouteLine(plan, {letter, autoNumber}, line, rec);
            } catch (...) {
                out.error = std::current_exception();
                out.errorInLine = true;
                return;
            }
            const std::string_view route = ValueTextView(rec[static_cast<std::size_t>(routeField)], scratch);
            if (!out.lines.empty() && out.routes[static_cast<std::size_t>(out.lines.back())] == route) {
                out.lines.push_back(out.lines.back());
                continue;
            }
            const auto [it, added] =
                known.try_emplace(std::string(route), static_cast<std::int32_t>(out.routes.size()));
            if (added) out.routes.push_back(it->first);
            out.lines.push_back(it->second);
        }
    } catch (...) {
        out.error = std::current_exception();
        out.errorInLine = false;
    }
}

bool HasAutonumber(const clsExchMap& map) {
    for (const MapField& f : map.Fields())
        if (f.MapOption == kAutonumber) return true;
    return false;
}

}  // namespace

void clsExchange::CountRouteLines(RouteRun& run, const std::filesystem::path& sourcePath, std::int32_t& totalLines,
                                  std::int16_t& announcedMeters, long& blocks) {
    const int routeField = run.Fields->RouteNbr;
    const RouteLinePlan plan(run.Map, routeField);
    RouteFields rec;
    std::string scratch;
    const auto count = [&](std::string_view route) {
        run.State.Routes.CountMeter(run.State.Routes.AddRoute(route));
        ++totalLines;
        CountUp(announcedMeters);
    };

    TextFileStream source(sourcePath);
    const std::uintmax_t size = source.Size();
    blocks = static_cast<long>((size + kProgressBlock - 1) / kProgressBlock);
    // The autonumber counts from the first line, so a map with one is read by this thread alone.
    const std::uintmax_t split =
        size >= kSplitBytes && !HasAutonumber(run.Map) ? LineStartAfter(sourcePath, size / 2, size) : 0;

    SecondHalf second;
    // The worker is asked to stop and joined however this thread leaves.
    std::jthread worker;
    if (split > 0)
        worker = std::jthread(
            [&](std::stop_token stop) { CountSecondHalf(sourcePath, split, size, plan, routeField, stop, second); });

    if (split > 0) source.EndAt(split);  // the first block read reaches no further than the middle
    std::string_view line;               // in the stream's buffer, until the next line
    while (source.ReadLine(line)) {
        SetProgressButton(3 * blocks, static_cast<long>(source.Position()) / kProgressBlock);
        ++run.State.InputLines;
        ParseRouteLine(plan, run.LineState(), line, rec);
        count(ValueTextView(rec[static_cast<std::size_t>(routeField)], scratch));
    }
    if (split == 0) return;

    worker.join();
    // The second half's lines, counted in order.
    for (const std::int32_t route : second.lines) {
        ++run.State.InputLines;
        count(second.routes[static_cast<std::size_t>(route)]);
    }
    SetProgressButton(3 * blocks, static_cast<long>(size) / kProgressBlock);
    if (second.error) {
        if (second.errorInLine) ++run.State.InputLines;
        std::rethrow_exception(second.error);
    }
}

}  // namespace zav
