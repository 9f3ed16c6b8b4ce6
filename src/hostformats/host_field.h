// A field of a host record type: its name, type and columns, and the codec that reads its value from a
// line and writes a value into one (host_field.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/values.h"

namespace zav {

// Field type codes.
enum HostFieldType : std::int16_t {
    kHostInteger = 2,      // 16-bit integer
    kHostLong = 3,         // 32-bit integer
    kHostSingle = 4,       // 32-bit real
    kHostDouble = 5,       // 64-bit real
    kHostDate = 7,         // date (serial days, see date_serial.h)
    kHostText = 8,         // text, trailing blanks kept
    kHostStamp = -1,       // yyyymmddhhnnss date and time
    kHostMoney = -2,       // two-decimal number
    kHostZeroPadded = -3,  // zero-padded whole number, read as a 32-bit integer
    kHostTime = -4,        // time of day, hhnn or hhnnss
};

class clsField {
  public:
    std::string FieldName;
    std::int16_t FieldPos = 0;  // first character, from 1
    std::int16_t FieldType = kHostText;
    std::int16_t FieldLen = 0;

    // The field's value read from a line; a conversion that fails gives the type's default (never an
    // error). Dates and times are serial numbers (double); an empty value where the type has no default.
    // `tooLarge`, when given, is set when the field held a number too large for its kind (which reads as 0).
    // THROWS RuntimeError(5) "Undefined Field Type" for a FieldType that is none of HostFieldType's.
    zav::Value Extract(std::string_view buffer, bool* tooLarge = nullptr) const;
    // Writes `value` into `buffer` (padding it with blanks to reach the field). Returns false when a
    // number needed more characters than the field has, so its leading characters were kept.
    // THROWS RuntimeError when the value cannot be formatted (e.g. overflow reading a text as a number),
    // and as Extract for an undefined FieldType.
    bool Insert(std::string& buffer, const zav::Value& value) const;
};

}  // namespace zav
