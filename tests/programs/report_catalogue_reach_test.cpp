// Every row of the report catalogue is reachable from each way in that is driven from it: the Reports menu's
// entries, tribolog-cli's report commands (the built program's own usage text) and, where the row has a schedule
// keyword, a line of the schedule file; and no two rows share a key, a menu entry or a keyword.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "base/date_formats.h"
#include "reports/report_catalogue.h"
#include "reports/report_menu_entries.h"
#include "scheduler/schedule_file.h"
#include "scheduler/schedule_table.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// The usage line of each command in tribolog-cli --help, by its words ("report monthly").
std::map<std::string, std::string> ReportUsageLines() {
    test::TempDir dir;
    const test::RunResult help = test::RunCli(dir, {"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    std::map<std::string, std::string> lines;
    size_t start = 0;
    while (start < help.out.size()) {
        size_t end = help.out.find('\n', start);
        if (end == std::string::npos) end = help.out.size();
        const std::string line = help.out.substr(start, end - start);
        start = end + 1;
        if (line.rfind("  report ", 0) != 0) continue;
        const std::string usage = line.substr(2);
        const size_t key = usage.find(' ', 7);
        lines[usage.substr(0, key)] = usage;
    }
    return lines;
}

// The two letters a schedule line names a task by, in lower case.
std::string KeywordLetters(const std::string& word) {
    return {static_cast<char>(std::tolower(word.at(0))), static_cast<char>(std::tolower(word.at(1)))};
}

TEST(ReportCatalogueReach, EveryRowFromTheMenuTheCommandLineAndTheSchedule) {
    const std::map<std::string, std::string> usage = ReportUsageLines();
    const std::unique_ptr<DateFormats> formats = MakeDateFormatsFor("C");
    std::set<std::string> keys, objectNames, keywords;
    for (const ReportMenuEntry& entry : ReportMenuEntries()) {
        EXPECT_TRUE(objectNames.insert(entry.item.objectName).second) << entry.item.objectName;
    }
    for (const ReportDefinition& report : ReportCatalogue()) {
        SCOPED_TRACE(report.key);
        EXPECT_TRUE(keys.insert(report.key).second);
        EXPECT_EQ(&ReportDefinitionOf(report.id), &report);
        EXPECT_EQ(FindReportDefinition(report.key), &report);

        int shown = 0, printed = 0;
        for (const ReportMenuEntry& entry : ReportMenuEntries()) {
            if (entry.report != &report) continue;
            shown += entry.action == ReportMenuAction::Show;
            printed += entry.action == ReportMenuAction::Print;
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(printed, report.printMenu.caption ? 1 : 0);

        EXPECT_EQ(usage.count(std::string("report ") + report.key), 1u);

        if (!report.scheduleKeyword) continue;
        const std::string keyword = report.scheduleKeyword;
        EXPECT_TRUE(keywords.insert(KeywordLetters(keyword)).second) << keyword;
        // Read by its first two letters in any case, written back as the file writes it.
        const std::string upper = {static_cast<char>(std::toupper(keyword[0])),
                                   static_cast<char>(std::toupper(keyword[1]))};
        const ScheduleReadResult read = ParseSchedule("Mo 08:00 " + upper + " ALL boss@example.com", *formats, 2005);
        ASSERT_EQ(read.problem, ScheduleReadProblem::None) << read.message;
        EXPECT_EQ(read.table.Entries.at(0).Report, ReportTask(report.id));
        EXPECT_NE(RenderSchedule(read.table, *formats).find(" " + keyword + " "), std::string::npos);
    }
    EXPECT_EQ(usage.size(), keys.size()) << "a report command without a row";
    // The jobs that are not reports keep their own keywords.
    for (const char* job : {"Combiner", "GetNames", "SendNames", "M1Task", "M2Task", "M3Task", "M4Task", "M5Task"}) {
        EXPECT_FALSE(keywords.count(KeywordLetters(job))) << job;
        EXPECT_FALSE(TaskFromWord(job).IsReport()) << job;
        EXPECT_EQ(TaskName(TaskFromWord(job)), job);
    }
}

// The command surface the supervisors' scripts use, word for word, as the rows now spell it.
TEST(ReportCatalogueReach, ReportCommandsKeepTheirUsage) {
    const std::map<std::string, std::string> expected = {
        {"report monthly", "report monthly --month N [--workgroup G] [--employee \"Last, First\"]"},
        {"report daily", "report daily --date D [--workgroup G]"},
        {"report individual", "report individual --from D --to D [--employee \"Last, First\"]"},
        {"report exceptions",
         "report exceptions --date D [--workgroup G] [--employee \"Last, First\"] [--window-start T] [--window-end T]"},
        {"report twice",
         "report twice --date D [--workgroup G] [--employee \"Last, First\"] [--window-start T] [--window-end T]"},
        {"report certification", "report certification --date D [--workgroup G] [--employee \"Last, First\"]"},
        {"report attendance", "report attendance --employee \"Last, First\" --year Y"},
        {"report vacation", "report vacation --month N [--workgroup G] [--employee \"Last, First\"]"},
        {"report tester", "report tester"},
    };
    EXPECT_EQ(ReportUsageLines(), expected);
}

}  // namespace
}  // namespace tribolog
