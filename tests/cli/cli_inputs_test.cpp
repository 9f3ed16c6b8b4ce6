// Inputs that are not files: every command that reads a file given on the command line refuses a FIFO,
// a device or a folder at once, naming it, instead of waiting on it forever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/file_io.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

namespace fs = std::filesystem;

TEST(CliInputs, AFifoADeviceOrAFolderIsRefusedAtOnceNamingIt) {
    test::TempDir dir;
    const fs::path home = dir / "home";
    fs::create_directories(home / "hotsync" / "U" / "Install");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    struct Input {
        std::string path;
        std::string shown;  // how the message names it
    };
    const Input inputs[] = {{"pipe", "pipe is a FIFO, not a file"},
                            {"/dev/zero", "/dev/zero is a device, not a file"},
                            {"folder", "folder is a folder, not a file"}};
    const char* commands[] = {"report reading {} --pdf out.pdf",
                              "view {}",
                              "view {} --json",
                              "install U {}",
                              "dist load {}",
                              "readings --source {}",
                              "route --source {}"};
    for (const Input& input : inputs) {
        for (const std::string command : commands) {
            std::string args = command;
            args.replace(args.find("{}"), 2, input.path);
            SCOPED_TRACE(args);
            std::string out;
            // `timeout` turns a hang into a failure with status 124.
            const int status = test::RunCommand("cd '" + dir.Path().string() + "' && timeout 20 " + ZAV_BINARY +
                                                    " --home '" + home.string() + "' " + args + " </dev/null 2>&1",
                                                &out);
            EXPECT_EQ(status, 1) << out;
            EXPECT_NE(out.find(input.shown), std::string::npos) << out;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "out.pdf"));
    EXPECT_TRUE(fs::is_empty(home / "hotsync" / "U" / "Install"));
}

}  // namespace
}  // namespace zav
