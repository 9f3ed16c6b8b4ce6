// The digit readers of a field's columns, shared by the field codec (host_field.cpp) and the record
// engine's fast paths (rec_type.cpp): inline, as they run for every number field of every line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/byte_scan.h"

namespace zav::column_digits {

inline bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

inline int Digits(std::string_view s, std::size_t pos, std::size_t count) {
    int n = 0;
    for (std::size_t i = pos; i < pos + count; ++i) n = n * 10 + (s[i] - '0');
    return n;
}

// The number of eight digit characters (the first in the lowest byte), all at once.
inline std::uint64_t EightDigits(std::uint64_t w) {
    w -= 0x3030303030303030ull;
    w = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FFull;    // pairs of digits
    w = (w * 100 + (w >> 16)) & 0x0000FFFF0000FFFFull;  // fours
    return (w * 10000 + (w >> 32)) & 0xFFFFFFFFull;
}

// The `k` (1 to 8) characters at `p` at the end of a word, after as many "0" as make eight. `from` is
// where the text they are in starts: when eight bytes end at p + k within it, they are read as one word.
inline std::uint64_t RightAligned(const char* p, std::size_t k, const char* from) {
    if (k == 8) return LoadWord(p, 8, '0');
    const std::uint64_t before = (std::uint64_t{1} << (8 * (8 - k))) - 1;  // the bytes that become "0"
    if (p + k - from >= 8) return (LoadWord(p + k - 8, 8, '0') & ~before) | (EachByte('0') & before);
    return (LoadWord(p, k, '0') << (8 * (8 - k))) | (EachByte('0') & before);
}

// The number of `text` (part of the text starting at `from`) when it is 1 to 16 digits and nothing
// else; nullopt otherwise.
inline std::optional<std::uint64_t> DigitsOnly(std::string_view text, const char* from) {
    const std::size_t n = text.size();
    if (n == 0 || n > 16) return std::nullopt;
    if (n <= 4) {  // a few digits one by one
        std::uint64_t number = 0;
        for (const char c : text) {
            const auto digit = static_cast<unsigned char>(c - '0');
            if (digit > 9) return std::nullopt;
            number = number * 10 + digit;
        }
        return number;
    }
    // The last eight digits (or all of fewer), then those before them.
    const std::uint64_t low = RightAligned(text.data() + (n > 8 ? n - 8 : 0), n > 8 ? 8 : n, from);
    if (n <= 8) {
        if (NonDigitBytes(low) != 0) return std::nullopt;
        return EightDigits(low);
    }
    const std::uint64_t high = RightAligned(text.data(), n - 8, from);
    if ((NonDigitBytes(low) | NonDigitBytes(high)) != 0) return std::nullopt;
    return EightDigits(high) * 100000000ull + EightDigits(low);
}

// Blanks and digits, up to nine of them after the leading zeros (the usual contents of a number field),
// read without the general number reader (which reads them alike); nullopt for anything else. `from`
// is where the line `text` is part of starts (text.data() when it is no part of one).
inline std::optional<std::int32_t> PlainDigits(std::string_view text, const char* from) {
    if (const auto n = DigitsOnly(text, from)) {  // the common case: digits only
        if (*n >= 1000000000ull) return std::nullopt;
        return static_cast<std::int32_t>(*n);
    }
    std::int32_t n = 0;
    int digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if ((n != 0 || c != '0') && ++digits > 9) return std::nullopt;
            n = n * 10 + (c - '0');
        } else if (c != ' ') {
            return std::nullopt;
        }
    }
    return n;
}

// True when `text` is blanks and digits only, at most `maxDigits` of them after its leading zeros: a
// number below 10^maxDigits however the digits are read.
inline bool SmallDigits(std::string_view text, int maxDigits) {
    bool leading = true;
    for (const char c : text) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') return false;
        if (leading && c == '0') continue;
        leading = false;
        if (--maxDigits < 0) return false;
    }
    return true;
}

}  // namespace zav::column_digits
