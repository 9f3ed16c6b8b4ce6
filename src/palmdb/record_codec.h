// The typed-record codec: where each field of a schema lies in a record (RecordLayout), a record laid
// by field position (RecordBuilder) and a record read by field position (RecordReader). A record is
//   [fixed area: numbers at their offsets, other bytes 0][text 1][0][text 2][0]...[text n][0]
// Numbers are big-endian (byte_codec.h); texts follow the fixed area in ordinal order, each ended by one
// zero byte. clsPalmDB keeps its schema as a layout; a converter that writes or reads many records of one
// schema finds its fields by name once and then builds or reads by position.
//
// A layout is built field by field and then shared as const (std::shared_ptr<const RecordLayout>, see
// clsPalmDB::Layout): a shared layout never changes (a schema change makes a new one), so a builder or
// reader over it, and a worker thread given it, reads it safely. Builders and readers never talk to the
// user: what they cannot do they throw, and the driver reports it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/no_case.h"
#include "core/values.h"
#include "palmdb/byte_codec.h"

namespace zav {

// Field type codes of a schema.
enum PalmFieldType : std::int32_t { kFieldText = 0, kFieldInt8 = 1, kFieldInt16 = 2, kFieldInt32 = 3 };
// The type of field 0, the field a schema lacks: read as nothing and written as nothing.
constexpr std::int32_t kNoField = -1;

// The bytes of a number field of `type`: 1, 2 or 4; 0 for a text and for any other type.
constexpr int FieldSize(std::int32_t type) {
    return type == kFieldInt8 ? 1 : type == kFieldInt16 ? 2 : type == kFieldInt32 ? 4 : 0;
}

// Where one field lies in a record.
struct FieldSlot {
    std::int32_t type = kNoField;  // PalmFieldType, or kNoField
    std::int32_t position = 0;     // numbers: byte offset from 0; texts: ordinal among the texts from 1
};

// A number field's value in `record`: 1 and 2 bytes unsigned, 4 bytes signed (BytesToNumber); 0 when
// the field lies (partly) past the record's end, and for a field that is no number.
inline std::int32_t FieldNumber(std::string_view record, FieldSlot slot) {
    const auto at = static_cast<std::size_t>(slot.position);
    switch (slot.type) {
        case kFieldInt8:
            return at + 1 <= record.size() ? static_cast<unsigned char>(record[at]) : 0;
        case kFieldInt16:
            return at + 2 <= record.size() ? static_cast<std::int32_t>(GetBE16(record, at)) : 0;
        case kFieldInt32:
            return at + 4 <= record.size() ? static_cast<std::int32_t>(GetBE32(record, at)) : 0;
        default:
            return 0;
    }
}

// The next text of a record's text area, starting at `pos`: up to its zero byte (`pos` moves past it), or
// the rest of the record when no zero byte ends it (then `more` goes false: every later text is empty).
// An empty text while `more` is false.
inline std::string_view NextRecordText(std::string_view record, std::size_t& pos, bool& more) {
    if (!more) return {};
    const std::size_t zero = record.find('\0', pos);
    if (zero == std::string_view::npos) {
        more = false;  // no terminator to move past: every later text is empty
        return record.substr(pos);
    }
    const std::string_view text = record.substr(pos, zero - pos);
    pos = zero + 1;
    return text;
}

// The fields of a schema, by index from 1, and where each lies.
class RecordLayout {
  public:
    struct Field {
        std::int32_t FieldType = 0;
        std::int32_t position = 0;  // as FieldSlot::position
        std::string FieldName;
    };

    // Appends a field. Numbers go to byte `position` when it is 0 or more, else after the fields
    // declared so far; texts take the next ordinal. Other type codes make a field of size 0 that is
    // never read or written. The name is kept without leading and trailing spaces.
    // THROWS RuntimeError(6) when a number would reach past byte 65,535 (nothing is added).
    void AddField(std::int32_t fieldType, std::string_view fieldName, std::int32_t position);

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    bool Has(int field) const { return field >= 1 && field <= FieldCount(); }
    // THROWS RuntimeError(9) unless Has(index).
    const Field& FieldAt(int index) const;
    // Where field `field` lies; field 0 is no field (type kNoField). REQUIRES: 0 <= field <= FieldCount().
    const FieldSlot& Slot(int field) const { return slots_[static_cast<std::size_t>(field)]; }
    // The first field whose name equals `name` without regard to case; 0 when there is none.
    int Find(std::string_view name) const;
    // False for a field whose name an earlier field has: it is reached by position only. REQUIRES: Has(field).
    bool FirstOfName(int field) const { return firstOfName_[static_cast<std::size_t>(field) - 1]; }
    int FixedSize() const { return fixedSize_; }
    int TextCount() const { return textCount_; }

  private:
    std::vector<Field> fields_;
    std::vector<FieldSlot> slots_{FieldSlot{}};                             // by field index; 0 is no field
    std::vector<bool> firstOfName_;                                         // per field from 1
    std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> byName_;  // name -> first field index
    int fixedSize_ = 0;
    int textCount_ = 0;
};

// A record built in one pass by field position: numbers go into the fixed area as they are set, texts
// are kept by ordinal and laid after the fixed area once, by Lay (the bytes clsPalmDB's SetItem calls
// give a new record, zero bytes dropped, without rescanning the record for each text).
class RecordBuilder {
  public:
    explicit RecordBuilder(std::shared_ptr<const RecordLayout> layout);

    const RecordLayout& Layout() const { return *layout_; }
    // A new record: the fixed area of zero bytes, every text empty.
    void Begin();
    // A number field (field 0: left out; a text field keeps no number). The value is stored as the record
    // stores it: its low 8, 16 or all 32 bits. THROWS RuntimeError(9) "<field> not valid field in Record"
    // for a field the layout lacks.
    void SetNumber(int field, std::int32_t value) {
        if (static_cast<std::size_t>(field) < slotCount_) [[likely]]
            Store(slots_[field], value);
        else
            NoField(field);
    }
    // The same for any value. THROWS RuntimeError(6) "Overflow in field <name>" when it does not fit.
    // (A number, a whole double within 32 bits among them, is stored here; the rest the general way.)
    void SetNumber(int field, const Value& value) {
        if (static_cast<std::size_t>(field) < slotCount_) [[likely]] {
            const FieldSlot slot = slots_[field];
            if (const auto* d = std::get_if<double>(&value);
                d != nullptr && *d >= -2147483648.0 && *d <= 2147483647.0 && *d == static_cast<std::int32_t>(*d))
                return Store(slot, static_cast<std::int32_t>(*d));
            if (const auto* n = std::get_if<std::int32_t>(&value)) return Store(slot, *n);
            if (const auto* n = std::get_if<std::int16_t>(&value)) return Store(slot, *n);
        }
        SetAnyNumber(field, value);
    }
    // A text field (field 0: left out; a number field keeps no text), its text copied. THROWS as SetNumber.
    void SetText(int field, std::string_view text);
    void SetText(int field, const std::string& text) { SetText(field, std::string_view(text)); }
    // The same without a copy: REQUIRES `text` (or the text `value` holds) to stay as it is until Lay.
    // A value that is no text is copied as its text.
    void SetTextView(int field, std::string_view text) {
        if (static_cast<std::size_t>(field) < slotCount_) [[likely]] {
            const FieldSlot slot = slots_[field];
            if (slot.type == kFieldText) texts_[static_cast<std::size_t>(slot.position) - 1] = text;
        } else {
            NoField(field);
        }
    }
    void SetTextView(int field, const std::string& text) { SetTextView(field, std::string_view(text)); }
    void SetTextView(int field, const Value& value);
    // Lays the texts after the fixed area, their zero bytes dropped: the record's bytes, until the next
    // Begin.
    std::string_view Lay();
    // The size of text `ordinal` (from 1) in the record laid last. REQUIRES: 1 <= ordinal <= TextCount().
    std::uint32_t LaidTextSize(int ordinal) const { return laid_[static_cast<std::size_t>(ordinal) - 1]; }

  private:
    [[gnu::cold, noreturn]] static void NoField(int field);
    // SetNumber of any value the general way.
    void SetAnyNumber(int field, const Value& value);
    void Store(FieldSlot slot, std::int32_t value) {
        const auto v = static_cast<std::uint32_t>(value);
        char* at = record_.data() + slot.position;
        switch (slot.type) {
            case kFieldInt8:
                at[0] = static_cast<char>(v & 0xFF);
                break;
            case kFieldInt16:
                at[0] = static_cast<char>((v >> 8) & 0xFF);
                at[1] = static_cast<char>(v & 0xFF);
                break;
            case kFieldInt32:
                at[0] = static_cast<char>(v >> 24);
                at[1] = static_cast<char>((v >> 16) & 0xFF);
                at[2] = static_cast<char>((v >> 8) & 0xFF);
                at[3] = static_cast<char>(v & 0xFF);
                break;
            default:
                break;  // texts are set by SetText; no field and other types hold nothing
        }
    }

    std::shared_ptr<const RecordLayout> layout_;
    const FieldSlot* slots_;  // the layout's, by field index from 0 (no field)
    std::size_t slotCount_;   // FieldCount() + 1
    std::size_t fixedSize_;
    std::vector<std::string_view> texts_;  // the record's texts by ordinal from 0 (until Lay)
    std::vector<std::string> owned_;       // by ordinal: the copies of texts SetText keeps
    std::vector<std::uint32_t> laid_;      // by ordinal: the texts' sizes as Lay laid them
    std::string record_;
    std::string scratch_;
};

// Reads fields by position from the record held in `record`, a buffer records are read into (such as
// clsPalmDB::RawData()): numbers from the record as it stands, texts as found by Load, in one scan and
// only as far as the texts read (as clsPalmDB::GetString finds them).
class RecordReader {
  public:
    // REQUIRES: `record` outlives the reader.
    RecordReader(std::shared_ptr<const RecordLayout> layout, const std::string& record);

    const RecordLayout& Layout() const { return *layout_; }
    // Takes the record as it now is; call after each change of the record, before reading a text.
    void Load() {
        texts_.clear();
        next_ = static_cast<std::size_t>(layout_->FixedSize());
        more_ = next_ <= record_.size();
    }
    // A text field's text as a view, valid until the next Load (empty for field 0 and for a number field).
    // REQUIRES for this and the readers below: 0 <= field <= Layout().FieldCount().
    std::string_view TextView(int field) const {
        const FieldSlot& s = layout_->Slot(field);
        if (s.type != kFieldText) return {};
        const auto ordinal = static_cast<std::size_t>(s.position);
        if (ordinal > texts_.size()) FindTexts(ordinal);
        return texts_[ordinal - 1];
    }
    // ValueText(clsPalmDB::Item) of the field: a text field's text (valid until the next Load), a number in
    // decimal (written into the storage of `scratch`), empty for field 0.
    std::string_view Text(int field, std::string& scratch) const;
    // The field's value as a 32-bit number: a number field's value, a text field's through Val (0 when it
    // does not fit), 0 for field 0, as CLng(ValueNumber(clsPalmDB::Item)) with overflow read as 0.
    std::int32_t Long(int field) const {
        const FieldSlot& s = layout_->Slot(field);
        if (s.type == kFieldText) return TextLong(field);
        return FieldNumber(record_, s);
    }

  private:
    std::int32_t TextLong(int field) const;
    // Finds the record's texts up to the `ordinal`-th.
    void FindTexts(std::size_t ordinal) const;

    std::shared_ptr<const RecordLayout> layout_;
    const std::string& record_;
    // The current record's texts found so far, by ordinal from 0, and where the next one starts (none
    // when `more_` is false: every later text is empty).
    mutable std::vector<std::string_view> texts_;
    mutable std::size_t next_ = 0;
    mutable bool more_ = false;
};

}  // namespace zav
