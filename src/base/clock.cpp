/*
 * Reads the system's local time into the calendar types and moves a fixed clock by seconds,
 * carrying into the date.
 */
#include "base/clock.h"

#include <ctime>

namespace tribolog {

DateTime SystemClock::Now() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec}};
}

void FixedClock::AdvanceSeconds(long seconds) {
    long total = now_.time.Seconds() + seconds;
    // Rounds down: 20 seconds back from 00:00:10 gives total -10 and days -1, leaving 86390, or
    // 23:59:50.
    long days = total >= 0 ? total / 86400 : -((86399 - total) / 86400);
    now_.date = now_.date.AddDays(days);
    now_.time = TimeOfDay::FromSeconds(static_cast<int>(total - days * 86400));
}

}  // namespace tribolog
