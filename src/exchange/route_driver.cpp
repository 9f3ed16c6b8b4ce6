// ConvertRoute: the route conversion driver. It checks the settings, asks what it must, prepares the
// conversion state, runs the converter of the map's type, completes the database with the index end
// and the configuration records, reports the outcome and schedules the database for a unit.
#include <cerrno>
#include <system_error>

#include "advanced/advanced.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "core/home.h"
#include "core/identity.h"
#include "exchange/exchange.h"
#include "exchange/host_converters.h"
#include "exchange/run_ladder.h"
#include "install/auto_install.h"
#include "zav/zav.h"

namespace zav {

namespace fs = std::filesystem;

fs::path clsExchange::SettingPath(const std::string& setting) const { return ResolveAgainst(HomeFolder, setting); }

void clsExchange::SettleIndexControl(RouteRun& run) {
    switch (Advanced().IndexControl()) {
        case 0:
            run.CreateIndexes = false;
            break;
        case 1:
            run.CreateIndexes = true;
            break;
        case 2:
            run.CreateIndexes = CurrentFrontend().AskYesNo(
                "Index Control",
                "Create indexes?  \r\n(Takes longer to create and load, but speeds lookups in the field.)", false);
            break;
        default:
            break;
    }
}

bool clsExchange::PrepareRouteConversion(RouteRun& run) {
    run.CreateIndexes = true;
    run.IndexRecordCounter = 0;
    RunLadder ladder(*this,
                     {"Route Source", RouteSource, "Route Destination", RouteDestination, "Route Conversion Map",
                      RouteMap, kMapRoute},
                     run.Map);
    // Any other layout than the flat ones is left to the dispatch, which refuses an unknown one.
    if (!ladder.SourceToMap(RunLadder::SameFileWords::kAreTheSameFile, RunLadder::MapCheck::kFlatOnly)) return false;
    if (run.Map.MapType() == kMapMVRS && run.Map.MapOptions(1) == "Y")
        AddLog("Notice: Special radio processing option is enabled");
    run.RouteZAV = std::make_unique<clsZAV>();
    run.RouteZAV->SetVersion(LookupFileVersion(kVersionMajor, kVersionMinor));
    if (!ladder.AskPrompts()) return false;
    SettleIndexControl(run);
    const std::time_t now = Now();
    AddLog("Route Conversion Starting " + ShortTime(now) + " " + ShortDate(now));
    run.State.Reset();
    return true;
}

bool clsExchange::DispatchRouteConverter(RouteRun& run) {
    switch (run.Map.MapType()) {
        case kMapMVRS:
            return ConvertRouteMVRS(*this, run);
        case kMapE5000:
            return ConvertRouteE5K(*this, run);
        case kMapFixed:
        case kMapDelimited:
            return ConvertRouteFlat(run);
        default:
            AddLog(MapTypeRefusal(run.Map, kMapRoute));
            return false;
    }
}

bool clsExchange::FinishRouteDatabase(RouteRun& run, bool converted) {
    // A database that was never created is left alone: no index or configuration record, no file.
    if (run.RouteZAV && !run.RouteZAV->Created()) run.RouteZAV.reset();
    run.Meters().Index(0, 0, "", "", "", "", "");
    WriteConfigurationRecords(run);
    if (!converted) {
        AddLog("Route ZAV File NOT created");
        return false;
    }
    if (run.State.MetersWritten == 0) {
        AddLog("The RouteZAV contains no meter records. The RouteZAV file is unusable.");
        return false;
    }
    AddLog(std::to_string(run.State.MetersWritten) + " meters written to Route ZAV File");
    run.RouteZAV->CloseZAV();
    run.RouteZAV.reset();
    if (AutoInstallApplies(RouteZAVType, AutoInstall)) {
        const AutoInstallSettings settings{AutoInstallUnit, AutoInstallPrompt != 0, AutoInstallLeave != 0};
        if (!InstallPRC(RouteDestination, settings, HomeFolder)) {
            AddLog("Install Cancelled without selecting unit");
            run.State.Warnings = true;
        }
    }
    return true;
}

void clsExchange::DiscardRouteZAV(RouteRun& run) {
    run.RouteZAV.reset();  // an unclosed database is dropped: the destination stays as it was
}

bool clsExchange::ConvertRoute() {
    RouteRun run(*this);  // released at the end, whatever happens (an unclosed database is dropped)
    bool result = false;
    bool closing = false;  // the closing lines are due (the checks before the start passed)
    bool inConverter = false;
    try {
        if (!PrepareRouteConversion(run)) return false;
        closing = true;
        inConverter = true;
        const bool converted = DispatchRouteConverter(run);
        inConverter = false;
        result = FinishRouteDatabase(run, converted);
        closing = !(converted && run.State.MetersWritten == 0);  // "no meter records" ends without them
    } catch (const std::exception& e) {
        // The run log says what went wrong, and where in the source when a line was being converted.
        ReportRunError(e, inConverter ? run.State.InputLines : 0);
        if (!result) {
            DiscardRouteZAV(run);
            AddLog("Route ZAV File NOT created");
        }
        run.State.Problems = true;
        closing = true;
    }
    if (closing) LogRouteClosingLines(run.State);
    return result;
}

}  // namespace zav
