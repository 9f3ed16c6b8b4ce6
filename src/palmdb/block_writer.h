// Appends records to a new file in large blocks: data is gathered in memory and written with one
// system call per block, so writing a database costs a few system calls per megabyte, not per record.
// The file is an OutputFile: it takes the destination's place only at Finish.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/output_file.h"

namespace zav {

class BlockWriter {
  public:
    // Bytes gathered before they are written out.
    static constexpr std::size_t kBlockSize = 1 << 20;

    BlockWriter() = default;
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Starts the new file that will replace `name`. THROWS RuntimeError ("Error: Could not write ...")
    // when it cannot be started.
    void Create(const std::filesystem::path& name);
    bool IsOpen() const { return file_ != nullptr; }

    // Adds bytes at the end of the file (buffered).
    void Append(std::string_view bytes) { pending_.append(bytes); }
    bool BlockFull() const { return pending_.size() >= kBlockSize; }
    // The file's length once everything appended is written.
    std::uint64_t Length() const { return written_ + pending_.size(); }
    // Writes the appended bytes out. THROWS RuntimeError on a write error.
    void FlushAppended();
    // Writes `bytes` at `offset` now (the file must already reach `offset`). THROWS RuntimeError.
    void WriteAt(std::uint64_t offset, std::string_view bytes);
    // Moves the bytes from `offset` to the end of the file `by` bytes further on and fills the gap with
    // zero bytes (the file grows by `by`). The caller flushes first. THROWS RuntimeError.
    void MoveTail(std::uint64_t offset, std::uint64_t by);
    // Puts the file in place of the destination; the caller flushes first. THROWS RuntimeError.
    void Finish();
    // Drops the file: the destination stays as it was. Nothing buffered is written here.
    void Close();

  private:
    std::unique_ptr<OutputFile> file_;
    std::string pending_;
    std::uint64_t written_ = 0;
};

}  // namespace zav
