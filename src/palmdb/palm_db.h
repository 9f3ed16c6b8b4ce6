// clsPalmDB: typed records over a record file (IPalmFile).
//
// A schema is an ordered list of named fields, kept as a RecordLayout (record_codec.h, which also says
// how a record is laid out). The current record is one byte string, built field by field (by name or by
// position) and written, or read and taken apart. Raw access serves records that do not follow the
// schema (index and configuration records). Reads never look outside the record: a number field that
// lies past the record's end reads as 0, a missing text as empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_cache.h"
#include "core/values.h"
#include "palmdb/palm_file.h"
#include "palmdb/record_codec.h"

namespace zav {

// Container types.
enum PalmContainer : int { kContainerPDB = 1, kContainerVFS = 2 };

class clsPalmDB {
  public:
    using Field = RecordLayout::Field;

    clsPalmDB();
    ~clsPalmDB();
    clsPalmDB(const clsPalmDB&) = delete;
    clsPalmDB& operator=(const clsPalmDB&) = delete;

    // Schema.
    void ClearSchema();
    // Appends a field (RecordLayout::AddField). A layout handed out before stays as it was.
    void AddField(std::int32_t fieldType, std::string_view fieldName, std::int32_t position);
    // The schema, shared and never changed after: for builders and readers by position (record_codec.h),
    // which may outlive this object and be used on any thread.
    std::shared_ptr<const RecordLayout> Layout() const { return layout_; }
    // The field index (from 1) of a number key within the schema, or of the first field whose name
    // equals the text key without regard to case; 0 when there is none.
    int FindItem(int index) const;
    int FindItem(std::string_view name) const;
    int FieldCount() const { return layout_->FieldCount(); }
    const std::string& FieldName(int index) const;
    const Field& FieldAt(int index) const { return layout_->FieldAt(index); }  // THROWS RuntimeError(9)
    int FixedSize() const { return layout_->FixedSize(); }
    int TextCount() const { return layout_->TextCount(); }

    // Field values of the current record. Read: text for text fields, a 16-bit number for 8-bit
    // fields, a 32-bit number for 16- and 32-bit fields, empty for other types and for no field.
    Value Item(std::string_view key) const { return ItemAt(FindItem(key)); }
    Value Item(int index) const { return ItemAt(FindItem(index)); }
    // Write. A key that names no field shows "<key> not valid field in Record" and stores nothing.
    // THROWS RuntimeError as the setters below.
    void SetItem(std::string_view key, const Value& value);
    void SetItem(int index, const Value& value);
    // Every field's value in schema order, keyed by field name.
    Values GetValues() const;

    // Positional access. The setters store the value's bytes from `offset` and return the offset just
    // after them; SetInt16 appends two zero bytes first when the record is exactly `offset` long.
    // THROWS RuntimeError(5) when the bytes are not there, 6 for a value that does not fit.
    int SetInt8(int offset, const Value& value);
    int SetInt16(int offset, const Value& value);
    int SetInt32(int offset, const Value& value);
    // 0 when the field lies (partly) past the end of the record.
    std::int32_t GetInt8(int offset) const;
    std::int32_t GetInt16(int offset) const;
    std::int32_t GetInt32(int offset) const;
    // The n-th text after the fixed area. Zero bytes in `value` are dropped (they would end the text
    // early and shift every later text). THROWS RuntimeError(9) when the record has no such text.
    void SetString(int ordinal, std::string_view value);
    std::string GetString(int ordinal) const;
    // The record becomes its first `offset` bytes, the value (zero bytes dropped) and one zero byte,
    // plus one more zero byte when `padEven` is set and the length is odd. Returns the new length.
    int AppendString(int offset, std::string_view value, bool padEven);

    const std::string& RawData() const { return record_; }
    void SetRawData(std::string data) { record_ = std::move(data); }

    // Records and file.
    // Creates the file in the container `type` (kContainerPDB or kContainerVFS); the file object's
    // result (0 when created).
    std::int16_t CreateDB(int type, const std::filesystem::path& name, const std::string& title,
                          const std::string& creator, const std::string& dbType, std::int32_t presize,
                          const std::string& appInfo, const std::string& sortInfo);
    // Opens a file; `type` -1 detects the container (a VFS stream first, else a Palm database file).
    // 0 when opened, -1 when no container accepts the file, otherwise the run-time error number.
    std::int16_t OpenDB(const std::filesystem::path& name, int type = -1);
    // Writes anything buffered and closes the file. THROWS RuntimeError when buffered records
    // cannot be written.
    void CloseDB();

    // The current record becomes the fixed area of zero bytes and one zero byte per text.
    void AddNew();
    bool WriteData();
    bool WriteRaw(std::string_view data);
    // Reads record `recordNumber` (negative: the next in sequence) into the current record.
    bool ReadData(std::int32_t recordNumber = -1);
    bool ReadRaw(std::string& buffer, std::int32_t recordNumber = -1);

    void Rewind();
    std::int32_t RecordCount() const;
    std::int16_t Position255() const;
    // Bytes sequential reading has not reached (IPalmFile::BytesLeft).
    std::uint64_t BytesLeft() const;
    std::string Title() const;
    std::string Creator() const;
    std::string DBType() const;
    std::string AppInfo() const;
    std::string SortInfo() const;
    PalmDate CreateDate() const;
    PalmDate ModifyDate() const;
    std::int32_t Attributes() const;
    int GetType() const { return type_; }

  private:
    Value ItemAt(int index) const;
    void SetItemAt(int index, const Value& value);
    void StoreField(const FieldSlot& f, const Value& value);
    // The text spans after the fixed area: up to TextCount() of them, as GetString finds them.
    void TextSpans(std::vector<std::string_view>& out) const;
    IPalmFile& File() const;

    // The schema; copied before a change while a layout handed out shares it (Layout stays const).
    std::shared_ptr<RecordLayout> layout_;
    mutable NameCache names_;  // names found before, by the address of their text
    std::string record_;
    int type_ = 0;
    std::unique_ptr<IPalmFile> file_;
};

}  // namespace zav
