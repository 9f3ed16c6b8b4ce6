/*
 * Builds the shared frame of the advanced options' edit dialogs. Subclass constructors add fields
 * through AddTextField, fill them, then call Run. Run locks the key fields, focuses the first
 * enabled control, snapshots the values and runs the dialog modally. The buttons set result_ and
 * close the dialog: OnSave only after CheckSave passes, and OnDelete only after a confirmation.
 * reject compares the current values with the snapshot before letting changes go. Once exec
 * returns, Run hands "Save" or "Delete" to Apply.
 */
#include "ui/adv_edit_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "advanced/advanced.h"
#include "core/frontend.h"
#include "core/identity.h"
#include "core/text.h"
#include "ui/accessible_names.h"
#include "ui/qt_text.h"
#include "ui/unsaved_changes.h"

namespace zav {

AdvEditDialog::AdvEditDialog(clsAdvanced& advanced, const char* objectName, const char* caption,
                             const char* deleteTitle, QWidget* parent)
    : QDialog(parent),
      advanced_(advanced),
      form_(new QFormLayout),
      btnSave_(new QPushButton("&Save", this)),
      btnCancel_(new QPushButton("&Cancel", this)),
      btnDelete_(new QPushButton("&Delete", this)),
      deleteTitle_(deleteTitle) {
    setObjectName(objectName);
    setWindowTitle(caption);
    btnSave_->setObjectName("cmdSave");
    btnCancel_->setObjectName("cmdCancel");
    btnDelete_->setObjectName("cmdDelete");
    btnSave_->setDefault(true);
    connect(btnSave_, &QPushButton::clicked, this, &AdvEditDialog::OnSave);
    // This calls QDialog::reject directly, so it skips the override's unsaved-changes question.
    connect(btnCancel_, &QPushButton::clicked, this, [this] { QDialog::reject(); });  // an explicit discard
    connect(btnDelete_, &QPushButton::clicked, this, &AdvEditDialog::OnDelete);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave_);
    buttons->addWidget(btnCancel_);
    buttons->addWidget(btnDelete_);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form_);
    outer->addSpacing(6);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* AdvEditDialog::AddTextField(const char* objectName, const QString& caption) {
    auto* field = new QLineEdit(this);
    field->setObjectName(objectName);
    // The width is about 36 average characters in the field's own font, so it follows the font
    // size.
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 36);
    auto* label = new QLabel(caption, this);
    SetBuddy(label, field);
    form_->addRow(label, field);
    return field;
}

std::string AdvEditDialog::Run(AdvMode mode, std::initializer_list<QWidget*> keyFields, bool deletable) {
    mode_ = mode;
    // The returned order is used below to find the first enabled control to focus.
    const std::vector<QWidget*> order = OrderTabs();
    // Key fields are writable only in Add; an edit keeps its key.
    for (QWidget* field : keyFields) field->setEnabled(mode == AdvMode::Add);
    btnDelete_->setEnabled(mode == AdvMode::Edit && deletable);
    for (QWidget* control : order)  // the dialog opens on the first field that can change
        if (control->isEnabled()) {
            control->setFocus();
            break;
        }
    result_ = "Cancel";  // also Esc and the frame's close box
    // The snapshot is taken after the caller has filled the fields and before exec, so reject sees
    // only changes made in the dialog.
    opened_ = ControlValues(this);
    exec();
    // Apply runs only after exec has returned, that is, once the dialog has hidden.
    if (result_ != "Cancel") Apply(result_);
    return result_;
}

void AdvEditDialog::showEvent(QShowEvent* event) {
    OrderTabs();
    QDialog::showEvent(event);
}

std::vector<QWidget*> AdvEditDialog::OrderTabs() {
    std::vector<QWidget*> order;
    auto chain = [&](QWidget* widget) {
        // Widgets without tab focus, such as labels and empty slots, are left out; each kept
        // widget is chained after the one before it.
        if (!widget || !(widget->focusPolicy() & Qt::TabFocus)) return;
        if (!order.empty()) setTabOrder(order.back(), widget);
        order.push_back(widget);
    };
    for (int row = 0; row < form_->rowCount(); ++row) {
        QLayoutItem* item = form_->itemAt(row, QFormLayout::FieldRole);
        if (!item) continue;
        // A field cell holding a nested layout adds each of its widgets in the layout's order.
        if (const QLayout* inner = item->layout())
            for (int i = 0; i < inner->count(); ++i) chain(inner->itemAt(i)->widget());
        else
            chain(item->widget());
    }
    chain(btnSave_);
    chain(btnCancel_);
    chain(btnDelete_);
    return order;
}

bool AdvEditDialog::Refuse(QWidget* field, const std::string& message) {
    CurrentFrontend().ShowMessage(message, kAppTitle);
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    return false;
}

bool AdvEditDialog::Required(QLineEdit* field, const std::string& message) {
    // Refuse runs only when the trimmed text is empty, and it returns false, so "   " fails and "
    // a " passes.
    return !Trim(Typed(field)).empty() || Refuse(field, message);
}

bool AdvEditDialog::Joinable(QLineEdit* field, const std::string& fieldName) {
    // As in Required, the message is shown only when the separator is present, and the result is
    // then false.
    return !HoldsSeparator(Typed(field)) || Refuse(field, fieldName + " cannot contain \"||\"");
}

std::string AdvEditDialog::Typed(const QLineEdit* field) { return FromQt(field->text()); }

void AdvEditDialog::OnSave() {
    if (!CheckSave()) return;
    result_ = "Save";
    accept();
}

void AdvEditDialog::reject() {
    // A check that fails as it saves keeps the dialog open.
    if (!opened_.isEmpty() && ControlValues(this) != opened_ &&
        !MayCloseDroppingChanges(this, "the " + windowTitle().toLower(), [this] { OnSave(); }))
        return;
    QDialog::reject();
}

void AdvEditDialog::OnDelete() {
    // A No answer leaves result_ and the dialog untouched.
    if (!CurrentFrontend().AskYesNo(deleteTitle_, "Are you sure?", true)) return;
    result_ = "Delete";
    accept();
}

}  // namespace zav
