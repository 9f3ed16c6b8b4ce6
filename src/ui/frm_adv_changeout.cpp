/*
 * Binds the code dialog to one changeout type. Display stores the type before calling Show, so
 * Get, used both to fill and to check for duplicates, and Apply both act on that type's list.
 */
#include "ui/frm_adv_changeout.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "advanced/advanced.h"
#include "ui/qt_text.h"

namespace zav {

frmAdvChangeout::frmAdvChangeout(clsAdvanced& advanced, QWidget* parent)
    : AdvCodeDialog(advanced, "frmAdvChangeout", "Changeout", "Description:", "Delete Changeout", parent) {}

std::string frmAdvChangeout::Display(AdvMode mode, const std::string& ChangeoutType, const std::string& Code) {
    type_ = ChangeoutType;
    return Show(mode, Code);
}

std::int16_t frmAdvChangeout::Get(const std::string& code, std::string& key, std::string& description) const {
    return advanced_.GetChangeout(type_, AdvIndex(code), key, description);
}

void frmAdvChangeout::Apply(const std::string& result) {
    const std::string code = Typed(Code());
    // The code is read back from the field, which is locked in Edit. Delete wins; otherwise Edit
    // updates and Add adds.
    if (result == "Delete")
        advanced_.DeleteChangeout(type_, code);
    else if (IsEdit())
        advanced_.UpdateChangeout(type_, code, Typed(Description()));
    else
        advanced_.AddChangeout(type_, code, Typed(Description()));
}

}  // namespace zav
