// Showing a file as text: the desktop's default application for plain text as its desktop entry starts
// it, and the program's own read-only window where there is none.
#include "ui/text_view.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <fstream>

#include "core/file_io.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

// Sets an environment variable for the life of this object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// A desktop whose xdg-mime names `entry` as the application for plain text, with desktop entries
// under data/applications.
class TextApplicationTest : public ::testing::Test {
  protected:
    void Desktop(const std::string& answer) {
        std::filesystem::create_directories(dir / "bin");
        std::filesystem::create_directories(dir / "data" / "applications");
        const auto xdgMime = dir / "bin" / "xdg-mime";
        WriteFileBytes(xdgMime, "#!/bin/sh\n[ \"$*\" = \"query default text/plain\" ] && echo '" + answer + "'\n");
        std::filesystem::permissions(xdgMime, std::filesystem::perms::owner_all);
    }
    void Entry(const std::string& name, const std::string& text) {
        WriteFileBytes(dir / "data" / "applications" / name, text);
    }
    QStringList Command(const QString& file) {
        ScopedEnv path("PATH", QByteArray((dir / "bin").string().c_str()) + ":" + qgetenv("PATH"));
        ScopedEnv home("XDG_DATA_HOME", (dir / "nothing").string().c_str());
        ScopedEnv dirs("XDG_DATA_DIRS", (dir / "data").string().c_str());
        return DefaultTextApplication(file);
    }
    test::TempDir dir;
};

TEST_F(TextApplicationTest, TheDefaultApplicationStartsAsItsDesktopEntrySays) {
    Desktop("editor.desktop");
    struct Case {
        const char* exec;
        QStringList command;
    };
    const Case cases[] = {
        {"Exec=gedit %U", {"gedit", "file:///data/route%20file.dat"}},
        {"Exec=\"/opt/my editor/bin/edit\" --new-window %f",
         {"/opt/my editor/bin/edit", "--new-window", "/data/route file.dat"}},
        {"Exec=mousepad", {"mousepad", "/data/route file.dat"}},  // no file code: the file goes last
        {"Exec=kate -b %F %i %c 50%%", {"kate", "-b", "/data/route file.dat", "50%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        Entry("editor.desktop",
              std::string("[Desktop Entry]\nName=Editor\n") + c.exec + "\n[Desktop Action new]\nExec=other %f\n");
        EXPECT_EQ(Command("/data/route file.dat"), c.command);
    }
}

TEST_F(TextApplicationTest, NoApplicationSetGivesNoCommand) {
    Desktop("");
    EXPECT_EQ(Command("/data/x.txt"), QStringList{});
    Desktop("missing.desktop");  // named, but no entry for it
    EXPECT_EQ(Command("/data/x.txt"), QStringList{});
}

TEST(TextView, ShowsTheFileReadOnlyWithItsLinesWhateverTheirEnds) {
    test::TempDir dir;
    WriteFileBytes(dir / "mvrs.dat", "CYC1\r\nRHD2\rMTR3\ncaf\xE9");
    frmTextView view;
    ASSERT_TRUE(view.Load(QString::fromStdString((dir / "mvrs.dat").string())));
    EXPECT_EQ(view.Text()->toPlainText(), QString("CYC1\nRHD2\nMTR3\ncaf\u00E9"));
    EXPECT_TRUE(view.Text()->isReadOnly());
    EXPECT_EQ(view.windowTitle().toStdString(), (dir / "mvrs.dat").string());
    EXPECT_EQ(view.Text()->accessibleName(), view.windowTitle());
    EXPECT_FALSE(view.Load(QString::fromStdString((dir / "gone.dat").string())));
    EXPECT_TRUE(view.Text()->toPlainText().isEmpty());
}

}  // namespace
}  // namespace zav
