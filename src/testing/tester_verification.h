#pragma once
// The verification of the station's tester on a verification unit, point by point, as steps without a window:
// the caller feeds what the tester port delivered and the expiry of the 2-second reading timer, exactly as for a
// test (TesterInput frames the reading, the test's parser and strap rules read and judge it), and shows what each
// step says. The CLI drives it from a terminal, the "Verify Tester" window from the station's port.

#include <string>
#include <string_view>
#include <vector>

#include "station/station_config.h"
#include "testing/tester_input.h"
#include "testing/tester_register.h"

namespace tribolog {

// What the supervisor is asked for one point: "Connect 1.0 MΩ to the wrist jack, then press and hold the test
// button". The text is ASCII but for `megohmSign` ("MΩ" in UTF-8 for a terminal that takes it, "MOhm" otherwise).
std::string VerificationPrompt(const VerificationPoint& point, std::string_view megohmSign);

inline constexpr const char* kGarbledReadingText =
    "The tester's reading was garbled.  Press and hold the test button again.";

// Judges one valid reading for a point: the station's strap rules with its default limits in force (the tester's
// switches where they are automatic), then the value within `tolerancePercent` of the resistor. A reading above
// the tester's range matches a resistor that may lie above it.
PointCheck CheckPoint(const VerificationPoint& point, std::string_view reading, const StationConfig& config,
                      float tolerancePercent);

class EventWaiter;
class SerialPort;

// The code byte and DTR pulse the tester gets for what the station read at a point, as after a test, so its own
// lamps show the station's verdict.
void SendPointResultToTester(SerialPort* port, const PointCheck& check, EventWaiter& waiter);

class TesterVerificationRun {
public:
    TesterVerificationRun(const TesterSettings& tester, const StationConfig& config);

    enum class StepKind {
        None,        // nothing to do (more characters wanted, or noise)
        StartTimer,  // the first characters of a reading: start the 2-second reading timer
        AskAgain,    // the reading was garbled: the same point is asked again (message)
        PointDone,   // a point was judged (check); the next one is asked, or the run is finished
    };
    struct Step {
        StepKind kind = StepKind::None;
        PointCheck check;
        std::string message;
        std::string reading;  // what arrived, for the "Received:" line
    };

    Step Receive(std::string_view bytes);
    Step TimedOut();

    bool Finished() const { return next_ >= tester_.points.size(); }
    const VerificationPoint& CurrentPoint() const { return tester_.points[next_]; }
    size_t PointNumber() const { return next_ + 1; }
    size_t PointCount() const { return tester_.points.size(); }
    bool Passed() const;
    // The TesterLog.txt line of the finished run.
    TesterVerification Record(const std::string& by, const DateTime& at) const;

private:
    Step Handle(FrameStep frame);

    TesterSettings tester_;
    StationConfig config_;
    TesterInput input_;
    size_t next_ = 0;
    std::vector<PointCheck> checks_;
};

}  // namespace tribolog
