#pragma once
// The result pulse's pauses as a local event loop: timers, serial events and clicks keep running meanwhile.

#include "testing/event_waiter.h"

namespace tribolog {

class QtEventWaiter final : public EventWaiter {
public:
    void WaitMilliseconds(int ms) override;
};

}  // namespace tribolog
