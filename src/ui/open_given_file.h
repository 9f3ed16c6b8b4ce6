// A file given on the desktop's command line (by a file manager or a desktop entry's %f): a route or
// readings database (PDB, PRC or VFS) opens in the viewer; a distribution file (.dst) opens "Load
// Distribution" after asking; anything else gets a message naming the file and what the program opens.
#pragma once

#include <filesystem>
#include <string>

namespace zav {

class frmMain;

enum class GivenFileKind { Database, Distribution, Unusable };

// What the file is; for Unusable, `problem` says why (the file named).
GivenFileKind ClassifyGivenFile(const std::filesystem::path& file, std::string& problem);

// Opens `file` as its kind says, over the main window.
void OpenGivenFile(frmMain& main, const std::filesystem::path& file);

}  // namespace zav
