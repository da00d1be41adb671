/*
 * Puts the station's questions and messages on the screen. The calls that show a box or window
 * convert their texts from Windows-1252, build a dialog, run it through RunModal and then read the
 * answer from it. RunModal is the one place that handles the unattended timeout, a replaced way of
 * running dialogs and the return of the keyboard focus. The busy cursor is counted separately,
 * because Qt stacks override cursors for the whole application.
 */
#include "station/ui/qt_user_interface.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "base/text_codec.h"
#include "station/station_config.h"
#include "station/ui/password_window.h"
#include "station/ui/timed_message_window.h"

namespace tribolog {

// fromStdString expects UTF-8, so a Windows-1252 byte such as 0xE4 has to become the pair C3 A4
// first.
QString ToQt(const std::string& cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string FromQt(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

// Takes back every wait cursor still stacked, which would otherwise outlive this object.
QtUserInterface::~QtUserInterface() {
    while (busyDepth_ > 0) SetBusy(false);
}

int QtUserInterface::RunModal(QDialog& dialog) {
    // The dialog is the timer's context object, so a dialog closed and destroyed earlier takes the
    // timer with it and the captured reference is not used afterwards.
    if (unattendedSeconds_ > 0) {
        // Nobody may be there: the box takes its default answer (a prompt is cancelled) after a while.
        QTimer::singleShot(unattendedSeconds_ * 1000, &dialog, [&dialog] {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box && box->defaultButton()) {
                // A click rather than a plain close, so that clickedButton() reports the default
                // as if a user had pressed it.
                box->defaultButton()->click();
            } else if (box && box->button(QMessageBox::Ok)) {
                // Reached by boxes that set no default button, such as those of ShowMessageBox.
                box->button(QMessageBox::Ok)->click();
            } else {
                dialog.reject();
            }
        });
    }
    // The keyboard goes back to the window that asked (the editor, the scheduler), not to the box's parent: without
    // a window manager nobody else would give it back.
    const QPointer<QWidget> asking = QApplication::activeWindow();
    // The active window is noted before this line because the dialog itself becomes active while
    // it runs. The QPointer turns null if that window is deleted in the meantime.
    const int result = runModal_ ? runModal_(dialog) : dialog.exec();
    if (asking && asking->isVisible() && asking != &dialog) asking->activateWindow();
    return result;
}

// A box without a caption carries the program's name, as desktop boxes do.
QString QtUserInterface::Caption(const std::string& caption) const {
    return caption.empty() ? QApplication::applicationName() : ToQt(caption);
}

void QtUserInterface::ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) {
    QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
    switch (icon) {
        case BoxIcon::None:
            break;
        case BoxIcon::Information:
            qtIcon = QMessageBox::Information;
            break;
        case BoxIcon::Warning:
            qtIcon = QMessageBox::Warning;
            break;
        case BoxIcon::Critical:
            qtIcon = QMessageBox::Critical;
            break;
        case BoxIcon::Question:
            qtIcon = QMessageBox::Question;
            break;
    }
    QMessageBox box(qtIcon, Caption(caption), ToQt(text), QMessageBox::Ok, parent_);
    RunModal(box);
}

void QtUserInterface::ShowMessageWindow(const MessageWindowRequest& request) {
    // Without a configuration the window is told there is no badge reader.
    TimedMessageWindow window(config_ && HasBadgeReader(config_->BarCodeFlag), parent_);
    window.SetText(ToQt(request.text));
    window.setWindowTitle(ToQt(request.caption));
    // A request for 5 seconds is passed on as 20; zero or less keeps the window's own duration.
    if (request.seconds > 0) window.SetPendingDuration(4 * request.seconds);
    window.SetBeep(request.beep);
    if (request.neutral) window.SetNeutral();
    RunModal(window);
}

bool QtUserInterface::AskYesNo(const std::string& text, const std::string& caption) {
    return AskYesNoBox(text, caption, true);
}

bool QtUserInterface::AskYesNoDefaultNo(const std::string& text, const std::string& caption) {
    return AskYesNoBox(text, caption, false);
}

bool QtUserInterface::AskYesNoBox(const std::string& text, const std::string& caption, bool yesIsDefault) {
    QMessageBox box(QMessageBox::Question, Caption(caption), ToQt(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    RunModal(box);
    // Any way of closing the box other than Yes answers false. The answer comes from the button,
    // not from RunModal's return value.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

bool QtUserInterface::AskOkCancel(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Question, Caption(caption), ToQt(text), QMessageBox::Ok | QMessageBox::Cancel,
                    parent_);
    // OK is also the answer an unattended box gives itself.
    box.setDefaultButton(QMessageBox::Ok);
    RunModal(box);
    return box.clickedButton() == box.button(QMessageBox::Ok);
}

YesNoCancel QtUserInterface::AskYesNoCancel(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Question, Caption(caption), ToQt(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    RunModal(box);
    if (box.clickedButton() == box.button(QMessageBox::Yes)) return YesNoCancel::Yes;
    if (box.clickedButton() == box.button(QMessageBox::No)) return YesNoCancel::No;
    // Also covers a box closed without any button.
    return YesNoCancel::Cancel;
}

std::optional<std::string> QtUserInterface::InputBox(const std::string& prompt, const std::string& caption,
                                                     const std::string& defaultText) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(Caption(caption));
    dialog.setLabelText(ToQt(prompt));
    dialog.setTextValue(ToQt(defaultText));
    // An empty entry confirmed with OK comes back as an empty string, distinct from nullopt. The
    // answer here is RunModal's return value, so a function set as runModal_ has to return the
    // dialog code.
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return FromQt(dialog.textValue());
}

std::optional<std::string> QtUserInterface::AskPassword(const std::string& prompt) {
    return AskPasswordWithCaption(prompt, "");
}

std::optional<std::string> QtUserInterface::AskPasswordWithCaption(const std::string& prompt,
                                                                   const std::string& caption) {
    PasswordWindow form(parent_);
    form.SetPrompt(ToQt(prompt));
    // Without a caption the window keeps the title it has, not the program's name that Caption
    // would give.
    if (!caption.empty()) form.setWindowTitle(ToQt(caption));
    RunModal(form);
    if (form.result() != QDialog::Accepted) return std::nullopt;  // Cancel, Escape or the close box
    return FromQt(form.Entered());
}

// Calls nest: after two calls with true the wait cursor stays until the second false. A false too
// many is ignored, so it cannot remove an override cursor set elsewhere.
void QtUserInterface::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void QtUserInterface::DoEvents(int times) {
    // AllEvents includes keys and mouse clicks, so other handlers can run before this returns, and
    // callers must expect state to change.
    for (int i = 0; i < times; ++i) QApplication::processEvents(QEventLoop::AllEvents);
}

void QtUserInterface::Beep() {
    QApplication::beep();
}

}  // namespace tribolog
