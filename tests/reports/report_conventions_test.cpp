// The pieces every report shares: the name column, row numbers, the work group rule, day status codes and the
// two ways log lines are read.
#include <gtest/gtest.h>

#include "reports/daily_log.h"
#include "reports/day_status.h"
#include "reports/name_column.h"
#include "reports/work_group_filter.h"
#include "station/employee_record.h"
#include "station/log_record_fields.h"

namespace tribolog {
namespace {

TEST(FormatNameColumn, PadsOrCutsToThirtyNineCharacters) {
    struct Case {
        const char* last;
        const char* first;
        const char* id;
        std::string expected;
    } cases[] = {
        {"Doe", "Jane", "12-0457", " Doe, Jane" + std::string(21, ' ') + "12-0457 "},
        {"Abercrombie-Fitzgerald", "Maximiliane", "AB-1234567890123456789", " Abercrom, Maximilia AB-12345678901234 "},
        {"Li", "Maximilianus-Johannes", "99-1234567890123", " Li, Maximilianus-Joh 99-1234567890123 "},
        // Exactly 34 characters of text: nothing is cut, one blank stays.
        {"Abcdefghijklmn", "Abcdefghijklm", "1234567", " Abcdefghijklmn, Abcdefghijklm 1234567 "},
        // A long Id alone is cut to 17 and then fits.
        {"Doe", "Johnathan", "ABCDEFGHIJKLMNOPQRSTUVWXY",
         " Doe, Johnathan" + std::string(6, ' ') + "ABCDEFGHIJKLMNOPQ "},
        // A long Id with a short name is not cut.
        {"Doe", "Jo", "ABCDEFGHIJKLMNOPQRSTU", " Doe, Jo" + std::string(9, ' ') + "ABCDEFGHIJKLMNOPQRSTU "},
        // A long last name with a short first name: only the last name is cut.
        {"Abcdefghijklmnopqrstuvwxyz", "Jo", "12-0457", " Abcdefghijklmnopqrstuvwxy, Jo 12-0457 "},
        // A long first name cut to 9 leaves room enough for the whole last name: it is not lengthened.
        {"Abercrombie-Fitzgerald", "Maximiliane", "12", " Abercrombie-Fitzgerald, Maximilia  12 "},
    };
    for (const auto& c : cases) {
        const std::string column = FormatNameColumn(c.last, c.first, c.id);
        EXPECT_EQ(column, c.expected) << c.last;
        EXPECT_EQ(column.size(), 39u) << c.last;
    }
}

TEST(FormatRowNumber, RightAlignsInThreeAndGrowsForFourDigits) {
    EXPECT_EQ(FormatRowNumber(7), "  7 ");
    EXPECT_EQ(FormatRowNumber(123), "123 ");
    EXPECT_EQ(FormatRowNumber(1234), "1234 ");
}

TEST(WorkGroupFilter, MatchesTheTextBeforeTheFirstDashExactly) {
    EXPECT_TRUE(PassesWorkGroupFilter("12-0457", "12"));
    EXPECT_TRUE(PassesWorkGroupFilter("12-", "12"));
    EXPECT_TRUE(PassesWorkGroupFilter("12-04-57", "12"));
    EXPECT_FALSE(PassesWorkGroupFilter("120-457", "12"));
    EXPECT_FALSE(PassesWorkGroupFilter("12", "12"));
    EXPECT_FALSE(PassesWorkGroupFilter("A12-3", "12"));
    EXPECT_FALSE(PassesWorkGroupFilter("esd-1", "ESD"));
    EXPECT_TRUE(PassesWorkGroupFilter("120457", ""));
}

TEST(DayStatus, LastRecordDecidesAndUnknownValuesChangeNothing) {
    DayStatus s;
    ApplyStatusFields(s, "Wok", "Lok", "Rhi");
    EXPECT_EQ(std::string({s.W, s.L, s.R}), "ggH");
    ApplyStatusFields(s, "Wlo", "L-", "Rok");
    EXPECT_EQ(std::string({s.W, s.L, s.R}), "Lgg");
    ApplyStatusFields(s, "ComFail", "", "");
    EXPECT_EQ(std::string({s.W, s.L, s.R}), "Lgg");
    ApplyStatusFields(s, "Lok", "Wok", "rok");  // a code in the wrong place or case is no code
    EXPECT_EQ(std::string({s.W, s.L, s.R}), "Lgg");
}

TEST(DayStatus, NotRequiredCorrectionOnlyTouchesHighReadings) {
    EmployeeRecord heelsOnly;
    heelsOnly.WristRequired = 0;
    heelsOnly.FootRequired = -1;
    DayStatus s{'H', 'H', 'L'};
    ApplyNotRequiredCorrection(s, heelsOnly);
    EXPECT_EQ(std::string({s.W, s.L, s.R}), "-HL");

    EmployeeRecord wristOnly;
    wristOnly.WristRequired = -1;
    wristOnly.FootRequired = 0;
    s = {'H', 'H', 'H'};
    ApplyNotRequiredCorrection(s, wristOnly);
    EXPECT_EQ(std::string({s.W, s.L, s.R}), "H--");

    EmployeeRecord both;
    both.FootRequired = -1;
    s = {'H', 'H', 'H'};
    ApplyNotRequiredCorrection(s, both);
    EXPECT_EQ(std::string({s.W, s.L, s.R}), "HHH");
}

TEST(ReadTestRecordFields, TrimsFieldsAndStopsAfterComFail) {
    TestRecordFields f;
    ASSERT_TRUE(ReadTestRecordFields(
        "Doe, Jane           , 12-0457            , 01-15-2004, 14:05:09, Wok, Lok, Rhi, 01.25, 12.50, 100.00", f));
    EXPECT_EQ(f.LastName, "Doe");
    EXPECT_EQ(f.FirstName, "Jane");
    EXPECT_EQ(f.Id, "12-0457");
    EXPECT_EQ(f.Date, "01-15-2004");
    EXPECT_EQ(f.Time, "14:05:09");
    EXPECT_EQ(f.Wrist, "Wok");
    EXPECT_EQ(f.Left, "Lok");
    EXPECT_EQ(f.Right, "Rhi");

    ASSERT_TRUE(ReadTestRecordFields("Doe, Jane, 1, 01-15-2004, 07:58:12, ComFail,  *,  *,  *,  *,  *,  *", f));
    EXPECT_EQ(f.Wrist, "ComFail");
    EXPECT_EQ(f.Left, "");
    EXPECT_EQ(f.Right, "");

    ASSERT_TRUE(ReadTestRecordFields("Doe, Jane", f));  // a short line reads empty fields, nothing more
    EXPECT_EQ(f.Date, "");

    EXPECT_FALSE(ReadTestRecordFields("*, comment, 1, 01-15-2004", f));
    EXPECT_FALSE(ReadTestRecordFields("  , Jane, 1, 01-15-2004", f));
    EXPECT_FALSE(ReadTestRecordFields("", f));
}

TEST(SplitLogLine, NeedsFourCommasAndFourNonEmptyFields) {
    LogLineParts p;
    ASSERT_TRUE(SplitLogLine("Doe, Jane  , 12-0457 , 01-15-2004, 14:05:09, Wok", p));
    EXPECT_EQ(p.LastName, "Doe");
    EXPECT_EQ(p.FirstName, "Jane");
    EXPECT_EQ(p.Id, "12-0457");
    EXPECT_EQ(p.DateText, "01-15-2004");
    EXPECT_EQ(p.Head, "Doe, Jane  , 12-0457 ,");
    EXPECT_EQ(p.Rest, " 14:05:09, Wok");

    EXPECT_TRUE(SplitLogLine("Doe, , 1, 01-15-2004,", p));  // a blank counts as a character
    EXPECT_FALSE(SplitLogLine("Doe,, 1, 01-15-2004, x", p));
    EXPECT_FALSE(SplitLogLine("Doe, Jane, 1, 01-15-2004", p));
    EXPECT_FALSE(SplitLogLine("*, Jane, 1, 01-15-2004, x", p));
    EXPECT_FALSE(SplitLogLine("", p));
}

TEST(AlignLogLineRest, AlignsStatusesAndResistances) {
    EXPECT_EQ(AlignLogLineRest(" 14:05:09, Wok, Lok, Rhi, 01.25, 12.50, 100.00"),
              " 14:05:09, Wok, Lok, Rhi,  01.25,  12.50, 100.00");
    EXPECT_EQ(AlignLogLineRest(" 07:58:12, Wok, L- , R- , 01.25, -, - "),
              " 07:58:12, Wok, L- , R- ,  01.25,      -, - ");
    EXPECT_EQ(AlignLogLineRest(" 07:58:12, ComFail,  *,  *,  *,  *,  *,  *"),
              " 07:58:12, Com,  * ,  * ,      *,      *,  *,  *");
    EXPECT_EQ(AlignLogLineRest(" 07:58:12"), " 07:58:12");  // no commas: unchanged
    EXPECT_EQ(AlignLogLineRest(""), "");
    EXPECT_EQ(AlignLogLineRest("Fail"), "");
    // Damaged records: a comma first is not counted, empty fields are widened, alignment ends at the first comma
    // missing, only the first "Fail" goes.
    const std::pair<const char*, const char*> damaged[] = {
        {",,,,,,,,", ",    ,    ,    ,    ,       ,       ,,"},
        {",a,b", ",a   ,b"},
        {"Fail,Fail,x", ",Fail,x"},
        {"x,y,z,w,1,2,3", "x    ,y   ,z   ,w   ,      1,      2,3"},
        {" 07:58:12, Wok, Lok, Rhi, 1, 22, 3", " 07:58:12, Wok, Lok, Rhi,      1,     22, 3"},
        {",Fa,il,,", ",Fa  ,il  ,    ,"},
    };
    for (const auto& [rest, aligned] : damaged) EXPECT_EQ(AlignLogLineRest(rest), aligned) << rest;
    // Commas and "Fail" on either side of the sixteenth and the sixty-fourth byte.
    const std::pair<std::string, std::string> longer[] = {
        {std::string(15, 'x') + ",a,b", std::string(15, 'x') + ",a   ,b"},
        {std::string(62, 'x') + ",a,Fail,b,c", std::string(62, 'x') + ",a   ,    ,b   ,c"},
        {" 07:58:12, " + std::string(70, 'y') + ", ComFail,1,2,3",
         " 07:58:12, " + std::string(70, 'y') + ", Com,1   ,      2,3"},
    };
    for (const auto& [rest, aligned] : longer) EXPECT_EQ(AlignLogLineRest(rest), aligned) << rest;
    // Results longer than any record's keep every byte.
    const std::string longRest = " 07:58:12, ComFail, " + std::string(300, 'x') + ",1,2,3,4";
    EXPECT_EQ(AlignLogLineRest(longRest), " 07:58:12, Com, " + std::string(300, 'x') + ",1   ,      2,      3,4");
}

}  // namespace
}  // namespace tribolog
