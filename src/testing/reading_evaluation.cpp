/*
 * Turns a reading text and an employee record into a filled TestResult. EvaluateTesterReading
 * parses the text, settles the four limits and leaves early on a communications failure. Otherwise
 * it decides which straps count and runs JudgeStrap for wrist, left and right. Each call fills its
 * own strap's texts and updates the shared FailureBits and ResultState, which SetMessage reads
 * last to choose what the employee is told. Judging and messages both work from the rows of
 * kStraps, so a strap's codes, bits, states and text numbers must stay together in its row.
 */
#include "testing/reading_evaluation.h"

#include <bit>

#include "base/number_format.h"
#include "station/resource_texts.h"
#include "station/station_config.h"

namespace tribolog {

std::string ShortNumber(float value) {
    return SignSpaceSingle(value);
}

// A limit of zero or below means the employee has none of his own, so the tester's switches apply.
std::string EmployeeLimitField(float limit) {
    return limit > 0 ? ShortNumber(limit) + " Meg" : "DipSw";
}

namespace {

struct Scale {
    float over;  // the tester's over-range reading
    float top;   // what an over-range reading counts as
    const char* rangeText;
    float highestDip;  // the highest DIP-switch limit setting, shown as the range
};

// The over-range value sits one step above the highest switch setting: 99.99 against 99.98, or
// 999.9 against 999.8. The parser yields only 100 or 1000, so the last line serves the 100 scale.
Scale ScaleOf(int testerScale) {
    if (testerScale == 1000) return {999.9f, 1000.0f, "1000 Meg", 999.8f};
    return {99.99f, 100.0f, "100 Meg", 99.98f};
}

// An own limit of 10 wins over a switch setting of 35; an own limit of 0 gives 35.
float InForce(float own, float dip) {
    return own > 0 ? own : dip;
}

std::string AutomaticLimitField(float own, float inForce, const Scale& scale) {
    if (own > 0) return EmployeeLimitField(own);
    // A switch limit at its highest setting is shown as the whole range, 99.98 as "100 Meg". An
    // own limit of 99.98 has already returned above and is shown as a number.
    if (inForce == scale.highestDip) return scale.rangeText;
    return ShortNumber(inForce) + " Meg";
}

// What one failure of a strap shows, as resource text numbers: the title and text when it is the only failure,
// the line it adds when there are more.
struct FailureTexts {
    int title, text, line;
};

struct StrapCodes {
    const char* ok;
    const char* low;
    const char* high;
    const char* unused;
    int lowBit, highBit, lowState, highState;
    FailureTexts lowTexts, highTexts;
};

// clang-format off
constexpr StrapCodes kStraps[] = {
    // log codes                failure bits                 states  low texts        high texts
    {"Wok", "Wlo", "Whi", "W- ", kWristLowBit, kWristHighBit, 1, 5, {126, 131, 171}, {123, 134, 174}},
    {"Lok", "Llo", "Lhi", "L- ", kLeftLowBit,  kLeftHighBit,  2, 6, {128, 132, 172}, {125, 135, 175}},
    {"Rok", "Rlo", "Rhi", "R- ", kRightLowBit, kRightHighBit, 3, 7, {127, 133, 173}, {124, 136, 176}},
};
// clang-format on
const StrapCodes& kWrist = kStraps[0];
const StrapCodes& kLeft = kStraps[1];
const StrapCodes& kRight = kStraps[2];

// Judges one strap; the first matching rule applies. An over-range reading becomes the top of the scale.
void JudgeStrap(const StrapCodes& codes, bool used, float& megs, float low, float high, const Scale& scale,
                std::string& stat, std::string& field, TestResult& result) {
    // An unused strap sets no failure bit and no state, so it cannot fail the test, but its
    // over-range reading is still raised to the top of the scale, 99.99 to 100.
    if (!used) {
        stat = codes.unused;
        if (megs >= scale.over) {
            field = std::string("not used > ") + scale.rangeText;
            megs = scale.top;
        } else {
            field = "not used =" + ShortNumber(megs) + " Meg";
        }
        return;
    }
    // Both limits themselves pass: with 0.75 and 35, a reading of 0.74 is low, 0.75 and 35 are OK,
    // and 35.1 is high.
    if (megs < low) {
        stat = codes.low;
        field = "**LOW** =" + ShortNumber(megs) + " Meg";
        result.FailureBits |= codes.lowBit;
        // The bits of several straps add up, but the state is overwritten, so it ends as that of
        // the last failing strap. Wrist low and right high give bits 1 + 32 = 33 and state 7.
        result.ResultState = codes.lowState;
    } else if (megs < scale.over && megs <= high) {
        stat = codes.ok;
        field = "  OK     =" + ShortNumber(megs) + " Meg";
    } else {
        // An over-range reading ends here even when the high limit lies above the scale, because
        // the OK branch also demands a reading below scale.over.
        stat = codes.high;
        if (megs < scale.over) {
            field = "**HIGH** =" + ShortNumber(megs) + " Meg";
        } else {
            field = std::string("**HIGH** > ") + scale.rangeText;
            megs = scale.top;
        }
        result.FailureBits |= codes.highBit;
        result.ResultState = codes.highState;
    }
}

// Narrower than JudgeStrap: a reading equal to the high limit passes there but not here.
bool WithinExcludingHigh(float megs, float low, float high) {
    return low <= megs && megs < high;
}

void SetMessage(TestResult& r) {
    if (std::popcount(static_cast<unsigned>(r.FailureBits)) >= 2) {
        r.Title = ResourceText(170);
        r.Text.clear();
        for (const StrapCodes& strap : kStraps) {
            if (r.FailureBits & strap.lowBit) r.Text += " " + ResourceText(strap.lowTexts.line);
            if (r.FailureBits & strap.highBit) r.Text += " " + ResourceText(strap.highTexts.line);
        }
    } else if (r.ResultState == 0) {
        r.Title = ResourceText(137);
        r.Text = ResourceText(130);
    } else {
        for (const StrapCodes& strap : kStraps) {
            // With a single failure exactly one state in the table matches, and its own title and
            // text are used.
            for (auto [state, texts] :
                 {std::pair{strap.lowState, strap.lowTexts}, {strap.highState, strap.highTexts}}) {
                if (r.ResultState != state) continue;
                r.Title = ResourceText(texts.title);
                r.Text = ResourceText(texts.text);
            }
        }
    }
    // A failure text of 100 characters or more gets the smaller type; a pass keeps 12 points.
    r.TextPoints = (r.ResultState == 0 || r.Text.size() < 100) ? 12 : 10;
}

}  // namespace

TestResult EvaluateTesterReading(std::string_view text, const EmployeeRecord& employee, const StationConfig& config) {
    TestResult r;
    r.reading = ParseTesterReading(text);
    const TesterReading& reading = r.reading;
    r.WristMegs = reading.WristMegs;
    r.LeftMegs = reading.LeftMegs;
    r.RightMegs = reading.RightMegs;
    r.ComFail = reading.ComFail;

    r.WristLowLimit = InForce(employee.WristMin, reading.DipWristMin);
    r.WristHighLimit = InForce(employee.WristMax, reading.DipWristMax);
    r.FootLowLimit = InForce(employee.FootMin, reading.DipFootMin);
    r.FootHighLimit = InForce(employee.FootMax, reading.DipFootMax);

    if (r.ComFail) {
        r.FailureBits = kComFailBit;
        r.ResultState = kComFailState;
        r.WristResult = r.LeftResult = r.RightResult = kNoResultField;
        // The limit fields show only the employee's own limits or "DipSw" here, since switch
        // columns from an invalid text are not worth showing.
        r.WristLowField = EmployeeLimitField(employee.WristMin);
        r.WristHighField = EmployeeLimitField(employee.WristMax);
        r.FootLowField = EmployeeLimitField(employee.FootMin);
        r.FootHighField = EmployeeLimitField(employee.FootMax);
        r.Title = ResourceText(129);
        r.Text = ResourceText(138);
        r.TextPoints = 12;
        return r;
    }

    Scale scale = ScaleOf(reading.TesterScale);
    r.WristLowField = AutomaticLimitField(employee.WristMin, r.WristLowLimit, scale);
    r.WristHighField = AutomaticLimitField(employee.WristMax, r.WristHighLimit, scale);
    r.FootLowField = AutomaticLimitField(employee.FootMin, r.FootLowLimit, scale);
    r.FootHighField = AutomaticLimitField(employee.FootMax, r.FootHighLimit, scale);

    // The required flags count only as exactly -1 or 0; with neither required the rocker switch decides.
    const int wr = employee.WristRequired;
    const int fr = employee.FootRequired;
    // The two flags cannot both be true. With neither strap required, only a reading that measured
    // one side and not the other drops a strap; if both or neither were measured, all three are
    // judged. A flag value such as 1 matches no case and also leaves all three judged.
    bool wristUnused = (wr == 0 && fr == -1) || (wr == 0 && fr == 0 && !reading.WristMeasured && reading.FootMeasured);
    bool feetUnused = (fr == 0 && wr == -1) || (fr == 0 && wr == 0 && !reading.FootMeasured && reading.WristMeasured);

    // The order matters when several straps fail, as the last failure sets ResultState. JudgeStrap
    // may also change the megohm values, which the check below reads afterwards.
    JudgeStrap(kWrist, !wristUnused, r.WristMegs, r.WristLowLimit, r.WristHighLimit, scale, r.WristStat, r.WristResult,
               r);
    JudgeStrap(kLeft, !feetUnused, r.LeftMegs, r.FootLowLimit, r.FootHighLimit, scale, r.LeftStat, r.LeftResult, r);
    JudgeStrap(kRight, !feetUnused, r.RightMegs, r.FootLowLimit, r.FootHighLimit, scale, r.RightStat, r.RightResult, r);

    // JudgeStrap did not compare an unused strap with its limits, so all three values are compared
    // here before anything is said about the strap that was not required.
    if (r.FailureBits == 0 && config.ShowNonRequiredStrapResults != 0 &&
        WithinExcludingHigh(r.WristMegs, r.WristLowLimit, r.WristHighLimit) &&
        WithinExcludingHigh(r.LeftMegs, r.FootLowLimit, r.FootHighLimit) &&
        WithinExcludingHigh(r.RightMegs, r.FootLowLimit, r.FootHighLimit)) {
        r.AlsoGood = (wr == 0 && fr == -1) ? "Wrist Strap is good also." : "Foot Straps are good also.";
    }
    SetMessage(r);
    return r;
}

}  // namespace tribolog
