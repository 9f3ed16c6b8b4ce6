// What the two edit dialogs of a code and its description share (frmAdvChangeout, frmAdvSkip; see
// frm_adv_dialogs.h).
#pragma once

#include <cstdint>
#include <string>

#include "ui/adv_edit_dialog.h"

class QLineEdit;

namespace zav {

// The dialogs of a code and its description: changeout codes and skip reasons.
class AdvCodeDialog : public AdvEditDialog {
    Q_OBJECT
  public:
    QLineEdit* Code() const { return txtCode_; }
    QLineEdit* Description() const { return txtDescription_; }

  protected:
    AdvCodeDialog(clsAdvanced& advanced, const char* objectName, const char* caption, const char* descriptionCaption,
                  const char* deleteTitle, QWidget* parent);
    std::string Show(AdvMode mode, const std::string& code);
    bool CheckSave() override;

    // The store's get operation on this dialog's list, by code.
    virtual std::int16_t Get(const std::string& code, std::string& key, std::string& description) const = 0;

  private:
    QLineEdit* txtCode_;
    QLineEdit* txtDescription_;
};

}  // namespace zav
