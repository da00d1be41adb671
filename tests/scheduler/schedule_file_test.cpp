// GENREPORTS.TXT: the lenient grammar with its messages, the canonical rendering, and the file round trip.
#include "scheduler/schedule_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/date_formats.h"
#include "base/file_util.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// The tests share one fixed setting, the "C" locale and the year argument 2005, so the expected
// texts don't change with the machine they run on. Tests about other locales bypass Parse and
// Render and call ParseSchedule and RenderSchedule with formats of their own.
class ScheduleFileTest : public ::testing::Test {
protected:
    ScheduleReadResult Parse(const std::string& text) { return ParseSchedule(text, *formats_, 2005); }
    std::string Render(const ScheduleTable& table) { return RenderSchedule(table, *formats_); }

    std::unique_ptr<DateFormats> formats_ = MakeDateFormatsFor("C");
};

// One schedule line with the fields it must give. days is an OR of day bits; time is hours * 100 +
// minutes as written, without a carry, so 12:75 is 1275 and not 1315.
struct LineCase {
    const char* line;
    int days;
    int time;
    ScheduleTask task;
    const char* workGroup;
    const char* address;
};

TEST_F(ScheduleFileTest, ReadsTheFieldsOfOneLine) {
    const LineCase cases[] = {
        {"mo 8:30 da Line1 addr1", kMonday, 830, ReportTask(ReportId::Daily), "Line1", "addr1"},
        {"mo 08:30 da", kMonday, 830, ReportTask(ReportId::Daily), "ALL", "no "},
        {"mo 08:30 ex Line1", kMonday, 830, ReportTask(ReportId::Exceptions), "ALL", "no "},
        {"mo 08:30", kMonday, 0, ScheduleTask{}, "", ""},
        {"  MoWeFr   12:75   CERT  g  x@y  ", kMonday | kWednesday | kFriday, 1275, ReportTask(ReportId::Certification),
         "g", "x@y"},
        {"mo,we,fr 7:05 2e A b", kMonday | kWednesday | kFriday, 705, ReportTask(ReportId::Twice), "A", "b"},
        {"Monday-Wednesday-Friday 0:00 m3 A b", kMonday | kWednesday | kFriday, 0, JobTask(ScheduleJob::M3Task), "A",
         "b"},
        {"mo-fr 6:00 se A b", kMonday | kFriday, 600, JobTask(ScheduleJob::SendNames), "A", "b"},
        {"saturday 6:00 ge A b", kSaturday | kTuesday, 600, JobTask(ScheduleJob::GetNames), "A", "b"},
        {"fi la 23:00 mo ALL addr1;addr2", kFirstOfMonth | kLastOfMonth, 2300, ReportTask(ReportId::Monthly), "ALL",
         "addr1;addr2"},
        // The address ends at a blank; the next address then goes unread.
        {"su 1:00 co ALL addr1; addr2", kSunday, 100, JobTask(ScheduleJob::Combiner), "ALL", "addr1;"},
        {"tu 1:2.5 va G a", kTuesday, 102, ReportTask(ReportId::Vacation), "G", "a"},  // halves round to even
        {"fi mo 06:00 va G a", kFirstOfMonth | kMonday, 600, ReportTask(ReportId::Vacation), "G", "a"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const ScheduleReadResult result = Parse(c.line);
        ASSERT_EQ(result.problem, ScheduleReadProblem::None) << result.message;
        ASSERT_EQ(result.table.Entries.size(), 1u);
        const ScheduleEntry& e = result.table.Entries[0];
        EXPECT_EQ(e.Comment, "");
        EXPECT_EQ(e.Days, c.days);
        EXPECT_EQ(e.Time, c.time);
        EXPECT_EQ(e.Report, c.task);
        EXPECT_EQ(e.WorkGroup, c.workGroup);
        EXPECT_EQ(e.EmailAddress, c.address);
        EXPECT_FALSE(e.LastExecutedDate);
    }
}

// The last run is also read as a pair, a date followed by a time. The date becomes a Date value
// while the time stays text, unlike the numeric Time of the entry.
TEST_F(ScheduleFileTest, ReadsTheLastExecutedDateAndTime) {
    const ScheduleEntry e =
        Parse("MoTuWeThFr     07:30 Exception   Line2    supervisor 03/14/2005 07:30").table.Entries.at(0);
    // The parentheses keep the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ(e.LastExecutedDate, (Date{2005, 3, 14}));
    EXPECT_EQ(e.LastExecutedTime, "07:30");
    // One word after the address is not used.
    EXPECT_FALSE(Parse("mo 7:30 ex G a 03/14/2005").table.Entries.at(0).LastExecutedDate);
}

TEST_F(ScheduleFileTest, OneWordLineIsAnEmptyEntryThatNeverRuns) {
    const ScheduleReadResult result = Parse("whatever\r\n");
    ASSERT_EQ(result.problem, ScheduleReadProblem::None);
    // The word is not checked as a day, so this is no grammar error. In the rendering the empty
    // day column leaves no leading blanks, but the empty columns after the time do leave theirs,
    // 23 in all.
    EXPECT_EQ(result.table.Entries.at(0), ScheduleEntry{});
    // It renders as 00:00 and reads back to the same empty entry.
    EXPECT_EQ(Render(result.table), "00:00" + std::string(23, ' ') + "\r\n");
    EXPECT_EQ(Parse(Render(result.table)).table, result.table);
}

TEST_F(ScheduleFileTest, GrammarErrorsNameTheLineAndKeepTheLinesUpToIt) {
    struct ErrorCase {
        const char* text;
        const char* message;
        size_t entries;
    };
    // "Did not find a time" means the word has no usable hour:minute form, as in 0800 or :30;
    // "legitimate time" means it has the form but is out of range, as in 25:00 or -1:00. "fi la
    // 23:00" fails for want of a report because it has three words, whereas the two-word "mo
    // 08:30" is accepted.
    const ErrorCase cases[] = {
        {"MoTuWe 25:00 ex", "Did not find a legitimate time in line  1", 1},
        {"; c\r\n\r\nxx 08:00 ex", "Did not find a legitimate day in line  3", 3},
        {"mo 0800 ex", "Did not find a time in line  1", 1},
        {"mo sa ex", "Did not find a time in line  1", 1},
        {"fi la 23:00", "Did not find a report type in line  1", 1},
        {"mo :30 ex", "Did not find a time in line  1", 1},
        {"mo -1:00 ex", "Did not find a legitimate time in line  1", 1},
        {"mo 08:00 zz\r\nmo 08:00 ex", "Did not find a report type in line  1", 1},
        {"mo 1:00 ex\r\nmo 1:00 ex\r\nmo 1:00 ex\r\nmo 1:00 ex\r\nmo 1:00 ex\r\nmo 1:00 ex\r\nmo 08:00 e",
         "Did not find a report type in line  7", 7},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ScheduleReadResult result = Parse(c.text);
        EXPECT_EQ(result.problem, ScheduleReadProblem::Grammar);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.table.Entries.size(), c.entries);
    }
}

TEST_F(ScheduleFileTest, CommentsStayAndTrailingBlankLinesGoButNeverTheFirstTwo) {
    // A lone ";" counts as blank here, so the last three lines all go. The blanks around "; b" go
    // as well.
    EXPECT_EQ(Render(Parse(";a\r\n   ; b  \r\n\r\n;\r\n\r\n").table), ";a\r\n; b\r\n");
    EXPECT_EQ(Parse("\r\n\r\n\r\n").table.Entries.size(), 2u);
    // Only blank lines at the end are cut; the blank and the lone ";" above the task line stay,
    // which makes three entries.
    EXPECT_EQ(Parse("\r\n;\r\nmo 1:00 ex\r\n\r\n").table.Entries.size(), 3u);
    EXPECT_TRUE(Parse("").table.Entries.empty());
}

// Rendering normalizes what reading left as written: 12:75 comes out as 13:15, since 75 minutes
// carry an hour, and 7:30:09 loses its seconds. A day list wider than its column pushes the rest
// of the line to the right instead of being cut.
TEST_F(ScheduleFileTest, RendersTheCanonicalColumns) {
    const ScheduleTable table = Parse(
                                    "mo,tu,we,th,fr 7:30 exc Line2 supervisor 3/14/2005 7:30:09\r\n"
                                    "fi la 23:00 mo ALL addr1;addr2\r\n"
                                    "mo 12:75 da\r\n"
                                    "MoTuWeThFrSaSuFiLa 0:00 2e Line1 a\r\n")
                                    .table;
    EXPECT_EQ(Render(table),
              "MoTuWeThFr     07:30 Exception   Line2    supervisor    3/14/2005 07:30\r\n"
              "FiLa           23:00 Monthly     ALL      addr1;addr2 \r\n"
              "Mo             13:15 DailyLog    ALL      no  \r\n"
              "MoTuWeThFrSaSuFiLa 00:00 2Exception  Line1 a \r\n");
}

// The input keeps to values that rendering doesn't change, with minutes below 60 and run times
// without seconds. A time of 12:75 would come back as 1315 and the tables would differ.
TEST_F(ScheduleFileTest, ACanonicalTextReadsBackToTheSameTable) {
    const ScheduleTable table = Parse(
                                    "; head\r\n"
                                    "mo 7:30 ex Line2 supervisor 3/14/2005 07:30\r\n"
                                    "fi la 23:00 mo ALL addr1;addr2\r\n"
                                    "sa 08:30\r\n"
                                    "x\r\n"
                                    "su 0:00 m5 G a;b 1/2/2005 23:59\r\n")
                                    .table;
    EXPECT_EQ(Parse(Render(table)).table, table);
}

TEST_F(ScheduleFileTest, FileRoundTripIsByteForByte) {
    std::string reference;
    // The comparison at the end works only because the reference file is already in canonical
    // form; a data file with other spacing would fail although reading and saving work.
    ASSERT_TRUE(ReadWholeFile(TRIBOLOG_TEST_DATA "/scheduler/GENREPORTS.TXT", reference));
    test::TempDir dir;
    test::ScriptedUserInterface ui;
    ScheduleTable table;
    bool stop = false;
    dir.Write("genreports.txt", reference);  // any letter case of the name is the file
    ASSERT_TRUE(ReadAutoFile(dir.File("GENREPORTS.TXT"), table, stop, ui, *formats_, 2005));
    EXPECT_EQ(table.Entries.size(), 6u);
    ASSERT_TRUE(SaveAutoGenFile(dir.File("GENREPORTS.TXT"), Render(table), ui));
    EXPECT_EQ(dir.Read("genreports.txt"), reference);
    EXPECT_FALSE(stop);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ScheduleFileTest, ReadFailuresAreShownAndPartlyReadFilesStopTheScheduler) {
    test::TempDir dir;
    test::ScriptedUserInterface ui;
    ScheduleTable table;
    table.Entries.resize(3);
    bool stop = false;

    // Missing: empty table, the flag stays as it was.
    EXPECT_FALSE(ReadAutoFile(dir.File("GENREPORTS.TXT"), table, stop, ui, *formats_, 2005));
    EXPECT_TRUE(table.Entries.empty());
    EXPECT_FALSE(stop);
    EXPECT_EQ(ui.Texts().back(), " Error opening to read the file " + dir.File("GENREPORTS.TXT"));

    // A date that is no date: the lines before it are kept with what was read of its own, and the scheduler may not
    // save them over the file.
    dir.Write("GENREPORTS.TXT", "mo 1:00 ex G a\r\nmo 2:00 da H b 13/45/2005 1:00\r\nmo 1:00 ex G a\r\n");
    EXPECT_FALSE(ReadAutoFile(dir.File("GENREPORTS.TXT"), table, stop, ui, *formats_, 2005));
    ASSERT_EQ(table.Entries.size(), 2u);
    const ScheduleEntry& partly = table.Entries[1];
    EXPECT_EQ(partly.Days, 1);
    EXPECT_EQ(partly.Time, 200);
    EXPECT_EQ(partly.Report, ReportTask(ReportId::Daily));
    EXPECT_EQ(partly.WorkGroup, "H");
    EXPECT_EQ(partly.EmailAddress, "b");
    EXPECT_FALSE(partly.LastExecutedDate);
    EXPECT_EQ(partly.LastExecutedTime, "");
    EXPECT_TRUE(stop);
    EXPECT_EQ(ui.Texts().back(), " Error opening to read the file " + dir.File("GENREPORTS.TXT"));

    // A grammar error is shown with its line and stops the scheduler.
    stop = false;
    dir.Write("GENREPORTS.TXT", "mo 1:00 ex\r\nmo 1:00 xx\r\n");
    EXPECT_FALSE(ReadAutoFile(dir.File("GENREPORTS.TXT"), table, stop, ui, *formats_, 2005));
    EXPECT_TRUE(stop);
    EXPECT_EQ(ui.Texts().back(), "Did not find a report type in line  2");
}

// Comment lines count towards the limit like task lines. One line too many makes the result
// Unreadable, but the first kMaxScheduleEntries lines are still returned.
TEST_F(ScheduleFileTest, NoMoreThan257Lines) {
    std::string text;
    for (int i = 0; i < kMaxScheduleEntries; ++i) text += "; line\r\n";
    EXPECT_EQ(Parse(text).problem, ScheduleReadProblem::None);
    const ScheduleReadResult result = Parse(text + "mo 1:00 ex\r\n");
    EXPECT_EQ(result.problem, ScheduleReadProblem::Unreadable);
    EXPECT_EQ(result.table.Entries.size(), static_cast<size_t>(kMaxScheduleEntries));
}

TEST_F(ScheduleFileTest, SavingWritesOneLineEndAndReportsAFailure) {
    test::TempDir dir;
    test::ScriptedUserInterface ui;
    // Trailing blanks and line ends are cut from the text as a whole and replaced by one line end.
    // The blanks after "; a" are inside the text and stay.
    ASSERT_TRUE(SaveAutoGenFile(dir.File("GENREPORTS.TXT"), "; a  \r\nmo 1:00 ex   \r\n\r\n  ", ui));
    EXPECT_EQ(dir.Read("GENREPORTS.TXT"), "; a  \r\nmo 1:00 ex\r\n");
    EXPECT_FALSE(SaveAutoGenFile(dir.File("missing/GENREPORTS.TXT"), "x", ui));
    // Comparing the whole list also shows that the successful save above displayed nothing.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{" Error saving " + dir.File("missing/GENREPORTS.TXT")});
}

TEST_F(ScheduleFileTest, DatesFollowTheLocaleAndReadBack) {
    const auto german = MakeDateFormatsFor("de_DE.UTF-8");
    const ScheduleTable table = ParseSchedule("mo 7:30 ex G a 14.03.2005 07:30", *german, 2005).table;
    ASSERT_EQ(table.Entries.at(0).LastExecutedDate, (Date{2005, 3, 14}));
    const std::string text = RenderSchedule(table, *german);
    // The German form keeps the zero in 03, where the "C" locale writes 3/14/2005.
    EXPECT_NE(text.find("14.03.2005 07:30"), std::string::npos) << text;
    EXPECT_EQ(ParseSchedule(text, *german, 2005).table, table);
}

// Locales with their own calendar (Thai Buddhist years), a suffix after the date (Bulgarian "г.") or their own
// digits (Arabic-Indic): the file still holds a Gregorian date in ASCII digits that reads back, and a save does not
// move it.
TEST_F(ScheduleFileTest, DatesReadBackInEveryLocale) {
    for (const char* locale : {"th_TH", "bg_BG", "ar_EG", "de_DE", "C"}) {
        SCOPED_TRACE(locale);
        const auto formats = MakeDateFormatsFor(locale);
        ScheduleTable table = ParseSchedule("mo 7:30 ex G a", *formats, 2005).table;
        // The date is set directly instead of being parsed, so the first rendering starts from a
        // known Gregorian date in each locale.
        table.Entries.at(0).LastExecutedDate = Date{2005, 3, 14};
        table.Entries.at(0).LastExecutedTime = "07:30";
        std::string text = RenderSchedule(table, *formats);
        // Repeated saves expose a shift that adds up: a Buddhist year is 543 ahead, so 2005
        // written as 2548 and read as Gregorian would move at each save.
        for (int save = 0; save < 3; ++save) text = RenderSchedule(ParseSchedule(text, *formats, 2005).table, *formats);
        EXPECT_NE(text.find("2005"), std::string::npos) << text;
        // Where char is signed, bytes above 127 are negative and would pass the test for < 128
        // without the cast.
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }))
            << text;
        const ScheduleReadResult read = ParseSchedule(text, *formats, 2005);
        EXPECT_EQ(read.problem, ScheduleReadProblem::None) << text;
        EXPECT_EQ(read.table.Entries.at(0).LastExecutedDate, (Date{2005, 3, 14})) << text;
    }
}

}  // namespace
}  // namespace tribolog
