/*
 * Builds the ZAV field schema from one table in which each field carries the first version that
 * has it; field-name lists and a clsZAV object's database schema are both made by filtering that
 * table by version. Opening a file has two phases. ReadFileVersion opens the file with a separate
 * version-0 object, reads the first record, and takes the header's MeterType as the version.
 * OpenZAVWithFileVersion then rebuilds the schema for that version before opening the file itself.
 * Open failures become RuntimeError, with the code chosen by whether the path exists.
 */
#include "zav/zav.h"

#include <system_error>

#include "core/errors.h"
#include "core/file_io.h"

namespace zav {

namespace {

// A field belongs to schema version v when v >= fromVersion. For example, version 1 has every
// field except Decimals, Reserved1, InitPulseCount and InitTamperCount.
struct ZAVField {
    const char* name;
    std::int32_t type;
    std::int32_t fromVersion;  // the first version that has the field
};

// Schema order fixes the offsets: every number field is packed after the one before it.
constexpr ZAVField kFields[] = {
    {"RecType", kFieldInt16, 0},
    {"RouteNbr", kFieldInt32, 0},
    {"Sequence", kFieldInt32, 0},
    {"MeterTagNbr", kFieldInt32, 0},
    {"MeterType", kFieldInt8, 0},
    {"Digits", kFieldInt8, 1},
    {"Decimals", kFieldInt8, 2},
    {"Reserved1", kFieldInt8, 2},
    {"PrvReading", kFieldInt32, 1},
    {"MaxReading", kFieldInt32, 1},
    {"MinReading", kFieldInt32, 1},
    {"CurReading", kFieldInt32, 1},
    {"ReadingDate", kFieldInt32, 1},
    {"ReadingTime", kFieldInt32, 1},
    {"Status", kFieldInt8, 1},
    {"ReadType", kFieldInt8, 1},
    {"ResponseCode", kFieldInt16, 1},
    {"LstReadingDate", kFieldInt32, 1},
    {"TamperCount", kFieldInt16, 1},
    {"UtilityCode", kFieldInt8, 1},
    {"Signal", kFieldInt8, 1},
    {"Lat", kFieldInt32, 1},
    {"Lng", kFieldInt32, 1},
    {"ScaleFactor", kFieldInt32, 1},
    {"InitReading", kFieldInt32, 1},
    {"InitPulseCount", kFieldInt32, 3},
    {"InitTamperCount", kFieldInt16, 3},
    {"Initials", kFieldText, 1},
    {"ResponseText", kFieldText, 1},
    {"Message", kFieldText, 1},
    {"ServiceAddress", kFieldText, 1},
    {"BillingName", kFieldText, 1},
    {"ServiceUniqueID", kFieldText, 1},
    {"MeterSerialNbr", kFieldText, 1},
    {"ReceiverData", kFieldText, 1},
    {"User1", kFieldText, 1},
    {"User2", kFieldText, 1},
    {"User3", kFieldText, 1},
    {"User4", kFieldText, 1},
    {"User5", kFieldText, 1},
};

}  // namespace

// Uses the same filter and order as BuildSchema, so a name's index here matches its place in that
// version's schema.
std::vector<std::string> ZAVFieldNames(std::int32_t version) {
    std::vector<std::string> names;
    for (const ZAVField& f : kFields)
        if (version >= f.fromVersion) names.emplace_back(f.name);
    return names;
}

// The version 0 schema has five number fields, enough for ReadFileVersion to read RecType and
// MeterType from a header.
clsZAV::clsZAV() { BuildSchema(0); }

void clsZAV::SetVersion(std::int32_t version) { BuildSchema(version); }

void clsZAV::BuildSchema(std::int32_t version) {
    // Clearing first means no field of a previous version survives; fields are added in table
    // order, which fixes their packed offsets.
    db_.ClearSchema();
    for (const ZAVField& f : kFields)
        if (version >= f.fromVersion) db_.AddField(f.type, f.name, -1);
    version_ = version;
}

std::string CouldNotReadZAV(const std::filesystem::path& file) {
    std::string reason = UnreadableReason(file);
    // An empty reason means the system reported no problem with the file itself, so the failure is
    // put down to its content.
    if (reason.empty()) reason = "damaged, or not a route or readings database";
    return "Error: Could not read ZAV file " + file.string() + ": " + reason;
}

namespace {

// The error of a ZAV file that cannot be opened.
RuntimeError CouldNotOpen(const std::filesystem::path& name) {
    std::error_code ec;
    // The error_code overload keeps exists from throwing; a failed check counts as not existing
    // and gives kErrFileNotFound.
    const bool exists = std::filesystem::exists(name, ec);
    return RuntimeError(exists ? kErrPathFileAccess : kErrFileNotFound, CouldNotReadZAV(name));
}

}  // namespace

void clsZAV::OpenZAV(const std::filesystem::path& name) {
    if (db_.OpenDB(name, -1) != 0) throw CouldNotOpen(name);
}

std::optional<std::int32_t> clsZAV::ReadFileVersion(const std::filesystem::path& name) {
    clsZAV probe;  // version 0: RecType, RouteNbr, Sequence, MeterTagNbr, MeterType
    // A file that cannot be opened is an answer here, not an error: the open is tested, not thrown.
    if (probe.db_.OpenDB(name, -1) != 0) return std::nullopt;
    // A file that opens but has no records counts as version 0.
    if (!probe.ReadData()) return 0;
    const auto meterType = static_cast<std::int32_t>(ValueNumber(probe.Item("MeterType")));
    // For example, a first record with RecType 0 and MeterType 3 gives 3, while a route record
    // first, or a header with MeterType 0, gives 0.
    return probe.RecType() == kRecHeader && meterType > 0 ? meterType : 0;
}

void clsZAV::OpenZAVWithFileVersion(const std::filesystem::path& name) {
    const auto version = ReadFileVersion(name);
    // The probe and this open are separate opens of the file; SetVersion must come before OpenZAV
    // so the file is opened with the detected schema.
    if (!version) throw CouldNotOpen(name);
    SetVersion(*version);
    OpenZAV(name);
}

std::int16_t clsZAV::CreateZAV(const std::filesystem::path& name, int containerType, std::int32_t presize) {
    const std::int16_t result = db_.CreateDB(containerType, name, kZAVTitle, kZAVCreator, kZAVType, presize, "", "");
    // Reflects only the latest CreateZAV: a failed create clears it.
    created_ = result == 0;
    return result;
}

}  // namespace zav
