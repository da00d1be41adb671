/*
 * Checks how three strap results become a signal to the tester: one code byte, followed by a drop
 * of the DTR line whose length also depends on the result. The code is chosen first, its pulse
 * length is turned into a timer value, and the port is then driven in a fixed order.
 */
#include "testing/tester_signal.h"

#include <gtest/gtest.h>

#include "support/recording_serial_port.h"
#include "testing/event_waiter.h"

namespace tribolog {
namespace test {

// Writes each wait into the port's record, so the order of bytes, waits and line changes shows.
class RecordingWaiter : public EventWaiter {
public:
    explicit RecordingWaiter(std::vector<std::string>& log) : log_(log) {}
    void WaitMilliseconds(int ms) override { log_.push_back("wait " + std::to_string(ms)); }

private:
    std::vector<std::string>& log_;
};

}  // namespace test
namespace {

TEST(SendResultToTester, PassSendsFFAndDropsDtrForAbout41Ms) {
    test::RecordingSerialPort port;
    port.open = true;
    // Shares the port's list, which makes the waits appear between the port's calls.
    test::RecordingWaiter waiter(port.calls);
    SendResultToTester(&port, "Wok", "Lok", "Rok", waiter);
    std::vector<std::string> expected = {"byte FF", "wait 40", "dtr on", "discard", "read",
                                         "dtr off", "wait 41", "dtr on", "discard", "read"};
    EXPECT_EQ(port.calls, expected);
}

TEST(SendResultToTester, ClosedPortIsLeftAlone) {
    test::RecordingSerialPort port;
    port.open = false;
    test::RecordingWaiter waiter(port.calls);
    SendResultToTester(&port, "Wlo", "Lok", "Rok", waiter);
    SendResultToTester(nullptr, "Wlo", "Lok", "Rok", waiter);
    // Empty also means that no wait was made, for the closed port and for the null one.
    EXPECT_TRUE(port.calls.empty());
}

// One code is sent even when several straps fail. A high wrist with a low right heel gives 0xE0,
// the heel's code; a strap that was not measured counts as no failure.
TEST(ResultCodeFor, RightHeelFirstThenLeftThenWrist) {
    struct Case {
        const char *w, *l, *r;
        unsigned char code;
        // The timer is 2 ms shorter than the pulse for each failure, such as 330 and 328, but 41
        // for the 55 ms of a pass.
        int pulse, timer;
    } cases[] = {
        {"Wok", "Lok", "Rok", 0xFF, 55, 41},   {"W- ", "L- ", "R- ", 0xFF, 55, 41},
        {"Whi", "Lok", "Rlo", 0xE0, 330, 328}, {"Wlo", "Llo", "Rhi", 0xC0, 385, 383},
        {"Whi", "Llo", "Rok", 0xF8, 220, 218}, {"Wlo", "Lhi", "R- ", 0xF0, 275, 273},
        {"Wlo", "Lok", "Rok", 0xFE, 110, 108}, {"Whi", "L- ", "R- ", 0xFC, 165, 163},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.w) + c.l + c.r);
        TesterResultCode code = ResultCodeFor(c.w, c.l, c.r);
        EXPECT_EQ(code.code, c.code);
        EXPECT_EQ(code.pulseMs, c.pulse);
        EXPECT_EQ(PulseTimerMs(code), c.timer);
    }
}

}  // namespace
}  // namespace tribolog
