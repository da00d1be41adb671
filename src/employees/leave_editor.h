#pragma once
// The leave editor ("Modify sick and vacation time") without its window: opening on the selected employee, the
// leave-status block, OK, Cancel and Help.

#include <functional>
#include <string>

#include "employees/leave_status.h"
#include "station/employee_identity.h"

namespace tribolog {

struct StationContext;

inline constexpr const char* kLeaveHelpFile = "HelpVacation.TXT";

// Shows a text (single-byte) in the text viewer: text, caption, and the print macro the viewer's print command
// runs instead of printing (empty for none).
using LeaveTextViewer =
    std::function<void(const std::string& text, const std::string& caption, const std::string& printMacro)>;

class LeaveEditor {
public:
    // Opens on SelectedEmployee (row 0 when none), reloading the table first when it has rows.
    explicit LeaveEditor(StationContext& station);

    // False when there is no employee to edit (an empty table): the editor must not be shown.
    bool HasEmployee() const { return row_ >= 0; }
    int Row() const { return row_; }
    const EmployeeRecord& Employee() const;

    LeaveStatusBlock& Block() { return block_; }
    const LeaveStatusBlock& Block() const { return block_; }

    void PressStatusButton(char code);
    bool Update();  // "&Update"
    void ShowYearlySummary(const LeaveTextViewer& viewer) const;
    // "OK": writes the status, range and working copy into the employee's record in the file. Returns the
    // employee's row afterwards, -1 when he is no longer in the file (nothing written).
    int Ok();
    // "Help": HelpVacation.TXT of the program directory in the viewer, or the error box when it cannot be read.
    void Help(const LeaveTextViewer& viewer) const;

private:
    StationContext& station_;
    int row_ = -1;
    EmployeeIdentity who_;
    EmployeeRecord employee_;  // the record as opened (name and ID for the summary title)
    LeaveStatusBlock block_;
};

}  // namespace tribolog
