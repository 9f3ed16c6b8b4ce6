// Closing a window that holds edits not yet saved: the question "Save changes to ...?" with Save, Discard
// and Cancel, and a snapshot of a window's controls to tell whether anything was changed since.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zav {

enum class UnsavedAnswer { Save, Discard, Cancel };

// "Save changes to <what>?" (title `title`) with "&Save" (the default), "&Discard" and "&Cancel"; Escape
// and the box's close button answer Cancel. The box's object name is "msgSaveChanges".
UnsavedAnswer AskSaveChanges(QWidget* parent, const QString& title, const QString& what);

// What a window holding unsaved edits does as the user closes it: asks AskSaveChanges (titled with the
// window's title) and answers true when it may close with the edits dropped (Discard). Save runs `save`,
// which closes the window itself once written and leaves it open when the save fails; Save and Cancel
// answer false.
bool MayCloseDroppingChanges(QWidget* window, const QString& what, const std::function<void()>& save);

// What the user can change in the controls below `root`: the texts of line edits and combo boxes, the
// states of check boxes and option buttons, the selected lines of lists. Two snapshots differ exactly when
// one of these changed in between.
QStringList ControlValues(const QWidget* root);

}  // namespace zav
