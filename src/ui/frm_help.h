// frmHelp: the user guide (docs/guide.md, Markdown) in a help window, opened by Help > Usage (F1) and
// Help > Maps. The guide shown is the installed one (share/doc/zavdepot/guide.md beside the program's
// installed folders), else the repository's when the program runs from its build folder, else the copy
// built into the program (a system that leaves out /usr/share/doc still has its help).
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace zav {

enum class GuideChapter { Start, Maps };

// The guide's heading that Help > Maps opens at.
inline constexpr const char* kMapsChapter = "Setup and maps";

// Where the guide is read from: a file path, or ":/guide.md" for the built-in copy.
QString GuideSource();

class frmHelp : public QDialog {
    Q_OBJECT
  public:
    explicit frmHelp(QWidget* parent = nullptr);
    // Shows the guide from `chapter`.
    void ShowChapter(GuideChapter chapter);
    QTextBrowser* Browser() const { return browser_; }
    // The heading now at the top of the window ("" when none).
    QString TopHeading() const;

  private:
    QTextBrowser* browser_;
};

// Opens the one help window of `parent` (made on first use, kept open beside the main window) at `chapter`.
frmHelp* ShowGuide(QWidget* parent, GuideChapter chapter);

}  // namespace zav
