/*
 * Asks for the runtime variables of a report, one row per PromptField. A line edit appears only
 * where the field's type has a prompt box. Its "tag" property holds "*" for a required field or a
 * space, followed by the field's name. OK checks the answers with PromptRefusal and stays open,
 * showing the refusal, until they pass. Display then returns "OK" with the answers, or "CANCEL"
 * with none.
 */
#include "ui/frm_prompt_variables.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/identity.h"
#include "exchange/prompts.h"
#include "ui/accessible_names.h"
#include "ui/qt_text.h"

namespace zav {

namespace {
constexpr const char* kTagProperty = "tag";
}

// Backspace always passes; with Ctrl only copy, paste and cut pass. Keys that type nothing, such
// as the arrows or Delete, pass. Typed text passes only if every character is an ASCII digit, '.'
// or '-'; a non-ASCII digit is refused even though isDigit is true.
bool NumericBoxAcceptsKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (key == Qt::Key_Backspace) return true;
    if (modifiers & Qt::ControlModifier) return key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X;
    if (text.isEmpty() || !text.at(0).isPrint()) return true;  // types nothing
    for (const QChar c : text)
        if (!(c.isDigit() && c.unicode() < 0x80) && c != '.' && c != '-') return false;
    return true;
}

frmPromptVariables::frmPromptVariables(const std::vector<PromptField>& fields, QWidget* parent)
    : QDialog(parent), fields_(fields) {
    setObjectName("frmPromptVariables");
    setWindowTitle("Runtime Variables");
    auto* outer = new QVBoxLayout(this);
    auto* rows = new QGridLayout;
    outer->addLayout(rows);
    const QFontMetrics metrics(font());
    int row = 0;
    for (const PromptField& field : fields_) {
        auto* label = new QLabel(ToQt(field.name), this);
        rows->addWidget(label, row, 0);
        if (HasPromptBox(field.dataType)) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QString("txtVariable%1").arg(row));
            SetBuddy(label, box);  // the label names the box for screen readers
            // The first character of the tag marks a required field, and Answers strips it off.
            box->setProperty(kTagProperty, ToQt((field.required ? "*" : " ") + field.name));
            if (IsNumericPrompt(field.dataType)) {
                const int maxLength = static_cast<int>(NumericPromptMaxLength(field.dataType));
                box->setMaxLength(maxLength);
                // Wide enough for one digit more than the box takes.
                const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
                // A box that takes 5 characters is as wide as "000000" plus the frame.
                box->setFixedWidth(metrics.horizontalAdvance(QString(maxLength + 1, '0')) + frame);
                // The filter is installed only on numeric boxes, so eventFilter sees keys from
                // those alone.
                box->installEventFilter(this);
                rows->addWidget(box, row, 1, Qt::AlignLeft);
            } else {
                box->setMinimumWidth(metrics.horizontalAdvance(QString(30, 'x')));
                rows->addWidget(box, row, 1);
            }
            // Fields without a box are skipped, so positions in boxes_ don't match positions in
            // fields_; Answers pairs each value with its tag's name instead.
            boxes_.push_back(box);
        }
        ++row;
    }
    // Rows 1.25 box heights apart.
    rows->setVerticalSpacing(QLineEdit().sizeHint().height() / 4);
    rows->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    cancel->setObjectName("cmdCancel");
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmPromptVariables::OnOk);
    connect(cancel, &QPushButton::clicked, this, [this] {
        answer_ = "CANCEL";
        reject();
    });
    outer->addStretch();
    outer->addWidget(buttons);
    setSizeGripEnabled(false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);  // fitted to the rows and the footer
}

std::vector<std::pair<std::string, std::string>> frmPromptVariables::Answers() const {
    std::vector<std::pair<std::string, std::string>> answers;
    for (const QLineEdit* box : boxes_)
        answers.emplace_back(FromQt(box->property(kTagProperty).toString().mid(1)), FromQt(box->text()));
    return answers;
}

void frmPromptVariables::OnOk() {
    if (const std::string refusal = PromptRefusal(fields_, Answers()); !refusal.empty()) {
        CurrentFrontend().ShowMessage(refusal, kAppTitle);
        return;
    }
    answer_ = "OK";
    accept();
}

std::string frmPromptVariables::Display(std::vector<std::pair<std::string, std::string>>& answers) {
    // Escape and the close box reject without setting answer_, so the preset "CANCEL" is what they
    // return.
    answer_ = "CANCEL";
    exec();
    answers.clear();
    if (answer_ == "OK") answers = Answers();
    return answer_;
}

bool frmPromptVariables::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the refused key before the box sees it.
        if (!NumericBoxAcceptsKey(key->key(), key->modifiers(), key->text())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zav
