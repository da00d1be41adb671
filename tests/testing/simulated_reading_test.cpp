/*
 * Checks the reading text built from typed megohm values, a rocker position and an employee's
 * limits, then passes that text to the evaluation to see that it can be judged. The text has fixed
 * columns, so a number too large for them is cut down when written. The evaluation also gets the
 * employee, which is why its limits can differ from those in the text.
 */
#include "testing/simulated_reading.h"

#include <gtest/gtest.h>

#include "station/station_config.h"
#include "testing/reading_evaluation.h"
#include "testing/testing_fixtures.h"

namespace tribolog {
namespace {

using test::MakeEmployee;

// The values stay text, as a user would type them; "150" is allowed and is cut to 99.99 by the
// builder.
SimulatedInput Input(const char* w, const char* l, const char* r, RockerSwitch rocker, bool comFail = false) {
    SimulatedInput in;
    in.wrist = w;
    in.left = l;
    in.right = r;
    in.rocker = rocker;
    in.comFail = comFail;
    return in;
}

TEST(BuildSimulatedReading, TheWristExample) {
    // All limits are -1, for which the text is expected to carry 0.50 to 10.00 for the wrist and
    // 0.75 to 50.00 for the feet. Both straps are required, yet the rocker at Wrist leaves the
    // feet at "--".
    EmployeeRecord automatic = MakeEmployee(-1, -1, -1, -1, -1, -1);
    EXPECT_EQ(BuildSimulatedReading(Input("1.25", "3.40", "2.10", RockerSwitch::Wrist), automatic),
              "W=01.25M=OK, L=03.40M=--, R=02.10M=--, 00.50M<W<10.00M, 00.75M<F<50.00M");
}

TEST(BuildSimulatedReading, TextsAndHowTheyAreJudged) {
    StationConfig config;
    EmployeeRecord footOnly = MakeEmployee(-1, -1, 0.75f, 100, 0, -1);
    struct Case {
        const char* name;
        SimulatedInput input;
        EmployeeRecord employee;
        const char* text;
        // Results expected from the evaluation, which need not repeat the verdicts in the text: in
        // the middle position all three are written as "--" but come out as ok.
        const char *wrist, *left, *right;
    } cases[] = {
        {"over range wrist", Input("150", "1", "1", RockerSwitch::Wrist), MakeEmployee(-1, -1, -1, -1, -1, 0),
         "W=99.99M=HI, L=01.00M=--, R=01.00M=--, 00.50M<W<10.00M, 00.75M<F<50.00M", "Whi", "L- ", "R- "},
        {"low left on the foot switch", Input("1", "0.3", "1", RockerSwitch::Foot), footOnly,
         "W=01.00M=--, L=00.30M=LO, R=01.00M=OK, 00.50M<W<10.00M, 00.75M<F<99.98M", "W- ", "Llo", "Rok"},
        {"middle position measures nothing", Input("1", "1", "1", RockerSwitch::Middle),
         MakeEmployee(-1, -1, -1, -1, 0, 0), "W=01.00M=--, L=01.00M=--, R=01.00M=--, 00.50M<W<10.00M, 00.75M<F<50.00M",
         "Wok", "Lok", "Rok"},
        {"a wrist limit above the range still fits its columns", Input("1", "1", "1", RockerSwitch::Wrist),
         MakeEmployee(0, 150, -1, -1, -1, 0), "W=01.00M=OK, L=01.00M=--, R=01.00M=--, 00.00M<W<99.98M, 00.75M<F<50.00M",
         "Wok", "L- ", "R- "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = BuildSimulatedReading(c.input, c.employee);
        EXPECT_EQ(text, c.text);
        TestResult r = EvaluateTesterReading(text, c.employee, config);
        // A built text must parse, even when a value or limit was cut to fit.
        EXPECT_FALSE(r.ComFail);
        EXPECT_EQ(r.WristStat, c.wrist);
        EXPECT_EQ(r.LeftStat, c.left);
        EXPECT_EQ(r.RightStat, c.right);
    }
    // The employee's own foot high limit of 100 is judged as 100, not as the 99.98 written in the text.
    TestResult r = EvaluateTesterReading(BuildSimulatedReading(Input("1", "1", "99.98", RockerSwitch::Foot), footOnly),
                                         footOnly, config);
    EXPECT_FLOAT_EQ(r.FootHighLimit, 100);
    EXPECT_EQ(r.RightStat, "Rok");
}

TEST(BuildSimulatedReading, CommunicationsFailureBox) {
    StationConfig config;
    EmployeeRecord e = MakeEmployee(-1, -1, -1, -1, -1, -1);
    std::string text = BuildSimulatedReading(Input("1", "1", "1", RockerSwitch::Wrist, true), e);
    // The wrong first letter is enough to make the evaluation reject the reading.
    EXPECT_EQ(text.substr(0, 2), "X=");
    EXPECT_TRUE(EvaluateTesterReading(text, e, config).ComFail);
}

}  // namespace
}  // namespace tribolog
