#pragma once
// The checks between identifying an employee and opening the test window: blocked today, certification expiry,
// the employee's own password; adding a badge that matches nobody; the sick and vacation time password.

#include <functional>
#include <string>

namespace tribolog {

struct StationContext;

// Opens the test window for station.employees.SelectedEmployee (the testing windows provide it).
using OpenTestWindow = std::function<void()>;

// How a refusal for a blocked day is shown: a box from the name list and the entry box, the message window from
// the serial readers.
enum class RefusalStyle { MessageBox, MessageWindow, MsgBoxT };

// Whether employee `index` may test today as far as his certification goes. Shows the expiry messages, may ask
// the expired-certificate password and updates his warning threshold (saving the file when it changes).
bool CheckCertification(StationContext& station, int index);

// Offers to add a badge number that matches nobody (AddUnknownId bits 1, 2 and 8). Returns the row of the
// employee now holding the badge, or -1.
int AddUnrecognisedBadge(StationContext& station, const std::string& number);

// Asks the employee's own password when configured (three tries) and opens the test window. True when opened.
bool StartTest(StationContext& station, const OpenTestWindow& openTestWindow);

// Whether the employee may change his own sick and vacation time (VacationPassword).
bool CheckVacationPassword(const StationContext& station);

// The hand-over after an identification of employee `index`: selects him, refuses a blocked day, checks the
// certification and starts the test. True when the test window was opened.
bool HandOver(StationContext& station, int index, RefusalStyle style, const OpenTestWindow& openTestWindow);

}  // namespace tribolog
