/*
 * Picks the handheld program file for an edition and schedules it, plus the optional Meazura
 * files, for each chosen unit. The scheduling goes through clsInstaller over a HotSyncDesktop
 * rooted at the home folder. Every file is checked in the home folder once, before any unit is
 * tried, so a missing file produces one report and is skipped for all units. Progress and failures
 * go to the run log and to frontend messages. The summary and the returned flag tell whether every
 * file reached every unit.
 */
#include "install/unit_install.h"

#include <array>
#include <set>
#include <system_error>
#include <utility>

#include "core/frontend.h"
#include "core/home.h"
#include "core/identity.h"
#include "core/text.h"
#include "install/installer.h"

namespace zav {

std::string HandheldProgramFile(std::string_view executableName) {
    static constexpr std::array<std::pair<const char*, const char*>, 3> kEditions{{
        {"ZavDepot", "ZAVELKORN.PRC"},
        {"Pendrel", "CORVANDER.PRC"},
        {"Marquand", "ECORVANDER.PRC"},
    }};
    // A linear, case-insensitive scan over the three editions.
    for (const auto& [edition, file] : kEditions)
        if (EqualsNoCase(executableName, edition)) return file;
    return "";
}

namespace {

// Why `file` (resolved against the home folder) cannot be scheduled; "" when it can be read.
std::string MissingReason(const std::filesystem::path& file) {
    std::error_code ec;
    // status does not treat a nonexistent path as an error, so ec reports only other failures,
    // such as denied access, with the system's message.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec) return ec.message();
    if (!std::filesystem::exists(status)) return std::make_error_code(std::errc::no_such_file_or_directory).message();
    // A directory or other special file cannot be copied, so it counts as missing.
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    return "";
}

}  // namespace

bool InstallUnits(const std::vector<std::string>& units, bool includeMeazura, const std::string& programFile,
                  const std::filesystem::path& home) {
    HotSyncDesktop desktop(home);
    clsInstaller installer(desktop);
    // With no units nothing is reported and the call succeeds.
    if (units.empty()) return true;
    bool allScheduled = true;
    // An unknown edition marks the run as failed, but the Meazura files are still scheduled.
    if (programFile.empty()) {
        const std::string text = "No handheld program file belongs to this edition of the program.";
        CurrentFrontend().ShowMessage(text, kAppTitle);
        AddLog("Error: " + text);
        allScheduled = false;
    }
    std::vector<std::string> files;
    if (!programFile.empty()) files.push_back(programFile);
    if (includeMeazura) files.insert(files.end(), {kMeazuraLibFile, kMeazuraStartupPatchFile});
    // A file missing from the home folder is said once, naming it and why, not once for every unit.
    std::set<std::string> missing;
    for (const std::string& file : files) {
        const std::string reason = MissingReason(ResolveAgainst(home, file));
        if (reason.empty()) continue;
        missing.insert(file);
        const std::string text = "Application not found in " + home.string() + ": " + file + ": " + reason;
        CurrentFrontend().ShowMessage(text, kAppTitle);
        AddLog("Error: " + text);
    }
    // Counts successful file-and-unit pairs.
    std::size_t scheduled = 0;
    for (const auto& unit : units) {
        for (const std::string& file : files) {
            // A file already reported missing is never passed to the installer. The installer
            // returns 0 on success.
            const bool done = !missing.count(file) && installer.PRC(unit, file) == 0;
            if (done) {
                ++scheduled;
                AddLog("Info: " + file + " copied to HotSync install folder for " + unit);
            } else if (file == kMeazuraLibFile) {
                AddLog("Warning: Meazura Support extension file failed to install");
            } else if (file == kMeazuraStartupPatchFile) {
                AddLog("Warning: Meazura Startup patch file failed to install");
            } else if (!missing.count(file)) {
                AddLog("Error: " + file + " could not be scheduled for " + unit);
            }
            allScheduled = allScheduled && done;
        }
    }
    const std::string unitCount = std::to_string(units.size()) + (units.size() == 1 ? " unit" : " units");
    const std::size_t wanted = files.size() * units.size();
    // Both tests are needed because an empty programFile shortens the list, so the counts can
    // match while the run failed. Example: 2 units with Meazura and one library failure give
    // wanted 6 and "5 of 6 files scheduled for 2 units".
    if (scheduled == wanted && allScheduled)
        AddLog("Info: Install to Unit(s): " + std::to_string(scheduled) + (scheduled == 1 ? " file" : " files") +
               " scheduled for " + unitCount);
    else
        AddLog("Warning: Install to Unit(s): " + std::to_string(scheduled) + " of " + std::to_string(wanted) +
               " files scheduled for " + unitCount);
    return allScheduled;
}

}  // namespace zav
