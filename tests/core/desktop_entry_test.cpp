// The command a desktop entry starts its application with, for one file.
#include "core/desktop_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zav {
namespace {

using Words = std::vector<std::string>;

// Each case pairs a desktop file's text with the argument list expected for the one file; an empty
// list means no command could be taken from it.
TEST(DesktopEntry, ExecOfTheDesktopEntryGroupWithTheFilePlaced) {
    // The blank in the path would split it if it were placed before the Exec line is cut into
    // words, and the URL form carries that blank percent-encoded as %20.
    const std::string file = "/data/route file.dat";
    const std::string url = "file:///data/route%20file.dat";
    struct Case {
        const char* entry;
        Words command;
    };
    // Cases cover %U taking the URL, %f the path, a quoted program with blanks, CR LF endings,
    // blanks around '=', dropped %i and %c, %% giving '%', escaped quotes, keys and groups other
    // than [Desktop Entry], empty or missing Exec, and a lone '%' at the end.
    const Case cases[] = {
        {"[Desktop Entry]\nExec=gedit %U\n", {"gedit", url}},
        {"[Desktop Entry]\r\nName=Editor\r\nExec=\"/opt/my editor/edit\" --new %f\r\n",
         {"/opt/my editor/edit", "--new", file}},
        {"[Desktop Entry]\nExec=mousepad\n", {"mousepad", file}},  // no file code: the file goes last
        {"[Desktop Entry]\nExec = kate -b %F %i %c 50%%\n", {"kate", "-b", file, "50%"}},
        {"[Desktop Entry]\nExec=sh -c \"edit \\\"$0\\\"\" %f\n", {"sh", "-c", "edit \"$0\"", file}},
        {"[Desktop Action new]\nExec=other %f\n[Desktop Entry]\nTryExec=x\nExecute=y\nExec=ed %f\n[Other]\nExec=z",
         {"ed", file}},
        {"[Desktop Entry]\nName=No command\n", {}},
        {"[Desktop Entry]\nExec=   \n", {}},
        {"Exec=outside a group %f\n", {}},
        {"[Desktop Entry]\nExec=\"unclosed %f", {"unclosed %f", file}},  // quoted: no field codes inside
        {"[Desktop Entry]\nExec=ed %", {"ed", "%", file}},
    };
    // The entry text is streamed on failure so the failing case shows.
    for (const Case& c : cases) EXPECT_EQ(DesktopEntryCommand(c.entry, file, url), c.command) << c.entry;
}

}  // namespace
}  // namespace zav
