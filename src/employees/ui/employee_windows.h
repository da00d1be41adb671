#pragma once
// The employee-record windows the main window and the test window open, one call each.

#include <QWidget>

#include "employees/leave_editor.h"
#include "employees/leave_year_reset.h"

namespace tribolog {

struct StationContext;

// The leave editor on SelectedEmployee (the first employee when none), modal; returns when it has closed.
// `viewer` shows the yearly summary and the help text (text, caption, print macro). Shows nothing when the
// employee file has no employees. The caller has checked the vacation password and stopped its own timers.
void ShowLeaveEditor(StationContext& station, LeaveTextViewer viewer, QWidget* parent);

// "Change all limits", without waiting for it. The caller has passed the administrator gate.
void ShowBulkLimitWindow(StationContext& station, QWidget* parent);

// "Reset Vacation/Sick time" (the caller has passed the administrator gate): ResetLeaveYear(station).

}  // namespace tribolog
