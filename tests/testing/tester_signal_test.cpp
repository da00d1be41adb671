#include "testing/tester_signal.h"

#include <gtest/gtest.h>

#include "testing/recording_serial_port.h"

namespace tribolog {
namespace {

TEST(SendResultToTester, PassSendsFFAndDropsDtrForAbout41Ms) {
    test::RecordingSerialPort port;
    test::RecordingWaiter waiter(port.log);
    SendResultToTester(&port, "Wok", "Lok", "Rok", waiter);
    std::vector<std::string> expected = {"byte FF", "wait 40", "dtr 1", "discard", "read",
                                         "dtr 0",   "wait 41", "dtr 1", "discard", "read"};
    EXPECT_EQ(port.log, expected);
}

TEST(SendResultToTester, ClosedPortIsLeftAlone) {
    test::RecordingSerialPort port;
    port.open = false;
    test::RecordingWaiter waiter(port.log);
    SendResultToTester(&port, "Wlo", "Lok", "Rok", waiter);
    SendResultToTester(nullptr, "Wlo", "Lok", "Rok", waiter);
    EXPECT_TRUE(port.log.empty());
}

TEST(ResultCodeFor, RightHeelFirstThenLeftThenWrist) {
    struct Case {
        const char *w, *l, *r;
        unsigned char code;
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
