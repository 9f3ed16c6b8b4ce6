/*
 * Implements the checks a conversion driver makes before writing, as rungs that each log their own
 * error and return false. SourceToMap chains the rungs with &&, so the first failing rung stops
 * the rest and nothing after it logs. The rungs share the clsExchange (for settings paths and the
 * home folder), the RunEnds titles and settings, and the caller's map, which LoadMap replaces.
 * RunErrorDescription and ReportRunError turn an exception that ends a run into the text shown and
 * logged.
 */
#include "exchange/run_ladder.h"

#include <new>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "core/overwrite.h"
#include "core/text.h"
#include "exchange/exchange.h"
#include "exchange/prompts.h"
#include "maps/exch_map.h"

namespace zav {

namespace fs = std::filesystem;

RunLadder::RunLadder(const clsExchange& ex, RunEnds ends, clsExchMap& map) : ex_(ex), ends_(ends), map_(map) {}

fs::path RunLadder::SourcePath() const { return ex_.SettingPath(ends_.sourceSetting); }
fs::path RunLadder::DestinationPath() const { return ex_.SettingPath(ends_.destinationSetting); }

// Because of short-circuiting, a missing source stops the run before "Writing to" is logged, and
// the overwrite question is never asked when no map is given. kWhenFound delays "Reading from"
// until the file is known to exist.
bool RunLadder::SourceToMap(SameFileWords words, MapCheck check) {
    return Source(Announce::kWhenFound) && DestinationGiven() && Destination(words) && MapGiven() &&
           LoadMap("Using Map: ") && CheckMap(check);
}

bool RunLadder::Given(std::string_view title, const std::string& setting) {
    // Trimming makes a setting of only spaces count as not specified; MapGiven below tests for an
    // empty string only.
    if (!Trim(setting).empty()) return true;
    AddLog("Error: " + std::string(title) + " not specified");
    return false;
}

bool RunLadder::MapGiven(std::string_view title, const std::string& setting) {
    if (!setting.empty()) return true;
    AddLog("Error: " + std::string(title) + " not specified");
    return false;
}

bool RunLadder::Source(Announce announce) {
    if (!Given(ends_.source, ends_.sourceSetting)) return false;
    if (announce == Announce::kWhenGiven) AddLog("Reading from " + ends_.sourceSetting);
    const fs::path source = SourcePath();
    // An empty problem text means the path is acceptable. This test comes before FileExists, so a
    // named device or folder gets its own message rather than "does not exist".
    if (const std::string problem = NotAFileProblem(source); !problem.empty()) {
        AddLog("Error: " + std::string(ends_.source) + " " + problem);
        return false;
    }
    if (!FileExists(source)) {
        AddLog("Error: " + std::string(ends_.source) + " does not exist: " + source.string() + ": " +
               UnreadableReason(source));
        return false;
    }
    if (announce == Announce::kWhenFound) AddLog("Reading from " + ends_.sourceSetting);
    return true;
}

bool RunLadder::NotTheSource(std::string_view title, const std::string& setting) const {
    if (!SameFile(ex_.SettingPath(setting), SourcePath())) return true;
    AddLog("Error: " + std::string(title) + " is the same file as the " + std::string(ends_.source));
    return false;
}

bool RunLadder::Destination(SameFileWords words) const {
    AddLog("Writing to " + ends_.destinationSetting);
    const fs::path destination = DestinationPath();
    // Writing the source's own database over it would delete the host's file before it is read.
    if (words == SameFileWords::kIsTheSameFileAs) {
        if (!NotTheSource(ends_.destination, ends_.destinationSetting)) return false;
    } else if (SameFile(SourcePath(), destination)) {
        AddLog("Error: " + std::string(ends_.source) + " and " + std::string(ends_.destination) + " are the same file");
        return false;
    }
    // The run continues only if the overwrite question is answered to proceed.
    return ConfirmOverwrite(destination, std::string(ends_.destination), ends_.destinationSetting);
}

bool RunLadder::LoadMap(std::string_view usingMap) {
    AddLog(std::string(usingMap) + ends_.mapSetting);
    // A fresh map rooted at the home folder replaces whatever was loaded before. The file name is
    // the setting plus the extension for the map's use.
    map_ = clsExchMap(ex_.HomeFolder);
    if (map_.LoadMap(ends_.mapSetting + clsExchange::MapExtension(ends_.mapUse), ends_.mapUse)) return true;
    AddLog("Error: Could not load " + std::string(ends_.map));
    return false;
}

// With kRefuseOthers, a non-empty refusal ends the run; otherwise the map falls through to
// validation. With kFlatOnly, a map that is neither fixed nor delimited passes unvalidated, while
// fixed and delimited maps are validated.
bool RunLadder::CheckMap(MapCheck check) const {
    if (check == MapCheck::kRefuseOthers) {
        if (const std::string refusal = clsExchange::MapTypeRefusal(map_, ends_.mapUse); !refusal.empty()) {
            AddLog(refusal);
            return false;
        }
    } else if (map_.MapType() != kMapFixed && map_.MapType() != kMapDelimited) {
        return true;
    }
    std::string report;
    if (map_.ValidateMap(report)) return true;
    AddLog("Error: " + report);
    return false;
}

bool RunLadder::AskPrompts() const {
    // Only the answer "CANCEL" stops the run; any other return counts as answered.
    if (DisplayPromptVariables(map_) != "CANCEL") return true;
    AddLog("Error: Prompted entry of runtime variables cancelled");
    return false;
}

std::string RunErrorDescription(const std::exception& e) {
    // RuntimeError is tested first so its own Description is used rather than what(); bad_alloc
    // gets a fixed text because its what() varies by library.
    if (const auto* error = dynamic_cast<const RuntimeError*>(&e)) return error->Description();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "Out of memory";
    return e.what();
}

void ReportRunError(const std::exception& e, std::int32_t line) {
    const std::string description = RunErrorDescription(e);
    CurrentFrontend().ShowMessage(description, "Error");
    std::string logLine = ErrorLine(description);
    if (line > 0) logLine += " in Line " + std::to_string(line);
    AddLog(logLine);
}

}  // namespace zav
