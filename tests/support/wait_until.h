#pragma once
// Waiting, without an event loop, for what another process does: a started program's file, a sender's rows.

#include <chrono>
#include <functional>
#include <thread>

namespace tribolog::test {

// Whether `done` comes true within `milliseconds`, asked every 20 ms.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

}  // namespace tribolog::test
