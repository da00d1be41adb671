#pragma once
// Input as a person gives it: mouse clicks and key presses delivered through Qt's normal event path to windows
// that are really shown. A click on a hidden or disabled control, or keys with no focused control, fail the
// test instead of reaching code a person could not reach.

#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

class QAbstractButton;
class QTimer;

namespace tribolog::test {

// Clicks `button` with the left mouse button; fails the test when it is not visible and enabled in a shown window.
void Click(QAbstractButton* button);
// Types `text` into the control that has the keyboard focus in the active window.
void Type(const QString& text);
// Presses one key on the control that has the keyboard focus in the active window.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks into an entry field, selects what it holds and types `text` over it.
void Fill(QWidget* field, const QString& text);

// The visible top-level window with this object name, or nullptr.
QWidget* ShownWindow(const char* objectName);
// A child control of `window` by object name, failing the test when there is none.
template <typename W>
W* Control(QWidget* window, const char* objectName) {
    return window ? window->findChild<W*>(QString::fromLatin1(objectName)) : nullptr;
}

// Answers modal windows as they come up, one step each, in order (a step types, clicks or presses keys in the
// window it is given). A step runs inside the modal window's own event loop, as a person's input would.
class ModalAnswers {
public:
    ModalAnswers();
    ~ModalAnswers();
    ModalAnswers& Then(std::function<void(QWidget* modal)> step);
    bool Done() const { return steps_.empty(); }
    // Titles and object names of the modal windows answered so far.
    const QStringList& Seen() const { return seen_; }

private:
    void Poll();

    std::deque<std::function<void(QWidget*)>> steps_;
    QStringList seen_;
    std::unique_ptr<QTimer> timer_;
};

}  // namespace tribolog::test
