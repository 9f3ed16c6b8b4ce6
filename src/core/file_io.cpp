/*
 * Opens, reads and checks files, finds line ends and compares paths. TextFileReader reads the
 * whole file with ReadFileBytes and hands it to LineSplitter, whose lines are views into the
 * reader's own bytes. TextFileStream instead reads blocks into a growing buffer and hands out
 * lines as views into that buffer, which stay valid only until the next ReadLine. Both end lines
 * at CR, LF or CR LF and skip a leading byte order mark. Failed open, stat and read calls surface
 * as RuntimeError through FileError.
 */
#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/byte_scan.h"
#include "core/errors.h"
#include "core/output_file.h"

namespace zav {

int OpenInputFile(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // The errno is mapped to an error number, so a missing file gives 53.
    if (fd < 0) throw FileError(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw FileError(err);
    }
    // Folders, FIFOs and devices are refused with Path/File access error (75), closing the
    // descriptor first so none leaks.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw RuntimeError(kErrPathFileAccess);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The descriptor is back in blocking mode here, and the caller owns it and must close it.
    return fd;
}

// Returns the offset just past the first LF at or after `from`, but only if that offset is below
// `end`. For the file "ab\ncd" with from 0 and end 5 the result is 3. With end 3 it is 0, because
// 3 is not below 3. A file that cannot be opened also gives 0.
std::uintmax_t LineStartAfter(const std::filesystem::path& path, std::uintmax_t from, std::uintmax_t end) {
    int fd = -1;
    try {
        fd = OpenInputFile(path);
    } catch (const RuntimeError&) {
        return 0;
    }
    std::uintmax_t at = from;
    std::uintmax_t found = 0;
    char block[4096];
    while (found == 0 && at < end) {
        const ssize_t n = ::pread(fd, block, sizeof block, static_cast<off_t>(at));
        // A read error or the end of the file stops the search with nothing found.
        if (n <= 0) break;
        if (const void* lf = std::memchr(block, '\n', static_cast<std::size_t>(n)))
            found = at + static_cast<std::uintmax_t>(static_cast<const char*>(lf) - block) + 1;
        at += static_cast<std::uintmax_t>(n);
    }
    ::close(fd);
    return found < end ? found : 0;
}

std::string NotAFileProblem(const std::filesystem::path& path) {
    struct stat st {};
    // An empty result means this check has nothing to say: either stat failed or the path is a
    // regular file.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                    : "not a regular file";
    return path.string() + " is " + kind + ", not a file";
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    const int fd = OpenInputFile(path);
    std::string bytes;
    struct stat st {};
    // The reserve is only a hint. Reading goes on to end of file, so a file that grew since fstat
    // is still read whole.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw FileError(err);
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes, const std::string& shownName) {
    OutputFile file(path, shownName);
    file.Write(bytes);
    file.Finish();
}

std::string UnreadableReason(const std::filesystem::path& path) {
    struct stat st {};
    // An empty result means the file can be opened for reading; otherwise the result is the
    // system's message for the errno.
    if (::stat(path.c_str(), &st) != 0) return std::generic_category().message(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::generic_category().message(errno);
    ::close(fd);
    return "";
}

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void DeleteFile(const std::filesystem::path& path) {
    std::error_code ec;
    // remove returns false without an error when nothing was there; that case is reported as
    // ENOENT, i.e. File not found (53).
    if (!std::filesystem::remove(path, ec) || ec) throw FileError(ec ? ec.value() : ENOENT);
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {};
    struct stat sb {};
    // The same device and inode match two spellings or hard links of one file. If either path
    // cannot be stat'ed, the result is false.
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Returns the index of the first CR or LF at or after `from`, or text.size() when there is none.
std::size_t FindLineEnd(std::string_view text, std::size_t from) {
    const char* p = text.data() + from;
    const char* end = text.data() + text.size();
    while (end - p >= 8 && !EightBytesHold(p, '\r', '\n')) p += 8;  // eight bytes at a time while none is one
    while (p != end && *p != '\r' && *p != '\n') ++p;
    return static_cast<std::size_t>(p - text.data());
}

bool SameFileName(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (SameFile(a, b)) return true;
    std::error_code ea;
    std::error_code eb;
    // weakly_canonical also works for paths that do not exist yet, so "d/../x" and "x" compare
    // equal. Any error makes the names differ.
    const std::filesystem::path ra = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
    const std::filesystem::path rb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
    return !ea && !eb && ra == rb;
}

LineSplitter::LineSplitter(std::string_view text)
    : text_(text), start_(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0), pos_(start_) {}

bool LineSplitter::Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const std::size_t end = FindLineEnd(text_, pos_);
    line = text_.substr(pos_, end - pos_);
    pos_ = end;
    // Skips the terminator, taking CR LF as one: "a\r\n\nb" gives "a", "", "b". A terminator at
    // the very end yields no empty last line.
    if (pos_ < text_.size() && text_[pos_++] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return true;
}

TextFileReader::TextFileReader(const std::filesystem::path& path) : bytes_(ReadFileBytes(path)), lines_(bytes_) {}

bool TextFileReader::ReadLine(std::string& line) {
    std::string_view view;
    if (!lines_.Next(view)) return false;
    line.assign(view);
    return true;
}

namespace {
constexpr std::size_t kStreamBlock = 1 << 16;
// Marks a cached terminator position that must be searched for again.
constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

// Reads up to `size` bytes; 0 at the end. THROWS RuntimeError on a read error.
std::size_t ReadSome(int fd, char* into, std::size_t size) {
    while (true) {
        const ssize_t n = ::read(fd, into, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw FileError(errno);
    }
}
}  // namespace

TextFileStream::TextFileStream(const std::filesystem::path& path) : TextFileStream(path, 0, UINTMAX_MAX) {}

TextFileStream::TextFileStream(const std::filesystem::path& path, std::uintmax_t begin, std::uintmax_t end) {
    fd_ = OpenInputFile(path);
    struct stat st {};
    ::fstat(fd_, &st);
    const std::uintmax_t length = st.st_size > 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
    begin = std::min(begin, length);
    // The number of bytes in [begin, end), clamped to the file's length. For a length of 100:
    // begin 30, end 50 gives 20; end 200 gives 70; begin 120 gives 0.
    size_ = std::min(end, length) - std::min(begin, std::min(end, length));
    // The whole file is read to its end, also past the length it had (a file still growing).
    left_ = end == UINTMAX_MAX ? UINTMAX_MAX : size_;
    block_.resize(kStreamBlock);
    try {
        if (begin > 0) {
            if (::lseek(fd_, static_cast<off_t>(begin), SEEK_SET) < 0) throw FileError(errno);
            // A range that starts past offset 0 gets no byte-order-mark check.
            return;
        }
        // A byte order mark is skipped (it counts as consumed).
        while (filled_ < kByteOrderMark.size() && Fill()) {
        }
        // Fill is repeated above until the buffer holds as many bytes as the mark or the file
        // ends.
        if (std::string_view(block_.data(), filled_).starts_with(kByteOrderMark)) {
            at_ = kByteOrderMark.size();
            consumed_ = at_;
        }
    } catch (...) {
        ::close(fd_);
        // A constructor that throws gets no destructor call, so the descriptor is closed here.
        throw;
    }
}

TextFileStream::~TextFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

bool TextFileStream::Fill() {
    if (ended_) return false;
    // Moves the unread bytes to the front of the buffer before reading more.
    if (at_ > 0) {
        std::memmove(block_.data(), block_.data() + at_, filled_ - at_);
        filled_ -= at_;
        at_ = 0;
        nextCR_ = nextLF_ = kUnknown;  // positions moved: search again
    }
    if (filled_ == block_.size()) block_.resize(2 * block_.size());  // one line fills the buffer
    const std::size_t n = ReadSome(fd_, block_.data() + filled_,
                                   static_cast<std::size_t>(std::min<std::uintmax_t>(block_.size() - filled_, left_)));
    left_ -= n;
    read_ += n;
    if (n == 0) {
        // ended_ stays set, so every later Fill returns false without reading.
        ended_ = true;
        return false;
    }
    filled_ += n;
    nextCR_ = nextLF_ = kUnknown;  // bytes added: a terminator not found before may be there now
    return true;
}

// Shrinks the range. left_ counts from the bytes already read, so if more than `end` has been read
// no further read happens, though bytes already buffered are still handed out.
void TextFileStream::EndAt(std::uintmax_t end) {
    size_ = std::min(size_, end);
    left_ = end > read_ ? end - read_ : 0;
}

bool TextFileStream::ReadLine(std::string& line) {
    std::string_view view;
    if (!ReadLine(view)) return false;
    line.assign(view);
    return true;
}

bool TextFileStream::ReadLine(std::string_view& line) {
    const auto next = [this](std::size_t& cached, char c) {
        // A cached position counts only while it is at or after at_. A value of filled_ means the
        // byte was not in the buffer.
        if (cached != kUnknown && cached >= at_) return cached;
        const void* found = std::memchr(block_.data() + at_, c, filled_ - at_);
        cached = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - block_.data()) : filled_;
        return cached;
    };
    while (true) {
        if (at_ < filled_) {
            const std::size_t end = std::min(next(nextCR_, '\r'), next(nextLF_, '\n'));
            // A CR as the last byte read may have its LF in the bytes still to come.
            if (end < filled_ && !(block_[end] == '\r' && end + 1 == filled_ && !ended_)) {
                line = std::string_view(block_.data() + at_, end - at_);
                std::size_t after = end + 1;
                // CR LF is consumed as one terminator, and a lone CR or LF as one byte.
                if (block_[end] == '\r' && after < filled_ && block_[after] == '\n') ++after;
                // consumed_ counts line bytes with their terminators, and the skipped byte order
                // mark.
                consumed_ += after - at_;
                at_ = after;
                return true;
            }
            if (end == filled_ && ended_) {  // the last line, without a terminator
                line = std::string_view(block_.data() + at_, filled_ - at_);
                consumed_ += filled_ - at_;
                at_ = filled_;
                return true;
            }
        } else if (ended_) {
            return false;
        }
        // After a successful Fill the search runs again over the larger buffer. If Fill fails but
        // bytes remain, the loop goes round once more to hand out the last line.
        if (!Fill() && at_ >= filled_) return false;
    }
}

}  // namespace zav
