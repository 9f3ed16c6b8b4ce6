/*
 * Builds and reads records laid out by a RecordLayout: a fixed area where number fields sit at
 * byte positions, then each text field in order, each ended by one zero byte. RecordLayout
 * collects fields and a name index; RecordBuilder fills a zeroed fixed area and gathers texts as
 * views, then Lay writes the whole record in one pass. RecordReader reads fields from a record,
 * finding texts lazily and caching them. Builder and reader hold the layout through a shared
 * pointer, so it lives as long as they do.
 */
#include "palmdb/record_codec.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/byte_scan.h"
#include "core/errors.h"
#include "core/number.h"
#include "core/text.h"

namespace zav {

// Text fields are numbered 1, 2, ... in the order added; number fields take the given byte
// position, or the end of the fixed area when position is negative, so fields may overlap or leave
// gaps. A field of size 4 placed at 10 raises the fixed size to at least 14.
void RecordLayout::AddField(std::int32_t fieldType, std::string_view fieldName, std::int32_t position) {
    Field field;
    field.FieldType = fieldType;
    field.FieldName = std::string(Trim(fieldName));
    if (fieldType == kFieldText) {
        field.position = textCount_ + 1;
    } else {
        const int size = FieldSize(fieldType);
        field.position = position >= 0 ? position : fixedSize_;
        if (static_cast<std::int64_t>(field.position) + size > 65535) throw RuntimeError(kErrOverflow);
    }
    // Nothing changes before this point: a field that does not fit leaves the layout as it was.
    if (fieldType == kFieldText)
        ++textCount_;
    else
        fixedSize_ = std::max(fixedSize_, field.position + FieldSize(fieldType));
    slots_.push_back({field.FieldType, field.position});
    fields_.push_back(std::move(field));
    // byName_ keeps the first field of a name, since emplace never replaces; firstOfName_ records
    // for each field whether it was that first one.
    firstOfName_.push_back(byName_.emplace(fields_.back().FieldName, FieldCount()).second);
}

const RecordLayout::Field& RecordLayout::FieldAt(int index) const {
    // Field indexes count from 1.
    if (!Has(index)) throw RuntimeError(kErrSubscript);
    return fields_[static_cast<std::size_t>(index) - 1];
}

int RecordLayout::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? 0 : it->second;
}

RecordBuilder::RecordBuilder(std::shared_ptr<const RecordLayout> layout)
    : layout_(std::move(layout)),
      slots_(&layout_->Slot(0)),
      slotCount_(static_cast<std::size_t>(layout_->FieldCount()) + 1),
      fixedSize_(static_cast<std::size_t>(layout_->FixedSize())),
      texts_(static_cast<std::size_t>(layout_->TextCount())),
      owned_(texts_.size()),
      laid_(texts_.size()) {
    // Holding the layout keeps slots_ valid; it is indexed straight by field number, which is why
    // slotCount_ is FieldCount() + 1.
    record_.reserve(fixedSize_ + 256);
}

// owned_ keeps its storage here, so repeated records reuse it.
void RecordBuilder::Begin() {
    record_.assign(fixedSize_, '\0');
    std::fill(texts_.begin(), texts_.end(), std::string_view());
}

void RecordBuilder::NoField(int field) {
    throw RuntimeError(kErrSubscript, std::to_string(field) + " not valid field in Record");
}

void RecordBuilder::SetAnyNumber(int field, const Value& value) {
    // Field 0 is ignored; a number beyond the schema throws.
    if (field == 0) return;
    if (static_cast<std::size_t>(field) >= slotCount_) NoField(field);
    const FieldSlot slot = slots_[field];
    try {
        // Whole numbers and doubles (through CLng) go to Store; other values are converted to the
        // field's byte size and copied in, and types of size 0 take nothing.
        if (const auto* n = std::get_if<std::int32_t>(&value)) return Store(slot, *n);
        if (const auto* n = std::get_if<std::int16_t>(&value)) return Store(slot, *n);
        if (const auto* d = std::get_if<double>(&value)) return Store(slot, CLng(*d));
        const int size = FieldSize(slot.type);
        if (size == 0) return;
        const auto bytes = ValueToBytes(value, size);
        std::memcpy(record_.data() + slot.position, bytes.data(), static_cast<std::size_t>(size));
    } catch (const RuntimeError& e) {
        // A value too large for its field says which field it was.
        if (e.Number() != kErrOverflow) throw;
        throw RuntimeError(kErrOverflow, "Overflow in field " + layout_->FieldAt(field).FieldName);
    }
}

void RecordBuilder::SetText(int field, std::string_view value) {
    if (static_cast<std::size_t>(field) >= slotCount_) NoField(field);
    const FieldSlot slot = slots_[field];
    // Number fields ignore text. A text field's position is its ordinal from 1; the value is
    // copied into owned_, so the caller's text need not outlive the call.
    if (slot.type != kFieldText) return;
    const auto ordinal = static_cast<std::size_t>(slot.position) - 1;
    owned_[ordinal].assign(value);
    texts_[ordinal] = owned_[ordinal];
}

void RecordBuilder::SetTextView(int field, const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return SetTextView(field, std::string_view(*text));
    // Non-string values are turned into text in scratch_ first.
    if (field != 0) SetText(field, ValueTextView(value, scratch_));
}

std::string_view RecordBuilder::Lay() {
    // Each text counts its zero byte; dropped zero bytes make the record shorter, hence the final
    // resize. Fixed size 8 with texts "ab" and "" gives 8 + 3 + 1 = 12 bytes.
    std::size_t size = fixedSize_;
    for (const std::string_view text : texts_) size += text.size() + 1;
    record_.resize(size);
    char* at = record_.data() + fixedSize_;
    for (std::size_t ordinal = 0; ordinal < texts_.size(); ++ordinal) {
        const std::string_view text = texts_[ordinal];
        char* const start = at;
        if (text.empty()) {
        } else if (std::memchr(text.data(), '\0', text.size()) == nullptr) [[likely]] {
            CopyBytes(at, text.data(), text.size());
            at += text.size();
        } else {  // a zero byte would end the text: they are dropped
            for (const char c : text)
                if (c != '\0') *at++ = c;
        }
        // laid_ keeps each text's written length, without dropped zero bytes.
        laid_[ordinal] = static_cast<std::uint32_t>(at - start);
        *at++ = '\0';
    }
    record_.resize(static_cast<std::size_t>(at - record_.data()));
    // The view stays valid until the builder's record changes again.
    return record_;
}

RecordReader::RecordReader(std::shared_ptr<const RecordLayout> layout, const std::string& record)
    : layout_(std::move(layout)), record_(record) {}

std::string_view RecordReader::Text(int field, std::string& scratch) const {
    const FieldSlot& s = layout_->Slot(field);
    if (s.type == kFieldText) return TextView(field);
    if (FieldSize(s.type) == 0) return {};
    // The digits straight into the scratch text's storage, which stays large enough for any number.
    if (scratch.size() < 16) scratch.resize(16);
    char* digits = scratch.data();
    return {digits, static_cast<std::size_t>(std::to_chars(digits, digits + 16, Long(field)).ptr - digits)};
}

void RecordReader::FindTexts(std::size_t ordinal) const {
    // Reading text n parses texts only up to n, once, and keeps them in texts_.
    const std::string_view record(record_);
    while (texts_.size() < ordinal) texts_.push_back(NextRecordText(record, next_, more_));
}

std::int32_t RecordReader::TextLong(int field) const {
    // Any run-time error from Val or CLng reads as 0.
    try {
        return CLng(Val(TextView(field)));
    } catch (const RuntimeError&) {
        return 0;
    }
}

}  // namespace zav
