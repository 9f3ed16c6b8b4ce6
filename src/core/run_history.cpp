/*
 * Records each run in a daily log file. RecordedRun installs itself as the current frontend
 * through scope_ and forwards every call to the frontend it replaced. While forwarding, it copies
 * log lines and messages into lines_ under a mutex. Finish, or the destructor, appends one entry
 * with a header to the day file of the start time. AppendLocked writes the entry under flock, then
 * RemoveOldHistory deletes day files older than the retention, recognised by DayOfName. A write
 * problem is logged once per process through noticeGiven, which ResetRunHistoryNotice clears.
 */
#include "core/run_history.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/clock.h"

namespace zav {

namespace fs = std::filesystem;

namespace {

// Shared by every RecordedRun in the process; exchange lets only the first failing Finish log the
// notice, even across threads.
std::atomic<bool> noticeGiven{false};

std::string LocalText(std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    // strftime gives 0 when the text does not fit in 64 bytes, so the result is then empty.
    const std::size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

// The day number (days since 1970-01-01) of a "YYYY-MM-DD.log" name; false for any other name.
bool DayOfName(const std::string& name, long& day) {
    // Length and the fixed '-' and ".log" positions are checked before parsing, so stoi only ever
    // sees the eight digits.
    if (name.size() != 14 || name.compare(10, 4, ".log") != 0 || name[4] != '-' || name[7] != '-') return false;
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (name[i] < '0' || name[i] > '9') return false;
    const std::chrono::year_month_day ymd{std::chrono::year(std::stoi(name.substr(0, 4))),
                                          std::chrono::month(static_cast<unsigned>(std::stoi(name.substr(5, 2)))),
                                          std::chrono::day(static_cast<unsigned>(std::stoi(name.substr(8, 2))))};
    // Refuses a name of the right shape for a day that does not exist, such as month 13 or day 31
    // in a 30-day month.
    if (!ymd.ok()) return false;
    // "1970-01-02.log" gives day 1.
    day = std::chrono::sys_days(ymd).time_since_epoch().count();
    return true;
}

// Uses the local calendar date, the same one RunHistoryFile names files by, so LocalDay and
// DayOfName numbers compare directly.
long LocalDay(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    const std::chrono::year_month_day ymd{std::chrono::year(local.tm_year + 1900),
                                          std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                          std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return std::chrono::sys_days(ymd).time_since_epoch().count();
}

// Appends `text` to `file` in one write under an exclusive lock (runs recorded at the same time do not
// mix their lines). Returns "" or the reason it failed.
std::string AppendLocked(const fs::path& file, const std::string& text) {
    // O_APPEND puts each write at the current end, and O_NOFOLLOW refuses a symbolic link as the
    // file itself. The 0600 mode applies only when the file is created.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return std::strerror(errno);
    std::string problem;
    struct stat st {};
    // A FIFO, device or directory is refused before any lock or write.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "not a regular file";
    } else if (::flock(fd, LOCK_EX) != 0) {
        problem = std::strerror(errno);
    } else {
        std::size_t done = 0;
        // write may take fewer bytes than asked, so the loop resumes at done. EINTR retries the
        // call; an error or a zero return stops it.
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                problem = n < 0 ? std::strerror(errno) : "nothing written";
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        // fsync runs only when every byte was written.
        if (problem.empty() && ::fsync(fd) != 0) problem = std::strerror(errno);
    }
    // The descriptor is closed on every path; a close error is reported only if nothing earlier
    // failed.
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    return problem;
}

}  // namespace

fs::path RunHistoryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // An unset, empty or relative XDG_STATE_HOME is not absolute and falls through to HOME.
    if (state != nullptr && fs::path(state).is_absolute()) return fs::path(state) / "zavdepot";
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "state" / "zavdepot";
    return {};
}

fs::path RunHistoryFile(const fs::path& folder, std::time_t when) {
    // The local date as "YYYY-MM-DD.log", the form DayOfName parses back.
    return folder / (LocalText(when, "%Y-%m-%d") + ".log");
}

void RemoveOldHistory(const fs::path& folder, int keepDays, std::time_t now) {
    // With keepDays 90 and today's day N, days N-90 and later stay, and day N-91 and earlier are
    // removed.
    const long oldest = LocalDay(now) - keepDays;
    std::error_code ec;
    // An error opening or advancing the iterator ends the scan silently. A failed removal of one
    // file is ignored and the scan goes on.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        long day = 0;
        if (!DayOfName(it->path().filename().string(), day) || day >= oldest) continue;
        std::error_code removeError;
        // Only regular files are removed; a directory with a day name stays.
        if (it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
    }
}

// inner_ is bound to the frontend that is current before scope_ is built. scope_ is declared last,
// so it is initialised after every other member. started_ is taken here, so the entry goes to the
// day the run began.
RecordedRun::RecordedRun(std::string command, fs::path home, int keepDays, fs::path folder)
    : inner_(CurrentFrontend()),
      command_(std::move(command)),
      home_(std::move(home)),
      keepDays_(keepDays),
      folder_(folder.empty() ? RunHistoryFolder() : std::move(folder)),
      started_(Now()),
      scope_(*this) {}

RecordedRun::~RecordedRun() {
    // A run destroyed without Finish is recorded as failed. After Finish, this check skips it, and
    // any later Finish call returns false at once.
    if (!finished_) Finish("failed");
}

void RecordedRun::Keep(const std::string& line) {
    // The mutex lets lines arrive from other threads while Finish may be reading lines_.
    std::lock_guard lock(mutex_);
    lines_ += line;
    lines_ += '\n';
}

void RecordedRun::ShowMessage(const std::string& text, const std::string& title) {
    std::string joined;  // one line: its line breaks become spaces
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair becomes one space, and a lone CR or LF one space each: "a\r\nb" is kept as
        // "a b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        joined += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    }
    // An error box whose text is already an "Error: " line is kept as that line.
    Keep(title == "Error" && joined.starts_with("Error: ") ? joined : title + ": " + joined);
    // The frontend gets the original text, line breaks and all.
    inner_.ShowMessage(text, title);
}

void RecordedRun::AddLog(const std::string& line) {
    Keep(line);
    inner_.AddLog(line);
}

bool RecordedRun::Finish(const std::string& result) {
    if (finished_) return false;
    finished_ = true;
    // finished_ is set before this check, so a run that records nothing still finishes on the
    // first call.
    if (keepDays_ <= 0) return false;
    {
        std::lock_guard lock(mutex_);
        if (lines_.empty()) return false;  // nothing happened (a window or dialog closed without a run)
    }
    std::string problem;
    fs::path file;
    // Filesystem and string operations may throw; the catch turns any std::exception into a
    // problem, so Finish does not throw.
    try {
        if (folder_.empty()) {
            problem = "neither XDG_STATE_HOME nor HOME names a folder";
        } else {
            file = RunHistoryFile(folder_, started_);
            std::error_code ec;
            fs::create_directories(folder_, ec);
            if (ec) {
                problem = folder_.string() + ": " + ec.message();
            } else {
                // The header carries the start time and the given result. The kept lines follow,
                // and the extra '\n' leaves an empty line after them.
                std::string entry = "=== " + LocalText(started_, "%Y-%m-%d %H:%M:%S %z") + " | " + command_ +
                                    " | home " + home_.string() + " | " + result + "\n";
                {
                    std::lock_guard lock(mutex_);
                    entry += lines_;
                }
                entry += '\n';
                if (const std::string why = AppendLocked(file, entry); !why.empty())
                    problem = file.string() + ": " + why;
                // Old days are pruned even when the append failed.
                RemoveOldHistory(folder_, keepDays_, Now());
            }
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) return true;
    // Sent straight to inner_, bypassing Keep, so the notice is not added to lines_.
    if (!noticeGiven.exchange(true)) inner_.AddLog("Notice: The run history could not be written: " + problem);
    return false;
}

void ResetRunHistoryNotice() { noticeGiven = false; }

}  // namespace zav
