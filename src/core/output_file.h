// Every file the program produces is written through OutputFile: the bytes go to a new file beside
// the destination, which takes the destination's place by a rename only once it is complete and on
// disk. A run that fails, throws or is interrupted leaves the destination as it was and no partial
// file; a power cut leaves the old file or the new one, never a mixture.
//
// The new file has a short fixed name derived from the destination's name (so a name at the file
// system's length limit still works) and is locked while it is written: a second run that would write
// the same destination at the same time is refused at once instead of mixing its bytes in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class OutputFile {
  public:
    enum class Start {
        Empty,     // the new file starts empty (the destination is replaced)
        Existing,  // the new file starts as a copy of the destination, if any (appending)
    };

    // Locks the destination for this run and creates the new file beside it. `shownName` names the
    // file in messages (the path when empty). THROWS RuntimeError whose description is
    // "Error: Could not write <name>: <reason>" (another run writing it, not a regular file, the
    // platform's reason such as "Permission denied").
    explicit OutputFile(const std::filesystem::path& destination, std::string shownName = "",
                        Start start = Start::Empty);
    // Not finished: the new file is removed and the destination is left untouched.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Appends bytes at the end of what was written. THROWS RuntimeError (as above) on a write error.
    void Write(std::string_view bytes);
    // Writes bytes at `offset` (the file may grow). THROWS RuntimeError on a write error.
    void WriteAt(std::uint64_t offset, std::string_view bytes);
    // Reads back bytes written before (for writers that move data within the file). THROWS.
    void ReadAt(std::uint64_t offset, char* into, std::size_t length);
    // Bytes in the new file so far.
    std::uint64_t Length() const { return length_; }

    // Flushes the new file to disk and puts it in place of the destination, then flushes the folder.
    // While an OutputBatch is open the file is handed to it instead and put in place at its Commit.
    // THROWS RuntimeError (a full disk often shows only here); the destination is then untouched.
    void Finish();
    // Removes the new file now; the destination stays as it was.
    void Abandon();
    bool IsOpen() const { return state_ != nullptr; }

    const std::filesystem::path& Destination() const;
    const std::string& ShownName() const { return shown_; }
    // The error "Error: Could not write <name>: <reason of errno err>".
    [[noreturn]] void Fail(int err) const;

    struct State;

  private:
    std::unique_ptr<State> state_;
    std::string shown_;
    std::uint64_t length_ = 0;
};

// The files of one run, put in place together when the run has succeeded. While a batch is open,
// OutputFile::Finish in this process hands its file to the batch. Batches do not nest.
class OutputBatch {
  public:
    OutputBatch();
    // Files not committed are removed; the destinations stay as they were.
    ~OutputBatch();
    OutputBatch(const OutputBatch&) = delete;
    OutputBatch& operator=(const OutputBatch&) = delete;

    // Deletes `destination` at Commit (an output of an earlier run that this run makes obsolete).
    void RemoveAtCommit(const std::filesystem::path& destination);
    // Puts every finished file in place, in the order they were finished, and deletes what was asked.
    // THROWS RuntimeError when a file cannot be put in place (the files after it are then removed).
    void Commit();
    // How many finished files wait to be put in place.
    std::size_t Pending() const { return finished_.size(); }
    // Where the run's version of `destination` is now: its finished new file while the batch holds
    // one, else the destination itself.
    static std::filesystem::path Current(const std::filesystem::path& destination);

  private:
    friend class OutputFile;
    void Take(std::unique_ptr<OutputFile::State> state);
    std::vector<std::unique_ptr<OutputFile::State>> finished_;
    std::vector<std::filesystem::path> removals_;
};

// Makes SIGINT, SIGTERM and SIGHUP remove every unfinished new file of the process before it ends by
// the signal as it would have (exit status 130, 143, 129 in a shell). Called once at start.
void RemoveUnfinishedOutputsOnSignals();

// The name of the new file written beside `destination` (for tests and for cleaning up).
std::string OutputWorkingName(const std::filesystem::path& destination);

// Fault injection for tests: the next writes through OutputFile fail with `err` once `afterBytes` more
// bytes have been written; `atFinish` makes the next Finish fail with `err` instead. Reset by Clear.
struct OutputFaults {
    static void FailAfter(std::uint64_t afterBytes, int err);
    static void FailAtFinish(int err);
    static void Clear();
};

}  // namespace zav
