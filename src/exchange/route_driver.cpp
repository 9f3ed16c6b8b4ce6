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

void clsExchange::SettleIndexControl() {
    switch (Advanced().IndexControl()) {
        case 0:
            CreateIndexes = false;
            break;
        case 1:
            CreateIndexes = true;
            break;
        case 2:
            CreateIndexes = CurrentFrontend().AskYesNo(
                "Index Control",
                "Create indexes?  \r\n(Takes longer to create and load, but speeds lookups in the field.)", false);
            break;
        default:
            break;
    }
}

bool clsExchange::PrepareRouteConversion() {
    CreateIndexes = true;
    IndexRecordCounter = 0;
    RunLadder ladder(*this,
                     {"Route Source", RouteSource, "Route Destination", RouteDestination, "Route Conversion Map",
                      RouteMap, kMapRoute},
                     ExchMap);
    // Any other layout than the flat ones is left to the dispatch, which refuses an unknown one.
    if (!ladder.SourceToMap(RunLadder::SameFileWords::kAreTheSameFile, RunLadder::MapCheck::kFlatOnly)) return false;
    if (ExchMap.MapType() == kMapMVRS && ExchMap.MapOptions(1) == "Y")
        AddLog("Notice: Special radio processing option is enabled");
    RouteZAV = std::make_unique<clsZAV>();
    RouteZAV->SetVersion(LookupFileVersion(kVersionMajor, kVersionMinor));
    if (!ladder.AskPrompts()) return false;
    SettleIndexControl();
    const std::time_t now = Now();
    AddLog("Route Conversion Starting " + ShortTime(now) + " " + ShortDate(now));
    State.Reset();
    return true;
}

bool clsExchange::DispatchRouteConverter() {
    switch (ExchMap.MapType()) {
        case kMapMVRS:
            return ConvertRouteMVRS(*this);
        case kMapE5000:
            return ConvertRouteE5K(*this);
        case kMapFixed:
        case kMapDelimited:
            return ConvertRouteFlat();
        default:
            AddLog(MapTypeRefusal(ExchMap, kMapRoute));
            return false;
    }
}

bool clsExchange::FinishRouteDatabase(bool converted) {
    // A database that was never created is left alone: no index or configuration record, no file.
    if (RouteZAV && !RouteZAV->Created()) RouteZAV.reset();
    Meters().Index(0, 0, "", "", "", "", "");
    WriteConfigurationRecords();
    if (!converted) {
        AddLog("Route ZAV File NOT created");
        return false;
    }
    if (State.MetersWritten == 0) {
        AddLog("The RouteZAV contains no meter records. The RouteZAV file is unusable.");
        return false;
    }
    AddLog(std::to_string(State.MetersWritten) + " meters written to Route ZAV File");
    RouteZAV->CloseZAV();
    RouteZAV.reset();
    if (AutoInstallApplies(RouteZAVType, AutoInstall)) {
        const AutoInstallSettings settings{AutoInstallUnit, AutoInstallPrompt != 0, AutoInstallLeave != 0};
        if (!InstallPRC(RouteDestination, settings, HomeFolder)) {
            AddLog("Install Cancelled without selecting unit");
            State.Warnings = true;
        }
    }
    return true;
}

void clsExchange::DiscardRouteZAV() {
    RouteZAV.reset();  // an unclosed database is dropped: the destination stays as it was
}

bool clsExchange::ConvertRoute() {
    bool result = false;
    bool closing = false;  // the closing lines are due (the checks before the start passed)
    bool inConverter = false;
    try {
        if (!PrepareRouteConversion()) {
            RouteZAV.reset();
            return false;
        }
        closing = true;
        inConverter = true;
        const bool converted = DispatchRouteConverter();
        inConverter = false;
        result = FinishRouteDatabase(converted);
        closing = !(converted && State.MetersWritten == 0);  // "no meter records" ends without them
    } catch (const std::exception& e) {
        // The run log says what went wrong, and where in the source when a line was being converted.
        ReportRunError(e, inConverter ? State.InputLines : 0);
        if (!result) {
            DiscardRouteZAV();
            AddLog("Route ZAV File NOT created");
        }
        State.Problems = true;
        closing = true;
    }
    if (closing) LogRouteClosingLines(State);
    // Clean up: the tag set emptied, the database released (an unclosed one is dropped).
    State.DuplicateTags.Clear();
    RouteZAV.reset();
    return result;
}

}  // namespace zav
