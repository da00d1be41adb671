#pragma once
// Input as a person gives it: mouse clicks and key presses delivered through Qt's normal event path to windows
// that are really shown. A click on a hidden or disabled control, or keys with no focused control, fail the
// test instead of reaching code a person could not reach.

#include <gtest/gtest.h>

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>

class QAbstractButton;
class QTimer;

namespace tribolog::test {

// Clicks `button` with the left mouse button; fails the test when it is not visible and enabled in a shown window.
void Click(QAbstractButton* button);
// Clicks `widget` at `at` (its own coordinates); fails the test when the widget is not shown.
void ClickAt(QWidget* widget, QPoint at);
// Chooses a menu item by mouse: the menu's title in the window's menu bar, then the item (by object name).
void ChooseMenuItem(QWidget* window, const QString& menuTitle, const char* itemObjectName);
// Types `text` into the control that has the keyboard focus in the active window.
void Type(const QString& text);
// Presses one key on the control that has the keyboard focus in the active window.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks into an entry field, selects what it holds and types `text` over it.
void Fill(QWidget* field, const QString& text);

// The visible top-level window with this object name, or nullptr.
QWidget* ShownWindow(const char* objectName);
// The one control of `window` with this object name, found as a person finds it by what it is called; fails the
// test (and gives nullptr) when there is none or more than one. Controls of another window opened over it (a child
// dialog) are not its own. `window` may be a pointer of any kind or the window itself.
template <typename W>
W* Control(const QObject* window, const char* objectName) {
    QList<W*> found = window ? window->findChildren<W*>(QString::fromLatin1(objectName)) : QList<W*>();
    if constexpr (std::is_base_of_v<QWidget, W>) {
        if (const auto* top = qobject_cast<const QWidget*>(window)) {
            found.removeIf([top](const W* control) { return control->window() != top->window(); });
        }
    }
    EXPECT_EQ(found.size(), 1) << "controls named " << objectName;
    return found.size() == 1 ? found.front() : nullptr;
}
template <typename W>
W* Control(const QObject& window, const char* objectName) {
    return Control<W>(&window, objectName);
}
template <typename W, typename Pointer>
W* Control(const Pointer& window, const char* objectName) requires requires {
    window.get();
}
{ return Control<W>(window.get(), objectName); }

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
