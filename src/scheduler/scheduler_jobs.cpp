#include "scheduler/scheduler_jobs.h"

#include "employees/employee_maintenance.h"
#include "logmerge/combiner_status.h"
#include "logmerge/log_merge.h"
#include "namesmerge/names_merge.h"
#include "namesmerge/names_merge_status.h"
#include "station/station_context.h"

namespace tribolog {

bool DirectSchedulerJobs::RunLogMerge() {
    // As the station runs it: every station, station messages suppressed, nothing left waiting for OK.
    CombinerOptions options;
    options.workDir = station_.config.AppDir;
    options.order = LogMergeOrder::YearThenKey;
    CombinerStatus quiet;
    return RunCombiner(ParseCombinerCommandLine("/i /c"), options, station_.ui, quiet).ok;
}

bool DirectSchedulerJobs::RunNamesMerge() {
    NamesMergeOptions options;
    options.workDir = station_.config.AppDir;
    options.changeLog = station_.employees.changeLog;  // named after the program that runs the job
    NamesMergeStatus quiet;
    return tribolog::RunNamesMerge(options, station_.ui, quiet);
}

bool DirectSchedulerJobs::SendNamesToStations() {
    return static_cast<bool>(DistributeEmployeeFile(station_.config.AppDir, station_.ui));
}

}  // namespace tribolog
