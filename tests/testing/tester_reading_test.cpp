/*
 * Checks the parser that takes the tester's reading apart by fixed columns. The number layout
 * gives the scale: 01.25 belongs to 100 megohms and 001.2 to 1000. Values, measured flags and the
 * failure flag are worked out separately, so a rejected text can still yield numbers.
 */
#include "testing/tester_reading.h"

#include <gtest/gtest.h>

namespace tribolog {
namespace {

constexpr const char* kGood = "W=01.25M=OK, L=03.40M=OK, R=02.10M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M";

TEST(ParseTesterReading, ReadsTheHundredMegohmExample) {
    TesterReading r = ParseTesterReading(kGood);
    EXPECT_FALSE(r.ComFail);
    EXPECT_EQ(r.TesterScale, 100);
    EXPECT_TRUE(r.WristMeasured);
    EXPECT_TRUE(r.FootMeasured);
    EXPECT_FLOAT_EQ(r.WristMegs, 1.25f);
    EXPECT_FLOAT_EQ(r.LeftMegs, 3.40f);
    EXPECT_FLOAT_EQ(r.RightMegs, 2.10f);
    EXPECT_FLOAT_EQ(r.DipWristMin, 0.75f);
    EXPECT_FLOAT_EQ(r.DipWristMax, 10.0f);
    EXPECT_FLOAT_EQ(r.DipFootMin, 0.75f);
    EXPECT_FLOAT_EQ(r.DipFootMax, 35.0f);
}

TEST(ParseTesterReading, ReadsTheThousandMegohmScale) {
    // One digit moves from behind the point to before it, so each number still takes five columns
    // and the labels stay in place.
    TesterReading r = ParseTesterReading("W=001.2M=OK, L=003.4M=OK, R=002.1M=OK, 000.7M<W<010.0M, 000.7M<F<035.0M");
    EXPECT_FALSE(r.ComFail);
    EXPECT_EQ(r.TesterScale, 1000);
    EXPECT_FLOAT_EQ(r.WristMegs, 1.2f);
    EXPECT_FLOAT_EQ(r.DipFootMax, 35.0f);
}

// Overwrites characters without changing the length, counting columns from 1. In the good text
// With(good, 8, "M=--") replaces the "M=OK" after the wrist number.
std::string With(std::string text, size_t column, const std::string& replacement) {
    return text.replace(column - 1, replacement.size(), replacement);
}

struct LayoutCase {
    const char* name;
    std::string text;
    bool comFail;
    bool wristMeasured;
    bool footMeasured;
};

// The foot flag follows the left verdict alone: garbage in the right one neither fails the reading
// nor clears the flag. Labels, the final M and a single scale are required, while the separators
// at columns 38 and 54 may hold anything.
TEST(ParseTesterReading, ValidityRules) {
    const std::string good = kGood;
    const LayoutCase cases[] = {
        {"wrist not measured", With(good, 8, "M=--"), false, false, true},
        {"feet not measured", With(good, 21, "M=--"), false, true, false},
        {"low and high verdicts count as measured", With(With(good, 8, "M=LO"), 21, "M=HI"), false, true, true},
        {"garbage wrist verdict", With(good, 8, "M=XX"), true, false, true},
        {"garbage left verdict", With(good, 21, "M=??"), true, true, false},
        {"garbage right verdict still parses", With(good, 34, "#$%&"), false, true, true},
        {"separators not examined", With(With(good, 38, "xx"), 54, "yyy"), false, true, true},
        {"wrong start", With(good, 1, "X="), true, true, true},
        {"wrong left label", With(good, 12, ",L= "), true, true, true},
        {"wrong wrist range label", With(good, 45, "M<X<"), true, true, true},
        {"wrong foot range label", With(good, 62, "M<W<"), true, true, true},
        {"missing final M", good.substr(0, 70) + "X", true, true, true},
        {"mixed scales", With(With(good, 66, "035.0"), 3, "01.25"), true, true, true},
        {"70 characters", good.substr(0, 70), true, true, true},
        {"50 characters", good.substr(0, 50), true, true, true},
        {"trailing characters ignored", good + "garbage", false, true, true},
        {"empty", "", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TesterReading r = ParseTesterReading(c.text);
        EXPECT_EQ(r.ComFail, c.comFail);
        // The left verdict ends at column 24, so a shorter text has no complete verdicts to
        // compare. Here this skips just the empty text; the 50-character one is still checked.
        if (c.text.size() >= 24) {
            EXPECT_EQ(r.WristMeasured, c.wristMeasured);
            EXPECT_EQ(r.FootMeasured, c.footMeasured);
        }
    }
}

TEST(ParseTesterReading, NumbersAreTakenWhateverTheLayout) {
    // Eleven characters are enough for the wrist number in columns 3 to 7, though the reading as a
    // whole fails.
    TesterReading r = ParseTesterReading("X=12.50M=??");
    EXPECT_TRUE(r.ComFail);
    EXPECT_FLOAT_EQ(r.WristMegs, 12.5f);
    // A slice that does not start with a number reads 0.
    r = ParseTesterReading(With(kGood, 16, "ab.cd"));
    EXPECT_FLOAT_EQ(r.LeftMegs, 0.0f);
}

}  // namespace
}  // namespace tribolog
