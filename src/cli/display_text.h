// Texts from a database on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace zav {

// A text as the desktop shows it (Windows-1252), in UTF-8 for the terminal. Control characters and bytes
// the code page leaves undefined become "?", so a cell stays on its line.
std::string DisplayText(std::string_view bytes);

}  // namespace zav
