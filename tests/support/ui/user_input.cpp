/*
 * Acts on Qt widgets as a person with mouse and keyboard would, and adds a test failure where such
 * a person could not act, as on a hidden or disabled control. Typing goes to the control that
 * holds the focus, so a click or Fill usually comes first. ModalAnswers covers windows that hold
 * their caller in a nested event loop: it polls from a timer and hands a newly shown modal window
 * to the next queued step.
 */
#include "support/ui/user_input.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace tribolog::test {

namespace {

constexpr const char* kAnswered = "answeredByTest";

QWidget* FocusedControl() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        ADD_FAILURE() << "no control has the keyboard focus";
        return nullptr;
    }
    // QTest sends keys straight to the widget it is given, so these checks are what ties typing to
    // the real focus rules.
    if (!focus->isVisible() || !focus->isEnabled() || !focus->window()->isActiveWindow()) {
        ADD_FAILURE() << "the focused control " << focus->objectName().toStdString()
                      << " is hidden, disabled or not in the active window";
        return nullptr;
    }
    return focus;
}

}  // namespace

void Click(QAbstractButton* button) {
    if (button == nullptr) {
        ADD_FAILURE() << "no such button";
        return;
    }
    const std::string name = button->objectName().toStdString();
    if (!button->isVisible() || !button->window()->isVisible()) {
        ADD_FAILURE() << "button " << name << " is not shown";
        return;
    }
    if (!button->isEnabled()) {
        ADD_FAILURE() << "button " << name << " is disabled";
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// The point is in the widget's own coordinates, which is also how actionGeometry gives the places
// of menu titles and items.
void ClickAt(QWidget* widget, QPoint at) {
    if (widget == nullptr || !widget->isVisible() || !widget->window()->isVisible()) {
        ADD_FAILURE() << "widget " << (widget ? widget->objectName().toStdString() : "(none)") << " is not shown";
        return;
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void ChooseMenuItem(QWidget* window, const QString& menuTitle, const char* itemObjectName) {
    auto* bar = window ? window->findChild<QMenuBar*>() : nullptr;
    if (bar == nullptr) {
        ADD_FAILURE() << "no menu bar";
        return;
    }
    QMenu* menu = nullptr;
    for (QAction* title : bar->actions()) {
        if (title->text() == menuTitle && title->menu()) {
            menu = title->menu();
            ClickAt(bar, bar->actionGeometry(title).center());
        }
    }
    // The menu opens through events, so its visibility is awaited before the place of an item in
    // it is used.
    if (menu == nullptr || !QTest::qWaitFor([menu] { return menu->isVisible(); })) {
        ADD_FAILURE() << "menu " << menuTitle.toStdString() << " did not open";
        return;
    }
    auto* item = menu->findChild<QAction*>(QString::fromLatin1(itemObjectName));
    // findChild also descends into submenus, so an item found there is refused: it has no place in
    // this menu to click.
    if (item == nullptr || !menu->actions().contains(item)) {
        ADD_FAILURE() << "no menu item " << itemObjectName;
        return;
    }
    ClickAt(menu, menu->actionGeometry(item).center());
}

void Type(const QString& text) {
    if (QWidget* focus = FocusedControl()) QTest::keyClicks(focus, text);
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // An open menu takes the keyboard, as it does for a person.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QTest::keyClick(popup, key, modifiers);
        return;
    }
    if (QWidget* focus = FocusedControl()) QTest::keyClick(focus, key, modifiers);
}

void Fill(QWidget* field, const QString& text) {
    if (field == nullptr || !field->isVisible() || !field->isEnabled()) {
        ADD_FAILURE() << "field " << (field ? field->objectName().toStdString() : "(none)") << " cannot be typed in";
        return;
    }
    QTest::mouseClick(field, Qt::LeftButton);
    // Without this check the keys below would go to whichever control has the focus.
    if (QApplication::focusWidget() != field) {
        ADD_FAILURE() << "a click did not put the keyboard into " << field->objectName().toStdString();
        return;
    }
    // Selecting everything makes the typed text replace the old: a field holding "12" and filled
    // with "7" ends as "7".
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(text);
}

QWidget* ShownWindow(const char* objectName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName() == QLatin1String(objectName)) return w;
    }
    return nullptr;
}

ModalAnswers::ModalAnswers() : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(10);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Poll(); });
    timer_->start();
}

// The timer goes with the object and the polling with it, so steps not yet taken are dropped.
ModalAnswers::~ModalAnswers() = default;

ModalAnswers& ModalAnswers::Then(std::function<void(QWidget*)> step) {
    steps_.push_back(std::move(step));
    return *this;
}

// A window is answered once (marked, since the next box may be made at the same address). The step runs from a
// timer of its own, so this poll goes on answering a box that the step's click opens in turn.
void ModalAnswers::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // With no step left, a modal window stays up untouched; a marked one is passed over on later
    // polls.
    if (modal == nullptr || steps_.empty() || !modal->isVisible() || modal->property(kAnswered).toBool()) return;
    modal->setProperty(kAnswered, true);
    seen_ << (modal->objectName() + ": " + modal->windowTitle());
    // The step leaves the queue before it runs, so a box that it opens gets the step after it.
    auto step = std::move(steps_.front());
    steps_.pop_front();
    // The window is the timer's context object: if it is destroyed first, the step does not run on
    // a dead pointer.
    QTimer::singleShot(0, modal, [step = std::move(step), modal] { step(modal); });
}

}  // namespace tribolog::test
