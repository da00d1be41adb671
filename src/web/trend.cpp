/*
 * Walks each strap's readings from the newest back, keeps the last few that were measured and
 * reports the strap if they climbed close enough to the employee's limit.
 */
#include "web/trend.h"

#include <cmath>

namespace tribolog::web {

namespace {
char CodeOf(const LoggedTest& t, int strap) {
    return strap == 0 ? t.codes.W : strap == 1 ? t.codes.L : t.codes.R;
}
}  // namespace

const char* StrapName(int strap) {
    static const char* const kNames[] = {"wrist strap", "left heel strap", "right heel strap"};
    return kNames[strap];
}

std::vector<TrendNotice> RisingTrends(const std::vector<LoggedTest>& tests, const EmployeeRecord& employee) {
    std::vector<TrendNotice> notices;
    for (int strap = 0; strap < 3; ++strap) {
        const float limit = strap == 0 ? employee.WristMax : employee.FootMax;
        // Zero, negative and NaN limits are all skipped.
        if (!(limit > 0)) continue;
        std::vector<float> last;  // newest first
        for (auto it = tests.rbegin(); it != tests.rend() && last.size() < kTrendReadings; ++it) {
            const float value = it->megohms[strap];
            if (it->comFail || CodeOf(*it, strap) == '\0' || std::isnan(value)) continue;
            last.push_back(value);
        }
        if (last.size() < kTrendReadings) continue;
        bool rising = true;
        // Newest first, so a climb reads as falling values: 9, 7, 6, 5, 4 under a limit of 10 is
        // reported, as 9 is above 8. Two equal neighbours break it.
        for (size_t i = 0; i + 1 < last.size(); ++i) rising = rising && last[i] > last[i + 1];
        if (rising && last.front() > kTrendLimitShare * limit) notices.push_back({strap, last.front(), limit});
    }
    return notices;
}

}  // namespace tribolog::web
