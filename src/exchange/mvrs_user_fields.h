// What the MVRS route conversion keeps in the user fields of the records it writes, for the upload: each
// user field is a list of values joined by CombineUser (user_fields.h). The place of every value is
// declared here once; the route converter packs the values at these places and the upload takes them
// apart by the same places, so a database written by one is read right by the other.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace zav::mvrs_user {

// The header record's User1: the counts of the download's trailer.
struct HeaderUser1 {
    enum : std::size_t { Customers, Meters, kParts };
};
// A route record's User1: the route header's values.
struct RouteUser1 {
    enum : std::size_t { Region, Zone, Office, CycleDate, RemoteWandReads, kParts };
};
// A meter record's User1: the customer ("CUS").
struct MeterUser1 {
    enum : std::size_t { Zero, Account, GroupCode, ExtraIndicator, SegmentCode, PassThru, CustomerInfo, kParts };
};
// A meter record's User2: the meter ("MTR").
struct MeterUser2 {
    enum : std::size_t {
        GroupCode,
        SurveyCode1,
        SurveyCode2,
        BillCode,
        MeterStatus,
        OpticalProbeID,
        MeterType,
        MeterLocation,
        ReadInstruction1,
        ReadInstruction2,
        SpecialMessageDisplay,
        SurveyText1,
        LocationExtraMeter,
        AdditionalMeterInfo,
        ReadSequence,
        kParts
    };
};
// A meter record's User3: the reading instruction ("RDG").
struct MeterUser3 {
    enum : std::size_t {
        TextPrompt,
        ReadDirection,
        CompareCode,
        ValidationCode,
        ReadMethod,
        MeterConstant,
        ConstantFlag,
        HHFPosition,
        NumberDecimals,
        kParts
    };
};
// A meter record's User4: the device ("DEV"); ERTType is kept empty.
struct MeterUser4 {
    enum : std::size_t { GeographicArea, RFFrequency, RFTone, ERTType, DeviceID, WandProgram, kParts };
};
// A meter record's User5 is the special message text alone.

// The values of one user field, each at its place, for CombineUserInto.
template <class UserField>
using Parts = std::array<std::string_view, UserField::kParts>;

// The value at `place` of a user field taken apart by ExtractUserInto; empty when it holds fewer values.
inline std::string_view Part(const std::vector<std::string_view>& values, std::size_t place) {
    return place < values.size() ? values[place] : std::string_view();
}

}  // namespace zav::mvrs_user
