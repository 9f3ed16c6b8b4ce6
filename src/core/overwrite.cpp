/*
 * Guards a command's output before it is written. ConfirmOverwrite asks the current frontend
 * before an existing file is replaced, and logs the answer either way. ProtectedOutputProblem
 * refuses an output that is one of the run's own inputs or one of the files of a home folder's
 * settings store.
 */
#include "core/overwrite.h"

#include "core/file_io.h"
#include "core/frontend.h"

namespace zav {

bool ConfirmOverwrite(const std::filesystem::path& path, const std::string& what, const std::string& shown) {
    // A missing file needs no question and logs nothing.
    if (!FileExists(path)) return true;
    // The third argument is AskYesNo's questionIcon flag.
    if (!CurrentFrontend().AskYesNo(what + " already exists", shown + " already exists.  Overwrite?", true)) {
        AddLog("Error: " + what + " already exists");
        return false;
    }
    AddLog("Notice: File " + shown + " overwritten on request");
    return true;
}

std::filesystem::path SettingsStoreFile(const std::filesystem::path& home) { return home / "registry.sqlite3"; }

std::string ProtectedOutputProblem(const std::filesystem::path& output, const std::string& shown,
                                   const std::vector<NamedInput>& inputs, const std::filesystem::path& home) {
    const auto problem = [&shown](const std::string& what) {
        return "Error: Could not write " + shown + ": it is " + what;
    };
    // Inputs are checked before the store, so an output that is both reports the input's
    // description.
    for (const auto& [input, what] : inputs)
        if (SameFile(output, input)) return problem(what);
    // The store and its write-ahead log and index: replacing any of them loses settings.
    const std::filesystem::path store = SettingsStoreFile(home);
    // The empty suffix checks the store file itself; each other suffix names a side file beside
    // it, such as "registry.sqlite3-wal".
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (SameFile(output, store.string() + suffix)) return problem("the settings store of " + home.string());
    return "";
}

}  // namespace zav
