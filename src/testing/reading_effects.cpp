/*
 * Carries out what follows a judged reading, signal and log line in one step and the pass tag in
 * another, using the record the caller hands over instead of looking into the employee table.
 */
#include "testing/reading_effects.h"

#include "station/station_context.h"
#include "testing/log_record_writer.h"
#include "testing/pass_tag.h"
#include "testing/tester_signal.h"

namespace tribolog {

void SignalAndRecord(TestRun& run, const EmployeeRecord& employee, const TestResult& result) {
    // EvaluateTesterReading returns before judging the straps on a communications failure, so the
    // three status texts are still empty then.
    if (!result.ComFail)
        SendResultToTester(run.tester, result.WristStat, result.LeftStat, result.RightStat, run.waiter);
    AppendTestRecord(run.log, run.station.config.LogPath, employee, run.station.clock.Now(), result, run.station.ui);
}

void PrintTagAfterPass(TestRun& run, const EmployeeRecord& employee, const TestResult& result) {
    if (!result.Passed()) return;
    PrintPassTag(run.station.config, employee, run.station.clock.Now(), run.station.formats, run.printer,
                 run.station.ui);
}

}  // namespace tribolog
