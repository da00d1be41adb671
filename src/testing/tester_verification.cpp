/*
 * Takes a tester through its verification points one at a time and judges the reading taken at
 * each. Port bytes enter through Receive and the expiry of the reading timer through TimedOut;
 * TesterInput frames them, and Handle turns the frame into a step for the caller. A valid frame
 * goes to CheckPoint, whose result is kept in checks_ while next_ moves on. Once no point is left,
 * further input yields empty steps, and Record gathers the outcome.
 */
#include "testing/tester_verification.h"

#include <cmath>

#include "station/employee_record.h"
#include "testing/log_record_writer.h"
#include "testing/reading_evaluation.h"
#include "testing/tester_signal.h"

namespace tribolog {
namespace {

const char* JackPlace(TesterJack jack) {
    switch (jack) {
        case TesterJack::Wrist:
            return "the wrist jack";
        case TesterJack::Foot:
            return "the foot plate";
        case TesterJack::Left:
            return "the left foot plate";
        case TesterJack::Right:
            return "the right foot plate";
    }
    return "the wrist jack";
}

// The first letter is not looked at, so "Wlo" and "Llo" both give Low. Any other text, an empty
// one included, gives Ok.
StrapVerdict VerdictOfStat(const std::string& stat) {
    if (stat.size() == 3 && stat.compare(1, 2, "lo") == 0) return StrapVerdict::Low;
    if (stat.size() == 3 && stat.compare(1, 2, "hi") == 0) return StrapVerdict::High;
    return StrapVerdict::Ok;
}

// The tolerance is a share of the resistor, not of the reading: 10 % of 50 accepts about 45 to 55.
// At the top of the scale the resistor's upper bound decides instead: with a top of 100 and 10 %,
// a resistor of 95 may reach 104.5 and fits, while one of 80 reaches 88 and does not.
bool WithinTolerance(float measured, float resistor, float tolerancePercent, int testerScale) {
    const float share = tolerancePercent / 100;
    // An over-range reading counts as the top of the scale: it fits a resistor that may lie above the range.
    const float top = testerScale == 1000 ? 1000.0f : 100.0f;
    if (measured >= top) return resistor * (1 + share) >= top;
    return std::fabs(measured - resistor) <= resistor * share;
}

}  // namespace

std::string VerificationPrompt(const VerificationPoint& point, std::string_view megohmSign) {
    return "Connect " + point.megohmsText + " " + std::string(megohmSign) + " to " + JackPlace(point.jack) +
           ", then press and hold the test button";
}

PointCheck CheckPoint(const VerificationPoint& point, std::string_view reading, const StationConfig& config,
                      float tolerancePercent) {
    // The station's own limits, both straps judged whatever the rocker switch says.
    EmployeeRecord limits;
    limits.WristMin = config.WristRMinDefault;
    limits.WristMax = config.WristRMaxDefault;
    limits.FootMin = config.FootRMinDefault;
    limits.FootMax = config.FootRMaxDefault;
    limits.WristRequired = -1;
    limits.FootRequired = -1;
    // The setting is changed on a copy, so the caller's configuration stays as it is.
    StationConfig quiet = config;
    quiet.ShowNonRequiredStrapResults = 0;
    const TestResult r = EvaluateTesterReading(reading, limits, quiet);

    struct StrapReading {
        // Refers into r rather than copying, so r must live as long as the list.
        const std::string& stat;
        float megs;
    };
    std::vector<StrapReading> straps;
    switch (point.jack) {
        case TesterJack::Wrist:
            straps.push_back({r.WristStat, r.WristMegs});
            break;
        case TesterJack::Left:
            straps.push_back({r.LeftStat, r.LeftMegs});
            break;
        case TesterJack::Right:
            straps.push_back({r.RightStat, r.RightMegs});
            break;
        case TesterJack::Foot:
            straps.push_back({r.LeftStat, r.LeftMegs});
            straps.push_back({r.RightStat, r.RightMegs});
            break;
    }
    PointCheck check;
    check.point = point;
    // A communication failure fails the point from the start, and the loop can only turn passed to
    // false. At the foot plate both heels must therefore show the expected verdict and lie within
    // the tolerance.
    check.passed = !r.ComFail;
    for (const StrapReading& strap : straps) {
        if (!check.measured.empty()) {
            check.measured += "/";
            check.verdict += "/";
        }
        const StrapVerdict verdict = VerdictOfStat(strap.stat);
        check.measured += FormatMegohms(strap.megs);
        check.verdict += VerdictName(verdict);
        if (verdict != point.expected ||
            !WithinTolerance(strap.megs, point.megohms, tolerancePercent, r.reading.TesterScale)) {
            check.passed = false;
        }
    }
    return check;
}

// The signal follows the verdict, not check.passed: a point that expects a low reading and gets
// one passes, yet the tester is sent the low result.
void SendPointResultToTester(SerialPort* port, const PointCheck& check, EventWaiter& waiter) {
    std::string stats[3] = {"Wok", "Lok", "Rok"};
    const std::string verdict = check.verdict.substr(0, check.verdict.find('/'));
    if (verdict != "OK") {
        const size_t strap = check.point.jack == TesterJack::Wrist ? 0 : check.point.jack == TesterJack::Right ? 2 : 1;
        // HIGH at the right foot plate turns "Rok" into "Rhi"; the other two entries stay ok.
        stats[strap] = stats[strap].substr(0, 1) + (verdict == "HIGH" ? "hi" : "lo");
    }
    SendResultToTester(port, stats[0], stats[1], stats[2], waiter);
}

// Settings and configuration are held as copies, so changes made elsewhere do not reach a run
// under way.
TesterVerificationRun::TesterVerificationRun(const TesterSettings& tester, const StationConfig& config)
    : tester_(tester), config_(config) {
    input_.ReadingWanted = true;
}

TesterVerificationRun::Step TesterVerificationRun::Receive(std::string_view bytes) {
    // Past the last point CurrentPoint would index beyond the end of the list, so a finished run
    // must not reach Handle.
    if (Finished()) return {};
    return Handle(input_.Receive(bytes));
}

TesterVerificationRun::Step TesterVerificationRun::TimedOut() {
    if (Finished()) return {};
    return Handle(input_.TimedOut());
}

TesterVerificationRun::Step TesterVerificationRun::Handle(FrameStep frame) {
    Step step;
    step.reading = frame.text;
    switch (frame.answer) {
        case FrameAnswer::Ignored:
            return step;
        case FrameAnswer::NeedMore:
            if (frame.startReadingTimer) step.kind = StepKind::StartTimer;
            return step;
        case FrameAnswer::Invalid:
            // next_ stays and nothing is added to checks_, so a garbled reading leaves no trace in
            // the record.
            input_.Reset();
            step.kind = StepKind::AskAgain;
            step.message = kGarbledReadingText;
            return step;
        case FrameAnswer::Valid:
            break;
    }
    step.kind = StepKind::PointDone;
    // Judge before next_ moves, as CurrentPoint depends on it. Adding the check and advancing go
    // together, which keeps checks_[i] the result of point i; a failed point advances too.
    step.check = CheckPoint(CurrentPoint(), frame.text, config_, tester_.tolerancePercent);
    checks_.push_back(step.check);
    ++next_;
    input_.Reset();
    return step;
}

bool TesterVerificationRun::Passed() const {
    if (!Finished()) return false;
    for (const PointCheck& check : checks_) {
        if (!check.passed) return false;
    }
    return true;
}

// Meant for a finished run: before that, passed is false and points holds just the checks made so
// far.
TesterVerification TesterVerificationRun::Record(const std::string& by, const DateTime& at) const {
    TesterVerification v;
    v.testerId = tester_.id;
    v.station = tester_.station;
    v.at = at;
    v.by = by;
    v.passed = Passed();
    v.points = checks_;
    return v;
}

}  // namespace tribolog
