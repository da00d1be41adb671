/*
 * Asks for a password and leaves the text in the line edit, with no copy kept. The buttons only
 * set the dialog's result through accept and reject, so a caller must check that result before it
 * reads Entered.
 */
#include "station/ui/password_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tribolog {

PasswordWindow::PasswordWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("PassForm");
    setWindowTitle("Password");
    setModal(true);

    label_ = new QLabel("Please enter the password.", this);
    label_->setObjectName("PasswordWindowLabel");
    label_->setWordWrap(true);

    edit_ = new QLineEdit(this);
    edit_->setObjectName("PassEdit");
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setStyleSheet("lineedit-password-character: 42;");  // "*"

    okBut_ = new QPushButton("&OK", this);
    okBut_->setObjectName("PassOKBut");
    // The default button takes Enter from the edit field, so Enter accepts like a click on OK.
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

void PasswordWindow::SetPrompt(const QString& prompt) {
    label_->setText(prompt);
}

QString PasswordWindow::Entered() const {
    // Also returns the typed text after Cancel; the text alone cannot tell a cancelled entry.
    return edit_->text();
}

}  // namespace tribolog
