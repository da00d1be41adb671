#pragma once
// The station's ways into the scheduler window: the menu entry "Auto &Generate Email" (mnuAutoGen, after
// CheckPassWord) and the start-up with AutoStartEmail set. At the station the scheduler's jobs show the merge
// windows: the log merge modal (the pass waits for it), the names merge without waiting.
//
// Header-only: it only joins the scheduler window (report_scheduler_window.h) to the merge windows of the logmerge and
// namesmerge window libraries, which this library links.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "employees/employee_maintenance.h"
#include "logmerge/ui/combiner_menu.h"
#include "namesmerge/ui/names_menu.h"
#include "scheduler/scheduler_jobs.h"
#include "scheduler/ui/report_scheduler_window.h"
#include "station/station_context.h"

namespace tribolog {

// The scheduler's jobs in the station's windows.
class WindowSchedulerJobs final : public SchedulerJobs {
public:
    WindowSchedulerJobs(const StationContext& station, QWidget* parent) : station_(station), parent_(parent) {}
    bool RunLogMerge() override { return RunCombinerWindow(station_, parent_); }
    bool RunNamesMerge() override {
        ShowNamesWindowModeless(station_, parent_);  // works by itself
        return true;
    }
    bool SendNamesToStations() override {
        return static_cast<bool>(DistributeEmployeeFile(station_.config.AppDir, station_.ui));
    }

private:
    const StationContext& station_;
    QPointer<QWidget> parent_;
};

// Shows the scheduler window without waiting, or brings forward the one already open over `parent` (there is
// only ever one scheduler). Opening it loads the schedule, and starts the scheduler when AutoStartEmail is set.
// `services.jobs` may be left empty: the station's merge windows are then used.
inline ReportSchedulerWindow* ShowReportSchedulerWindow(StationContext& station, ReportRequest& request,
                                                        ReportSchedulerWindowServices services, QWidget* parent) {
    if (parent) {
        for (ReportSchedulerWindow* open :
             parent->findChildren<ReportSchedulerWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (open->isVisible()) {
                open->raise();
                open->activateWindow();
                return open;
            }
        }
    }
    if (!services.jobs) services.jobs = std::make_unique<WindowSchedulerJobs>(station, parent);
    auto* form = new ReportSchedulerWindow(station, request, std::move(services), parent);
    form->show();
    return form;
}

}  // namespace tribolog
