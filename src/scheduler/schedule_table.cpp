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

struct JobName {
    ScheduleJob job;
    const char* name;  // the first two letters, in lower case, are its keyword
};
constexpr std::array<JobName, 8> kJobNames{{
    {ScheduleJob::Combiner, "Combiner"},
    {ScheduleJob::GetNames, "GetNames"},
    {ScheduleJob::SendNames, "SendNames"},
    {ScheduleJob::M1Task, "M1Task"},
    {ScheduleJob::M2Task, "M2Task"},
    {ScheduleJob::M3Task, "M3Task"},
    {ScheduleJob::M4Task, "M4Task"},
    {ScheduleJob::M5Task, "M5Task"},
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

ScheduleTask ReportTask(ReportId id) {
    return {ScheduleJob::Report, &ReportDefinitionOf(id)};
}

ScheduleTask JobTask(ScheduleJob job) {
    return {job, nullptr};
}

ScheduleTask TaskFromWord(std::string_view word) {
    if (word.size() < 2) return {};
    const std::string key = LowerAscii(word.substr(0, 2));
    auto matches = [&key](const char* name) { return LowerAscii(std::string_view(name).substr(0, 2)) == key; };
    for (const ReportDefinition& report : ReportCatalogue()) {
        if (report.scheduleKeyword && matches(report.scheduleKeyword)) return ReportTask(report.id);
    }
    for (const JobName& job : kJobNames) {
        if (matches(job.name)) return JobTask(job.job);
    }
    return {};
}

std::string TaskName(ScheduleTask task) {
    if (task.report) return task.report->scheduleKeyword ? task.report->scheduleKeyword : task.report->key;
    for (const JobName& job : kJobNames) {
        if (job.job == task.job) return job.name;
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
