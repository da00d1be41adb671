/*
 * Signals, logs and tags a judged reading for the employee selected in the station's table. The
 * employee is looked up through TestedEmployee in each step, not passed in by the caller.
 */
#include "testing/test_run.h"

#include "station/station_context.h"
#include "testing/pass_tag.h"
#include "testing/test_record.h"
#include "testing/tester_signal.h"

namespace tribolog {

const EmployeeRecord* TestedEmployee(const StationContext& station) {
    int i = station.employees.SelectedEmployee;
    // The selection can be negative or past the end of the table; both give nullptr, which callers
    // must check.
    if (i < 0 || i >= station.employees.EmployeeCount()) return nullptr;
    return &station.employees.rows[static_cast<size_t>(i)];
}

void SignalAndRecord(TestRun& run, const TestResult& result) {
    const EmployeeRecord* employee = TestedEmployee(run.station);
    if (!result.ComFail)
        SendResultToTester(run.tester, result.WristStat, result.LeftStat, result.RightStat, run.waiter);
    // The signal needs no employee, so the tester gets its result even without a valid selection;
    // only the log line is dropped.
    if (employee == nullptr) return;
    AppendTestRecord(run.log, run.station.config.LogPath, *employee, run.station.clock.Now(), result, run.station.ui);
}

void PrintTagAfterPass(TestRun& run, const TestResult& result) {
    const EmployeeRecord* employee = TestedEmployee(run.station);
    if (!result.Passed() || employee == nullptr) return;
    PrintPassTag(run.station.config, *employee, run.station.clock.Now(), run.station.formats, run.printer,
                 run.station.ui);
}

}  // namespace tribolog
