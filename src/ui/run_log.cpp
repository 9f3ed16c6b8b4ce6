/*
 * A read-only, unwrapped, fixed-font log that batches lines. AddLog adds each line to pending_ and
 * queues at most one Flush per event-loop turn. Text forces a Flush so that readers see every
 * line.
 */
#include "ui/run_log.h"

#include <QFontDatabase>
#include <QScrollBar>

#include "ui/qt_text.h"

namespace zav {

RunLog::RunLog(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("txtLog");
    setAccessibleName("Run Log");
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setUndoRedoEnabled(false);
}

void RunLog::AddLog(const std::string& line) {
    pending_ += MessageText(line);
    pending_ += '\n';
    // A Flush is already queued, and this line goes in with it.
    if (flushQueued_) return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(this, &RunLog::Flush, Qt::QueuedConnection);
}

void RunLog::Flush() {
    flushQueued_ = false;
    if (pending_.isEmpty()) return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(pending_);
    pending_.clear();
    moveCursor(QTextCursor::End);
    // Scrolling to the maximum keeps the newest line in view.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QString RunLog::Text() {
    Flush();
    return toPlainText();
}

void RunLog::Clear() {
    pending_.clear();
    clear();
}

}  // namespace zav
