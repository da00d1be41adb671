/*
 * Passes the time in rounds of event handling and short sleeps; the steady clock keeps system
 * clock changes from altering the wait.
 */
#include "testing/event_waiter.h"

#include <chrono>

#include "base/file_util.h"
#include "base/user_interface.h"

namespace tribolog {

void UserInterfaceWaiter::WaitMilliseconds(int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        ui_.DoEvents(1);
        SleepMilliseconds(1);
    }
}

}  // namespace tribolog
