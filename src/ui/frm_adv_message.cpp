// frmAdvMessage: a message shown on the handheld at one meter, on one route or on every route ("Any").
#include "ui/frm_adv_message.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "advanced/advanced.h"
#include "core/text.h"
#include "ui/accessible_names.h"
#include "ui/qt_text.h"

namespace zav {

namespace {
// The route stored for a message that applies on every route. When a message is loaded, "*" or
// "any" in any letter case also ticks "Any".
constexpr const char* kAnyRoute = "ANY";
}

// The fields are created in the initializer list so that the route row can pair txtRoute_ with the
// "Any" box before the form rows are added.
frmAdvMessage::frmAdvMessage(clsAdvanced& advanced, QWidget* parent)
    : AdvEditDialog(advanced, "frmAdvMessage", "Message", "Delete Message", parent),
      txtRoute_(new QLineEdit(this)),
      chkAny_(new QCheckBox("&Any", this)),
      lblMeterId_(new QLabel("Meter ID", this)),
      txtMeterId_(new QLineEdit(this)),
      txtMessage_(new QLineEdit(this)) {
    txtRoute_->setObjectName("txtRouteNbr");
    chkAny_->setObjectName("chkAny");
    txtMeterId_->setObjectName("txtMeterID");
    txtMessage_->setObjectName("txtMessage");
    txtMessage_->setMinimumWidth(txtMessage_->fontMetrics().averageCharWidth() * 48);
    auto* routeLabel = new QLabel("Route Number", this);
    SetBuddy(routeLabel, txtRoute_);
    SetBuddy(lblMeterId_, txtMeterId_);
    auto* messageLabel = new QLabel("Message", this);
    SetBuddy(messageLabel, txtMessage_);
    auto* route = new QHBoxLayout;
    route->addWidget(txtRoute_, 1);
    route->addWidget(chkAny_);
    Form()->addRow(routeLabel, route);
    Form()->addRow(lblMeterId_, txtMeterId_);
    Form()->addRow(messageLabel, txtMessage_);
    connect(txtRoute_, &QLineEdit::textEdited, this, &frmAdvMessage::OnRouteEdited);
    connect(chkAny_, &QCheckBox::toggled, this, &frmAdvMessage::OnAnyToggled);
}

// In mode Edit, FindMessage locates the entry and GetMessage reads back its stored route, meter
// and message. If the entry is not found, route and meter keep the values passed in and the
// message stays empty. storedRoute_ keeps the route exactly as stored, so an entry saved as "*" is
// later updated or deleted as "*", not as "ANY".
std::string frmAdvMessage::Display(AdvMode mode, const std::string& MessageType, const std::string& RouteNbr,
                                   const std::string& MeterID) {
    type_ = MessageType;
    lblMeterId_->setText(ToQt(MessageType));
    SetBuddy(lblMeterId_, txtMeterId_);  // the field is named by the type it stands for
    std::string route = RouteNbr, meter = MeterID, message;
    if (mode == AdvMode::Edit) {
        const std::int16_t position = advanced_.FindMessage(MessageType, RouteNbr, MeterID);
        if (position >= 0) advanced_.GetMessage(MessageType, position, route, meter, message);
        storedRoute_ = route;
        txtMeterId_->setText(ToQt(meter));
        txtMessage_->setText(ToQt(message));
        if (EqualsNoCase(route, kAnyRoute) || route == "*") {
            chkAny_->setChecked(true);
        } else {
            txtRoute_->setText(ToQt(route));
            chkAny_->setEnabled(false);
        }
    }
    // "Any" is part of the key: in mode Edit it stays as it is.
    return Run(mode, {txtRoute_, chkAny_, txtMeterId_});
}

// Connected to textEdited, which fires only on typing, so the setText calls in Display do not
// reach it. Typing a non-blank route unticks "Any" and disables it; clearing the route to blanks
// enables "Any" again.
void frmAdvMessage::OnRouteEdited() {
    const bool typed = !Trim(Typed(txtRoute_)).empty();
    if (typed) chkAny_->setChecked(false);
    chkAny_->setEnabled(!typed);
}

// Ticking "Any" empties the route and disables it, then moves the focus to the next field left to
// fill: the meter ID when ticked, the route when unticked.
void frmAdvMessage::OnAnyToggled(bool on) {
    if (on) txtRoute_->clear();
    txtRoute_->setEnabled(!on);
    (on ? txtMeterId_ : txtRoute_)->setFocus();
}

// In mode Edit the key fields are disabled, so the stored route is used instead of what the fields
// show.
std::string frmAdvMessage::Route() const {
    if (IsEdit()) return storedRoute_;
    return chkAny_->isChecked() ? std::string(kAnyRoute) : Typed(txtRoute_);
}

// The route is checked first, then the meter ID, then the message. The "||" and duplicate tests
// run only in mode Add, because in mode Edit route and meter are the entry's disabled key. The
// duplicate search uses Route(), so a ticked "Any" is searched as "ANY".
bool frmAdvMessage::CheckSave() {
    if (!chkAny_->isChecked() && Trim(Typed(txtRoute_)).empty())
        return Refuse(txtRoute_, "Route Nbr or (ANY) is required");
    if (!IsEdit() && !Joinable(txtRoute_, "Route Number")) return false;
    if (!Required(txtMeterId_, type_ + " is required")) return false;
    if (!IsEdit() && !Joinable(txtMeterId_, type_)) return false;
    if (!Required(txtMessage_, "Message is required")) return false;
    if (!IsEdit() && advanced_.FindMessage(type_, Route(), Typed(txtMeterId_)) >= 0)
        return Refuse(txtMeterId_, "Already have a Message with this ID");
    return true;
}

// Each branch keys the entry by type_, Route() and the meter ID. In mode Edit these are the values
// the entry was opened with.
void frmAdvMessage::Apply(const std::string& result) {
    const std::string meter = Typed(txtMeterId_);
    if (result == "Delete")
        advanced_.DeleteMessage(type_, Route(), meter);
    else if (IsEdit())
        advanced_.UpdateMessage(type_, Route(), meter, Typed(txtMessage_));
    else
        advanced_.AddMessage(type_, Route(), meter, Typed(txtMessage_));
}

}  // namespace zav
