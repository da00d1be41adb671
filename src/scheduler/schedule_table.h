#pragma once
// The schedule of reports and jobs in memory: one entry per line of GENREPORTS.TXT, in file order. Comment and
// blank lines are kept as entries so the file can be written back with them in place.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"
#include "reports/report_catalogue.h"

namespace tribolog {

// The most lines a schedule holds.
inline constexpr int kMaxScheduleEntries = 257;

// Day bits of ScheduleEntry::Days.
enum ScheduleDay : int {
    kMonday = 1,
    kTuesday = 2,
    kWednesday = 4,
    kThursday = 8,
    kFriday = 16,
    kSaturday = 32,
    kSunday = 64,
    kFirstOfMonth = 128,
    kLastOfMonth = 256,
};

// The jobs a line can run that are not reports.
enum class ScheduleJob {
    None,
    Report,  // the line's report, made and mailed
    Combiner,
    GetNames,
    SendNames,
    M1Task,
    M2Task,
    M3Task,
    M4Task,
    M5Task,
};

// What a line makes the scheduler do: one of the jobs, or a report of the catalogue named by its schedule keyword.
struct ScheduleTask {
    ScheduleJob job = ScheduleJob::None;
    const ReportDefinition* report = nullptr;  // with ScheduleJob::Report only

    bool IsReport() const { return report != nullptr; }
    bool operator==(const ScheduleTask&) const = default;
};

ScheduleTask ReportTask(ReportId id);
ScheduleTask JobTask(ScheduleJob job);

struct ScheduleEntry {
    std::string Comment;  // the comment line, ";" for a blank line; empty for a schedule line
    int Days = 0;         // ScheduleDay bits; 0 never runs
    int Time = 0;         // hours * 100 + minutes, 0..2359
    ScheduleTask Report;
    std::string WorkGroup;                 // "ALL" (any case) = every work group
    std::string EmailAddress;              // "a;b", or three characters or fewer ("no ") for no mail
    std::optional<Date> LastExecutedDate;  // the day the line last ran
    std::string LastExecutedTime;          // the time it ran, as text; empty for none

    bool IsComment() const { return !Comment.empty(); }
    bool operator==(const ScheduleEntry&) const = default;
};

struct ScheduleTable {
    std::vector<ScheduleEntry> Entries;  // at most kMaxScheduleEntries
    bool operator==(const ScheduleTable&) const = default;
};

// The day bits named by a days word: every pair of letters ("mo", "tu", ... "fi", "la") found anywhere in it,
// without regard to letter case.
int DaysFromWord(std::string_view word);
// "Mo", "Tu", ... "La" for each set bit, in that order.
std::string DayLetters(int days);
// The task whose keyword's first two letters are those of `word` (case ignored): a job's, or a report's schedule
// keyword; ScheduleJob::None when nothing matches.
ScheduleTask TaskFromWord(std::string_view word);
// The 12-character name the file shows ("Exception   "); empty for None.
std::string TaskDisplayName(ScheduleTask task);
// The name without its padding ("Combiner", a report's schedule keyword), as the job notices use it.
std::string TaskName(ScheduleTask task);

}  // namespace tribolog
