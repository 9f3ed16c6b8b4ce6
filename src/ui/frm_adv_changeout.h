// One of the six edit dialogs of the advanced options window (see frm_adv_dialogs.h).
#pragma once

#include <cstdint>
#include <string>

#include "ui/adv_code_dialog.h"

namespace zav {

// frmAdvChangeout, "Changeout": "Code:", "Description:", for the changeout type "RC", "MT", "MFG" or "MS".
class frmAdvChangeout : public AdvCodeDialog {
    Q_OBJECT
  public:
    frmAdvChangeout(clsAdvanced& advanced, QWidget* parent);
    std::string Display(AdvMode mode, const std::string& ChangeoutType, const std::string& Code);

  protected:
    std::int16_t Get(const std::string& code, std::string& key, std::string& description) const override;
    void Apply(const std::string& result) override;

  private:
    std::string type_;
};

}  // namespace zav
