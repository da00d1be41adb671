#include "employees/ui/employee_windows.h"

#include "employees/ui/bulk_limits_window.h"
#include "employees/ui/leave_editor_window.h"

namespace tribolog {

void ShowLeaveEditor(StationContext& station, LeaveTextViewer viewer, QWidget* parent) {
    LeaveEditorWindow form(station, std::move(viewer), parent);
    if (!form.HasEmployee()) return;
    form.exec();
}

void ShowBulkLimitWindow(StationContext& station, QWidget* parent) {
    // Without waiting, as the menu opens it; it deletes itself when closed.
    auto* form = new BulkLimitsWindow(station, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    form->raise();
    form->activateWindow();
}

}  // namespace tribolog
