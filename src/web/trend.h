#pragma once
// A strap wearing out shows as a resistance that climbs test after test towards the high limit. The employee page
// warns when the last readings of a strap all rose and the latest is close to the employee's own high limit.

#include <vector>

#include "station/employee_record.h"
#include "web/compact_log_record.h"

namespace tribolog::web {

inline constexpr int kTrendReadings = 5;         // readings that must each be higher than the one before
inline constexpr float kTrendLimitShare = 0.8f;  // the latest above this share of the high limit

struct TrendNotice {
    int strap = 0;  // 0 wrist, 1 left heel, 2 right heel
    float latest = 0;
    float limit = 0;
};

// Straps of the employee whose last kTrendReadings measured readings (communications failures and straps not
// judged are left out) rise strictly, the latest above kTrendLimitShare of his high limit. Straps with automatic
// limits (the tester's, not known to the log) are never flagged.
std::vector<TrendNotice> RisingTrends(const std::vector<LoggedTest>& tests, const EmployeeRecord& employee);
// "wrist strap", "left heel strap", "right heel strap".
const char* StrapName(int strap);

}  // namespace tribolog::web
