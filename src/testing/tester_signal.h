#pragma once
// The result signal back to the combo tester: one code byte on the line, then a drop of DTR whose length tells
// the same result. The right heel is reported first, then the left heel, then the wrist.

#include <string>

namespace tribolog {

class SerialPort;
class EventWaiter;

struct TesterResultCode {
    unsigned char code = 0xFF;
    int pulseMs = 55;
};

TesterResultCode ResultCodeFor(const std::string& wristStat, const std::string& leftStat, const std::string& rightStat);
// The DTR low time as the timer is set: the pulse minus 2 ms, or 41 ms for the 55 ms pass pulse.
int PulseTimerMs(const TesterResultCode& code);

// Writes the code byte, waits 40 ms, raises DTR and empties the input, then drops DTR for the pulse time and
// raises it again. Skipped when the port is not open (simulation without a tester).
void SendResultToTester(SerialPort* port, const std::string& wristStat, const std::string& leftStat,
                        const std::string& rightStat, EventWaiter& waiter);

}  // namespace tribolog
