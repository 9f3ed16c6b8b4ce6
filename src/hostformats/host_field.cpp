// The host field codec: a field's value read from its columns of a line (Extract) and written into them
// (Insert), by the field's type.
#include "hostformats/host_field.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/errors.h"
#include "core/number.h"
#include "core/text.h"
#include "hostformats/column_digits.h"
#include "hostformats/date_serial.h"
#include "hostformats/field_put.h"

namespace zav {

using namespace column_digits;
using namespace field_put;

namespace {

const zav::Value kEmpty;

// A date of `text` in the form mmddyy (6) or mmddyyyy (8); nullopt when it is not one.
std::optional<double> PackedDate(std::string_view text) {
    if ((text.size() != 6 && text.size() != 8) || !AllDigits(text)) return std::nullopt;
    int year = Digits(text, 4, text.size() - 4);
    if (text.size() == 6) year = year < 30 ? 2000 + year : 1900 + year;
    const int month = Digits(text, 0, 2);
    const int day = Digits(text, 2, 2);
    if (!IsValidDate(year, month, day)) return std::nullopt;
    return DateSerial(year, month, day);
}

// A time of `text` in the form hhnn or hhnnss; nullopt when it is not one.
std::optional<double> PackedTime(std::string_view text) {
    if (!AllDigits(text)) return std::nullopt;
    return TimeSerial(Digits(text, 0, 2), Digits(text, 2, 2), text.size() == 6 ? Digits(text, 4, 2) : 0);
}

// A whole text that is one number (blanks around allowed), or nullopt (also when it overflows).
std::optional<double> WholeNumber(std::string_view text) {
    try {
        return NumberFromText(text);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// The number a value stands for in a number field: empty is 0; a text must be one number, otherwise
// the text is written as it is (nullopt).
std::optional<double> NumberOf(const zav::Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return NumberFromText(*s);
    return ValueNumber(value);
}

// The serial date a value stands for in a date field: empty, 0 and blank text are the zero date.
double DateOf(const zav::Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        if (Trim(*s).empty()) return 0;
        if (auto d = DateFromText(*s)) return *d;
        if (auto n = NumberFromText(*s)) return *n;
        throw RuntimeError(kErrTypeMismatch);
    }
    return ValueNumber(value);
}

// A type code the codec does not know: the record's declaration is wrong, which its caller reports.
[[noreturn]] void UndefinedFieldType() { throw RuntimeError(kErrInvalidCall, "Undefined Field Type"); }

}  // namespace

zav::Value clsField::Extract(std::string_view buffer, bool* tooLarge) const {
    const std::size_t start = FieldPos >= 1 ? static_cast<std::size_t>(FieldPos - 1) : 0;
    const std::string_view text = start < buffer.size()
                                      ? buffer.substr(start, static_cast<std::size_t>(std::max<int>(FieldLen, 0)))
                                      : std::string_view();
    switch (FieldType) {
        case kHostText:
            return std::string(text);
        case kHostInteger:
        case kHostLong: {
            const auto n = WholeNumber(text);
            try {
                if (n && FieldType == kHostInteger) return CInt(*n);
                if (n) return CLng(*n);
            } catch (const RuntimeError&) {
                if (tooLarge != nullptr) *tooLarge = true;
            }
            return FieldType == kHostInteger ? zav::Value(std::int16_t{0}) : zav::Value(std::int32_t{0});
        }
        case kHostSingle:
        case kHostDouble:
        case kHostMoney: {
            const auto n = WholeNumber(text);
            if (!n) return 0.0;
            return FieldType == kHostSingle ? static_cast<double>(static_cast<float>(*n)) : *n;
        }
        case kHostZeroPadded:
            if (auto n = PlainDigits(text, buffer.data())) return *n;
            try {
                return CLng(Val(text));
            } catch (const RuntimeError&) {
                if (tooLarge != nullptr) *tooLarge = true;
                return std::int32_t{0};
            }
        case kHostDate:
            if (FieldLen == 6 || FieldLen == 8) return PackedDate(text).value_or(0.0);
            return DateFromText(text).value_or(0.0);
        case kHostStamp: {
            if (text.size() != 14 || !AllDigits(text)) return kEmpty;
            const int y = Digits(text, 0, 4), m = Digits(text, 4, 2), d = Digits(text, 6, 2);
            const auto t = TimeSerial(Digits(text, 8, 2), Digits(text, 10, 2), Digits(text, 12, 2));
            if (!IsValidDate(y, m, d) || !t) return kEmpty;
            return DateSerial(y, m, d) + *t;
        }
        case kHostTime:
            if (FieldLen == 4) {
                if (text.size() != 4) return kEmpty;
                if (auto t = PackedTime(text)) return *t;
                return kEmpty;
            }
            if (FieldLen == 6) {
                if (text.size() == 6)
                    if (auto t = PackedTime(text)) return *t;
                return 0.0;
            }
            return kEmpty;
        default:
            UndefinedFieldType();
    }
}

namespace {

// Two digits of `n` (0 to 99) at `out`.
char* TwoDigits(char* out, int n) {
    out[0] = static_cast<char>('0' + n / 10 % 10);
    out[1] = static_cast<char>('0' + n % 10);
    return out + 2;
}

// The value as text without copying a stored text: `scratch` holds the text of a number.
std::string_view TextOf(const zav::Value& value, std::string& scratch) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (const auto* n = std::get_if<std::int32_t>(&value)) {
        char digits[16];
        scratch.assign(digits, std::to_chars(digits, digits + sizeof digits, *n).ptr);
        return scratch;
    }
    if (const auto* n = std::get_if<std::int16_t>(&value)) {
        char digits[8];
        scratch.assign(digits, std::to_chars(digits, digits + sizeof digits, *n).ptr);
        return scratch;
    }
    scratch = ValueText(value);
    return scratch;
}

}  // namespace

namespace field_put {

// PutDigits of a whole number held as a double.
static bool PutWholeNumber(std::string& buffer, std::size_t start, std::size_t width, double rounded) {
    char digits[32];
    std::size_t length = 0;
    if (std::fabs(rounded) < 1e18) {
        const auto whole = static_cast<unsigned long long>(std::fabs(rounded));
        length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, whole).ptr - digits);
    } else {
        const std::string text = fmt::format("{:.0f}", std::fabs(rounded));
        length = std::min(text.size(), sizeof digits);
        std::memcpy(digits, text.data(), length);
    }
    return PutDigits(buffer, start, width, rounded < 0, digits, length);
}

bool PutOther(const clsField& field, std::string& buffer, std::size_t start, std::size_t width,
              const zav::Value& value) {
    const std::int16_t FieldType = field.FieldType;
    const std::int16_t FieldLen = field.FieldLen;
    std::string scratch;
    switch (FieldType) {
        case kHostInteger:
        case kHostZeroPadded: {
            if (const auto* i = std::get_if<std::int32_t>(&value)) return PutWholeNumber(buffer, start, width, *i);
            if (const auto* h = std::get_if<std::int16_t>(&value))
                return PutWholeNumber(buffer, start, width, std::int32_t{*h});
            const std::optional<double> n = NumberOf(value);
            if (!n) break;
            return PutWholeNumber(buffer, start, width, std::round(*n));  // halves away from zero
        }
        case kHostMoney:
            if (auto n = NumberOf(value)) {
                const double cents = std::round(*n * 100) / 100;
                std::string text = fmt::format("{:0{}.2f}", std::fabs(cents), width);
                if (cents < 0) text.insert(0, 1, '-');
                PutField(buffer, start, width, text);
                return text.size() <= width;
            }
            break;
        case kHostText:
        case kHostLong:
        case kHostSingle:
        case kHostDouble:
            break;
        case kHostDate:
            if (FieldLen == 6 || FieldLen == 8) {
                const double serial = DateOf(value);
                if (serial == 0) {
                    std::memset(buffer.data() + start, '0', width);
                } else if (const CivilDate d = DateFromSerial(serial);
                           d.year < 0 || d.year > 9999 || d.month < 0 || d.month > 99 || d.day < 0 || d.day > 99) {
                    PutField(buffer, start, width,
                             FieldLen == 6 ? fmt::format("{:02}{:02}{:02}", d.month, d.day, d.year % 100)
                                           : fmt::format("{:02}{:02}{:04}", d.month, d.day, d.year));
                } else {
                    char text[8];
                    char* at = TwoDigits(TwoDigits(text, d.month), d.day);
                    if (FieldLen == 6) {
                        TwoDigits(at, d.year % 100);
                    } else {
                        TwoDigits(TwoDigits(at, d.year / 100), d.year % 100);
                    }
                    std::memcpy(buffer.data() + start, text, width);  // the field is as wide as the date
                }
            } else {
                PutField(buffer, start, width, {});
            }
            return true;
        case kHostStamp: {
            const double serial = DateOf(value);
            const CivilDate d = DateFromSerial(serial);
            int h = 0, n = 0, s = 0;
            TimeFromSerial(serial, h, n, s);
            PutField(buffer, start, width,
                     fmt::format("{:02}{:02}{:04} {:02}:{:02}:{:02}", d.month, d.day, d.year, h, n, s));
            return true;
        }
        case kHostTime:
            PutField(buffer, start, width,
                     FieldLen == 4 || FieldLen == 6 ? TextOf(value, scratch) : std::string_view());
            return true;
        default:
            UndefinedFieldType();
    }
    // Texts, and numbers written as they are.
    PutField(buffer, start, width, TextOf(value, scratch));
    return true;
}

}  // namespace field_put

bool clsField::Insert(std::string& buffer, const zav::Value& value) const {
    const std::size_t width = static_cast<std::size_t>(std::max<int>(FieldLen, 0));
    const std::size_t start = FieldPos >= 1 ? static_cast<std::size_t>(FieldPos - 1) : 0;
    if (buffer.size() < start + width) buffer.resize(start + width, ' ');
    return PutValue(*this, buffer, start, width, value);
}

}  // namespace zav
