/*
 * Decides what a path handed to the program is and acts on it. ClassifyGivenFile checks three
 * things in order: that the file exists and is readable, then a .dst extension, then a positive
 * version read from the file. OpenGivenFile normalizes the path and then opens the viewer, loads
 * the distribution after the user confirms, or shows the problem text.
 */
#include "ui/open_given_file.h"

#include "core/file_io.h"
#include "core/frontend.h"
#include "core/identity.h"
#include "core/text.h"
#include "ui/frm_main.h"
#include "ui/viewer_command.h"
#include "zav/zav.h"

namespace zav {

namespace fs = std::filesystem;

GivenFileKind ClassifyGivenFile(const fs::path& file, std::string& problem) {
    if (const std::string notFile = NotAFileProblem(file); !notFile.empty()) {
        problem = "Unable to open file\r\n" + notFile;
        return GivenFileKind::Unusable;
    }
    if (const std::string reason = UnreadableReason(file); !reason.empty()) {
        problem = "Unable to open file\r\n" + file.string() + ": " + reason;
        return GivenFileKind::Unusable;
    }
    // Only the extension marks a distribution file, compared after LCase, so "MAP.DST" counts too;
    // its contents are not checked here.
    if (LCase(file.extension().string()) == ".dst") return GivenFileKind::Distribution;
    const std::optional<std::int32_t> version = clsZAV::ReadFileVersion(file);
    // A file whose version cannot be read, or is zero or negative, falls through as unusable.
    if (version && *version > 0) return GivenFileKind::Database;
    problem = file.string() +
              " is not a ZAV database.\r\nThe program opens route and readings databases (PDB, PRC or VFS) "
              "and distribution files (.dst).";
    return GivenFileKind::Unusable;
}

void OpenGivenFile(frmMain& main, const fs::path& given) {
    // The path is made absolute and normalized first, so both the messages and the viewer get a
    // full path without "." or ".." parts.
    const fs::path file = fs::absolute(given).lexically_normal();
    std::string problem;
    switch (ClassifyGivenFile(file, problem)) {
        case GivenFileKind::Database:
            ViewFile(&main, file);
            break;
        case GivenFileKind::Distribution:
            if (CurrentFrontend().AskYesNo(kAppTitle,
                                           "Load the distribution file " + file.string() +
                                               "?\r\nIts settings and maps take the place of the ones set up now.",
                                           true))
                main.LoadDistribution(file.string());
            break;
        case GivenFileKind::Unusable:
            CurrentFrontend().ShowMessage(problem, kAppTitle);
            break;
    }
}

}  // namespace zav
