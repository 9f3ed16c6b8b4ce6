// Desktop entries (the freedesktop.org ".desktop" files): the command line an entry starts its
// application with, for one file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zav {

// The words of the Exec key of the entry's [Desktop Entry] group, for opening `file`: words are split at
// blanks, a double-quoted word may hold blanks, and inside quotes a backslash takes the next character
// as it is; %f and %F become `file`, %u and %U `fileUrl`, "%%" a "%", other field codes (%i, %c, %k ...)
// are dropped; `file` goes last when no code names it. Empty when the group has no Exec key or it holds no
// word. Lines end at LF (a CR before it is dropped); any bytes are read without fault.
std::vector<std::string> DesktopEntryCommand(std::string_view entry, const std::string& file,
                                             const std::string& fileUrl);

}  // namespace zav
