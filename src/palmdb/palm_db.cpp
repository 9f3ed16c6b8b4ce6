/*
 * Holds one record in record_: a fixed area of numeric fields followed by zero-terminated texts,
 * described by a RecordLayout that can be shared. Fields are reached by index or by name; names go
 * through the names_ cache before the layout is searched. Values are converted by field type, with
 * text fields addressed by their ordinal among the texts. Records move through an IPalmFile,
 * either a Palm database or a VFS container, which CreateDB or OpenDB must set up first. The
 * accessors that delegate to it throw when none is open.
 */
#include "palmdb/palm_db.h"

#include <algorithm>
#include <cstring>

#include "core/errors.h"
#include "core/frontend.h"
#include "core/identity.h"
#include "core/text.h"
#include "palmdb/palm_file_pdb.h"
#include "palmdb/palm_file_vfs.h"

namespace zav {

namespace {

// `value` as text without zero bytes.
std::string TextWithoutZeros(std::string_view value) {
    std::string text(value);
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

}  // namespace

// A fresh object starts with an empty layout and no open container.
clsPalmDB::clsPalmDB() : layout_(std::make_shared<RecordLayout>()) {}
clsPalmDB::~clsPalmDB() = default;

void clsPalmDB::ClearSchema() {
    // A new layout object is made instead of clearing the old one, so anything sharing the old
    // layout keeps its fields.
    layout_ = std::make_shared<RecordLayout>();
    names_.Clear();
}

void clsPalmDB::AddField(std::int32_t fieldType, std::string_view fieldName, std::int32_t position) {
    // Only this object changes its layout, so a count of 1 here stays 1: nobody else holds it.
    if (layout_.use_count() != 1) layout_ = std::make_shared<RecordLayout>(*layout_);
    layout_->AddField(fieldType, fieldName, position);
}

// Returns the index when the layout has that field, else 0, which means no field.
int clsPalmDB::FindItem(int index) const { return layout_->Has(index) ? index : 0; }

// nameAt lets the cache check a remembered index against the layout. Only names that are found are
// remembered, so an unknown name is searched again on every call.
int clsPalmDB::FindItem(std::string_view name) const {
    const auto nameAt = [this](int index) -> const std::string& { return layout_->FieldAt(index).FieldName; };
    if (const int known = names_.Find(name, nameAt); known > 0) return known;
    const int found = layout_->Find(name);
    if (found != 0) names_.Remember(name, found);
    return found;
}

const std::string& clsPalmDB::FieldName(int index) const { return FieldAt(index).FieldName; }

// Text fields are read by ordinal through GetString. An Int8 value is narrowed to int16 before it
// is returned.
Value clsPalmDB::ItemAt(int index) const {
    const FieldSlot& f = layout_->Slot(index);
    switch (f.type) {
        case kFieldText:
            return GetString(f.position);
        case kFieldInt8:
            return static_cast<std::int16_t>(FieldNumber(record_, f));
        case kFieldInt16:
        case kFieldInt32:
            return FieldNumber(record_, f);
        default:
            return {};  // no field, or a field of size 0
    }
}

void clsPalmDB::SetItem(std::string_view key, const Value& value) {
    const int index = FindItem(key);
    // An unknown field only shows a message and returns; nothing is thrown and the record is
    // unchanged.
    if (index == 0) {
        CurrentFrontend().ShowMessage(std::string(key) + " not valid field in Record", kAppTitle);
        return;
    }
    SetItemAt(index, value);
}

void clsPalmDB::SetItem(int index, const Value& value) {
    if (FindItem(index) == 0) {
        CurrentFrontend().ShowMessage(std::to_string(index) + " not valid field in Record", kAppTitle);
        return;
    }
    SetItemAt(index, value);
}

// Other errors pass through unchanged; only an overflow is rethrown with the field's name.
void clsPalmDB::SetItemAt(int index, const Value& value) {
    try {
        StoreField(layout_->Slot(index), value);
    } catch (const RuntimeError& e) {
        // A value too large for its field says which field it was.
        if (e.Number() != kErrOverflow) throw;
        throw RuntimeError(kErrOverflow, "Overflow in field " + FieldName(index));
    }
}

void clsPalmDB::StoreField(const FieldSlot& f, const Value& value) {
    switch (f.type) {
        case kFieldText:
            // A value that is not already text is converted with ValueText.
            if (const auto* text = std::get_if<std::string>(&value))
                SetString(f.position, *text);
            else
                SetString(f.position, ValueText(value));
            break;
        case kFieldInt8:
            SetInt8(f.position, value);
            break;
        case kFieldInt16:
            SetInt16(f.position, value);
            break;
        case kFieldInt32:
            SetInt32(f.position, value);
            break;
        default:
            break;  // a field of size 0 holds nothing
    }
}

// The views point into record_ and are only valid until it changes. When the record is shorter
// than the fixed area, more starts out false.
void clsPalmDB::TextSpans(std::vector<std::string_view>& out) const {
    out.clear();
    const std::string_view rec(record_);
    std::size_t pos = static_cast<std::size_t>(FixedSize());
    bool more = pos <= rec.size();
    for (int i = 0; i < TextCount(); ++i) out.push_back(NextRecordText(rec, pos, more));
}

// Builds the name and value list for the current record. Text fields are indexed by their 1-based
// ordinal into the spans.
Values clsPalmDB::GetValues() const {
    const RecordLayout& layout = *layout_;
    Values values;
    values.Reserve(static_cast<std::size_t>(layout.FieldCount()));
    std::vector<std::string_view> texts;
    TextSpans(texts);
    for (int i = 1; i <= layout.FieldCount(); ++i) {
        if (!layout.FirstOfName(i)) continue;  // a later field of the same name is reached by position only
        const FieldSlot& f = layout.Slot(i);
        Value v;
        switch (f.type) {
            case kFieldText:
                v = std::string(texts[static_cast<std::size_t>(f.position) - 1]);
                break;
            case kFieldInt8:
                v = static_cast<std::int16_t>(FieldNumber(record_, f));
                break;
            case kFieldInt16:
            case kFieldInt32:
                v = FieldNumber(record_, f);
                break;
            default:
                break;
        }
        values.Append(layout.FieldAt(i).FieldName, std::move(v));
    }
    return values;
}

namespace {

// Stores `length` bytes of `value` at `offset` of `record`.
int StoreBytes(std::string& record, int offset, const Value& value, int length) {
    // Writing outside the record throws kErrInvalidCall; the record is never grown here.
    if (offset < 0 || static_cast<std::size_t>(offset) + length > record.size()) throw RuntimeError(kErrInvalidCall);
    const auto bytes = ValueToBytes(value, length);
    std::memcpy(record.data() + offset, bytes.data(), static_cast<std::size_t>(length));
    return offset + length;
}

std::int32_t LoadNumber(const std::string& record, int offset, int length) {
    // A read outside the record quietly gives 0.
    if (offset < 0 || static_cast<std::size_t>(offset) + length > record.size()) return 0;
    return BytesToNumber(record, static_cast<std::size_t>(offset), length);
}

}  // namespace

int clsPalmDB::SetInt8(int offset, const Value& value) { return StoreBytes(record_, offset, value, 1); }

int clsPalmDB::SetInt16(int offset, const Value& value) {
    // A 16-bit value written exactly at the end grows the record: size 6 at offset 6 becomes size
    // 8 before the store.
    if (offset >= 0 && record_.size() == static_cast<std::size_t>(offset)) record_.append(2, '\0');
    return StoreBytes(record_, offset, value, 2);
}

int clsPalmDB::SetInt32(int offset, const Value& value) { return StoreBytes(record_, offset, value, 4); }

std::int32_t clsPalmDB::GetInt8(int offset) const { return LoadNumber(record_, offset, 1); }
std::int32_t clsPalmDB::GetInt16(int offset) const { return LoadNumber(record_, offset, 2); }
std::int32_t clsPalmDB::GetInt32(int offset) const { return LoadNumber(record_, offset, 4); }

void clsPalmDB::SetString(int ordinal, std::string_view value) {
    // The part after the fixed area splits at every zero byte into pieces; piece `ordinal` is replaced
    // and the pieces joined again, which is replacing its bytes in place.
    const std::size_t fixed = static_cast<std::size_t>(FixedSize());
    // Unlike GetString, a bad ordinal or a record with no text area throws.
    if (ordinal < 1 || record_.size() <= fixed) throw RuntimeError(kErrSubscript);
    // Texts are short: a plain scan beats a library search call per text.
    const char* bytes = record_.data();
    const std::size_t size = record_.size();
    std::size_t begin = fixed;
    // Worked example with a fixed size of 4 and texts "ab" and "cd" stored after it. For ordinal
    // 2, skip is 1: begin passes 'a' and 'b', the zero at 6 drops skip to 0, and the loop leaves
    // begin at 7, on 'c'.
    for (int skip = ordinal - 1; skip > 0; ++begin) {
        if (begin >= size) throw RuntimeError(kErrSubscript);
        if (bytes[begin] == '\0') --skip;
    }
    std::size_t end = begin;
    while (end < size && bytes[end] != '\0') ++end;
    // Zero bytes are removed from the new value, since each one would split it into extra texts
    // and shift the ordinals of every later text.
    if (value.find('\0') == std::string_view::npos)
        record_.replace(begin, end - begin, value);
    else
        record_.replace(begin, end - begin, TextWithoutZeros(value));
}

// Out-of-range ordinals give "". A last text with no terminator runs to the end of the record.
std::string clsPalmDB::GetString(int ordinal) const {
    std::size_t pos = static_cast<std::size_t>(FixedSize());
    if (ordinal < 1 || pos > record_.size()) return "";
    for (int i = 1; i < ordinal; ++i) {
        const std::size_t zero = record_.find('\0', pos);
        if (zero == std::string::npos) return "";
        pos = zero + 1;
    }
    const std::size_t end = record_.find('\0', pos);
    return record_.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
}

// Cuts the record back to offset (a shorter record is kept as it is), then adds the text and its
// terminator, padding to an even length when asked. The new size is returned as the next offset.
// Example: offset 10 with "ab" gives 13 bytes, padded to 14.
int clsPalmDB::AppendString(int offset, std::string_view value, bool padEven) {
    if (offset < 0) throw RuntimeError(kErrInvalidCall);
    record_.resize(std::min(record_.size(), static_cast<std::size_t>(offset)));
    record_ += TextWithoutZeros(value);
    record_ += '\0';
    if (padEven && record_.size() % 2 != 0) record_ += '\0';
    return static_cast<int>(record_.size());
}

std::int16_t clsPalmDB::CreateDB(int type, const std::filesystem::path& name, const std::string& title,
                                 const std::string& creator, const std::string& dbType, std::int32_t presize,
                                 const std::string& appInfo, const std::string& sortInfo) {
    // The previous container is dropped here without going through CloseDB.
    file_.reset();
    type_ = type;
    // Any type other than kContainerPDB gets a VFS container.
    if (type == kContainerPDB)
        file_ = std::make_unique<clsPalmFilePDB>();
    else
        file_ = std::make_unique<clsPalmFileVFS>();
    return file_->CreateFile(name, title, creator, dbType, presize, appInfo, sortInfo);
}

std::int16_t clsPalmDB::OpenDB(const std::filesystem::path& name, int type) {
    file_.reset();
    // Type -1 means detect: the VFS test runs first, and anything else is opened as a Palm
    // database. On failure it returns -1 with no container left open.
    if (type == -1) {
        if (clsPalmFileVFS().TestFileType(name)) {
            type = kContainerVFS;
        } else {
            // The Palm database test is a full open: keep the object it opened rather than open twice.
            auto pdb = std::make_unique<clsPalmFilePDB>();
            if (pdb->OpenFile(name) != 0) return -1;
            type_ = kContainerPDB;
            file_ = std::move(pdb);
            return 0;
        }
    }
    type_ = type;
    if (type == kContainerVFS)
        file_ = std::make_unique<clsPalmFileVFS>();
    else
        file_ = std::make_unique<clsPalmFilePDB>();
    const std::int16_t result = file_->OpenFile(name);
    // A failed open leaves no container, so later calls through File() throw.
    if (result != 0) file_.reset();
    return result;
}

void clsPalmDB::CloseDB() {
    if (!file_) return;
    // The container is moved out first, so the object counts as closed even if CloseFile throws.
    std::unique_ptr<IPalmFile> file = std::move(file_);
    file->CloseFile();
}

void clsPalmDB::AddNew() {
    // Zeros the fixed area and adds one zero byte per text, so every text field starts empty.
    record_.assign(static_cast<std::size_t>(FixedSize()) + static_cast<std::size_t>(TextCount()), '\0');
}

bool clsPalmDB::WriteData() { return File().WriteRecord(record_); }
bool clsPalmDB::WriteRaw(std::string_view data) { return File().WriteRecord(data); }
bool clsPalmDB::ReadData(std::int32_t recordNumber) { return File().ReadRecord(recordNumber, record_); }
bool clsPalmDB::ReadRaw(std::string& buffer, std::int32_t recordNumber) {
    return File().ReadRecord(recordNumber, buffer);
}

// Every record and header call goes through here, so each one throws kErrBadFileName when no
// container is open.
IPalmFile& clsPalmDB::File() const {
    if (!file_) throw RuntimeError(kErrBadFileName);
    return *file_;
}

void clsPalmDB::Rewind() { File().Rewind(); }
std::int32_t clsPalmDB::RecordCount() const { return File().RecordCount(); }
std::int16_t clsPalmDB::Position255() const { return File().Position255(); }
std::uint64_t clsPalmDB::BytesLeft() const { return File().BytesLeft(); }
std::string clsPalmDB::Title() const { return File().Title(); }
std::string clsPalmDB::Creator() const { return File().Creator(); }
std::string clsPalmDB::DBType() const { return File().DBType(); }
std::string clsPalmDB::AppInfo() const { return File().AppInfo(); }
std::string clsPalmDB::SortInfo() const { return File().SortInfo(); }
PalmDate clsPalmDB::CreateDate() const { return File().CreateDate(); }
PalmDate clsPalmDB::ModifyDate() const { return File().ModifyDate(); }
std::int32_t clsPalmDB::Attributes() const { return File().Attributes(); }

}  // namespace zav
