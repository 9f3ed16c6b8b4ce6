// One of the six edit dialogs of the advanced options window (see frm_adv_dialogs.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "ui/adv_edit_dialog.h"

class QLineEdit;

namespace zav {

struct FileDialogRequest;

// frmAdvFavorite, "Favorite": "UnitID:", "PathName:" and "Browse..." (the readings file). Editing a unit
// that has no favorite yet (a HotSync user listed by name alone) adds its favorite when saved.
class frmAdvFavorite : public AdvEditDialog {
    Q_OBJECT
  public:
    // `home`: the program's folder, where "Browse..." starts.
    frmAdvFavorite(clsAdvanced& advanced, std::filesystem::path home, QWidget* parent);
    std::string Display(AdvMode mode, const std::string& UnitID);

    QLineEdit* UnitId() const { return txtUnitId_; }
    QLineEdit* PathName() const { return txtPathName_; }
    QPushButton* BrowseButton() const { return cmdBrowse_; }
    // The open-file dialog "Browse..." shows; "" when cancelled. Tests replace it.
    std::function<std::string(const FileDialogRequest& request)> ChooseFile;

  protected:
    bool CheckSave() override;
    void Apply(const std::string& result) override;

  private:
    void OnBrowse();

    std::filesystem::path home_;
    QLineEdit* txtUnitId_;
    QLineEdit* txtPathName_;
    QPushButton* cmdBrowse_;
};

}  // namespace zav
