// An output file written in sequence (upload and orphan files): bytes are collected in memory and
// handed to the file in large blocks, so writing a line costs no system call. The file is written
// through OutputFile: it replaces (or, appending, extends) the destination only when Close succeeds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/output_file.h"

namespace zav {

class FileWriter {
  public:
    enum class Mode { Replace, Append };

    // Starts a new file, or a copy of the existing one to append to (a missing file starts empty).
    // THROWS RuntimeError when it cannot be started: its description is "Error: Could not write "
    // followed by `shownName` (the path when empty), ": " and the reason.
    FileWriter(const std::filesystem::path& path, Mode mode, const std::string& shownName = "");
    // Not closed: nothing written reaches the destination, which stays as it was.
    ~FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // THROWS RuntimeError when a full buffer cannot be written.
    void Write(std::string_view bytes);
    // Writes what is buffered and puts the file in place (OutputFile::Finish). THROWS RuntimeError.
    void Close();

  private:
    void Flush();

    OutputFile file_;
    std::string buffer_;
};

}  // namespace zav
