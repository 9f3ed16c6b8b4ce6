// Output files: a destination is replaced whole or not at all, a run that fails or is interrupted
// leaves it as it was and no partial file, and two writers of one destination cannot mix.
#include "core/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/file_writer.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

namespace fs = std::filesystem;

// Every name in the folder other than `keep`: what a failed run left behind.
std::vector<std::string> Leftovers(const fs::path& folder, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != keep) names.push_back(entry.path().filename().string());
    return names;
}

// Clears injected output faults when each case's scope ends, so one case's fault cannot reach the
// next case, even after a failed expectation.
struct FaultGuard {
    ~FaultGuard() { OutputFaults::Clear(); }
};

TEST(OutputFile, ReplacesTheDestinationOnlyWhenFinishedKeepingItsPermissions) {
    test::TempDir dir;
    const fs::path out = dir / "upload.dat";
    WriteFileBytes(out, "old");
    ::chmod(out.c_str(), 0640);
    {
        // The second argument is the name the error messages use for this file.
        OutputFile file(out, "upload.dat");
        file.Write("new ");
        file.Write("bytes");
        // The written bytes are kept apart from the destination until Finish puts them in place.
        EXPECT_EQ(ReadFileBytes(out), "old") << "nothing reaches the destination before Finish";
        file.Finish();
    }
    EXPECT_EQ(ReadFileBytes(out), "new bytes");
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    // The replacement keeps the old file's 0640 mode.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // After Finish, no working file is left next to the destination.
    EXPECT_TRUE(Leftovers(dir.Path(), "upload.dat").empty());
}

// Each way a run can fail part-way: the old file stays byte for byte, no partial file is left, and
// the error names the file and the reason.
TEST(OutputFile, EveryFailureLeavesTheOldFileAndNoPartialFile) {
    struct Case {
        const char* name;
        FileWriter::Mode mode;
        std::function<void(FileWriter&)> fail;
        const char* message;  // "" when the failure is no error (the run just stopped)
    };
    const std::string big(200000, 'x');  // more than one block of the writer
    const std::vector<Case> cases = {
        {"disk full mid-way", FileWriter::Mode::Replace,
         [&](FileWriter& w) {
             // The injected ENOSPC comes part-way through the 200000 bytes, after some of them
             // have already been written.
             OutputFaults::FailAfter(70000, ENOSPC);
             w.Write(big);
             w.Close();
         },
         "Error: Could not write orphans.txt: No space left on device"},
        {"disk full while appending", FileWriter::Mode::Append,
         [&](FileWriter& w) {
             // Even in append mode, a failure after a few bytes must leave the old lines intact,
             // so appended bytes cannot reach the destination before Close succeeds.
             OutputFaults::FailAfter(10, ENOSPC);
             w.Write(big);
             w.Close();
         },
         "Error: Could not write orphans.txt: No space left on device"},
        {"error at the flush to disk", FileWriter::Mode::Replace,
         [&](FileWriter& w) {
             w.Write("complete");
             // Every byte is written, and the failure comes only at the last step of Close.
             OutputFaults::FailAtFinish(EIO);
             w.Close();
         },
         "Error: Could not write orphans.txt: Input/output error"},
        {"run stopped before closing", FileWriter::Mode::Append, [&](FileWriter& w) { w.Write(big); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One guard per case, so its destructor runs at the end of each iteration.
        FaultGuard guard;
        test::TempDir dir;
        const fs::path out = dir / "orphans.txt";
        // The CR LF content is checked byte for byte afterwards, so any partial write or append
        // would show.
        WriteFileBytes(out, "line one\r\nline two\r\n");
        std::string message;
        try {
            // The writer lives inside the try, so it is destroyed before the checks below read the
            // folder.
            FileWriter writer(out, c.mode, "orphans.txt");
            c.fail(writer);
        } catch (const RuntimeError& e) {
            message = e.Description();
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(ReadFileBytes(out), "line one\r\nline two\r\n");
        EXPECT_TRUE(Leftovers(dir.Path(), "orphans.txt").empty());
    }
}

TEST(OutputFile, AppendingStartsFromTheOldBytes) {
    test::TempDir dir;
    const fs::path out = dir / "orphans.txt";
    WriteFileBytes(out, "first\r\n");
    FileWriter writer(out, FileWriter::Mode::Append);
    writer.Write("second\r\n");
    writer.Close();
    EXPECT_EQ(ReadFileBytes(out), "first\r\nsecond\r\n");
    // Appending to a file that does not exist creates it with just the new bytes.
    FileWriter fresh(dir / "new.txt", FileWriter::Mode::Append);
    fresh.Write("only\r\n");
    fresh.Close();
    EXPECT_EQ(ReadFileBytes(dir / "new.txt"), "only\r\n");
}

TEST(OutputFile, ASecondWriterOfTheSameDestinationIsRefusedAtOnce) {
    test::TempDir dir;
    const fs::path out = dir / "RouteZAV.pdb";
    WriteFileBytes(out, "old");
    {
        OutputFile first(out, "RouteZAV.pdb");
        first.Write("first run");
        try {
            // Within one process, the second writer is refused in its constructor, while the first
            // is still open.
            OutputFile second(out, "RouteZAV.pdb");
            FAIL() << "a second writer was let in";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Description(), "Error: Could not write RouteZAV.pdb: another run is writing it");
        }
        // Another process is refused the same way.
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                OutputFile other(out);
            } catch (const RuntimeError&) {
                ::_exit(7);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "the other process got the lock";
        // Finish releases the destination, which the third writer below depends on.
        first.Finish();
    }
    EXPECT_EQ(ReadFileBytes(out), "first run");
    OutputFile third(out);  // once the first is done, the next run may write
    third.Write("third run");
    third.Finish();
    EXPECT_EQ(ReadFileBytes(out), "third run");
}

// A FIFO or a folder must be refused before any write is tried.
TEST(OutputFile, DestinationsThatAreNoRegularFileAreRefused) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    for (const char* name : {"pipe", "folder"}) {
        try {
            OutputFile file(dir / name, name);
            ADD_FAILURE() << name << " was opened for writing";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Description(), std::string("Error: Could not write ") + name + ": not a regular file");
        }
    }
    try {
        // A missing parent folder is reported with the system's error text for the open.
        OutputFile file(dir / "missing-folder" / "out.pdb", "out.pdb");
        ADD_FAILURE() << "a file in a missing folder was opened";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Description(), "Error: Could not write out.pdb: No such file or directory");
    }
}

TEST(OutputFile, NamesAtTheFileSystemsLimitWork) {
    test::TempDir dir;
    // A working name built from the full 254-byte name plus any suffix would pass the usual
    // 255-byte name limit, so it must stay short.
    const fs::path out = dir / (std::string(250, 'n') + ".pdb");  // 254 bytes
    WriteFileBytes(out, "long name");
    EXPECT_EQ(ReadFileBytes(out), "long name");
    EXPECT_LE(OutputWorkingName(out).size(), 40u);
}

TEST(OutputBatch, PutsTheRunsFilesInPlaceTogetherOrNotAtAll) {
    test::TempDir dir;
    const fs::path upload = dir / "upload.dat";
    const fs::path orphans = dir / "orphans.txt";
    const fs::path stale = dir / "reread.pdb";
    for (const fs::path& p : {upload, orphans, stale}) WriteFileBytes(p, "old");
    auto write = [](const fs::path& p, const std::string& bytes) {
        OutputFile file(p);
        file.Write(bytes);
        file.Finish();
    };
    {
        // While a batch is alive, Finish stages each file instead of putting it in place. Current
        // maps a destination to its staged file, and a path outside the batch maps to itself.
        OutputBatch batch;
        write(upload, "new upload");
        write(orphans, "new orphans");
        batch.RemoveAtCommit(stale);
        EXPECT_EQ(ReadFileBytes(upload), "old");
        EXPECT_EQ(ReadFileBytes(OutputBatch::Current(upload)), "new upload");
        EXPECT_EQ(OutputBatch::Current(dir / "other"), dir / "other");
    }  // the run failed: nothing changes
    for (const fs::path& p : {upload, orphans, stale}) EXPECT_EQ(ReadFileBytes(p), "old") << p;
    // Only the three old files remain, so ending an uncommitted batch removes the files it staged.
    EXPECT_EQ(Leftovers(dir.Path(), "").size(), 3u);
    {
        OutputBatch batch;
        write(upload, "new upload");
        write(orphans, "new orphans");
        batch.RemoveAtCommit(stale);
        // Commit puts both staged files in place and removes the stale one in the same step.
        batch.Commit();
    }
    EXPECT_EQ(ReadFileBytes(upload), "new upload");
    EXPECT_EQ(ReadFileBytes(orphans), "new orphans");
    EXPECT_FALSE(fs::exists(stale));
    // Upload and orphans remain; the stale file and all staged files are gone.
    EXPECT_EQ(Leftovers(dir.Path(), "").size(), 2u);
}

// A process stopped by SIGINT, SIGTERM or SIGHUP while writing removes its unfinished file and ends
// by the signal (a shell reports 130, 143, 129).
TEST(OutputFile, ASignalMidRunRemovesTheUnfinishedFileAndEndsTheProcessByIt) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        test::TempDir dir;
        const fs::path out = dir / "RouteZAV.pdb";
        WriteFileBytes(out, "old database");
        const pid_t child = ::fork();
        if (child == 0) {
            // The handlers must be installed before the OutputFile exists for its working file to
            // be removed on a signal.
            RemoveUnfinishedOutputsOnSignals();
            OutputFile file(out);
            // The write makes sure a working file with content exists when the signal arrives.
            file.Write(std::string(100000, 'x'));
            ::raise(sig);
            ::_exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The process must end by the signal itself, not by a normal exit, so its parent sees the
        // usual signal status.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(ReadFileBytes(out), "old database");
        EXPECT_TRUE(Leftovers(dir.Path(), "RouteZAV.pdb").empty());
    }
}

TEST(InputFiles, FifosDevicesAndFoldersAreRefusedWithoutWaiting) {
    test::TempDir dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    WriteFileBytes(dir / "file", "x");
    for (const fs::path& p : {fifo, dir / "folder", fs::path("/dev/zero")}) {
        SCOPED_TRACE(p);
        EXPECT_THROW(ReadFileBytes(p), RuntimeError);  // would wait on the FIFO, or never end on /dev/zero
        EXPECT_THROW(TextFileStream stream(p), RuntimeError);
    }
    // The problem text names the kind of node. A regular file and a missing path both give "", and
    // the missing file is left to the open to report.
    EXPECT_EQ(NotAFileProblem(fifo), fifo.string() + " is a FIFO, not a file");
    EXPECT_EQ(NotAFileProblem(dir / "folder"), (dir / "folder").string() + " is a folder, not a file");
    EXPECT_EQ(NotAFileProblem("/dev/null"), "/dev/null is a device, not a file");
    EXPECT_EQ(NotAFileProblem(dir / "file"), "");
    EXPECT_EQ(NotAFileProblem(dir / "missing"), "");
}

}  // namespace
}  // namespace zav
