// clsDist: the distribution file (".dst") that carries a whole office setup from one desktop to
// another: every stored setting below the program's settings key and every conversion map file of the
// home folder.
//
// The file, as written (every line ends with CR LF):
//   "DIST 1.2"
//   "[REGISTRY]"
//   the listing of the settings key (clsRegistry::GetKeyInfo at indent 0), then an empty line
//   for each map file of the home folder, in name order: a header "[ROUTE MAP name] length",
//   "[READING MAP name] length", "[ORPHAN MAP name] length" or "[UNKNOWN MAP name] length" (by the
//   name's last three characters: ZCM, ZRM, ZOM; length: the map's bytes, in decimal), the map's
//   bytes unchanged, then a CR LF
//   "[END]"
// The lengths carry every map byte for byte whatever it holds, and a name to its header's last "] "
// (so a name may hold "]" and be as long as the file system allows); "[END]" shows the file is whole.
// Files of earlier versions load as they were meant: 1.1 put a map's bytes right after its header
// and a CR LF after them, 1.0 no CR LF (a map then gets a line break at its end).
//
// Loading is all or nothing: the file is read whole first (a file cut short, or a map section that
// cannot be read, is refused), then the maps are written beside their places and the settings stored
// in one transaction; the maps take their places only once the settings are stored.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "setup/registry.h"

namespace zav {

// What the save or open dialog for a distribution file is asked with.
struct DistFileDialog {
    std::string title;          // "Save Distribution" or "Load Distribution"
    std::string initialFolder;  // the home folder
    std::string filter = "Distribution Files (*.dst)|*.dst|All Files(*.*)|*.*";
    std::string defaultExtension = "DST";
};

class clsDist {
  public:
    clsDist(RegistryStore& store, std::filesystem::path home);

    // The save or open dialog, used when no file name is given; returns "" when cancelled. Without
    // one, a missing file name counts as cancelled.
    std::function<std::string(const DistFileDialog&)> ChooseFile;

    // Writes the distribution file (asking for a name when `Filename` is empty). A given name that
    // exists is asked about ("already exists.  Overwrite?"); the settings store and the map files are
    // never written over. True when written; false silently when no name was chosen, or after a message
    // when it was refused or writing failed (an existing file then stays as it was).
    bool WriteDist(std::string Filename);
    // Loads a distribution file: without `Filename`, the home folder's only ".dst" file, else the one the
    // dialog gives. Writes its settings to the store and its map files into the home folder, all or
    // nothing. True when the file was loaded, even when single registry lines were refused (each is
    // reported); false after a message saying what failed, with nothing changed.
    bool LoadDist(std::string Filename);

    // The text WriteDist writes. THROWS RuntimeError when a map file cannot be read.
    std::string BuildDist();

  private:
    clsRegistry registry_;
    std::filesystem::path home_;
};

// The map files of `folder` in name order: regular files whose names match "*.z?m" without regard to case.
std::vector<std::string> ListMapFiles(const std::filesystem::path& folder);

// True when a map file name from a distribution file may be written into the home folder: a bare name
// (no path separator, no "..", no control character) ending in ".zcm", ".zrm" or ".zom" (any case).
bool IsDistMapFileName(const std::string& name);

}  // namespace zav
