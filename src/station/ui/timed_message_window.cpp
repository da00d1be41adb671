/*
 * Shows a message and counts its life in timer ticks of 250 ms, beeping during the first ones.
 * Setters may be called before or while it is shown, as the tick handler picks up their values.
 * Each way of closing passes through done(), which stops the timer.
 */
#include "station/ui/timed_message_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "station/ui/form_helpers.h"

namespace tribolog {

TimedMessageWindow::TimedMessageWindow(bool readerConfigured, QWidget* parent)
    : QDialog(parent), readerConfigured_(readerConfigured), beeper_([] { QApplication::beep(); }) {
    setObjectName("ErrMsgFrm");
    setWindowTitle("Error");
    setModal(true);

    labelText_ = new QLabel(this);
    labelText_->setObjectName("LabelText");
    labelText_->setWordWrap(true);
    labelText_->setAlignment(Qt::AlignCenter);
    labelText_->setMinimumWidth(420);
    forms::SetFontSize(labelText_, 12, true);
    // Needs labelText_ to exist, since SetColours also changes the label's palette.
    SetColours(QColor(176, 0, 0), Qt::white);  // a red that white text is legible on (above 4.5:1)

    okBut_ = new QPushButton("OK", this);
    okBut_->setObjectName("OKBut");
    okBut_->setDefault(true);
    connect(okBut_, &QPushButton::clicked, this, &TimedMessageWindow::CloseWindow);
    if (readerConfigured_) {
        okBut_->hide();
        // Disabling it as well means that even a click() made from code does nothing; Escape still
        // closes the window.
        okBut_->setEnabled(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelText_, 1);
    layout->addWidget(okBut_, 0, Qt::AlignHCenter);

    closeTimer_ = new QTimer(this);
    closeTimer_->setObjectName("Timer1");
    closeTimer_->setInterval(250);
    connect(closeTimer_, &QTimer::timeout, this, &TimedMessageWindow::CloseTimer_Timer);
    // Ticks are due from construction, not from showing, but arrive only while an event loop runs.
    closeTimer_->start();
}

void TimedMessageWindow::SetText(const QString& text) {
    labelText_->setText(text);
}

void TimedMessageWindow::SetNeutral() {
    SetColours(QApplication::palette().color(QPalette::Button), Qt::black);
}

void TimedMessageWindow::SetColours(const QColor& background, const QColor& text) {
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    setAutoFillBackground(true);
    QPalette labelPalette = labelText_->palette();
    labelPalette.setColor(QPalette::WindowText, text);
    labelText_->setPalette(labelPalette);
}

void TimedMessageWindow::CloseTimer_Timer() {
    raise();
    activateWindow();
    // A new duration replaces whatever is left of the count, and -1 marks it as taken. That mark
    // is non-zero, so the window later closes by itself even without a reader.
    if (pendingDuration_ > 0) {
        countdown_ = pendingDuration_;
        pendingDuration_ = -1;
    }
    // The default 12 lasts twelve ticks and the thirteenth closes, about 3.25 seconds; a duration
    // of 20 closes on the twenty-first. With no reader and no duration, the ticks go on raising
    // the window until it is closed by hand.
    if (countdown_ > 0) {
        if (beepFlag_ && beepsLeft_ > 0) beeper_();
        --countdown_;
        // Counts down even when beeping is off, so turning it on late gives only the rest of the
        // first eight ticks.
        --beepsLeft_;
    } else if (readerConfigured_ || pendingDuration_ != 0) {
        pendingDuration_ = -1;
        CloseWindow();
    }
}

void TimedMessageWindow::CloseWindow() {
    closeTimer_->stop();
    accept();
}

void TimedMessageWindow::done(int result) {
    // Escape and the window's close box end the window as OK does.
    closeTimer_->stop();
    QDialog::done(result);
}

}  // namespace tribolog
