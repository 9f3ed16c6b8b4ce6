// Writing a value into a field's columns, the codec's hot path: inline, as the record engine's assembly
// writes every field of every line through PutValue. The rare cases are PutOther (host_field.cpp).
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/byte_scan.h"
#include "core/values.h"
#include "hostformats/host_field.h"

namespace zav::field_put {

// Writes `text` into the field's columns: its first `width` characters, padded with blanks.
inline void PutField(std::string& buffer, std::size_t start, std::size_t width, std::string_view text) {
    const std::size_t n = std::min(width, text.size());
    CopyBytes(buffer.data() + start, text.data(), n);
    if (n < width) std::memset(buffer.data() + start + n, ' ', width - n);
}

// Writes a whole number (its sign and `length` digits) zero-padded to `width` digits ("-" before a
// negative one); false when it needed more characters than the field has (its leading characters are kept).
inline bool PutDigits(std::string& buffer, std::size_t start, std::size_t width, bool negative, const char* digits,
                      std::size_t length) {
    const std::size_t zeros = length < width ? width - length : 0;
    const std::size_t total = (negative ? 1 : 0) + zeros + length;
    std::size_t at = start;
    const std::size_t end = start + width;
    if (negative && at < end) buffer[at++] = '-';
    for (std::size_t i = 0; i < zeros && at < end; ++i) buffer[at++] = '0';
    for (std::size_t i = 0; i < length && at < end; ++i) buffer[at++] = digits[i];
    if (at < end) std::memset(buffer.data() + at, ' ', end - at);
    return total <= width;
}

// PutDigits of an integer, printed as one (no detour through a double).
inline bool PutWholeNumber(std::string& buffer, std::size_t start, std::size_t width, std::int32_t n) {
    if (n >= 0 && width > 0) {
        // Digits from the right, the field's last digit first: once the number is used up the digits
        // are the padding zeros. Done when it fits the field.
        char* out = buffer.data() + start;
        auto rest = static_cast<std::uint32_t>(n);
        for (std::size_t at = width; at > 0;) {
            out[--at] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        if (rest == 0) return true;
    }
    char digits[16];
    const auto magnitude = static_cast<std::uint32_t>(n < 0 ? -static_cast<std::int64_t>(n) : n);
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    return PutDigits(buffer, start, width, n < 0, digits, length);
}

// Insert for the field's columns, which `buffer` reaches: the common cases of a text in a text field and
// an integer in a whole-number field here, the others in PutOther.
bool PutOther(const clsField& field, std::string& buffer, std::size_t start, std::size_t width,
              const zav::Value& value);

[[gnu::always_inline]] inline bool PutValue(const clsField& field, std::string& buffer, std::size_t start,
                                            std::size_t width, const zav::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value); text != nullptr && field.FieldType == kHostText) {
        PutField(buffer, start, width, *text);
        return true;
    }
    if (field.FieldType == kHostZeroPadded || field.FieldType == kHostInteger) {
        if (const auto* n = std::get_if<std::int32_t>(&value)) return PutWholeNumber(buffer, start, width, *n);
        // A text of digits only (nine at most: any such number fits) reads as that number.
        if (const auto* text = std::get_if<std::string>(&value);
            text != nullptr && !text->empty() && text->size() <= 9) {
            std::int32_t n = 0;
            bool digits = true;
            for (const char c : *text) {
                const auto digit = static_cast<unsigned char>(c - '0');
                if (digit > 9) {
                    digits = false;
                    break;
                }
                n = n * 10 + digit;
            }
            if (digits) return PutWholeNumber(buffer, start, width, n);
        }
    }
    return PutOther(field, buffer, start, width, value);
}

}  // namespace zav::field_put
