// The run log: the main window's read-only text that collects one line per message since the program
// started or the log was last cleared. It is not written to any file.
//
// Lines are gathered and go into the text together when the window next handles its events (or when the
// log is read), so a run that logs thousands of lines does not lay the text out once per line.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <string>

namespace zav {

class RunLog : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit RunLog(QWidget* parent);

    // Appends `line` and a line break and keeps the newest line in view; an empty line stays empty.
    void AddLog(const std::string& line);
    // The whole log, each line followed by a line feed.
    QString Text();
    bool IsEmpty() const { return pending_.isEmpty() && document()->isEmpty(); }
    // Empties the log.
    void Clear();
    // Puts the gathered lines into the text now.
    void Flush();

  private:
    QString pending_;
    bool flushQueued_ = false;
};

}  // namespace zav
