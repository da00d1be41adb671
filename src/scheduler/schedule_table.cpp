/*
 * Translates between the words of a schedule line and the day bits and task values the program
 * works with, in both directions. Two constant tables hold the names, and the functions search
 * them from the top without keeping any state. Reading is lenient, by two-letter codes in either
 * letter case, while writing gives one fixed spelling and order.
 */
#include "scheduler/schedule_table.h"

#include <array>

namespace tribolog {

namespace {

struct DayName {
    const char* letters;
    int bit;
};
// DayLetters writes the codes in the order of these rows.
constexpr std::array<DayName, 9> kDayNames{{
    {"Mo", kMonday},
    {"Tu", kTuesday},
    {"We", kWednesday},
    {"Th", kThursday},
    {"Fr", kFriday},
    {"Sa", kSaturday},
    {"Su", kSunday},
    {"Fi", kFirstOfMonth},
    {"La", kLastOfMonth},
}};

struct TaskInfo {
    ScheduleTask task;
    const char* name;  // the first two letters, in lower case, are its keyword
};
// The first two letters must differ between rows, since TaskFromWord returns the first match. The
// array size must equal the number of rows: a spare element would have a null name.
constexpr std::array<TaskInfo, 14> kTasks{{
    {ScheduleTask::Exception, "Exception"},
    {ScheduleTask::Certificate, "Certificate"},
    {ScheduleTask::DailyLog, "DailyLog"},
    {ScheduleTask::Monthly, "Monthly"},
    {ScheduleTask::Vacation, "Vacation"},
    {ScheduleTask::Combiner, "Combiner"},
    {ScheduleTask::GetNames, "GetNames"},
    {ScheduleTask::SendNames, "SendNames"},
    {ScheduleTask::M1Task, "M1Task"},
    {ScheduleTask::M2Task, "M2Task"},
    {ScheduleTask::M3Task, "M3Task"},
    {ScheduleTask::M4Task, "M4Task"},
    {ScheduleTask::M5Task, "M5Task"},
    {ScheduleTask::TwoException, "2Exception"},
}};

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

}  // namespace

int DaysFromWord(std::string_view word) {
    const std::string lower = LowerAscii(word);
    int days = 0;
    for (const DayName& day : kDayNames) {
        // Codes are found anywhere in the word, so "MoWeFr" sets three bits; a word without one
        // gives 0.
        if (lower.find(LowerAscii(day.letters)) != std::string::npos) days |= day.bit;
    }
    return days;
}

std::string DayLetters(int days) {
    std::string letters;
    for (const DayName& day : kDayNames) {
        if (days & day.bit) letters += day.letters;
    }
    return letters;
}

ScheduleTask TaskFromWord(std::string_view word) {
    if (word.size() < 2) return ScheduleTask::None;
    // Only two letters count: "mo", "Month" and "MONTHLY" all give Monthly.
    const std::string key = LowerAscii(word.substr(0, 2));
    for (const TaskInfo& info : kTasks) {
        if (LowerAscii(std::string_view(info.name).substr(0, 2)) == key) return info.task;
    }
    return ScheduleTask::None;
}

std::string TaskName(ScheduleTask task) {
    for (const TaskInfo& info : kTasks) {
        if (info.task == task) return info.name;
    }
    return {};
}

std::string TaskDisplayName(ScheduleTask task) {
    std::string name = TaskName(task);
    // Shorter names are filled to 12 characters and longer ones are not cut; a task outside the
    // table stays empty.
    if (!name.empty() && name.size() < 12) name.resize(12, ' ');
    return name;
}

}  // namespace tribolog
