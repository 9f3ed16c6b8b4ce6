// Showing a text file (a route or re-read source, the run log) as text, whatever its extension (a host
// download ends in ".dat"): in the desktop's default application for plain text, or, where none is set,
// in a read-only window of the program's own (frmTextView).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace zav {

// The command that opens `path` in the desktop's default application for plain text: the application
// `xdg-mime query default text/plain` names, as its desktop entry (in $XDG_DATA_HOME or $XDG_DATA_DIRS,
// "applications") starts it, the entry's file codes replaced by `path`. Empty when none is set.
QStringList DefaultTextApplication(const QString& path);

// Starts the desktop's default application for plain text on `path`; false when there is none or it
// did not start.
bool OpenWithTextApplication(const QString& path);

// frmTextView: a file's text, read-only (its bytes shown as Windows-1252), titled by the file's path,
// with "&Close".
class frmTextView : public QDialog {
    Q_OBJECT
  public:
    explicit frmTextView(QWidget* parent = nullptr);

    // Reads `path` into the window; false (the window empty) when it cannot be read.
    bool Load(const QString& path);

    QPlainTextEdit* Text() const { return txtText_; }
    QPushButton* CloseButton() const { return cmdClose_; }

  private:
    QPlainTextEdit* txtText_;
    QPushButton* cmdClose_;
};

}  // namespace zav
