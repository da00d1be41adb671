#pragma once
// The password window: one prompt, one hidden entry. Its result is the typed text, an empty text when OK is
// pressed without typing, or kCancelMarker when the window is cancelled (Cancel, Escape or the close box).

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tribolog {

class PassForm : public QDialog {
    Q_OBJECT
public:
    explicit PassForm(QWidget* parent = nullptr);

    void SetPrompt(const QString& prompt);
    // The entry, or kCancelMarker (as Latin-1 text) when cancelled; valid once the window has closed.
    QString Entered() const { return entered_; }
    bool WasCancelled() const;

    QLabel* PassFormLabel() const { return label_; }
    QLineEdit* PassEdit() const { return edit_; }
    QPushButton* PassOKBut() const { return okBut_; }
    QPushButton* PassCancelBut() const { return cancelBut_; }

protected:
    void done(int result) override;

private:
    QLabel* label_;
    QLineEdit* edit_;
    QPushButton* okBut_;
    QPushButton* cancelBut_;
    QString entered_;
};

}  // namespace tribolog
