/*
 * Edits one excluded index token of the token type chosen on the Index tab. Since a token is its
 * own key, an existing token can only be deleted, and new tokens are refused when they already
 * exist.
 */
#include "ui/frm_adv_token.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "advanced/advanced.h"
#include "ui/qt_text.h"

namespace zav {

frmAdvToken::frmAdvToken(clsAdvanced& advanced, QWidget* parent)
    : AdvEditDialog(advanced, "frmAdvToken", "Token", "Delete Token", parent) {
    txtToken_ = AddTextField("txtToken", "Token:");
}

// type_ is kept for CheckSave and Apply, which run after the dialog closes with a button. In mode
// Edit, GetToken reads the stored spelling of the key into the field.
std::string frmAdvToken::Display(AdvMode mode, const std::string& TokenType, const std::string& Token) {
    type_ = TokenType;
    std::string key = Token;
    if (mode == AdvMode::Edit) advanced_.GetToken(type_, AdvIndex(Token), key);
    txtToken_->setText(ToQt(mode == AdvMode::Edit ? key : std::string()));
    return Run(mode, {txtToken_});
}

// The duplicate lookup runs only in mode Add and searches within type_ alone, so the same token
// may exist under both "Address" and "Owner".
bool frmAdvToken::CheckSave() {
    if (!Required(txtToken_, "Address Token is required")) return false;
    std::string key;
    if (!IsEdit() && advanced_.GetToken(type_, AdvIndex(Typed(txtToken_)), key) >= 0)
        return Refuse(txtToken_, "Already have this Token");
    return true;
}

// With "Save" in mode Edit neither branch runs, so the store is left untouched.
void frmAdvToken::Apply(const std::string& result) {
    if (result == "Delete")
        advanced_.DeleteToken(type_, Typed(txtToken_));
    else if (!IsEdit())
        advanced_.AddToken(type_, Typed(txtToken_));
}

}  // namespace zav
