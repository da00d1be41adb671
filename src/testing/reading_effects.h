#pragma once
// The effects of one judged reading that do not belong to a window: the result signal to the tester, the log
// line, and the pass tag. The test window calls them in the order of the evaluation and shows the rest.
// The employee is passed as a copy: the result signal waits while events run, and a reload meanwhile replaces
// the employee table.

#include "station/employee_record.h"
#include "testing/reading_evaluation.h"

namespace tribolog {

class EventWaiter;
class Printer;
class SerialPort;
class TestLogWriter;
struct StationContext;

struct TestRun {
    const StationContext& station;  // read only: settings, clock, formats and the message channel
    TestLogWriter& log;
    SerialPort* tester = nullptr;  // nullptr or closed: no signal (simulation without a tester)
    Printer* printer = nullptr;
    EventWaiter& waiter;
};

// A communications failure is only logged; a judged reading is first signalled to the tester, then logged.
void SignalAndRecord(TestRun& run, const EmployeeRecord& employee, const TestResult& result);
// After a pass: the pass tag of the station's TagType.
void PrintTagAfterPass(TestRun& run, const EmployeeRecord& employee, const TestResult& result);

}  // namespace tribolog
