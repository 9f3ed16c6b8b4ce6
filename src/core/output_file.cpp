#include "core/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/errors.h"

namespace zav {

namespace fs = std::filesystem;

namespace {

// The working files of the process, for the signal handler: a slot holds the path of one while it
// exists (the string lives in its OutputFile::State until the slot is emptied).
constexpr std::size_t kSlots = 256;
std::array<std::atomic<const char*>, kSlots> g_working{};

int Register(const char* path) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        const char* none = nullptr;
        if (g_working[i].compare_exchange_strong(none, path)) return static_cast<int>(i);
    }
    return -1;  // more than kSlots at once: removed by their owners only
}

void Unregister(int slot) {
    if (slot >= 0) g_working[static_cast<std::size_t>(slot)].store(nullptr);
}

extern "C" void RemoveWorkingFiles(int sig) {
    for (auto& slot : g_working) {
        if (const char* path = slot.load()) ::unlink(path);
    }
    // SA_RESETHAND restored the default action: the process now ends by the signal as it would have.
    ::raise(sig);
}

std::atomic<OutputBatch*> g_batch{nullptr};

// Test faults.
constexpr std::uint64_t kNoFault = std::numeric_limits<std::uint64_t>::max();
std::atomic<std::uint64_t> g_faultBudget{kNoFault};
std::atomic<int> g_faultErr{0};
std::atomic<int> g_finishErr{0};

std::string Reason(int err) { return std::strerror(err); }

// 64-bit FNV-1a: the working file's name is a fixed length whatever the destination's.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// How many of `size` bytes may be written before an injected fault (size when none is due).
std::size_t AllowedBytes(std::size_t size) {
    std::uint64_t budget = g_faultBudget.load();
    if (budget == kNoFault) return size;
    const std::size_t allowed = static_cast<std::size_t>(std::min<std::uint64_t>(budget, size));
    g_faultBudget.store(budget - allowed);
    return allowed;
}

}  // namespace

struct OutputFile::State {
    fs::path destination;
    fs::path working;
    std::string shown;
    int fd = -1;
    int slot = -1;

    // Unfinished or not committed: the working file goes (while still locked), the destination stays.
    ~State() {
        Unregister(slot);
        if (fd >= 0) {
            ::unlink(working.c_str());
            ::close(fd);
        }
    }

    // Renames the finished file over the destination and flushes the folder. Returns 0 or an errno.
    int PutInPlace() {
        if (::rename(working.c_str(), destination.c_str()) != 0) return errno;
        Unregister(slot);
        slot = -1;
        const fs::path folder = destination.parent_path().empty() ? fs::path(".") : destination.parent_path();
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);  // some file systems refuse a folder's fsync; the rename stands either way
            ::close(dir);
        }
        const int fdNow = fd;
        fd = -1;
        if (::close(fdNow) != 0) return errno;
        return 0;
    }
};

std::string OutputWorkingName(const fs::path& destination) {
    char name[40];
    std::snprintf(name, sizeof name, ".zavdepot-%016llx.tmp",
                  static_cast<unsigned long long>(NameHash(destination.filename().string())));
    return name;
}

OutputFile::OutputFile(const fs::path& destination, std::string shownName, Start start)
    : shown_(shownName.empty() ? destination.string() : std::move(shownName)) {
    auto state = std::make_unique<State>();
    state->destination = destination;
    state->shown = shown_;
    const fs::path folder = destination.parent_path();
    state->working = (folder.empty() ? fs::path(".") : folder) / OutputWorkingName(destination);

    // Only a regular file (or a link to one, or nothing yet) can be replaced: a device, a FIFO or a
    // folder at the destination is refused rather than replaced or written into.
    struct stat existing {};
    const bool exists = ::stat(destination.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        throw RuntimeError(kErrPathFileAccess, "Error: Could not write " + shown_ + ": not a regular file");

    // The working file is also the run's lock: a second run finds it locked and is refused. A run that
    // opened it just as the first renamed it away checks that the name still leads to what it locked.
    for (int attempt = 0;; ++attempt) {
        const int fd = ::open(state->working.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) Fail(errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK)
                throw RuntimeError(kErrFileAlreadyOpen,
                                   "Error: Could not write " + shown_ + ": another run is writing it");
            Fail(err);
        }
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) == 0 && ::stat(state->working.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino) {
            state->fd = fd;
            break;
        }
        ::close(fd);
        if (attempt == 10) Fail(EAGAIN);
    }
    state->slot = Register(state->working.c_str());
    state_ = std::move(state);
    if (::ftruncate(state_->fd, 0) != 0) Fail(errno);
    // The replacement keeps the permissions of the file it replaces.
    if (exists && ::fchmod(state_->fd, existing.st_mode & 07777) != 0) Fail(errno);

    if (start == Start::Existing && exists && existing.st_size > 0) {
        const int in = ::open(destination.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) Fail(errno);
        std::string block(1 << 16, '\0');
        while (true) {
            const ssize_t n = ::read(in, block.data(), block.size());
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                const int err = errno;
                ::close(in);
                Fail(err);
            }
            try {
                Write(std::string_view(block.data(), static_cast<std::size_t>(n)));
            } catch (...) {
                ::close(in);
                throw;
            }
        }
        ::close(in);
    }
}

OutputFile::~OutputFile() = default;

const fs::path& OutputFile::Destination() const {
    static const fs::path none;
    return state_ ? state_->destination : none;
}

void OutputFile::Fail(int err) const {
    throw RuntimeError(ErrorNumberFromErrno(err), "Error: Could not write " + shown_ + ": " + Reason(err));
}

void OutputFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (!state_) throw RuntimeError(kErrBadFileName);
    const std::size_t allowed = AllowedBytes(bytes.size());
    std::string_view left = bytes.substr(0, allowed);
    while (!left.empty()) {
        const ssize_t n = ::pwrite(state_->fd, left.data(), left.size(), static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        left.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
        length_ = std::max(length_, offset);
    }
    if (allowed < bytes.size()) Fail(g_faultErr.load());
}

void OutputFile::Write(std::string_view bytes) { WriteAt(length_, bytes); }

void OutputFile::ReadAt(std::uint64_t offset, char* into, std::size_t length) {
    if (!state_) throw RuntimeError(kErrBadFileName);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(state_->fd, into + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
}

void OutputFile::Finish() {
    if (!state_) throw RuntimeError(kErrBadFileName);
    if (const int err = g_finishErr.exchange(0); err != 0) Fail(err);
    if (::fdatasync(state_->fd) != 0) Fail(errno);  // the data and the length it needs
    if (OutputBatch* batch = g_batch.load()) {
        batch->Take(std::move(state_));
        return;
    }
    const std::unique_ptr<State> state = std::move(state_);
    if (const int err = state->PutInPlace(); err != 0) Fail(err);
}

void OutputFile::Abandon() { state_.reset(); }

OutputBatch::OutputBatch() {
    OutputBatch* none = nullptr;
    g_batch.compare_exchange_strong(none, this);
}

OutputBatch::~OutputBatch() {
    OutputBatch* self = this;
    g_batch.compare_exchange_strong(self, nullptr);
}

void OutputBatch::Take(std::unique_ptr<OutputFile::State> state) { finished_.push_back(std::move(state)); }

void OutputBatch::RemoveAtCommit(const fs::path& destination) { removals_.push_back(destination); }

void OutputBatch::Commit() {
    OutputBatch* self = this;
    g_batch.compare_exchange_strong(self, nullptr);
    std::vector<std::unique_ptr<OutputFile::State>> files = std::move(finished_);
    for (auto& file : files) {
        if (const int err = file->PutInPlace(); err != 0)
            throw RuntimeError(ErrorNumberFromErrno(err), "Error: Could not write " + file->shown + ": " + Reason(err));
    }
    for (const fs::path& path : removals_) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            throw RuntimeError(ErrorNumberFromErrno(errno),
                               "Error: Could not delete " + path.string() + ": " + Reason(errno));
    }
    removals_.clear();
}

fs::path OutputBatch::Current(const fs::path& destination) {
    if (const OutputBatch* batch = g_batch.load()) {
        for (const auto& file : batch->finished_)
            if (file->destination == destination) return file->working;
    }
    return destination;
}

void RemoveUnfinishedOutputsOnSignals() {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;  // nohup and the like
        struct sigaction action {};
        action.sa_handler = RemoveWorkingFiles;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &action, nullptr);
    }
}

void OutputFaults::FailAfter(std::uint64_t afterBytes, int err) {
    g_faultErr.store(err);
    g_faultBudget.store(afterBytes);
}

void OutputFaults::FailAtFinish(int err) { g_finishErr.store(err); }

void OutputFaults::Clear() {
    g_faultBudget.store(kNoFault);
    g_faultErr.store(0);
    g_finishErr.store(0);
}

}  // namespace zav
