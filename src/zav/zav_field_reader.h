// Reading the same fields of many records of one clsZAV: each name is found once in the schema the
// database was opened with, and each record is read by position (RecordReader, palmdb/record_codec.h)
// instead of by name: a record's texts are found in one scan, only as far as the texts read.
#pragma once

#include <string_view>

#include "palmdb/record_codec.h"
#include "zav/zav.h"

namespace zav {

class ZAVFieldReader : public RecordReader {
  public:
    // Reads the database's current record, by the schema as it stands: a reader is made after the version
    // is set. Load after each ReadData, before reading a text; numbers are read from the record as it is.
    explicit ZAVFieldReader(const clsZAV& db) : RecordReader(db.DB().Layout(), db.DB().RawData()) {}

    // The field of `name` (any case), 0 when the schema has none.
    int Find(std::string_view name) const { return Layout().Find(name); }
};

}  // namespace zav
