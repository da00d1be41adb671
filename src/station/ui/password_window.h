#pragma once
// The password window: one prompt, one hidden entry. OK (or Enter) accepts what is typed, which may be nothing;
// Cancel, Escape and the close box reject it.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tribolog {

class PasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit PasswordWindow(QWidget* parent = nullptr);

    void SetPrompt(const QString& prompt);
    // What is typed; the caller reads it once the window was accepted.
    QString Entered() const;

private:
    QLabel* label_;
    QLineEdit* edit_;
    QPushButton* okBut_;
    QPushButton* cancelBut_;
};

}  // namespace tribolog
