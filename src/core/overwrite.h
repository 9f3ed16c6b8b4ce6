// The rules every command follows before it writes an output over an existing file: ask first, and
// never write over one of the run's own inputs or the home folder's settings store.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zav {

// When a file is at `path`, asks "<shown> already exists.  Overwrite?" (titled "<what> already
// exists"): No logs "Error: <what> already exists" and gives false; Yes logs "Notice: File <shown>
// overwritten on request" (the file is replaced only when the new one is complete). True at once when
// nothing is there.
bool ConfirmOverwrite(const std::filesystem::path& path, const std::string& what, const std::string& shown);

// The settings store of the home folder `home` (its SQLite file).
std::filesystem::path SettingsStoreFile(const std::filesystem::path& home);

// A file the run reads, and what it is ("the readings database").
using NamedInput = std::pair<std::filesystem::path, std::string>;

// Why `output` must not be written by a run: it is one of `inputs`, or a file of the settings store of
// `home` (compared by device and inode, so a link or another spelling of the name is seen through).
// "Error: Could not write <shown>: it is the readings database"; "" when it may be written.
std::string ProtectedOutputProblem(const std::filesystem::path& output, const std::string& shown,
                                   const std::vector<NamedInput>& inputs, const std::filesystem::path& home);

}  // namespace zav
