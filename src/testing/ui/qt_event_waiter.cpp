/*
 * Holds the caller in a nested event loop until a single-shot timer quits it, precise because
 * pulse lengths carry the result.
 */
#include "testing/ui/qt_event_waiter.h"

#include <QEventLoop>
#include <QTimer>

namespace tribolog {

void QtEventWaiter::WaitMilliseconds(int ms) {
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}

}  // namespace tribolog
