// One of the six edit dialogs of the advanced options window (see frm_adv_dialogs.h).
#pragma once

#include <cstdint>
#include <string>

#include "ui/adv_code_dialog.h"

namespace zav {

// frmAdvSkip, "Skip": "Code:", "Reason Skipped:".
class frmAdvSkip : public AdvCodeDialog {
    Q_OBJECT
  public:
    frmAdvSkip(clsAdvanced& advanced, QWidget* parent);
    std::string Display(AdvMode mode, const std::string& Code);

  protected:
    std::int16_t Get(const std::string& code, std::string& key, std::string& description) const override;
    void Apply(const std::string& result) override;
};

}  // namespace zav
