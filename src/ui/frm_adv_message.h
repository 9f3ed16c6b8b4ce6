// One of the six edit dialogs of the advanced options window (see frm_adv_dialogs.h).
#pragma once

#include <string>

#include "ui/adv_edit_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zav {

// frmAdvMessage, "Message": "Route Number" with the check box "Any" (the route "ANY", every route),
// the meter ID under the caption of the message type ("Account", "SerialNbr" or "TagNbr"), "Message".
class frmAdvMessage : public AdvEditDialog {
    Q_OBJECT
  public:
    frmAdvMessage(clsAdvanced& advanced, QWidget* parent);
    std::string Display(AdvMode mode, const std::string& MessageType, const std::string& RouteNbr,
                        const std::string& MeterID);

    QLineEdit* RouteNbr() const { return txtRoute_; }
    QCheckBox* Any() const { return chkAny_; }
    QLineEdit* MeterId() const { return txtMeterId_; }
    QLabel* MeterIdLabel() const { return lblMeterId_; }
    QLineEdit* Message() const { return txtMessage_; }

  protected:
    bool CheckSave() override;
    void Apply(const std::string& result) override;

  private:
    void OnRouteEdited();
    void OnAnyToggled(bool on);
    // The route number saved: "ANY" when "Any" is checked, else as typed; in mode Edit the stored one.
    std::string Route() const;

    QLineEdit* txtRoute_;
    QCheckBox* chkAny_;
    QLabel* lblMeterId_;
    QLineEdit* txtMeterId_;
    QLineEdit* txtMessage_;
    std::string type_;
    std::string storedRoute_;  // mode Edit: the key's route number as the store holds it
};

}  // namespace zav
