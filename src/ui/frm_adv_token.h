// One of the six edit dialogs of the advanced options window (see frm_adv_dialogs.h).
#pragma once

#include <string>

#include "ui/adv_edit_dialog.h"

class QLineEdit;

namespace zav {

// frmAdvToken, "Token": "Token:", for the token type "Address" or "Owner". A token has nothing to edit:
// mode Edit only offers deletion, and "Save" there changes nothing.
class frmAdvToken : public AdvEditDialog {
    Q_OBJECT
  public:
    frmAdvToken(clsAdvanced& advanced, QWidget* parent);
    std::string Display(AdvMode mode, const std::string& TokenType, const std::string& Token);

    QLineEdit* Token() const { return txtToken_; }

  protected:
    bool CheckSave() override;
    void Apply(const std::string& result) override;

  private:
    QLineEdit* txtToken_;
    std::string type_;
};

}  // namespace zav
