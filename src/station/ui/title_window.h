#pragma once
// The title window shown at start-up and by Help, About: the title line with the version, a picture of the
// test station and the vendor block. A click on the window, any key, the Ok button or five seconds after it appears
// close it.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace tribolog {

inline constexpr int kTitleCloseMs = 5000;

// "ISO-9000 ESD Protection Test Log Ver 7.12s": the version and the letter of the vendor block (brand 1).
QString TitleLine();

class TitleWindow : public QDialog {
    Q_OBJECT
public:
    explicit TitleWindow(QWidget* parent = nullptr, int closeAfterMs = kTitleCloseMs);

    QLabel* TitleLabel() const { return titleLabel_; }
    QTimer* CloseTimer() const { return closeTimer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* titleLabel_;
    QPushButton* okBut_;
    QTimer* closeTimer_;
};

}  // namespace tribolog
