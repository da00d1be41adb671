#pragma once
// Answers the next modal window from the event loop, as a person would, so tests can run the real exec().

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tribolog::test {

// Calls `act` with the modal window as soon as one is up.
inline void WhenModalAppears(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(w);
        }
    });
    poll->start();
}

}  // namespace tribolog::test
