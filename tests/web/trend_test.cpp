// The wearing-strap notice: the last five measured readings of a strap rise, the latest above 80 % of the
// employee's own high limit.
#include "web/trend.h"

#include <gtest/gtest.h>

#include "support/test_employee.h"

namespace tribolog::web {
namespace {

// Both heels get the same value and a fixed 'g' code. With the default of 3 they stay flat over a
// series, so only the wrist can give a notice.
LoggedTest Reading(float wrist, float heel = 3.0f, char wristCode = 'g') {
    LoggedTest t;
    t.megohms[0] = wrist;
    t.megohms[1] = t.megohms[2] = heel;
    t.codes = DayStatus{wristCode, 'g', 'g'};
    return t;
}

TEST(Trend, RisingTowardsTheHighLimit) {
    EmployeeRecord e = test::TestEmployee();  // high limits 10 and 35
    auto comFail = [] {
        LoggedTest t;
        t.comFail = true;
        return t;
    };
    struct Case {
        const char* name;
        std::vector<LoggedTest> tests;
        size_t notices;
    } cases[] = {
        {"five rising, latest 86 %", {Reading(1), Reading(4), Reading(5), Reading(6), Reading(7), Reading(8.6f)}, 1},
        {"latest exactly 80 %", {Reading(4), Reading(5), Reading(6), Reading(7), Reading(8)}, 0},
        {"one step flat", {Reading(4), Reading(5), Reading(5), Reading(7), Reading(9)}, 0},
        {"only four readings", {Reading(5), Reading(6), Reading(7), Reading(9)}, 0},
        {"above the limit already", {Reading(6), Reading(7), Reading(8), Reading(9), Reading(12, 3, 'H')}, 1},
        {"failures and unused straps are no readings",
         {Reading(4), Reading(5), comFail(), Reading(6), Reading(20, 3, '\0'), Reading(7), Reading(9)},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto notices = RisingTrends(c.tests, e);
        ASSERT_EQ(notices.size(), c.notices);
        if (!notices.empty()) {
            EXPECT_EQ(notices[0].strap, 0);
            EXPECT_EQ(notices[0].limit, 10.0f);
        }
    }
}

TEST(Trend, HeelsUseTheFootLimitAndAutomaticLimitsNeverWarn) {
    std::vector<LoggedTest> tests;
    for (float heel : {20.0f, 24.0f, 26.0f, 28.0f, 30.0f}) tests.push_back(Reading(1, heel));
    EmployeeRecord e = test::TestEmployee();  // high limits 10 and 35
    const auto notices = RisingTrends(tests, e);
    ASSERT_EQ(notices.size(), 2u);  // left and right heel
    EXPECT_EQ(notices[0].strap, 1);
    EXPECT_EQ(notices[1].strap, 2);
    e.FootMax = -1;  // the tester's limits: not in the log
    EXPECT_TRUE(RisingTrends(tests, e).empty());
}

}  // namespace
}  // namespace tribolog::web
