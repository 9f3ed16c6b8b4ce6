/*
 * Gathers written bytes in memory and passes them to an OutputFile once 64 KiB or more have built
 * up; Close writes the rest and finishes the file.
 */
#include "core/file_writer.h"

namespace zav {

namespace {
constexpr std::size_t kBlock = 1 << 16;
}

FileWriter::FileWriter(const std::filesystem::path& path, Mode mode, const std::string& shownName)
    : file_(path, shownName, mode == Mode::Append ? OutputFile::Start::Existing : OutputFile::Start::Empty) {
    buffer_.reserve(kBlock);
}

void FileWriter::Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBlock) Flush();
}

void FileWriter::Flush() {
    // A failed write leaves nothing buffered to be tried again.
    std::string pending;
    pending.swap(buffer_);
    buffer_.reserve(kBlock);
    file_.Write(pending);
}

void FileWriter::Close() {
    // After Finish the file is no longer open, so a second Close does nothing.
    if (!file_.IsOpen()) return;
    Flush();
    file_.Finish();
}

}  // namespace zav
