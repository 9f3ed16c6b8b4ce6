/*
 * Gathers appended bytes in pending_ and writes them at written_, which counts only the bytes
 * already in the file. Direct writes, tail moves and Finish therefore see the file as it stands on
 * disk. They rely on the caller having flushed, and MoveTail flushes for itself.
 */
#include "palmdb/block_writer.h"

#include <algorithm>

#include "core/errors.h"

namespace zav {

BlockWriter::~BlockWriter() { Close(); }

void BlockWriter::Create(const std::filesystem::path& name) {
    Close();
    file_ = std::make_unique<OutputFile>(name);
    pending_.clear();
    // The reserve leaves a quarter block of room above kBlockSize for appends made before
    // BlockFull is checked.
    pending_.reserve(kBlockSize + (kBlockSize >> 2));
    written_ = 0;
}

void BlockWriter::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (!file_) throw RuntimeError(kErrBadFileName);
    file_->WriteAt(offset, bytes);
}

void BlockWriter::FlushAppended() {
    if (pending_.empty()) return;
    WriteAt(written_, pending_);
    written_ += pending_.size();
    pending_.clear();
}

// Example: with written_ 10, offset 4 and by 3, bytes 4 to 9 move to 7 to 12. Bytes 4 to 6 are
// then zeroed and written_ becomes 13.
void BlockWriter::MoveTail(std::uint64_t offset, std::uint64_t by) {
    if (!file_) throw RuntimeError(kErrBadFileName);
    FlushAppended();
    // From the end backwards, so no byte is overwritten before it has moved.
    std::string chunk;
    for (std::uint64_t end = written_; end > offset;) {
        const std::uint64_t size = std::min<std::uint64_t>(kBlockSize, end - offset);
        end -= size;
        chunk.resize(static_cast<std::size_t>(size));
        file_->ReadAt(end, chunk.data(), chunk.size());
        WriteAt(end + by, chunk);
    }
    WriteAt(offset, std::string(static_cast<std::size_t>(by), '\0'));
    written_ += by;
}

void BlockWriter::Finish() {
    if (!file_) throw RuntimeError(kErrBadFileName);
    // The file is moved out first, so the writer reports closed even when Finish throws.
    const std::unique_ptr<OutputFile> file = std::move(file_);
    pending_.clear();
    pending_.shrink_to_fit();
    file->Finish();
}

void BlockWriter::Close() {
    file_.reset();
    pending_.clear();
    pending_.shrink_to_fit();
}

}  // namespace zav
