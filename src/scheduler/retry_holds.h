#pragma once
// Schedule lines that failed and wait before they are tried again. A line whose job or mail failed stays due; so
// that a mail server that is down is not asked every second (or at every run of `tribolog-cli schedule run`), the
// line is held back for kRetryHoldSeconds after its failure. The holds are kept in ScheduleRetry.txt in the
// program folder, so one run of the command holds the line for the next: one line a hold, the time of the failure
// ("2027-01-04 16:30:05") and the schedule line it holds. A changed schedule line is a new line and is not held.
// A hold that has run out stays until the line runs or the day is over, so the line's failure is known.

#include <string>
#include <vector>

#include "base/calendar.h"
#include "scheduler/schedule_table.h"

namespace tribolog {

inline constexpr const char* kRetryHoldsName = "ScheduleRetry.txt";
inline constexpr int kRetryHoldSeconds = 5 * 60;

class RetryHolds {
public:
    explicit RetryHolds(std::string path) : path_(std::move(path)) {}
    // Whether `entry` failed less than kRetryHoldSeconds before `now` (a failure dated after `now`, from a clock
    // set back, holds nothing).
    bool Held(const ScheduleEntry& entry, const DateTime& now) const;
    // Whether `entry` failed earlier on the day of `now` and has not run since: its failure notice went out then.
    bool FailedToday(const ScheduleEntry& entry, const DateTime& now) const;
    // `entry` failed at `when`.
    void Hold(const ScheduleEntry& entry, const DateTime& when);
    // `entry` ran: it is not held any more.
    void Release(const ScheduleEntry& entry);
    // Start: every line may be tried at once.
    void ReleaseAll();

private:
    struct Hold_ {
        DateTime when;
        std::string line;
    };
    std::vector<Hold_> Read() const;
    void Write(const std::vector<Hold_>& holds) const;
    std::string path_;
};

// What a hold names a schedule line by: its days, time, task, work group and addresses.
std::string RetryKey(const ScheduleEntry& entry);

}  // namespace tribolog
