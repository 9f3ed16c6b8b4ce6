/*
 * Builds the meter records of a route database and finds the texts its indexes need.
 * MeterRecordBuilder resolves the ZAV field positions once and marks which laid-out text slots
 * carry the five index keys. IndexSpans then turns those marks into byte offsets in the laid
 * record, and ReadMeterIndexTexts reads the keys back from a record, printing a numeric tag as
 * digits. MeterRecordWriter::Build fills one record from a parsed route line and lays it out.
 */
#include "exchange/route_meter.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "advanced/advanced.h"
#include "core/errors.h"
#include "core/number.h"
#include "maps/map_date.h"
#include "zav/zav.h"

namespace zav {

namespace {

// The ZAV MeterType of the mapped text: a text from "A" on (by character code) is its first character's
// code ("W" is 87), anything else the number read from it.
Value MeterTypeValue(const Value& mapped) {
    if (const auto* text = std::get_if<std::string>(&mapped)) {
        // The comparison is by text, so "1" (code 49) sorts before "A" and goes to Val, giving 1.
        // An empty text also sorts before "A".
        if (text->compare("A") >= 0) return std::int32_t{static_cast<unsigned char>((*text)[0])};
        return Val(*text);
    }
    // A value that is not text is turned into text first, and the same rule applies to it.
    const std::string text = ValueText(mapped);
    if (text.compare("A") >= 0) return std::int32_t{static_cast<unsigned char>(text[0])};
    return Val(text);
}

// The stored number of the last reading date: the date read in the field's format, 0 when blank or
// unreadable (the validation has said so). A field mapped as a number is stored as it is.
Value LastReadingDateValue(const Value& mapped, std::int32_t formatCode) {
    if (const auto* text = std::get_if<std::string>(&mapped)) return MapDateNumber(*text, formatCode).value_or(0);
    return mapped;
}

}  // namespace

MeterRecordBuilder::MeterRecordBuilder(std::shared_ptr<const RecordLayout> layout)
    : RecordBuilder(std::move(layout)), z_(ZAVFieldIndex::Resolve(Layout())) {
    // The order here is the index kind order used by the bit masks and by ReadMeterIndexTexts: bit
    // 0 is the tag, 1 the serial, 2 the billing name, 3 the address and 4 the account.
    const int indexFields[5] = {z_.MeterTagNbr, z_.MeterSerialNbr, z_.BillingName, z_.ServiceAddress,
                                z_.ServiceUniqueID};
    for (int i = 0; i < 5; ++i) {
        // Field 0 means the layout has no such field, so that key gets no span.
        if (indexFields[i] == 0) continue;
        const FieldSlot& slot = Layout().Slot(indexFields[i]);
        if (slot.type != kFieldText) {
            // A numeric tag gets no text span; its field is kept so the tag can be printed as
            // digits when it is read back.
            if (i == 0) tagNumberField_ = indexFields[i];
            continue;
        }
        const auto ordinal = static_cast<std::size_t>(slot.position);
        if (indexTextsAt_.size() <= ordinal) indexTextsAt_.resize(ordinal + 1);
        // Slots are keyed by position. A text tag at position 2, for example, sets bit 0 of
        // indexTextsAt_[2].
        indexTextsAt_[ordinal] |= static_cast<std::uint8_t>(1 << i);
    }
}

void MeterRecordBuilder::SetNumber(std::string_view name, std::int32_t value) {
    const int field = Layout().Find(name);
    // Find returns 0 for a name the layout does not have.
    if (field == 0) throw RuntimeError(kErrSubscript, std::string(name) + " not valid field in Record");
    SetNumber(field, value);
}

MeterIndexSpans MeterRecordBuilder::IndexSpans() const {
    // The texts follow the fixed area in ordinal order, each ended by a zero byte (a text holds none).
    MeterIndexSpans spans;
    std::size_t at = static_cast<std::size_t>(Layout().FixedSize());
    // Every text up to the highest marked position is measured, since each one moves the offset of
    // the texts after it.
    for (std::size_t ordinal = 1; ordinal < indexTextsAt_.size(); ++ordinal) {
        const std::size_t size = LaidTextSize(static_cast<int>(ordinal));
        // The `wanted &= wanted - 1` step clears the lowest set bit, and countr_zero names the
        // index kind that bit stands for.
        for (unsigned wanted = indexTextsAt_[ordinal]; wanted != 0; wanted &= wanted - 1) {
            const int i = std::countr_zero(wanted);
            spans.at[i] = static_cast<std::uint32_t>(at);
            spans.size[i] = static_cast<std::uint32_t>(size);
        }
        // The +1 skips the ending zero byte. With a fixed area of 40 bytes and a 5-byte text at
        // ordinal 1, ordinal 2 starts at 46.
        at += size + 1;
    }
    spans.tagField = tagNumberField_;
    return spans;
}

MeterIndexTexts ReadMeterIndexTexts(const RecordLayout& layout, std::string_view record, const MeterIndexSpans& spans,
                                    std::optional<std::string_view> tag, std::string& tagText) {
    std::string_view found[5];
    for (int i = 0; i < 5; ++i) found[i] = record.substr(spans.at[i], spans.size[i]);
    // A tag passed in takes the place of the tag found in the record. Otherwise a numeric tag
    // field is printed into `tagText`, which stays empty when the field has no size.
    if (tag) {
        found[0] = *tag;
    } else if (spans.tagField != 0) {
        const FieldSlot& slot = layout.Slot(spans.tagField);
        tagText.clear();
        if (FieldSize(slot.type) > 0) {
            char digits[12];
            const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, FieldNumber(record, slot));
            tagText.assign(digits, end);
        }
        found[0] = tagText;
    }
    return {found[0], found[1], found[2], found[3], found[4]};
}

MeterRecordWriter::MeterRecordWriter(std::shared_ptr<const RecordLayout> layout, const RouteFieldIndex& fields,
                                     const clsAdvanced& advanced)
    : at_(fields), advanced_(advanced), record_(std::move(layout)) {}

std::string_view MeterRecordWriter::Build(const RouteFields& rec, std::int16_t ordinal, std::int16_t readType) {
    const RouteFieldIndex& at = at_;
    const ZAVFieldIndex& z = record_.Fields();
    MeterRecordBuilder& r = record_;
    // Begin must come before any of the Set calls for this record.
    r.Begin();
    r.SetNumber(z.RecType, std::int32_t{kRecMeter});
    r.SetNumber(z.RouteNbr, std::int32_t{ordinal});
    r.SetNumber(z.Sequence, rec[at.Sequence]);
    r.SetNumber(z.MeterTagNbr, rec[at.MeterTagNbr]);
    r.SetNumber(z.MeterType, MeterTypeValue(rec[at.MeterType]));
    r.SetNumber(z.Digits, rec[at.Digits]);
    r.SetNumber(z.Decimals, rec[at.Decimals]);
    r.SetNumber(z.PrvReading, rec[at.PrvReading]);
    r.SetNumber(z.MaxReading, rec[at.MaxReading]);
    r.SetNumber(z.MinReading, rec[at.MinReading]);
    // A read type from the read type letter wins when it is nonzero. Otherwise the mapped field's
    // number is used.
    r.SetNumber(z.ReadType, readType != 0 ? Value(std::int32_t{readType}) : Value(ValueNumber(rec[at.ReadType])));
    r.SetNumber(z.LstReadingDate, LastReadingDateValue(rec[at.LstReadingDate], at.LstReadingDateFormat));
    r.SetNumber(z.UtilityCode, rec[at.UtilityCode]);
    r.SetNumber(z.Lat, rec[at.Lat]);
    r.SetNumber(z.Lng, rec[at.Lng]);
    r.SetNumber(z.ScaleFactor, rec[at.ScaleFactor]);
    r.SetNumber(z.InitReading, rec[at.InitReading]);
    r.SetNumber(z.InitPulseCount, rec[at.InitPulseCount]);
    r.SetNumber(z.InitTamperCount, rec[at.InitTamperCount]);
    // Each text gets its own scratch string, because all five views must stay valid together for
    // this one call.
    advanced_.LookupMessage(
        message_, ValueTextView(rec[at.Message], scratch_[0]), ValueTextView(rec[at.RouteNbr], scratch_[1]),
        ValueTextView(rec[at.ServiceUniqueID], scratch_[2]), ValueTextView(rec[at.MeterSerialNbr], scratch_[3]),
        ValueTextView(rec[at.MeterTagNbr], scratch_[4]));
    // The texts stay as they are until Lay: the message here, the others in `rec`.
    r.SetTextView(z.Message, message_);
    r.SetTextView(z.ServiceAddress, rec[at.ServiceAddress]);
    r.SetTextView(z.BillingName, rec[at.BillingName]);
    r.SetTextView(z.ServiceUniqueID, rec[at.ServiceUniqueID]);
    r.SetTextView(z.MeterSerialNbr, rec[at.MeterSerialNbr]);
    for (int u = 0; u < 5; ++u) r.SetTextView(z.User[u], rec[at.User[u]]);
    return r.Lay();
}

}  // namespace zav
