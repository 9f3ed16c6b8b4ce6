/*
 * Checks a supervisor login against the advanced settings and runs the login dialog. CheckLogin
 * trims both inputs and reports a missing user or password before any lookup. It then finds the
 * user's entry by AdvIndex, compares the password ignoring case, and reads the supervisor mark
 * from the entry's data. OnOk turns each result into a message and a focus move, and only a
 * supervisor login accepts the dialog. Display resets loggedIn_, runs the dialog modally and
 * returns whether a supervisor logged in.
 */
#include "ui/frm_login.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "advanced/advanced.h"
#include "core/frontend.h"
#include "core/text.h"
#include "ui/accessible_names.h"
#include "ui/qt_text.h"

namespace zav {

LoginCheck CheckLogin(const clsAdvanced& advanced, const std::string& userId, const std::string& password) {
    const std::string user(Trim(userId));
    const std::string typed(Trim(password));
    if (user.empty()) return LoginCheck::UserMissing;
    if (typed.empty()) return LoginCheck::PasswordMissing;
    std::string id, stored, data;
    // An unknown user and a wrong password both give Invalid, so the caller cannot tell the two
    // apart. The typed password is trimmed; the stored one is compared as it is.
    if (advanced.GetLogin(AdvIndex(user), id, stored, data) < 0 || !EqualsNoCase(typed, stored))
        return LoginCheck::Invalid;
    // A correct login without the supervisor mark still fails, as NotSupervisor.
    return HasSupervisorMark(data) ? LoginCheck::Supervisor : LoginCheck::NotSupervisor;
}

frmLogin::frmLogin(const clsAdvanced& advanced, QWidget* parent)
    : QDialog(parent), advanced_(advanced), txtUserId_(new QLineEdit(this)), txtPassword_(new QLineEdit(this)) {
    setObjectName("frmLogin");
    setWindowTitle("Login");
    txtUserId_->setObjectName("txtUserName");
    txtPassword_->setObjectName("txtPassword");
    txtPassword_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    auto* userLabel = new QLabel("&User ID:", this);
    auto* passwordLabel = new QLabel("&Password:", this);
    SetBuddy(userLabel, txtUserId_);
    SetBuddy(passwordLabel, txtPassword_);
    form->addRow(userLabel, txtUserId_);
    form->addRow(passwordLabel, txtPassword_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    ok->setObjectName("cmdOK");
    cancel->setObjectName("cmdCancel");
    ok->setDefault(true);
    // OK goes to OnOk rather than straight to accept, so the dialog stays open after a failed
    // check.
    connect(ok, &QPushButton::clicked, this, &frmLogin::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(buttons);
    // Wide enough for 24 'x' characters in the field's own font.
    txtUserId_->setMinimumWidth(txtUserId_->fontMetrics().horizontalAdvance(QString(24, 'x')));
}

void frmLogin::OnOk() {
    switch (CheckLogin(advanced_, FromQt(txtUserId_->text()), FromQt(txtPassword_->text()))) {
        case LoginCheck::Supervisor:
            loggedIn_ = true;
            accept();
            return;
        case LoginCheck::UserMissing:
            CurrentFrontend().ShowMessage("Login Required!", "Login");
            txtUserId_->setFocus();
            return;
        case LoginCheck::PasswordMissing:
            CurrentFrontend().ShowMessage("Password Required!", "Login");
            txtPassword_->setFocus();
            return;
        case LoginCheck::NotSupervisor:
            CurrentFrontend().ShowMessage("Not a supervisor!", "Login");
            // Both failed-login cases fall through to select the password, so it can be retyped at
            // once.
            break;
        case LoginCheck::Invalid:
            CurrentFrontend().ShowMessage("Invalid User ID or Password, try again!", "Login");
            break;
    }
    txtPassword_->setFocus();
    txtPassword_->selectAll();
}

bool frmLogin::Display() {
    // Reset so that a dialog closed by Cancel, or shown a second time, does not report an earlier
    // success.
    loggedIn_ = false;
    exec();
    return loggedIn_;
}

}  // namespace zav
