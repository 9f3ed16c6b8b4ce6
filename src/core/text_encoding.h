// Texts between the program's 8-bit code page (Windows-1252, in which it keeps every text) and the
// terminal's encoding (the locale's character set; UTF-8 when the locale names only ASCII, as in the
// C and POSIX locales).
#pragma once

#include <string>
#include <string_view>

namespace zav {

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), e.g. "UTF-8" or "ISO-8859-15"; "UTF-8"
// for the C and POSIX locales and when the locale cannot be read.
std::string TerminalCharset();

// Whether `charset` names UTF-8, however it is spelled ("UTF-8", "utf8", "Utf_8" ...).
bool IsUtf8(const std::string& charset);

// Windows-1252 bytes as UTF-8. Bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become "?".
std::string Cp1252ToUtf8(std::string_view bytes);

// Windows-1252 bytes in `charset`; a character the charset cannot hold becomes "?".
std::string Cp1252ToCharset(std::string_view bytes, const std::string& charset);

// A text in `charset` as Windows-1252 bytes. False, with `problem` saying which character, when the text
// is not valid in `charset` or holds a character Windows-1252 cannot hold; `out` is then unchanged.
bool CharsetToCp1252(std::string_view text, const std::string& charset, std::string& out, std::string& problem);

}  // namespace zav
