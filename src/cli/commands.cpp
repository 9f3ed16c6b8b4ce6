/*
 * Builds the program's command table, one object per command from each command's factory, in the
 * order pushed here. The returned vector owns every command through unique_ptr, so a new command
 * needs its factory call added to this list.
 */
#include "cli/command.h"

namespace zav {

std::vector<std::unique_ptr<Command>> MakeCommands() {
    std::vector<std::unique_ptr<Command>> table;
    table.push_back(MakeSettingsCommand());
    table.push_back(MakeRouteCommand());
    table.push_back(MakeReReadCommand());
    table.push_back(MakeReadingsCommand());
    table.push_back(MakeReportCommand());
    table.push_back(MakeSummaryCommand());
    table.push_back(MakeViewCommand());
    table.push_back(MakeRegistryCommand());
    table.push_back(MakeAdvancedCommand());
    table.push_back(MakeDistCommand());
    table.push_back(MakeUnitsCommand());
    table.push_back(MakeInstallCommand());
    table.push_back(MakeMapCommand());
    return table;
}

}  // namespace zav
