#include "hostformats/rec_type.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/errors.h"
#include "core/text.h"
#include "hostformats/column_digits.h"
#include "hostformats/field_put.h"

namespace zav {

using namespace column_digits;
using field_put::PutValue;

namespace {

const zav::Value kEmpty;

}  // namespace

void clsRecType::SetID(std::int16_t position, std::int16_t length, std::string value) {
    RIPos = position;
    RILen = length;
    RIValue = std::move(value);
}

void clsRecType::AddField(std::string fieldName, std::int16_t fieldType, std::int16_t fieldPos, std::int16_t fieldLen) {
    clsField field;
    field.FieldName = std::move(fieldName);
    field.FieldType = fieldType;
    field.FieldPos = fieldPos == 0 ? static_cast<std::int16_t>(iLastPos_ + 1) : fieldPos;
    field.FieldLen = fieldLen;
    iLastPos_ = static_cast<std::int16_t>(iLastPos_ + fieldLen);
    index_.emplace(field.FieldName, static_cast<int>(colFields_.size()));
    exact_.emplace(field.FieldName, static_cast<int>(colFields_.size()));
    spans_.push_back({static_cast<std::size_t>(field.FieldPos >= 1 ? field.FieldPos - 1 : 0),
                      static_cast<std::size_t>(std::max<int>(field.FieldLen, 0))});
    if (spans_.back().start < recordEnd_) disjoint_ = false;
    recordEnd_ = std::max(recordEnd_, spans_.back().start + spans_.back().width);
    changed_.push_back(1);
    cutAt_.push_back(0);
    assembledValid_ = false;
    const bool whole =
        field.FieldType == kHostInteger || field.FieldType == kHostLong || field.FieldType == kHostZeroPadded;
    if (whole) wholeFields_.push_back(colFields_.size());
    colFields_.push_back(std::move(field));
    if (whole) MarkWholeColumns(colFields_.size() - 1);
    colValues_.emplace_back();
    stored_.push_back(0);
    pending_.push_back(0);
    tooLargeAt_.push_back(0);
}

void clsRecType::Parse(std::string_view buffer) {
    // Every field pending: its stored_ and tooLargeAt_ are set when it is extracted, before any reading.
    extra_.Clear();
    assembledValid_ = false;
    cvarBuffer.assign(buffer);
    std::fill(pending_.begin(), pending_.end(), 1);
    tooLarge_.clear();
    tooLargeKnown_ = false;
}

void clsRecType::Extract(std::size_t i) const {
    bool tooLarge = false;
    colValues_[i] = colFields_[i].Extract(cvarBuffer, &tooLarge);
    stored_[i] = 1;
    changed_[i] = 1;
    pending_[i] = 0;
    tooLargeAt_[i] = tooLarge ? 1 : 0;
}

void clsRecType::MarkWholeColumns(std::size_t i) {
    const Span span = spans_[i];
    wholeColumns_.Mark(span.start, span.width, colFields_[i].FieldType == kHostInteger ? 4 : 9);
}

const std::vector<std::string>& clsRecType::TooLargeFields() const {
    // A line whose whole-number fields hold only blanks and digits, none more digits after the leading
    // zeros than a number of its kind can have, holds nothing too large: the usual line ends here.
    if (!tooLargeKnown_ && wholeColumns_.Plain(cvarBuffer)) tooLargeKnown_ = true;
    if (!tooLargeKnown_) {
        // Only whole-number fields can hold a number too large to read. A field still to be read whose
        // text is blanks and digits, with no more digits after its leading zeros than any number of its
        // kind holds, needs no reading for that: the usual line reads nothing here.
        for (const std::size_t i : wholeFields_) {
            if (pending_[i] && SmallDigits(ColumnText(i), colFields_[i].FieldType == kHostInteger ? 4 : 9)) continue;
            Slot(i);
            if (tooLargeAt_[i]) tooLarge_.push_back(colFields_[i].FieldName);
        }
        tooLargeKnown_ = true;
    }
    return tooLarge_;
}

int clsRecType::FieldIndex(std::string_view fieldName) const {
    const auto nameAt = [this](int i) -> const std::string& {
        return colFields_[static_cast<std::size_t>(i)].FieldName;
    };
    if (const int known = names_.Find(fieldName, nameAt); known >= 0) return known;
    int found = -1;
    if (const auto exact = exact_.find(fieldName); exact != exact_.end()) {
        found = exact->second;
    } else if (const auto it = index_.find(fieldName); it != index_.end()) {
        found = it->second;
    }
    if (found >= 0) names_.Remember(fieldName, found);
    return found;
}

const zav::Value& clsRecType::Value(std::string_view fieldName) const {
    const int i = FieldIndex(fieldName);
    if (i >= 0) {
        const zav::Value* slot = Slot(static_cast<std::size_t>(i));
        return slot != nullptr ? *slot : kEmpty;
    }
    const zav::Value* v = extra_.Find(fieldName);
    return v != nullptr ? *v : kEmpty;
}

void clsRecType::Value(std::string_view fieldName, zav::Value value) {
    const int i = FieldIndex(fieldName);
    if (i >= 0) {
        Receive(static_cast<std::size_t>(i)) = std::move(value);
    } else if (zav::Value* v = extra_.Find(fieldName)) {
        *v = std::move(value);
    } else {
        extra_.Append(std::string(fieldName), std::move(value));
    }
}

namespace {
// A stored value's text as TextView gives it.
std::string_view TextOfValue(const zav::Value* value, std::string& scratch) {
    if (value == nullptr) return {};
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    scratch = ValueText(*value);
    return scratch;
}
}  // namespace

std::string_view clsRecType::TextView(std::string_view fieldName, std::string& scratch) const {
    if (const int i = FieldIndex(fieldName); i >= 0) return TextAt(i, scratch);
    return TextOfValue(extra_.Find(fieldName), scratch);
}

std::string_view clsRecType::StoredTextAt(int index, std::string& scratch) const {
    if (index < 0) return {};
    const auto at = static_cast<std::size_t>(index);
    if (pending_[at]) {
        // What Extract would keep, read without storing it: a text field's columns; a zero-padded
        // field's plain digits printed as the number they read as.
        const std::int16_t type = colFields_[at].FieldType;
        if (type == kHostText) return ColumnText(at);
        if (type == kHostZeroPadded) {
            // Digits only, no more than nine after the leading zeros: those nine are the number's text.
            const std::string_view text = ColumnText(at);
            std::size_t first = 0;
            while (first + 1 < text.size() && text[first] == '0') ++first;
            if (!text.empty() && text.size() - first <= 9 && AllDigits(text.substr(first))) return text.substr(first);
        }
        if (type == kHostZeroPadded)
            if (const auto n = PlainDigits(ColumnText(at), cvarBuffer.data())) {
                char digits[16];
                char* end = std::to_chars(digits, digits + sizeof digits, *n).ptr;
                scratch.assign(digits, static_cast<std::size_t>(end - digits));
                return scratch;
            }
    }
    return TextOfValue(Slot(at), scratch);
}

double clsRecType::NumberAt(int index) const {
    if (index < 0) return 0;
    if (pending_[static_cast<std::size_t>(index)] &&
        colFields_[static_cast<std::size_t>(index)].FieldType == kHostZeroPadded)
        if (const auto n = PlainDigits(ColumnText(static_cast<std::size_t>(index)), cvarBuffer.data()))
            return *n;  // what Extract reads
    const zav::Value* value = Slot(static_cast<std::size_t>(index));
    try {
        return value != nullptr ? ValueNumber(*value) : 0;
    } catch (const RuntimeError&) {
        return 0;
    }
}

double clsRecType::Number(std::string_view fieldName) const {
    if (const int i = FieldIndex(fieldName); i >= 0) return NumberAt(i);
    try {
        return ValueNumber(Value(fieldName));
    } catch (const RuntimeError&) {
        return 0;
    }
}

int clsRecType::Init() {
    ClearValues();
    return 0;
}

void clsRecType::ClearFields() {
    colFields_.clear();
    wholeFields_.clear();
    wholeColumns_.Clear();
    spans_.clear();
    recordEnd_ = 0;
    disjoint_ = true;
    changed_.clear();
    cutAt_.clear();
    cutCount_ = 0;
    assembledValid_ = false;
    colValues_.clear();
    stored_.clear();
    pending_.clear();
    tooLargeAt_.clear();
    index_.clear();
    exact_.clear();
    names_.Clear();
    iLastPos_ = 0;
}

void clsRecType::ClearValues() {
    TooLargeFields();  // what the parsed line held stays known
    std::fill(stored_.begin(), stored_.end(), 0);
    assembledValid_ = false;
    std::fill(pending_.begin(), pending_.end(), 0);
    extra_.Clear();
}

std::string clsRecType::Buffer(int padTo) {
    std::string line;
    AssembleInto(line, padTo);
    return line;
}

void clsRecType::AssembleInto(std::string& line, int padTo) {
    line.clear();  // empty, should a value not be formatted
    if (assembledValid_ && padTo == assembledPad_)
        RefreshAssembled();
    else
        AssembleAll(padTo);
    line.assign(assembled_, 0, assembledLength_);
}

void clsRecType::AssembleAll(int padTo) {
    assembledValid_ = false;
    std::fill(cutAt_.begin(), cutAt_.end(), 0);
    cutCount_ = 0;
    // The line reaches to the end of the last field with a value (or to `padTo`), blank where no field
    // writes: blanks as far as any field reaches, cut to that length at the end.
    std::size_t length = padTo >= 1 ? static_cast<std::size_t>(padTo) : 0;
    assembled_.assign(std::max(length, recordEnd_), ' ');
    std::size_t i = 0;
    try {
        for (; i < colFields_.size(); ++i) {
            changed_[i] = 0;
            const zav::Value* slot = Slot(i);
            if (slot == nullptr) continue;
            const Span span = spans_[i];
            length = std::max(length, span.start + span.width);
            if (!PutValue(colFields_[i], assembled_, span.start, span.width, *slot)) {
                cutAt_[i] = 1;
                ++cutCount_;
            }
        }
    } catch (const RuntimeError&) {
        CollectCut(i);
        throw;
    }
    CollectCut(i);
    assembledLength_ = length;
    assembledPad_ = padTo;
    assembledValid_ = disjoint_;
}

void clsRecType::RefreshAssembled() {
    // The fields that kept their values keep their columns; the others are written again.
    std::size_t i = 0;
    try {
        for (; i < colFields_.size(); ++i) {
            if (!changed_[i]) continue;
            changed_[i] = 0;
            const zav::Value* slot = Slot(i);
            if (slot == nullptr) continue;
            const Span span = spans_[i];
            assembledLength_ = std::max(assembledLength_, span.start + span.width);
            const unsigned char cut = PutValue(colFields_[i], assembled_, span.start, span.width, *slot) ? 0 : 1;
            cutCount_ = cutCount_ + cut - cutAt_[i];
            cutAt_[i] = cut;
        }
    } catch (const RuntimeError&) {
        assembledValid_ = false;
        CollectCut(i);
        throw;
    }
    CollectCut(colFields_.size());
}

void clsRecType::CollectCut(std::size_t end) {
    cut_.clear();
    if (cutCount_ == 0) return;
    for (std::size_t i = 0; i < end; ++i)
        if (cutAt_[i]) cut_.push_back(colFields_[i].FieldName);
}

}  // namespace zav
