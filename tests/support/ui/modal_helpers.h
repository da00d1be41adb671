#pragma once
// Answers the next modal window from the event loop, as a person would, so tests can run the real exec().

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "support/ui/user_input.h"

namespace tribolog::test {

// Calls `act` with the modal window as soon as one is up.
inline void WhenModalAppears(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    // Gives up after a while, so a window that never came cannot be answered in a later test.
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, act, polls] {
        QWidget* w = QApplication::activeModalWidget();
        if (w || ++*polls > 2000) {
            poll->stop();
            poll->deleteLater();
            if (w) act(w);
        }
    });
    poll->start();
}

// Replaces what the named entry field of a modal window holds with `text`, typed key by key into the field itself
// (the window need not be the active one, as under WhenModalAppears it may not be).
inline void Retype(QWidget* window, const char* name, const QString& text) {
    QLineEdit* field = Control<QLineEdit>(window, name);
    if (field == nullptr) return;
    field->clear();
    QTest::keyClicks(field, text);
}

}  // namespace tribolog::test
