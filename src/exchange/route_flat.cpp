// ConvertRouteFlat: a flat route file (fixed-width or delimited) into the route database. The source
// is read twice: once to count the routes and lines (the database's record list is sized from it and
// the header and route records come first), then to validate and write every meter.
#include <algorithm>

#include "advanced/advanced.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "core/identity.h"
#include "core/number.h"
#include "core/text.h"
#include "exchange/exchange.h"
#include "exchange/parse_ahead.h"
#include "exchange/route_meter.h"
#include "exchange/route_records.h"
#include "exchange/write_behind.h"
#include "zav/zav.h"

namespace zav {

namespace {

constexpr long kProgressBlock = 128;

}  // namespace

bool clsExchange::ConvertRouteFlat(RouteRun& run) {
    const std::filesystem::path sourcePath = SettingPath(RouteSource);
    ResolveRouteFields(run);
    const RouteFieldIndex& at = *run.Fields;

    // First pass: routes, their meter counts and the number of lines.
    std::int32_t totalLines = 0;
    std::int16_t announcedMeters = 0;
    long blocks = 0;
    CountRouteLines(run, sourcePath, totalLines, announcedMeters, blocks);
    run.State.InputLines = 0;
    run.State.DuplicateTags.Reserve(static_cast<std::size_t>(totalLines));

    // The database, sized once from the first pass.
    const std::int32_t presize = run.State.Routes.Count() + totalLines + 2102;
    if (!CreateRouteZAV(run, presize)) return false;
    const std::time_t now = Now();
    WriteRouteHeader(*run.RouteZAV, run.State.Routes.Count(), announcedMeters, RouteSource,
                     LookupFileVersion(kVersionMajor, kVersionMinor), now);
    WriteRouteRecords(*run.RouteZAV, run.State.Routes);

    run.AutoNumber = 0;
    run.State.ValidationMessages = 0;
    MeterRecordWriter meters(run.RouteZAV->DB().Layout(), at, Advanced());

    // Second pass: validate and write every meter, and hand it to the index step. The lines are read,
    // parsed and their records built ahead of this loop, and the records appended and the index built
    // behind it, on threads of their own.
    RouteParseAhead source(sourcePath, run.Map, run.RouteZAV->DB().Layout(), at, Advanced(), run.State.Routes);
    std::string routeText;  // a route number that is no text, as text
    return WithWriteBehind(run, [&] {
        while (ParsedRouteLine* parsed = source.Next()) {
            SetProgressButton(3 * blocks, blocks + static_cast<long>(parsed->position) / kProgressBlock);
            ++run.State.InputLines;
            parsed->Check();
            run.ReadTypeLetter.swap(parsed->readTypeLetter);
            run.AutoNumber = parsed->autoNumber;
            const RouteFields& rec = parsed->fields;
            if (!ValidateRouteLine(run, rec)) return false;
            // The index step takes the values as the record holds them.
            if (parsed->built) {
                if (parsed->buildError) std::rethrow_exception(parsed->buildError);
                run.Meters().Meter(parsed->record, parsed->spans, meters.Builder().Layout(), parsed->ordinal,
                                   run.IndexRecordCounter, std::nullopt);
            } else {
                const std::int16_t ordinal = run.State.Routes.AddRoute(ValueTextView(rec[at.RouteNbr], routeText));
                const std::string_view record = meters.Build(rec, ordinal, ReadTypeOfLetter(run.ReadTypeLetter));
                run.Meters().Meter(record, meters.Builder().IndexSpans(), meters.Builder().Layout(), ordinal,
                                   run.IndexRecordCounter, std::nullopt);
            }
            ++run.State.MetersWritten;
            CountUp(run.IndexRecordCounter);
        }
        return !run.State.Problems;
    });
}

bool clsExchange::CreateRouteZAV(RouteRun& run, std::int32_t presize) {
    const int containerType = RouteZAVType == "PRC" || RouteZAVType == "PDB" ? kContainerPDB : kContainerVFS;
    const std::filesystem::path destination = SettingPath(RouteDestination);
    // A Palm database's record list grows as records come; it never holds more than 65,535 entries.
    try {
        if (run.RouteZAV->CreateZAV(destination, containerType, std::min(presize, std::int32_t{65535})) == 0)
            return true;
    } catch (const RuntimeError& e) {
        AddLog(ErrorLine(e.Description()));  // which file, and why (another run writing it, no space ...)
    }
    AddLog("Error: Could not Create Route ZAV File");
    return false;
}

}  // namespace zav
