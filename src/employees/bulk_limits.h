#pragma once
// "Change all limits": the limits and required straps of every employee at once, only the values whose "change"
// box is ticked, and only rows whose value really differs are marked changed for the names merge.

#include <string>
#include <string_view>

namespace tribolog {

struct EmployeeTable;
struct StationContext;

inline constexpr const char* kDipSwText = "DipSw";
inline constexpr const char* kDipSwNotice =
    "Setting the limits to DipSw will automatically use the limits that are set into the combo meter DIP "
    "switches.";
inline constexpr const char* kChangeLimitsQuestion = " Are you sure you want to change the limits?";

// The window's values: the four limit fields (texts), the two strap boxes and the six "change" boxes.
struct BulkLimits {
    std::string WristHiText;
    std::string WristLowText;
    std::string FootHiText;
    std::string FootLowText;
    bool WristRequired = false;
    bool FootRequired = false;
    bool ChangeWristHi = false;
    bool ChangeWristLow = false;
    bool ChangeFootHi = false;
    bool ChangeFootLow = false;
    bool ChangeWristRequired = false;
    bool ChangeFootRequired = false;

    bool AnyChange() const {
        return ChangeWristHi || ChangeWristLow || ChangeFootHi || ChangeFootLow || ChangeWristRequired ||
               ChangeFootRequired;
    }
};

// The window's opening values: those of the first employee (defaults of a new record when the table is empty),
// a limit not greater than 0 as "DipSw"; no "change" box ticked.
BulkLimits InitialBulkLimits(const EmployeeTable& table);
// "Use default combo tester limits": all four fields "DipSw", both straps required.
void UseDefaultComboTesterLimits(BulkLimits& limits);
// The limit a field stands for: its number, or -1 (automatic) when it holds no number.
float LimitFromText(std::string_view text);

// OK: asks " Are you sure you want to change the limits?"; on OK stores the ticked values in every row whose value
// differs, marks those rows, saves and reloads. False when the user cancelled (the window stays open).
bool ApplyLimitsToAll(StationContext& station, const BulkLimits& limits);

}  // namespace tribolog
