/*
 * Implements the pieces the MVRS and E5000 route converters share. The count and number checks log
 * to the frontend and set the run's problems or warnings flag, and progress is forwarded only on
 * change. MeterWriter fills one reused record builder per meter and hands the laid-out bytes,
 * their index spans and the tag text to the run's meter sink, using the run's index record counter
 * as the position. The file also holds small helpers that turn host texts into meter types,
 * numbers and fixed-width or reused text slots.
 */
#include "exchange/host_route.h"

#include <charconv>

#include "core/errors.h"
#include "core/frontend.h"
#include "core/number.h"
#include "exchange/route_records.h"
#include "zav/zav.h"

namespace zav::host {

bool CountFits(RouteRun& run, std::int32_t count, const std::string& what, std::int32_t lineNo) {
    // kMaxCount is the largest 16-bit value: a count of 32768 fails, logs and sets Problems, and
    // the caller decides whether to stop.
    if (count <= kMaxCount) return true;
    AddLog("Error: The route file has more than 32767 " + what + " (line " + std::to_string(lineNo) + ")");
    run.State.Problems = true;
    return false;
}

void WarnTooLarge(RouteRun& run, const clsRecType& rec, std::int32_t lineNo) {
    // Each oversize field logs its own line, so a record with two such fields gives two warnings.
    for (const std::string& field : rec.TooLargeFields()) {
        AddLog("Warning: Number too large to read in " + field + " of " + rec.RIValue + " at line " +
               std::to_string(lineNo) + "; read as 0");
        run.State.Warnings = true;
    }
}

void Progress::Changed(long current) {
    // Remembering the value lets Show skip calls that repeat it.
    last_ = current;
    SetProgressButton(max_, current);
}

// Status and TamperCount are looked up once per writer. A position of 0 means the schema lacks the
// field, and SetNamed then throws on the first Write.
MeterWriter::MeterWriter(RouteRun& run)
    : run_(run),
      record_(run.RouteZAV->DB().Layout()),
      status_(run.RouteZAV->DB().FindItem("Status")),
      tamperCount_(run.RouteZAV->DB().FindItem("TamperCount")) {}

void MeterWriter::SetNamed(int field, std::string_view name, std::int32_t value) {
    if (field != 0)
        record_.SetNumber(field, value);
    else
        record_.SetNumber(name, value);  // throws: the schema lacks it
}

void MeterWriter::Write(std::int32_t routeOrdinal, const HostMeter& m) {
    MeterRecordBuilder& r = record_;
    const ZAVFieldIndex& z = r.Fields();
    // The builder is reused from meter to meter, and Begin starts the next record in it.
    r.Begin();
    r.SetNumber(z.RecType, std::int32_t{kRecMeter});
    r.SetNumber(z.RouteNbr, routeOrdinal);
    SetNamed(status_, "Status", 0);
    r.SetNumber(z.LstReadingDate, std::int32_t{0});
    for (int field : {z.Lat, z.Lng, z.InitPulseCount, z.InitTamperCount}) r.SetNumber(field, std::int32_t{0});
    r.SetTextView(z.ReceiverData, std::string_view());
    r.SetNumber(z.Sequence, m.Sequence);
    r.SetNumber(z.MeterTagNbr, m.Tag);
    // A MeterType of 0, like a ReadType below 0, leaves that field unset.
    if (m.MeterType != 0) r.SetNumber(z.MeterType, m.MeterType);
    r.SetNumber(z.Digits, m.Digits);
    r.SetNumber(z.Decimals, m.Decimals);
    r.SetNumber(z.PrvReading, m.PrvReading);
    r.SetNumber(z.MaxReading, m.MaxReading);
    r.SetNumber(z.MinReading, m.MinReading);
    if (m.ReadType >= 0) r.SetNumber(z.ReadType, m.ReadType);
    SetNamed(tamperCount_, "TamperCount", m.TamperCount);
    r.SetNumber(z.UtilityCode, m.UtilityCode);
    // The meter's texts are views that stay as they are while it is written: no copies.
    r.SetTextView(z.Message, m.Message);
    r.SetTextView(z.ServiceAddress, m.ServiceAddress);
    r.SetTextView(z.BillingName, m.BillingName);
    r.SetTextView(z.ServiceUniqueID, m.ServiceUniqueID);
    r.SetTextView(z.MeterSerialNbr, m.MeterSerialNbr);
    for (std::size_t i = 0; i < m.User.size(); ++i) r.SetTextView(z.User[i], m.User[i]);
    // The index step takes the record's texts and the meter's own tag (none when the schema lacks it).
    char tag[12];
    // Twelve characters hold any 32-bit value, the longest being "-2147483648" at eleven. With no
    // MeterTagNbr position the view is empty.
    const std::size_t tagSize =
        z.MeterTagNbr == 0 ? 0 : static_cast<std::size_t>(std::to_chars(tag, tag + sizeof tag, m.Tag).ptr - tag);
    const std::string_view record = r.Lay();
    // The counter is passed before CountUp, so the first meter gets the counter's starting value.
    run_.Meters().Meter(record, r.IndexSpans(), r.Layout(), static_cast<std::int16_t>(routeOrdinal),
                        run_.IndexRecordCounter, std::string_view(tag, tagSize));
    ++run_.State.MetersWritten;
    CountUp(run_.IndexRecordCounter);
}

// The match is exact and case-sensitive, so "w" or "WA" gives 0.
std::int32_t MeterTypeOfLetter(std::string_view letter) {
    if (letter == "W") return 1;
    if (letter == "G") return 2;
    if (letter == "E") return 3;
    if (letter == "S") return 4;
    if (letter == "I") return 5;
    return 0;
}

std::optional<std::int32_t> LeadingLong(std::string_view text) {
    try {
        // A RuntimeError from reading or converting the text becomes nullopt, so callers can treat
        // an out-of-range number as missing rather than stopping.
        return CLng(Val(text));
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

void AssignFixed(std::string& to, std::string_view text, std::size_t width) {
    // With width 5, "ABC" becomes "ABC  " and "ABCDEFG" becomes "ABCDE".
    to.assign(text.substr(0, width));
    to.resize(width, ' ');
}

void AssignText(Value& slot, std::string_view text) {
    // When the slot already holds a string, its buffer is reused; otherwise the variant switches
    // to a new string.
    if (auto* s = std::get_if<std::string>(&slot))
        s->assign(text);
    else
        slot.emplace<std::string>(text);
}

}  // namespace zav::host
