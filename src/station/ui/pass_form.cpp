/*
 * Asks for a password and keeps the answer in entered_, which starts as the cancel marker and
 * follows the edit field. OK, Cancel and Escape end in done, which settles the value, so callers
 * read Entered or WasCancelled after that.
 */
#include "station/ui/pass_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/user_interface.h"

namespace tribolog {

namespace {
QString CancelMarkerText() {
    return QString::fromLatin1(kCancelMarker);
}
}  // namespace

PassForm::PassForm(QWidget* parent) : QDialog(parent), entered_(CancelMarkerText()) {
    setObjectName("PassForm");
    setWindowTitle("Password");
    setModal(true);

    label_ = new QLabel("Please enter the password.", this);
    label_->setObjectName("PassFormLabel");
    label_->setWordWrap(true);

    edit_ = new QLineEdit(this);
    edit_->setObjectName("PassEdit");
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setStyleSheet("lineedit-password-character: 42;");  // "*"
    // Typing and then deleting leaves an empty text here, not the marker; an untouched field still
    // holds the marker when OK is pressed.
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) { entered_ = text; });

    okBut_ = new QPushButton("&OK", this);
    okBut_->setObjectName("PassOKBut");
    okBut_->setDefault(true);
    okBut_->setAutoDefault(true);
    cancelBut_ = new QPushButton("&Cancel", this);
    cancelBut_->setObjectName("PassCancelBut");
    connect(okBut_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBut_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okBut_);
    buttons->addWidget(cancelBut_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    edit_->setFocus();
}

void PassForm::SetPrompt(const QString& prompt) {
    label_->setText(prompt);
}

bool PassForm::WasCancelled() const {
    return entered_ == CancelMarkerText();
}

void PassForm::done(int result) {
    if (result == QDialog::Accepted) {
        // OK without typing is an empty entry, not a cancellation.
        if (entered_ == CancelMarkerText()) entered_.clear();
    } else {
        // Text typed before cancelling is dropped: after "abc" and Escape, entered_ holds the
        // marker and WasCancelled is true.
        entered_ = CancelMarkerText();
    }
    // Comes last because the base class hides the window and emits its signals here, and listeners
    // may read entered_.
    QDialog::done(result);
}

}  // namespace tribolog
