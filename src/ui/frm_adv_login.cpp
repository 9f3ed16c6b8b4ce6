/*
 * Edits one login: its ID, its password and a supervisor flag that the store keeps in the login's
 * data text. Display fills the fields from the store, CheckSave validates them, and Apply writes
 * the login or deletes it.
 */
#include "ui/frm_adv_login.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "advanced/advanced.h"
#include "ui/qt_text.h"

namespace zav {

frmAdvLogin::frmAdvLogin(clsAdvanced& advanced, QWidget* parent)
    : AdvEditDialog(advanced, "frmAdvLogin", "Login", "Delete Login", parent) {
    txtLoginId_ = AddTextField("txtLoginID", "Login ID:");
    txtPassword_ = AddTextField("txtPassword", "Password:");
    // PasswordEchoOnEdit shows the password only while it is being typed; once the field loses
    // focus, the text is masked.
    txtPassword_->setEchoMode(QLineEdit::PasswordEchoOnEdit);  // hidden unless being typed
    chkSupervisor_ = new QCheckBox("Is Su&pervisor", this);
    chkSupervisor_->setObjectName("chkSupervisor");
    Form()->addRow(QString(), chkSupervisor_);
}

// The position returned by GetLogin is not checked. If the ID is not found, id keeps UserID and
// password and data stay empty, so the Supervisor box opens unticked.
std::string frmAdvLogin::Display(AdvMode mode, const std::string& UserID) {
    std::string id = UserID, password, data;
    if (mode == AdvMode::Edit) advanced_.GetLogin(AdvIndex(UserID), id, password, data);
    txtLoginId_->setText(ToQt(mode == AdvMode::Edit ? id : std::string()));
    txtPassword_->setText(ToQt(password));
    chkSupervisor_->setChecked(HasSupervisorMark(data));
    return Run(mode, {txtLoginId_});
}

// The Login ID is tested for "||" only in mode Add, since in mode Edit it is the disabled key. The
// password can be changed in either mode, so it is tested every time.
bool frmAdvLogin::CheckSave() {
    if (!Required(txtLoginId_, "Login ID is required")) return false;
    if (!IsEdit() && !Joinable(txtLoginId_, "Login ID")) return false;
    if (!Required(txtPassword_, "Password is required")) return false;
    if (!Joinable(txtPassword_, "Password")) return false;
    std::string id, password, data;
    if (!IsEdit() && advanced_.GetLogin(AdvIndex(Typed(txtLoginId_)), id, password, data) >= 0)
        return Refuse(txtLoginId_, "Already have a login with this ID");
    return true;
}

// "Delete" needs only the ID. Any other result writes the typed password together with the rebuilt
// data text.
void frmAdvLogin::Apply(const std::string& result) {
    const std::string id = Typed(txtLoginId_);
    if (result == "Delete") {
        advanced_.DeleteLogin(id);
        return;
    }
    // The data text holds the supervisor mark only: other letters a stored data text held are not kept.
    const std::string data = chkSupervisor_->isChecked() ? "S" : "";
    if (IsEdit())
        advanced_.UpdateLogin(id, Typed(txtPassword_), data);
    else
        advanced_.AddLogin(id, Typed(txtPassword_), data);
}

}  // namespace zav
