/*
 * Converts between Windows-1252 bytes and a terminal charset. UTF-8 is handled by hand with
 * AppendUtf8, NextUtf8 and kCp1252High for bytes 0x80..0x9F. Any other charset goes through iconv,
 * with UTF-8 as the middle step. Cp1252ToCharset caches, per charset, the bytes for each of the
 * 128 high code-page bytes in a static map guarded by a mutex. CharsetToCp1252 checks the whole
 * text and stops at the first character that fails, naming it in `problem`.
 */
#include "core/text_encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>

namespace zav {

namespace {

// Unicode code points of Windows-1252 bytes 0x80..0x9F (0 where the code page has no character).
constexpr char32_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// "UTF-8", "utf8", "Utf_8" ... alike: letters and digits only, upper case.
std::string Folded(const std::string& name) {
    // "ISO-8859-15" folds to "ISO885915".
    std::string out;
    for (const char c : name)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

// Emits one to four bytes by range. For U+00E9, the two-byte case gives 0xC0|(0xE9>>6) = 0xC3,
// then 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The next code point of UTF-8 text at `i` (advanced past it); false for a malformed sequence.
bool NextUtf8(std::string_view text, std::size_t& i, char32_t& cp) {
    // REQUIRES: i < text.size().
    const auto b = static_cast<unsigned char>(text[i]);
    int more = 0;
    char32_t min = 0;
    if (b < 0x80) {
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        // The lead byte sets how many continuation bytes follow, and the smallest code point that
        // length may encode.
        cp = b & 0x1F, more = 1, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F, more = 2, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07, more = 3, min = 0x10000;
    } else {
        return false;
    }
    // The last continuation byte must lie inside the text: with two bytes left at i and more = 2,
    // the sequence counts as cut short.
    if (more > 0 && i + more >= text.size()) return false;  // cut short
    for (int k = 1; k <= more; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms below min, values above U+10FFFF and surrogate halves. For example,
    // C0 80 decodes to 0, which is below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // i moves only on success, past the lead byte and its continuation bytes.
    i += more + 1;
    return true;
}

// The Windows-1252 byte of a code point, or -1.
int Cp1252Byte(char32_t cp) {
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; only others are looked up
    // in the 32-entry table.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] != 0 && kCp1252High[k] == cp) return 0x80 + k;
    return -1;
}

std::string Shown(char32_t cp) {
    std::string text = "\"";
    AppendUtf8(text, cp);
    char code[16];
    // Gives, for example, "é" (U+00E9); %04X pads the code to at least four hex digits.
    std::snprintf(code, sizeof code, "\" (U+%04X)", static_cast<unsigned>(cp));
    return text + code;
}

bool Utf8ToCp1252(std::string_view text, std::string& out, std::string& problem) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t at = i;
        if (!NextUtf8(text, i, cp)) {
            char byte[8];
            // Positions count from 1: a bad first byte is at position 1.
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[at]));
            problem = std::string("byte ") + byte + " at position " + std::to_string(at + 1) + " is not valid text";
            return false;
        }
        const int b = Cp1252Byte(cp);
        if (b < 0) {
            problem = Shown(cp) + " cannot be kept in the program's code page (Windows-1252)";
            return false;
        }
        bytes += static_cast<char>(b);
    }
    // out is assigned only after the whole text has converted, so a failure leaves it unchanged.
    out = std::move(bytes);
    return true;
}

// `text` converted by iconv; false when iconv refuses it.
bool Iconv(std::string_view text, const char* to, const char* from, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open gives (iconv_t)-1 when it cannot convert between the two charsets.
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string result;
    char buffer[256];
    // iconv's input parameter has type char**, which needs the cast from the view's const data.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    bool ok = true;
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t outLeft = sizeof buffer;
        // Each pass converts up to 256 output bytes, and what was converted is appended even when
        // iconv stops.
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        result.append(buffer, o);
        // E2BIG only means the buffer filled, so the loop goes on with the rest. Any other error
        // fails the whole conversion.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (ok) out = std::move(result);
    return ok;
}

}  // namespace

bool IsUtf8(const std::string& charset) { return Folded(charset) == "UTF8"; }

std::string TerminalCharset() {
    // The empty name reads LC_CTYPE from the environment into a separate locale object, leaving
    // the process locale as it is.
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return "UTF-8";
    std::string charset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    const std::string f = Folded(charset);
    // A locale that names only ASCII is treated as UTF-8.
    if (f.empty() || f == "ANSIX341968" || f == "ASCII" || f == "USASCII") return "UTF-8";
    return charset;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c < 0xA0)
            AppendUtf8(out, kCp1252High[c - 0x80] != 0 ? kCp1252High[c - 0x80] : U'?');
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::string Cp1252ToCharset(std::string_view bytes, const std::string& charset) {
    if (IsUtf8(charset)) return Cp1252ToUtf8(bytes);
    // The charset's bytes for each code-page byte from 0x80, worked out once per charset.
    static std::mutex mutex;
    static std::map<std::string, std::array<std::string, 128>> tables;
    const std::array<std::string, 128>* table = nullptr;
    {
        std::lock_guard lock(mutex);
        // try_emplace adds an empty table only the first time a charset is seen; later calls find
        // it.
        auto [it, added] = tables.try_emplace(charset);
        if (added) {
            for (int b = 0x80; b < 0x100; ++b) {
                const char ch = static_cast<char>(b);
                std::string one;
                // Each high byte goes to UTF-8 first and then through iconv to the charset. A
                // refusal or an empty result stores "?".
                if (!Iconv(Cp1252ToUtf8(std::string_view(&ch, 1)), charset.c_str(), "UTF-8", one) || one.empty())
                    one.assign(1, '?');  // (assign, not "=": GCC 12 warns wrongly on the literal)
                it->second[b - 0x80] = one;
            }
        }
        // The pointer stays usable after the lock is released: std::map never moves its elements,
        // and no entry is erased.
        table = &it->second;
    }
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes below 0x80 are copied unchanged.
        if (c < 0x80)
            out += ch;
        else
            out += (*table)[c - 0x80];
    }
    return out;
}

bool CharsetToCp1252(std::string_view text, const std::string& charset, std::string& out, std::string& problem) {
    if (IsUtf8(charset)) return Utf8ToCp1252(text, out, problem);
    std::string utf8;
    // Other charsets become UTF-8 through iconv first, then are checked as UTF-8 text. Only an
    // iconv refusal gives this general message.
    if (!Iconv(text, "UTF-8", charset.c_str(), utf8)) {
        problem = "the text is not valid " + charset;
        return false;
    }
    return Utf8ToCp1252(utf8, out, problem);
}

}  // namespace zav
