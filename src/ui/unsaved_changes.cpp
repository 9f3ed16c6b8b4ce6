/*
 * Asks the save-changes question and turns its answer into whether a window may close, and
 * snapshots the user-editable state of a widget tree so that two snapshots can be compared.
 * AskSaveChanges maps the clicked button to an UnsavedAnswer; MayCloseDroppingChanges builds on it
 * and leaves closing after a save to the save callback.
 */
#include "ui/unsaved_changes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace zav {

UnsavedAnswer AskSaveChanges(QWidget* parent, const QString& title, const QString& what) {
    QMessageBox box(QMessageBox::Question, title, "Save changes to " + what + "?", QMessageBox::NoButton, parent);
    box.setObjectName("msgSaveChanges");
    QPushButton* save = box.addButton("&Save", QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton("&Discard", QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton("&Cancel", QMessageBox::RejectRole);
    save->setObjectName("cmdSave");
    discard->setObjectName("cmdDiscard");
    cancel->setObjectName("cmdCancel");
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // Any button other than Save or Discard, or no button at all, falls through to Cancel.
    if (box.clickedButton() == save) return UnsavedAnswer::Save;
    if (box.clickedButton() == discard) return UnsavedAnswer::Discard;
    return UnsavedAnswer::Cancel;
}

bool MayCloseDroppingChanges(QWidget* window, const QString& what, const std::function<void()>& save) {
    switch (AskSaveChanges(window, window->windowTitle(), what)) {
        case UnsavedAnswer::Save:
            save();
            // False even after saving: the callback closes the window itself on success, so the
            // caller must not close it again.
            return false;
        case UnsavedAnswer::Cancel:
            return false;
        case UnsavedAnswer::Discard:
            break;
    }
    return true;
}

QStringList ControlValues(const QWidget* root) {
    QStringList values;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        const QString name = w->objectName() + '=';
        if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            // The line edit inside an editable combo box is skipped, because the combo's own entry
            // already records its text.
            if (!qobject_cast<const QComboBox*>(edit->parentWidget())) values << name + edit->text();
        } else if (const auto* box = qobject_cast<const QComboBox*>(w)) {
            // Both index and text are kept, since an editable combo can change its text without
            // changing its index.
            values << name + QString::number(box->currentIndex()) + ':' + box->currentText();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            // Plain push buttons hold no state, so only checkable ones are recorded, as 1 or 0.
            if (button->isCheckable()) values << name + (button->isChecked() ? '1' : '0');
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            QStringList rows;
            if (const QItemSelectionModel* selection = view->selectionModel())
                for (const QModelIndex& index : selection->selectedRows()) rows << QString::number(index.row());
            // The selected row numbers are joined in the selection model's order, for example
            // "lstRoutes=0,3"; a view without a selection model gives just "name=".
            values << name + rows.join(',');
        }
    }
    return values;
}

}  // namespace zav
