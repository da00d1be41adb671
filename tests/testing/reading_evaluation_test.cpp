/*
 * Checks how a line of text from the tester becomes a test result. EvaluateTesterReading combines
 * the measured values, the switch position and the limits in that text with the employee's own
 * limits and required flags. It gives a verdict for each strap, failure bits, a state number and
 * the texts for the window. A reading that is too short ends as a communications failure instead.
 * The tests go from verdicts to field texts, limits in force, the extra praise line and the failed
 * reading.
 */
#include "testing/reading_evaluation.h"

#include <gtest/gtest.h>

#include "station/station_config.h"
#include "testing/testing_fixtures.h"

namespace tribolog {
namespace {

using test::MakeEmployee;
using test::Reading100;

// The arguments are wrist minimum and maximum, foot minimum and maximum, then the wrist and foot
// required flags, where -1 means required and 0 not required.
const EmployeeRecord kBoth = MakeEmployee(0.75f, 10, 0.75f, 35, -1, -1);
const EmployeeRecord kWristOnly = MakeEmployee(0.75f, 10, 0.75f, 35, -1, 0);
const EmployeeRecord kFootOnly = MakeEmployee(0.75f, 10, 0.75f, 35, 0, -1);
const EmployeeRecord kNeither = MakeEmployee(0.75f, 10, 0.75f, 35, 0, 0);
// A flag of 1 is neither of the two known values, so the strap is treated neither as required nor
// as not required.
const EmployeeRecord kOddFlags = MakeEmployee(0.75f, 10, 0.75f, 35, 1, 0);

// One reading with its expected outcome. The bits are 1, 2 and 4 for wrist, left and right low,
// and 8, 16 and 32 for the same straps high. With a single failure the state is 1 to 3 for low and
// 5 to 7 for high. A null title or text is not compared.
struct JudgeCase {
    const char* name;
    EmployeeRecord employee;
    std::string reading;
    const char *wrist, *left, *right;
    int bits, state;
    const char *title, *text;
};

TEST(EvaluateTesterReading, StrapRulesStatesAndMessages) {
    // Limits are inclusive: 10, 0.75 and 35 all pass. When several straps fail, the bits add up
    // but the state is a single one; in both such cases here it is the right foot's: wrist low
    // with right high gives bits 33 and state 7. A reading of 99.99 fails even under an own limit
    // of 200, because the real value is unknown. If neither strap is required, the switch position
    // decides what is judged, and both are judged when both were measured.
    const JudgeCase cases[] = {
        {"all within", kBoth, Reading100(1.25f, 3.40f, 2.10f), "Wok", "Lok", "Rok", 0, 0, "OK",
         "Readings OK thank you.  Please press the Enter key or click on Cancel."},
        {"limits themselves pass", kBoth, Reading100(10, 0.75f, 35), "Wok", "Lok", "Rok", 0, 0, "OK", nullptr},
        {"wrist low and right high", kBoth, Reading100(0.5f, 3.40f, 40), "Wlo", "Lok", "Rhi", 1 | 32, 7,
         "Multiple problems", " Wrist is Low. Right foot is high."},
        {"all three fail", kBoth, Reading100(20, 0.1f, 0.1f), "Whi", "Llo", "Rlo", 8 | 2 | 4, 3, "Multiple problems",
         " Wrist is high. Left foot is low. Right foot is low."},
        {"wrist low", kBoth, Reading100(0.5f, 1, 1), "Wlo", "Lok", "Rok", 1, 1, "Wrist Low",
         "Wrist strap is low. Check and try again."},
        {"left low", kBoth, Reading100(1, 0.5f, 1), "Wok", "Llo", "Rok", 2, 2, "Left Foot Low",
         "Left heel is low.  Check and try again."},
        {"right low", kBoth, Reading100(1, 1, 0.5f), "Wok", "Lok", "Rlo", 4, 3, "Right Foot Low",
         "Right heel is low.  Check and try again."},
        {"wrist high", kBoth, Reading100(11, 1, 1), "Whi", "Lok", "Rok", 8, 5, "Wrist high",
         "Wrist strap is high.  Make sure it is connected and try again."},
        {"left high", kBoth, Reading100(1, 36, 1), "Wok", "Lhi", "Rok", 16, 6, "Left foot high",
         "Left heel is high.  Make sure it is connected and try again."},
        {"right high", kBoth, Reading100(1, 1, 36), "Wok", "Lok", "Rhi", 32, 7, "Right foot high",
         "Right heel is high. Make sure it is connected and try again."},
        {"over range fails even under a larger own limit", MakeEmployee(0.75f, 200, 0.75f, 35, -1, -1),
         Reading100(99.99f, 1, 1), "Whi", "Lok", "Rok", 8, 5, "Wrist high", nullptr},
        {"wrist-only employee, switch on wrist", kWristOnly, Reading100(1.25f, 99.99f, 99.99f, "OK", "--"), "Wok",
         "L- ", "R- ", 0, 0, "OK", nullptr},
        {"foot-only employee ignores a bad wrist", kFootOnly, Reading100(50, 1, 1), "W- ", "Lok", "Rok", 0, 0, "OK",
         nullptr},
        {"neither required, switch on foot", kNeither, Reading100(50, 1, 40, "--", "OK"), "W- ", "Lok", "Rhi", 32, 7,
         "Right foot high", nullptr},
        {"neither required, switch on wrist", kNeither, Reading100(0.3f, 99.99f, 99.99f, "OK", "--"), "Wlo", "L- ",
         "R- ", 1, 1, "Wrist Low", nullptr},
        {"neither required, both measured", kNeither, Reading100(1, 1, 99.99f), "Wok", "Lok", "Rhi", 32, 7, nullptr,
         nullptr},
        {"both required, switch on foot: wrist judged anyway", kBoth, Reading100(0.3f, 1, 1, "--", "OK"), "Wlo", "Lok",
         "Rok", 1, 1, nullptr, nullptr},
        {"a required flag of 1 matches neither rule", kOddFlags, Reading100(1, 0.3f, 1, "OK", "--"), "Wok", "Llo",
         "Rok", 2, 2, nullptr, nullptr},
    };
    StationConfig config;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestResult r = EvaluateTesterReading(c.reading, c.employee, config);
        EXPECT_FALSE(r.ComFail);
        EXPECT_EQ(r.WristStat, c.wrist);
        EXPECT_EQ(r.LeftStat, c.left);
        EXPECT_EQ(r.RightStat, c.right);
        EXPECT_EQ(r.FailureBits, c.bits);
        EXPECT_EQ(r.ResultState, c.state);
        if (c.title) {
            EXPECT_EQ(r.Title, c.title);
        }
        if (c.text) {
            EXPECT_EQ(r.Text, c.text);
        }
    }
}

TEST(EvaluateTesterReading, ResultFieldTexts) {
    StationConfig config;
    TestResult r = EvaluateTesterReading(Reading100(1.25f, 0.5f, 40), kBoth, config);
    // Numbers in these fields drop the leading zero and trailing zeros: 0.5 shows as ".5" and 40
    // without decimals, unlike the fixed two decimals of the log.
    EXPECT_EQ(r.WristResult, "  OK     = 1.25 Meg");
    EXPECT_EQ(r.LeftResult, "**LOW** = .5 Meg");
    EXPECT_EQ(r.RightResult, "**HIGH** = 40 Meg");

    r = EvaluateTesterReading(Reading100(99.99f, 99.99f, 5, "OK", "--"), kWristOnly, config);
    // 99.99 is the top of this scale, so it is stored as 100 and shown with ">" instead of "=".
    // The same holds for a foot that is not used.
    EXPECT_EQ(r.WristResult, "**HIGH** > 100 Meg");
    EXPECT_FLOAT_EQ(r.WristMegs, 100);
    EXPECT_EQ(r.LeftResult, "not used > 100 Meg");
    EXPECT_FLOAT_EQ(r.LeftMegs, 100);
    EXPECT_EQ(r.RightResult, "not used = 5 Meg");

    // With one decimal the scale ends at 999.9, which is stored as 1000. The employee's limits are
    // all -1, so those in the text apply.
    r = EvaluateTesterReading("W=999.9M=OK, L=003.4M=OK, R=002.1M=OK, 000.7M<W<999.8M, 000.7M<F<035.0M",
                              MakeEmployee(-1, -1, -1, -1, -1, -1), config);
    EXPECT_EQ(r.WristResult, "**HIGH** > 1000 Meg");
    EXPECT_FLOAT_EQ(r.WristMegs, 1000);
    // The limit of 999.8 is the tester's highest setting and is shown as the full range.
    EXPECT_EQ(r.WristHighField, "1000 Meg");
    EXPECT_EQ(r.WristLowField, " .7 Meg");
}

TEST(EvaluateTesterReading, LimitsInForceAndTheirFields) {
    StationConfig config;
    // Automatic wrist limits take the DIP switches; the tester's highest setting reads as the range.
    std::string text = "W=01.25M=OK, L=03.40M=OK, R=02.10M=OK, 00.75M<W<99.98M, 00.50M<F<35.00M";
    // Both -1 and 0 leave a wrist limit to the tester, giving 0.75 and 99.98. The foot limits of 1
    // and 20 are the employee's own and replace the 0.50 and 35.00 in the text.
    TestResult r = EvaluateTesterReading(text, MakeEmployee(-1, 0, 1, 20, -1, -1), config);
    EXPECT_FLOAT_EQ(r.WristLowLimit, 0.75f);
    // The rounding up to 100 is for display; the limit used for judging stays 99.98.
    EXPECT_FLOAT_EQ(r.WristHighLimit, 99.98f);
    EXPECT_FLOAT_EQ(r.FootLowLimit, 1);
    EXPECT_FLOAT_EQ(r.FootHighLimit, 20);
    EXPECT_EQ(r.WristLowField, " .75 Meg");
    EXPECT_EQ(r.WristHighField, "100 Meg");
    EXPECT_EQ(r.FootLowField, " 1 Meg");
    EXPECT_EQ(r.FootHighField, " 20 Meg");
}

TEST(EvaluateTesterReading, AlsoGoodExcludesTheHighLimit) {
    StationConfig config;
    config.ShowNonRequiredStrapResults = 1;
    EXPECT_EQ(EvaluateTesterReading(Reading100(1.25f, 3.4f, 2.1f), kBoth, config).AlsoGood,
              "Foot Straps are good also.");
    // The praise goes to the strap that is not the employee's main one: the wrist for a foot-only
    // employee, the feet when both are required.
    EXPECT_EQ(EvaluateTesterReading(Reading100(1.25f, 3.4f, 2.1f), kFootOnly, config).AlsoGood,
              "Wrist Strap is good also.");
    // A wrist reading of 10 equals its maximum, so it passes, but the praise line needs a value
    // below the limit and stays empty.
    TestResult atLimit = EvaluateTesterReading(Reading100(10, 3.4f, 2.1f), kBoth, config);
    EXPECT_TRUE(atLimit.Passed());
    EXPECT_EQ(atLimit.AlsoGood, "");
    // Not shown unless set, and never after a failure.
    config.ShowNonRequiredStrapResults = 0;
    EXPECT_EQ(EvaluateTesterReading(Reading100(1.25f, 3.4f, 2.1f), kBoth, config).AlsoGood, "");
}

TEST(EvaluateTesterReading, CommunicationsFailure) {
    StationConfig config;
    std::string sixty = Reading100(1, 1, 1).substr(0, 60);
    // The wrist minimum is automatic and the maximum is the employee's own 10. With no usable text
    // from the tester there is no value for the minimum, so its field shows "DipSw", while the
    // maximum can still be shown.
    TestResult r = EvaluateTesterReading(sixty, MakeEmployee(-1, 10, -1, -1, -1, -1), config);
    EXPECT_TRUE(r.ComFail);
    EXPECT_EQ(r.FailureBits, 128);
    EXPECT_EQ(r.ResultState, 16);
    // The failure bits are 128, not zero, yet no strap counts as failed. Code that needs to know
    // about a bad reading has to look at ComFail as well.
    EXPECT_FALSE(r.StrapFailed());
    EXPECT_EQ(r.WristResult, "    -    ");
    EXPECT_EQ(r.RightResult, "    -    ");
    EXPECT_EQ(r.WristLowField, "DipSw");
    EXPECT_EQ(r.WristHighField, " 10 Meg");
    EXPECT_EQ(r.Title, "Communications failure");
    EXPECT_EQ(r.Text, "Communications failure.  Try pressing the switch longer.");
}

}  // namespace
}  // namespace tribolog
