// One of the six edit dialogs of the advanced options window (see frm_adv_dialogs.h).
#pragma once

#include <string>

#include "ui/adv_edit_dialog.h"

class QCheckBox;
class QLineEdit;

namespace zav {

// frmAdvLogin, "Login": "Login ID:", "Password:", "Is Supervisor" (the data text "S").
class frmAdvLogin : public AdvEditDialog {
    Q_OBJECT
  public:
    frmAdvLogin(clsAdvanced& advanced, QWidget* parent);
    std::string Display(AdvMode mode, const std::string& UserID);

    QLineEdit* LoginId() const { return txtLoginId_; }
    QLineEdit* Password() const { return txtPassword_; }
    QCheckBox* Supervisor() const { return chkSupervisor_; }

  protected:
    bool CheckSave() override;
    void Apply(const std::string& result) override;

  private:
    QLineEdit* txtLoginId_;
    QLineEdit* txtPassword_;
    QCheckBox* chkSupervisor_;
};

}  // namespace zav
