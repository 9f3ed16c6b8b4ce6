// Texts between the program (Windows-1252) and the terminal (the locale's character set).
#pragma once

#include <string>
#include <string_view>

#include "cli/command.h"

namespace zav {

// A text as the desktop shows it (Windows-1252), in the terminal's character set. Control characters,
// bytes the code page leaves undefined and characters the terminal cannot show become "?", so a cell
// stays on its line.
std::string DisplayText(std::string_view bytes);

// Program text of several lines (tabs and line breaks kept) in the terminal's character set.
std::string ToTerminal(std::string_view bytes);

// The columns a text in the terminal's character set takes (its characters).
std::size_t TerminalColumns(std::string_view text);

// A text typed on the terminal (an option's value) in the program's code page. THROWS UsageError naming
// `what` (the option) and the character when the text is not valid in the terminal's character set or
// holds a character Windows-1252 cannot hold.
std::string TextFromTerminal(const std::string& what, const std::string& text);

}  // namespace zav
