#pragma once
// "Reset Vacation/Sick time": clears every employee's leave days after today, for a new year.

namespace tribolog {

struct StationContext;

inline constexpr const char* kResetLeaveQuestion1 =
    "Reset all employees sick and vacation time for the rest of the year?";
inline constexpr const char* kResetLeaveQuestion2 =
    "Are you absolutely sure you want to loose all employees sick and vacation time for the rest of the year? You "
    "may want to finish generating any reports you need for last year first, or you might want to back up the "
    "Names.txt file first in case you ever need to generate any reports for last year.";

// Asks twice; on two Yes keeps each employee's attendance up to today's day of the year and sets the rest to
// "A", marks every row changed, saves and reloads. The caller has passed the administrator gate. True when the
// file was written.
bool ResetLeaveYear(StationContext& station);

}  // namespace tribolog
