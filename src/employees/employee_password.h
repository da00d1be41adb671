#pragma once
// "Modify &Password" of the test window: the employee being tested sets his own test password (typed twice).

#include <functional>

namespace tribolog {

struct StationContext;

// For station.employees.SelectedEmployee; nothing happens while none is selected (returns false). Asks for the
// new password and its confirmation until both agree or the first prompt is cancelled; stores the hashed form
// through a reload-change-save-reload of the file and keeps the employee selected. The employee's entries never
// touch the administrator entry (EnteredPassword). `leaveTimer(false)` is called before the prompts and
// `leaveTimer(true)` after them, so the test window does not close while the employee types.
bool ModifyEmployeePassword(StationContext& station, const std::function<void(bool run)>& leaveTimer = {});

}  // namespace tribolog
