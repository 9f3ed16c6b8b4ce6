// The checks a conversion driver makes before it writes, written once for the route, re-read, reading
// and orphan conversions, and the one way a run's error is reported.
//
// Each rung logs its own "Error: " line and gives false when it ends the run; its texts are made from
// the titles of the run's files and map, so the four drivers say the same thing the same way. The route
// and re-read drivers climb the whole ladder from the source to the loaded map (SourceToMap); the
// reading driver takes the same rungs in the order its outputs need, and its orphan step the map's.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace zav {

class clsExchange;
class clsExchMap;

// What a run's checks name: the run log's titles of its source, destination and map, the settings
// that hold them, and the map's use (maps/map_use.h).
struct RunEnds {
    std::string_view source;  // "Route Source"
    const std::string& sourceSetting;
    std::string_view destination;  // "Route Destination"
    const std::string& destinationSetting;
    std::string_view map;  // "Route Conversion Map"
    const std::string& mapSetting;
    int mapUse;
};

class RunLadder {
  public:
    // How the map's layout is checked once loaded: a converter that takes only some layouts refuses the
    // others at once and validates every map (kRefuseOthers); the route driver validates flat maps and
    // leaves any other layout to its dispatch (kFlatOnly).
    enum class MapCheck { kRefuseOthers, kFlatOnly };
    // When "Reading from <source>" is logged: once the setting is given (the reading run), or once the
    // file is found (route and re-read).
    enum class Announce { kWhenGiven, kWhenFound };
    // How a destination that is the source is refused: "Error: <Source> and <Destination> are the same
    // file" (route and re-read) or "Error: <Destination> is the same file as the <Source>" (reading).
    enum class SameFileWords { kAreTheSameFile, kIsTheSameFileAs };

    // REQUIRES: `ex` and the settings `ends` names outlive the ladder. The map is loaded into `map`.
    RunLadder(const clsExchange& ex, RunEnds ends, clsExchMap& map);

    // The settings' paths (stored relative paths resolve against the home folder).
    std::filesystem::path SourcePath() const;
    std::filesystem::path DestinationPath() const;

    // Route and re-read: Source (announced when found), DestinationGiven, Destination, MapGiven, LoadMap
    // ("Using Map: "), CheckMap.
    bool SourceToMap(SameFileWords words, MapCheck check);

    // The source given, no FIFO, device or folder (refused by name, so nothing waits on it), and there:
    // "Error: <Source> not specified", "Error: <Source> <problem>", "Error: <Source> does not exist:
    // <path>: <reason>".
    bool Source(Announce announce);
    // "Error: <title> not specified" when `setting` is blank.
    static bool Given(std::string_view title, const std::string& setting);
    bool DestinationGiven() const { return Given(ends_.destination, ends_.destinationSetting); }
    // The same for a map's name, which is not trimmed: a name of spaces names a map file.
    static bool MapGiven(std::string_view title, const std::string& setting);
    bool MapGiven() const { return MapGiven(ends_.map, ends_.mapSetting); }
    // "Error: <title> is the same file as the <Source>" when `setting` names the source.
    bool NotTheSource(std::string_view title, const std::string& setting) const;
    // "Writing to <destination>", the destination refused when it is the source, then the question
    // before it is replaced (the file is replaced only when the new one is complete).
    bool Destination(SameFileWords words) const;
    // "<usingMap><map setting>", then the map loaded: "Error: Could not load <Map>".
    bool LoadMap(std::string_view usingMap);
    // The loaded map's layout refused or validated as `check` says: the refusal's line, or "Error: "
    // and the map's problems.
    bool CheckMap(MapCheck check) const;
    // The values of the map's prompted fields asked for: "Error: Prompted entry of runtime variables
    // cancelled" when the operator cancels.
    bool AskPrompts() const;

  private:
    const clsExchange& ex_;
    RunEnds ends_;
    clsExchMap& map_;
};

// A run's error as the person reads it: a RuntimeError's description, "Out of memory", or what the
// exception says.
std::string RunErrorDescription(const std::exception& e);

// The one report of an error that ends a run, alike in every driver: the description shown in the
// "Error" box and logged as an "Error: " line, with " in Line <n>" when `line` (of the source, from 1)
// is given.
void ReportRunError(const std::exception& e, std::int32_t line = 0);

}  // namespace zav
