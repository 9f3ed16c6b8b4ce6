// clsExchange::ConvertReRead: a flat re-read list from the host into a re-read database, every meter
// on one route "REREAD". It parses, validates and writes meters as the route conversion does, but
// writes no index or configuration records.
#include "advanced/advanced.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "core/identity.h"
#include "exchange/exchange.h"
#include "exchange/route_meter.h"
#include "exchange/route_records.h"
#include "exchange/run_ladder.h"
#include "install/auto_install.h"
#include "zav/zav.h"

namespace zav {

namespace fs = std::filesystem;

namespace {
constexpr long kProgressBlock = 128;
}

bool clsExchange::PrepareReRead(RouteRun& run) {
    run.CreateIndexes = true;
    RunLadder ladder(*this,
                     {"ReRead Source", ReReadSource, "ReRead Destination", ReReadDestination, "ReRead Conversion Map",
                      ReReadMap, kMapReRead},
                     run.Map);
    // Re-read lists are flat files: a host-format map would parse no line at all.
    if (!ladder.SourceToMap(RunLadder::SameFileWords::kAreTheSameFile, RunLadder::MapCheck::kRefuseOthers))
        return false;
    if (!ladder.AskPrompts()) return false;
    // The question is asked as for a route database, though a re-read database gets no index records.
    SettleIndexControl(run);
    const std::time_t now = Now();
    AddLog("ReRead Conversion Starting " + ShortTime(now) + " " + ShortDate(now));
    run.State.Reset();
    return true;
}

bool clsExchange::ConvertReReadList(RouteRun& run) {
    const fs::path sourcePath = SettingPath(ReReadSource);
    ResolveRouteFields(run);
    const std::int16_t route = run.State.Routes.AddRoute("REREAD");

    // Every line of the list is one meter of the route.
    std::int32_t lines = 0;
    std::int16_t announced = 0;
    long blocks = 0;
    {
        TextFileStream source(sourcePath);
        blocks = static_cast<long>((source.Size() + kProgressBlock - 1) / kProgressBlock);
        std::string_view line;  // in the stream's buffer, until the next line
        while (source.ReadLine(line)) {
            run.State.Routes.CountMeter(route);
            CountUp(announced);
            ++lines;
        }
    }

    run.RouteZAV = std::make_unique<clsZAV>();
    const std::int16_t version = LookupFileVersion(kVersionMajor, kVersionMinor);
    run.RouteZAV->SetVersion(version);
    const int containerType = ReReadZAVType == "PRC" || ReReadZAVType == "PDB" ? kContainerPDB : kContainerVFS;
    std::int16_t created = -1;
    try {
        created = run.RouteZAV->CreateZAV(SettingPath(ReReadDestination), containerType,
                                          run.State.Routes.Count() + lines + 1);
    } catch (const RuntimeError& e) {
        AddLog(ErrorLine(e.Description()));  // which file, and why
    }
    if (created != 0) {
        AddLog("Error: Could not Create ReRead ZAV File");
        run.RouteZAV.reset();
        return false;
    }
    WriteRouteHeader(*run.RouteZAV, run.State.Routes.Count(), announced, ReReadSource, version, Now());
    WriteRouteRecords(*run.RouteZAV, run.State.Routes);

    run.AutoNumber = 0;
    const RouteFieldIndex& at = *run.Fields;
    MeterRecordWriter meters(run.RouteZAV->DB().Layout(), at, Advanced());
    RouteFields rec;
    const RouteLinePlan plan(run.Map);
    TextFileStream source(sourcePath);
    std::string_view line;  // in the stream's buffer, until the next line
    while (source.ReadLine(line)) {
        SetProgressButton(blocks, static_cast<long>(source.Position()) / kProgressBlock);
        ++run.State.InputLines;
        ParseRouteLine(plan, run.LineState(), line, rec);
        if (!ValidateRouteLine(run, rec)) return false;
        run.RouteZAV->DB().WriteRaw(meters.Build(rec, route, ReadTypeOfLetter(run.ReadTypeLetter)));
        ++run.State.MetersWritten;
    }

    if (run.State.Problems) {
        AddLog("Problems encountered; Route file unusable");
        return false;
    }
    if (run.State.MetersWritten == 0) {
        AddLog("The ReReadZAV contains no meter records. The ReReadZAV file is unusable.");
        return false;
    }
    AddLog(std::to_string(run.State.MetersWritten) + " meters written to ReRead ZAV File");
    // The database is complete only once closed: closed before a unit is given it.
    run.RouteZAV->CloseZAV();
    run.RouteZAV.reset();
    if (AutoInstallApplies(ReReadZAVType, AutoInstall) &&
        !InstallPRC(ReReadDestination, {AutoInstallUnit, AutoInstallPrompt != 0, AutoInstallLeave != 0}, HomeFolder)) {
        AddLog("Install Cancelled without selecting unit");
        run.State.Warnings = true;
    }
    AddLog(run.State.Warnings ? "ReRead Conversion Finished with Warnings" : "ReRead Conversion Finished");
    AddLog("");
    return true;
}

bool clsExchange::ConvertReRead() {
    // The database (an unclosed one is dropped) and the conversion state are released with the run.
    RouteRun run(*this);
    bool result = false;
    try {
        if (PrepareReRead(run)) result = ConvertReReadList(run);
    } catch (const std::exception& e) {
        ReportRunError(e, run.State.InputLines);
        result = false;
    }
    return result;
}

}  // namespace zav
