// Texts between the program's code page (Windows-1252) and the terminal's character set.
#include "core/text_encoding.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

// Bytes 0x80 to 0x9F map to code points outside Latin-1. For example, 0x80 becomes the euro sign
// U+20AC, which is E2 82 AC in UTF-8, and 0x9F becomes U+0178, which is C5 B8.
TEST(TextEncoding, Cp1252ToUtf8) {
    EXPECT_EQ(Cp1252ToUtf8("Caf\xe9 \x80 \x9f \xff"), "Caf\xc3\xa9 \xe2\x82\xac \xc5\xb8 \xc3\xbf");
    EXPECT_EQ(Cp1252ToUtf8("a\x81z\x8d\x8f\x90\x9d"), "a?z????") << "bytes the code page leaves undefined";
    EXPECT_EQ(Cp1252ToUtf8(std::string("\0\t", 2)), std::string("\0\t", 2)) << "control characters pass";
}

// A character the target set cannot hold comes out as '?', one per source byte.
TEST(TextEncoding, OutToTheTerminalsCharset) {
    const struct {
        const char* charset;
        const char* cp1252;
        const char* shown;
    } cases[] = {
        {"UTF-8",
         "\xdc"
         "bersicht",
         "\xc3\x9c"
         "bersicht"},
        {"utf8", "\x80", "\xe2\x82\xac"},
        {"ISO-8859-1",
         "\xdc"
         "bersicht \xe9",
         "\xdc"
         "bersicht \xe9"},
        {"ISO-8859-1", "\x80 \x93x\x94", "? ?x?"},  // the euro sign and curly quotes are not in Latin-1
        {"ISO-8859-15", "\x80", "\xa4"},            // ... but the euro is in Latin-9, elsewhere
        {"ANSI_X3.4-1968", "\xe9", "?"},
    };
    // Both the charset and the input are streamed on failure, to name the case.
    for (const auto& c : cases)
        EXPECT_EQ(Cp1252ToCharset(c.cp1252, c.charset), c.shown) << c.charset << " " << c.cp1252;
}

// On success `out` holds the Windows-1252 text. On refusal, `out` is untouched and `problem` names
// either the character with its code point or the bad byte with its 1-based position.
TEST(TextEncoding, InFromTheTerminalsCharset) {
    const struct {
        const char* charset;
        const char* typed;
        const char* cp1252;  // nullptr: refused
        const char* problem;
    } cases[] = {
        {"UTF-8",
         "\xc3\x9c"
         "bersicht",
         "\xdc"
         "bersicht",
         ""},
        {"UTF-8", "\xe2\x82\xac 5 \xe2\x80\x9cx\xe2\x80\x9d", "\x80 5 \x93x\x94", ""},
        {"UTF-8", "plain", "plain", ""},
        {"UTF-8", "\xce\xa9mega", nullptr,
         "\"\xce\xa9\" (U+03A9) cannot be kept in the program's code page (Windows-1252)"},
        {"UTF-8", "\xf0\x9f\x98\x80", nullptr, "(U+1F600) cannot be kept"},
        {"UTF-8",
         "ab\xdc"
         "c",
         nullptr, "byte 0xDC at position 3 is not valid text"},                     // Latin-1 typed in UTF-8
        {"UTF-8", "ab\xc3", nullptr, "byte 0xC3 at position 3 is not valid text"},  // cut short
        {"UTF-8", "\xc0\xaf", nullptr, "byte 0xC0 at position 1"},                  // overlong
        {"UTF-8", "\xed\xa0\x80", nullptr, "byte 0xED at position 1"},              // a surrogate
        {"ISO-8859-1",
         "\xdc"
         "bersicht",
         "\xdc"
         "bersicht",
         ""},
        {"ISO-8859-15", "\xa4", "\x80", ""},
        {"ISO-8859-15", "\xbd", "\x9c", ""},  // the oe ligature
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + c.typed);
        // `out` starts with a known value so a refusal can be seen to leave it alone.
        std::string out = "unchanged";
        std::string problem;
        // Overlong forms and surrogates are refused even though they decode structurally.
        const bool ok = CharsetToCp1252(c.typed, c.charset, out, problem);
        if (c.cp1252 != nullptr) {
            EXPECT_TRUE(ok) << problem;
            EXPECT_EQ(out, c.cp1252);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(out, "unchanged");
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

// Bytes 1 to 255, without the five the code page leaves undefined, must survive a round trip
// through UTF-8 exactly.
TEST(TextEncoding, EveryCodePageCharacterGoesOutAndBackUnchanged) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8d && b != 0x8f && b != 0x90 && b != 0x9d) all += static_cast<char>(b);
    std::string back;
    std::string problem;
    ASSERT_TRUE(CharsetToCp1252(Cp1252ToCharset(all, "UTF-8"), "UTF-8", back, problem)) << problem;
    EXPECT_EQ(back, all);
}

// Both the plain C locale and C.UTF-8 must report UTF-8. LC_ALL is put back afterwards so later
// tests see the environment unchanged.
TEST(TextEncoding, TheCLocaleIsTakenAsUtf8) {
    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(TerminalCharset(), "UTF-8");
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(TerminalCharset(), "UTF-8");
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

}  // namespace
}  // namespace zav
