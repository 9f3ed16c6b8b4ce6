// The meter record of a route database, written from one parsed route line: the route and re-read
// conversions write their meters the same way, through the typed-record builder of palmdb.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values.h"
#include "exchange/route_records.h"
#include "palmdb/record_codec.h"

namespace zav {

class clsAdvanced;
class clsZAV;

// One parsed route line, a value per map field in map order (ParseRouteLine).
using RouteFields = std::vector<Value>;

// The texts of a meter record the index step takes, as the record holds them.
struct MeterIndexTexts {
    std::string_view tag;  // the meter tag as text
    std::string_view serial;
    std::string_view billingName;
    std::string_view address;
    std::string_view account;
};

// Where the index step's texts lie in a laid meter record (MeterIndexTexts order): offsets and lengths,
// a length 0 for a text the schema lacks; and the tag's field when the tag is a number field (its text is
// then its number), else 0.
struct MeterIndexSpans {
    std::uint32_t at[5] = {};
    std::uint32_t size[5] = {};
    std::int32_t tagField = 0;
};

// The index step's texts of `record`, a meter record of layout `layout` with IndexSpans `spans`, as the
// database reads them back: views into it or, for a tag that is a number, into `tagText` ("" for a field
// the schema lacks); `tag`, when given, instead of the record's. Reads only the record and the (const)
// layout: safe on any thread.
MeterIndexTexts ReadMeterIndexTexts(const RecordLayout& layout, std::string_view record, const MeterIndexSpans& spans,
                                    std::optional<std::string_view> tag, std::string& tagText);

// A meter record built in one pass by a RecordBuilder over the database's layout (the bytes
// field-by-field SetItem calls would give), with the meter fields found once and where the index step's
// texts lie noted as the record is laid. Like its RecordBuilder it never talks to the user: a field the
// schema lacks or a value that does not fit throws, and the driver reports it.
class MeterRecordBuilder : public RecordBuilder {
  public:
    // Field positions are resolved in `layout` (fields its version lacks are 0).
    explicit MeterRecordBuilder(std::shared_ptr<const RecordLayout> layout);

    const ZAVFieldIndex& Fields() const { return z_; }
    using RecordBuilder::SetNumber;
    // A number field by name. THROWS RuntimeError(9) "<name> not valid field in Record" for a name the
    // schema lacks.
    void SetNumber(std::string_view name, std::int32_t value);
    // Where the index step's texts lie in the record laid last (until the next Begin).
    MeterIndexSpans IndexSpans() const;
    // ReadMeterIndexTexts over this builder's layout.
    MeterIndexTexts IndexTexts(std::string_view record, const MeterIndexSpans& spans,
                               std::optional<std::string_view> tag, std::string& tagText) const {
        return ReadMeterIndexTexts(Layout(), record, spans, tag, tagText);
    }

  private:
    ZAVFieldIndex z_;
    // The index step's texts: by text ordinal, a bit per MeterIndexTexts member (tag, serial, name,
    // address, account) it holds; up to the last one wanted.
    std::vector<std::uint8_t> indexTextsAt_;
    std::int32_t tagNumberField_ = 0;  // the tag field when it is no text
};

class MeterRecordWriter {
  public:
    // Field positions are resolved here, once: `fields` in the parsed lines, the meter fields in `layout`
    // (a route database's, fields its version lacks left out). Holds no database: a worker thread may
    // build with it.
    MeterRecordWriter(std::shared_ptr<const RecordLayout> layout, const RouteFieldIndex& fields,
                      const clsAdvanced& advanced);

    // The bytes of the meter record of `rec` (valid until the next Build): route ordinal `ordinal`; ReadType
    // `readType` (from the line's read-type letter) or, when that is 0, the number mapped; MeterType as a
    // letter's character code; LstReadingDate read in its map format; Message from the advanced options'
    // LookupMessage; the other fields as parsed. THROWS RuntimeError when a value does not fit its field.
    std::string_view Build(const RouteFields& rec, std::int16_t ordinal, std::int16_t readType);

    // The builder of the records (their layout).
    const MeterRecordBuilder& Builder() const { return record_; }

  private:
    const RouteFieldIndex& at_;
    const clsAdvanced& advanced_;
    MeterRecordBuilder record_;
    std::string scratch_[5];  // texts of values that are no text, for the message lookup
    std::string message_;     // the message looked up
};

}  // namespace zav
