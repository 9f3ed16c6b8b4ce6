/*
 * Edits one skip code. The shared code dialog supplies the fields, while this class looks a skip
 * up by its code and writes the result to the store as an add, an update or a delete.
 */
#include "ui/frm_adv_skip.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "advanced/advanced.h"
#include "ui/qt_text.h"

namespace zav {

frmAdvSkip::frmAdvSkip(clsAdvanced& advanced, QWidget* parent)
    : AdvCodeDialog(advanced, "frmAdvSkip", "Skip", "Reason Skipped:", "Delete Skip", parent) {}

std::string frmAdvSkip::Display(AdvMode mode, const std::string& Code) { return Show(mode, Code); }

// Called by the shared code dialog to fill its fields in mode Edit; the lookup goes through
// AdvIndex of the code.
std::int16_t frmAdvSkip::Get(const std::string& code, std::string& key, std::string& description) const {
    return advanced_.GetSkip(AdvIndex(code), key, description);
}

// The code and description are read back through the shared dialog's Code() and Description()
// fields.
void frmAdvSkip::Apply(const std::string& result) {
    const std::string code = Typed(Code());
    if (result == "Delete")
        advanced_.DeleteSkip(code);
    else if (IsEdit())
        advanced_.UpdateSkip(code, Typed(Description()));
    else
        advanced_.AddSkip(code, Typed(Description()));
}

}  // namespace zav
