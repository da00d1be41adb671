#pragma once
// The message window: a short message in large type that can beep and closes by itself, so a station worked only
// with a badge reader never waits for a key. Its quarter-second timer decides when it closes:
//   - no duration set: beeps through the first two seconds, closes after three only when a reader is configured
//     (without one it waits for OK);
//   - a duration of d seconds (SetPendingDuration(4 * d)): closes after d seconds whatever the reader.
// With a reader configured the OK button is hidden, as nobody at such a station has a keyboard to hand.

#include <QDialog>
#include <functional>

class QColor;
class QLabel;
class QPushButton;
class QTimer;

namespace tribolog {

class TimedMessageWindow : public QDialog {
    Q_OBJECT
public:
    // Loads the window in its red form with the caption "Error".
    explicit TimedMessageWindow(bool readerConfigured, QWidget* parent = nullptr);

    void SetText(const QString& text);
    // Quarter seconds; taken over by the first tick.
    void SetPendingDuration(int quarterSeconds) { pendingDuration_ = quarterSeconds; }
    void SetBeep(bool beep) { beepFlag_ = beep; }
    // MsgBoxT's look: the menu-bar colour and black text instead of white on red.
    void SetNeutral();
    // How a beep is made; the application's beep unless replaced.
    void SetBeeper(std::function<void()> beeper) { beeper_ = std::move(beeper); }

    QPushButton* OKBut() const { return okBut_; }
    QTimer* CloseTimer() const { return closeTimer_; }

public slots:
    // One quarter second of the window's life.
    void CloseTimer_Timer();

protected:
    void done(int result) override;

private:
    void CloseWindow();
    void SetColours(const QColor& background, const QColor& text);

    QLabel* labelText_;
    QPushButton* okBut_;
    QTimer* closeTimer_;
    bool readerConfigured_;
    int pendingDuration_ = 0;
    bool beepFlag_ = true;
    int countdown_ = 12;
    int beepsLeft_ = 8;
    std::function<void()> beeper_;
};

}  // namespace tribolog
