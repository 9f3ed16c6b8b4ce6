/*
 * Builds and checks the two-field dialogs of a code and its description. Subclasses supply Get,
 * the store lookup that both fills an edit and catches a duplicate on an add; the base class's Run
 * does the rest.
 */
#include "ui/adv_code_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "advanced/advanced.h"
#include "ui/qt_text.h"

namespace zav {

AdvCodeDialog::AdvCodeDialog(clsAdvanced& advanced, const char* objectName, const char* caption,
                             const char* descriptionCaption, const char* deleteTitle, QWidget* parent)
    : AdvEditDialog(advanced, objectName, caption, deleteTitle, parent) {
    txtCode_ = AddTextField("txtCode", "Code:");
    txtDescription_ = AddTextField("txtDescription", descriptionCaption);
}

std::string AdvCodeDialog::Show(AdvMode mode, const std::string& code) {
    std::string key = code, description;
    if (mode == AdvMode::Edit) Get(code, key, description);
    // In Add the code field starts blank whatever code was passed; only an edit shows the stored
    // key.
    txtCode_->setText(ToQt(mode == AdvMode::Edit ? key : std::string()));
    txtDescription_->setText(ToQt(description));
    return Run(mode, {txtCode_});
}

bool AdvCodeDialog::CheckSave() {
    if (!Required(txtCode_, "Code is required")) return false;
    if (!Required(txtDescription_, "Description is required")) return false;
    std::string key, description;
    // A non-negative Get result means the typed code is already stored, so an add of it is
    // refused.
    if (!IsEdit() && Get(Typed(txtCode_), key, description) >= 0) return Refuse(txtCode_, "Already have this Code");
    return true;
}

}  // namespace zav
