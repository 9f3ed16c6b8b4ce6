// The run history: every conversion, install and distribution load, from the desktop and the command
// line alike, appends its run log to the file of the day, "<YYYY-MM-DD>.log" in the history folder
// ($XDG_STATE_HOME/zavdepot, by default ~/.local/state/zavdepot). Each entry starts with a header line:
//
//   === 2026-12-13 07:20:01 +0000 | zavdepot route --source r.txt | home /srv/office | succeeded
//
// followed by the run's log lines as the run log showed them (and its messages, "Error: ..."), and an
// empty line. Files of days older
// than the retention are removed when a run is recorded. Writing the history never fails a run: a
// history that cannot be written is said once (per process) in the run log, as a "Notice: " line.
#pragma once

#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>

#include "core/frontend.h"

namespace zav {

// Days of history kept when the setting says nothing.
inline constexpr int kDefaultHistoryDays = 90;

// $XDG_STATE_HOME/zavdepot, else ~/.local/state/zavdepot (relative or empty XDG_STATE_HOME ignored, as
// the base directory rules say); empty when neither gives an absolute folder.
std::filesystem::path RunHistoryFolder();

// The file of the day of `when` (local time) in `folder`.
std::filesystem::path RunHistoryFile(const std::filesystem::path& folder, std::time_t when);

// Removes the day files of `folder` older than `keepDays` days before `now` (the day `keepDays` ago is
// kept). Other files are left alone. Problems are ignored: the next run tries again.
void RemoveOldHistory(const std::filesystem::path& folder, int keepDays, std::time_t now);

// One run being recorded. While it lives it is the current Frontend: it passes everything on to the
// frontend it replaced and keeps a copy of each run-log line in the order the run log shows them.
// `Finish` (or the destructor, with result "failed") appends the entry.
class RecordedRun final : public Frontend {
  public:
    // `command`: the command as the user gave it ("zavdepot route ...", "desktop: Route File").
    // `keepDays` <= 0 records nothing. `folder` empty: RunHistoryFolder().
    RecordedRun(std::string command, std::filesystem::path home, int keepDays, std::filesystem::path folder = {});
    ~RecordedRun() override;
    RecordedRun(const RecordedRun&) = delete;
    RecordedRun& operator=(const RecordedRun&) = delete;

    // Appends the entry with its result ("succeeded", "failed", ...) and removes old days. Never throws;
    // a failure is told once in the run log. A run that logged nothing (a dialog cancelled) leaves no
    // entry. Returns whether the entry was written.
    bool Finish(const std::string& result);

    // Keeps a line in the entry without showing it in the run log (an error the caller shows elsewhere).
    void Keep(const std::string& line);

    void AddLog(const std::string& line) override;
    void SetProgressButton(long max, long current) override { inner_.SetProgressButton(max, current); }
    bool AskYesNo(const std::string& title, const std::string& text, bool questionIcon) override {
        return inner_.AskYesNo(title, text, questionIcon);
    }
    // A message is part of what the run said: kept as one line "<title>: <text>".
    void ShowMessage(const std::string& text, const std::string& title) override;
    int AbortRetryIgnore(const std::string& title, const std::string& text) override {
        return inner_.AbortRetryIgnore(title, text);
    }
    std::string PromptVariables(const std::vector<PromptField>& fields,
                                std::vector<std::pair<std::string, std::string>>& answers) override {
        return inner_.PromptVariables(fields, answers);
    }
    std::string PromptUnit(const std::vector<std::string>& units) override { return inner_.PromptUnit(units); }

  private:
    Frontend& inner_;
    std::string command_;
    std::filesystem::path home_;
    int keepDays_;
    std::filesystem::path folder_;
    std::time_t started_;
    std::mutex mutex_;
    std::string lines_;
    bool finished_ = false;
    ScopedFrontend scope_;  // last: installed once everything above is ready
};

// Whether the history's "could not be written" notice was given in this process (tests reset it).
void ResetRunHistoryNotice();

}  // namespace zav
