#pragma once
// Where "now" comes from. The station uses the system clock; tests and `tribolog-cli --as-of` a fixed one.

#include "base/calendar.h"

namespace tribolog {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
    Date Today() const { return Now().date; }
};

class SystemClock final : public Clock {
public:
    DateTime Now() const override;
};

// A clock that stands still until told otherwise.
class FixedClock final : public Clock {
public:
    explicit FixedClock(DateTime now) : now_(now) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    void AdvanceSeconds(long seconds);

private:
    DateTime now_;
};

}  // namespace tribolog
