/*
 * Converts text between the program's Windows-1252 bytes and the terminal's character set, and
 * counts the columns a converted text takes. All four functions share one character-set name,
 * looked up on first use and kept for the rest of the run.
 */
#include "cli/display_text.h"

#include "core/text_encoding.h"

namespace zav {

namespace {

const std::string& Charset() {
    static const std::string charset = TerminalCharset();
    return charset;
}

}  // namespace

std::string DisplayText(std::string_view bytes) {
    std::string shown(bytes);
    for (char& ch : shown) {
        const auto c = static_cast<unsigned char>(ch);
        // Control bytes become '?' before conversion, so a tab or line break in a value cannot
        // split a cell.
        if (c < 0x20 || c == 0x7F) ch = '?';
    }
    return Cp1252ToCharset(shown, Charset());
}

std::string ToTerminal(std::string_view bytes) { return Cp1252ToCharset(bytes, Charset()); }

std::size_t TerminalColumns(std::string_view text) {
    if (!IsUtf8(Charset())) return text.size();
    std::size_t n = 0;
    // In UTF-8 every character has exactly one byte not of the form 10xxxxxx, so this counts
    // characters: "é" is two bytes but one column.
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string TextFromTerminal(const std::string& what, const std::string& text) {
    std::string bytes;
    std::string problem;
    if (!CharsetToCp1252(text, Charset(), bytes, problem)) throw UsageError{what + ": " + problem};
    return bytes;
}

}  // namespace zav
