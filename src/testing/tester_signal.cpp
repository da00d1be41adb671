/*
 * Turns three strap results into one tester signal: ResultCodeFor picks a code byte and pulse
 * length, PulseTimerMs turns that length into a timer value, and SendResultToTester plays both out
 * on the port. The waiter paces the steps, so their order and lengths are the signal itself.
 */
#include "testing/tester_signal.h"

#include "base/serial_port.h"
#include "testing/event_waiter.h"

namespace tribolog {

TesterResultCode ResultCodeFor(const std::string& wristStat, const std::string& leftStat,
                               const std::string& rightStat) {
    // The first match wins: "Rlo" together with "Llo" gives 0xE0 and 330 ms.
    if (rightStat == "Rlo") return {0xE0, 330};
    if (rightStat == "Rhi") return {0xC0, 385};
    if (leftStat == "Llo") return {0xF8, 220};
    if (leftStat == "Lhi") return {0xF0, 275};
    if (wristStat == "Wlo") return {0xFE, 110};
    if (wristStat == "Whi") return {0xFC, 165};
    return {0xFF, 55};
}

int PulseTimerMs(const TesterResultCode& code) {
    return code.pulseMs == 55 ? 41 : code.pulseMs - 2;
}

namespace {
// The tick of the result timer: DTR back up, and whatever the tester sent meanwhile is dropped.
void RaiseAndFlush(SerialPort& port) {
    port.SetDtr(true);
    port.DiscardInput();
    port.ReadAll();
}
}  // namespace

void SendResultToTester(SerialPort* port, const std::string& wristStat, const std::string& leftStat,
                        const std::string& rightStat, EventWaiter& waiter) {
    if (port == nullptr || !port->IsOpen()) return;
    TesterResultCode code = ResultCodeFor(wristStat, leftStat, rightStat);
    port->WriteByte(code.code);
    waiter.WaitMilliseconds(40);
    RaiseAndFlush(*port);
    // The low time lasts until the next RaiseAndFlush: 328 ms for a 330 ms code.
    port->SetDtr(false);
    waiter.WaitMilliseconds(PulseTimerMs(code));
    RaiseAndFlush(*port);
}

}  // namespace tribolog
