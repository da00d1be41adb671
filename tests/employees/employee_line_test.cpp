// One record line of Names.txt: parse rules, the writer's layout, limits, dates and list items.
#include <gtest/gtest.h>

#include <string>

#include "employees/employee_file.h"

namespace tribolog {
namespace {

// Handed to the parser as today, so a date equal to kToday in a result means the field was not
// taken from the line.
const Date kToday{2004, 3, 15};

// Parses a line that must yield a record, then separates the Id from the badge, which the parser
// leaves together in one field. The row number matters only for a line without an Id, which takes
// it as its Id.
EmployeeRecord Parse(const std::string& line, int row = 0) {
    auto r = ParseEmployeeLine(line, row, kToday);
    EXPECT_TRUE(r.has_value()) << line;
    // The failure is already recorded; returning an empty record avoids reading an optional
    // without a value.
    if (!r) return {};
    SplitIdAndBadge(*r);
    return *r;
}

TEST(EmployeeLine, LinesWithoutCommaOrLastNameStartNoRow) {
    // The first three have no comma; in the other two nothing but blanks stands before it.
    for (const char* line : {"", "Doe", "   ", " , Jane, 12", ",x"}) {
        EXPECT_FALSE(ParseEmployeeLine(line, 0, kToday).has_value()) << '"' << line << '"';
    }
}

TEST(EmployeeLine, ShortLineTakesEveryDefault) {
    EmployeeRecord r = Parse("Doe,", 7);
    EXPECT_EQ(r.LastName, "Doe");
    EXPECT_EQ(r.FirstName, "zzz");
    EXPECT_EQ(r.FullName, "Doe, zzz");
    // A missing Id is made from the row number with a blank in front, and the badge follows it
    // because there is no hyphen to split at.
    EXPECT_EQ(r.Id, " 7");
    EXPECT_EQ(r.Badge, " 7");
    EXPECT_EQ(r.WristMin, -1);
    EXPECT_EQ(r.WristMax, -1);
    EXPECT_EQ(r.FootMin, -1);
    EXPECT_EQ(r.FootMax, -1);
    EXPECT_EQ(r.WristRequired, -1);
    // The two test requirements differ in their defaults: wrist is -1, foot is 0.
    EXPECT_EQ(r.FootRequired, 0);
    EXPECT_EQ(r.LeaveStatus, "E");
    EXPECT_EQ(r.StatusStart, kToday);
    EXPECT_EQ(r.StatusStop, kToday);
    EXPECT_EQ(r.CertExpiration, kToday);
    EXPECT_EQ(r.CertType, "1");
    EXPECT_EQ(r.Attendance, std::string(372, 'A'));
    EXPECT_EQ(r.CertWarning, 0);
    EXPECT_EQ(r.Password, "");
    EXPECT_FALSE(r.UpdateFlag);
}

TEST(EmployeeLine, AttendanceOfWrongLengthEndsTheLine) {
    // One letter too few and one too many around the required 372.
    for (int length : {371, 373}) {
        std::string line = "Doe, Jane, ESD-1, 1, 2, 3, 4, 0, -1, V, 01/02/2004, 01/03/2004, 2, 12/31/2005, " +
                           std::string(static_cast<size_t>(length), 'S') + ", 9, secret, 1";
        EmployeeRecord r = Parse(line);
        // Fields ahead of the attendance keep the values read from the line, while the warning,
        // password and flag behind it fall back to their defaults even though they are present.
        EXPECT_EQ(r.CertExpiration, (Date{2005, 12, 31})) << length;
        EXPECT_EQ(r.Attendance, std::string(372, 'A')) << length;
        EXPECT_EQ(r.CertWarning, 0) << length;
        EXPECT_EQ(r.Password, "") << length;
        EXPECT_FALSE(r.UpdateFlag) << length;
    }
}

TEST(EmployeeLine, FirstFailingInnerFieldEndsTheLine) {
    // An empty Id ends the line: the limits keep their defaults even though the line supplies them.
    EmployeeRecord r = Parse("Doe, Jane, , 1, 2, 3, 4", 3);
    EXPECT_EQ(r.FirstName, "Jane");
    // The blank Id is replaced by one made from row 3.
    EXPECT_EQ(r.Id, " 3");
    EXPECT_EQ(r.WristMin, -1);
    // An inner limit that is text counts as 0; a last field that is not a number is not taken.
    r = Parse("Doe, Jane, 12, abc, 5x, 3, four");
    EXPECT_EQ(r.WristMin, 0);
    // Reading a number stops at the first character that doesn't fit, so 5x counts as 5.
    EXPECT_EQ(r.WristMax, 5);
    EXPECT_EQ(r.FootMin, 3);
    EXPECT_EQ(r.FootMax, -1);
    // A bad date ends the line.
    r = Parse("Doe, Jane, 12, 1, 2, 3, 4, 0, 0, V, 2004, 01/03/2004, 2");
    EXPECT_EQ(r.LeaveStatus, "V");
    EXPECT_EQ(r.StatusStart, kToday);
    // The stop date in the line is valid but stands behind the bad one, so it is not read either.
    EXPECT_EQ(r.StatusStop, kToday);
    EXPECT_EQ(r.CertType, "1");
}

TEST(EmployeeLine, WarningAndPasswordNeedTextAfterTheirComma) {
    // A line complete up to the attendance field, so each case below varies the last three fields
    // alone.
    const std::string head =
        "Doe, Jane, 12, 1, 2, 3, 4, 0, 0, V, 01/02/2004, 01/03/2004, 2, 12/31/2005, " + std::string(372, 'A') + ", ";
    EmployeeRecord r = Parse(head + "5,");
    // Nothing follows the comma, so the 5 is not taken; in the next case a single blank after the
    // comma is enough.
    EXPECT_EQ(r.CertWarning, 0);
    r = Parse(head + "5, ");
    EXPECT_EQ(r.CertWarning, 5);
    // Blank warning and password fields count as 0 and empty and, unlike a blank Id, don't end the
    // line, so the flag behind them is still read.
    r = Parse(head + ", , 1");
    EXPECT_EQ(r.CertWarning, 0);
    EXPECT_EQ(r.Password, "");
    EXPECT_TRUE(r.UpdateFlag);
    r = Parse(head + "5, pw,");
    EXPECT_EQ(r.CertWarning, 5);
    // The same rule one field later: the warning has text after its comma and is kept, the
    // password has none and is dropped.
    EXPECT_EQ(r.Password, "");
    r = Parse(head + "5, pw, -1, anything, after");
    EXPECT_EQ(r.Password, "pw");
    // -1 sets the flag just as 1 does, and the extra fields after it are ignored.
    EXPECT_TRUE(r.UpdateFlag);
    r = Parse(head + "5, pw, 0");
    EXPECT_FALSE(r.UpdateFlag);
}

TEST(EmployeeLine, IdAndBadgeSplit) {
    // With a colon, the badge is the text after it, even if that is empty as in "77:". Without one
    // it is the text after the first hyphen, so ESD-12-34 gives 12-34, and without a hyphen the
    // whole Id.
    struct Case {
        const char* field;
        const char* id;
        const char* badge;
    } cases[] = {
        {"123-456:78", "123-456", "78"},     {"123-456", "123-456", "456"},           {"123456", "123456", "123456"},
        {"ESD-12-34", "ESD-12-34", "12-34"}, {"ESD-1234:98765", "ESD-1234", "98765"}, {"77:", "77", ""},
    };
    for (const auto& c : cases) {
        EmployeeRecord r = Parse(std::string("Doe, Jane, ") + c.field + ", 1");
        EXPECT_EQ(r.Id, c.id) << c.field;
        EXPECT_EQ(r.Badge, c.badge) << c.field;
    }
}

TEST(EmployeeLine, BadgeIsWrittenOnlyWhenItDiffersFromTheDerivedOne) {
    EmployeeRecord r;
    r.LastName = "Doe";
    r.Id = "ESD-1234";
    r.Badge = "1234";
    // The Id starts at offset 21, behind the padded name. The badge 1234 is what the reader would
    // derive from ESD-1234, so it is left out; 98765 could not be recovered and is written after a
    // colon.
    EXPECT_EQ(FormatEmployeeLine(r).substr(21, 10), "ESD-1234, ");
    r.Badge = "98765";
    EXPECT_EQ(FormatEmployeeLine(r).substr(21, 16), "ESD-1234:98765, ");
}

TEST(EmployeeLine, WriterLayout) {
    EmployeeRecord r;
    r.LastName = "Doe";
    r.FirstName = "Jane";
    r.Id = "ESD-1234";
    r.Badge = "1234";
    r.WristMin = 0.75f;
    r.WristMax = 35;
    r.FootMin = 0;
    // A negative limit is written as -1.00 whatever its size, so -0.5 does not come back as -0.5.
    r.FootMax = -0.5f;
    r.WristRequired = -1;
    r.FootRequired = 0;
    r.LeaveStatus = "V";
    r.StatusStart = {2004, 1, 5};
    r.StatusStop = {2004, 12, 31};
    r.CertType = "2";
    r.CertExpiration = {2006, 7, 4};
    r.Attendance = std::string(372, 'A');
    r.CertWarning = -3;
    r.UpdateFlag = true;
    // The name is padded so that the Id starts at offset 21, and the Id so that the limits start
    // at offset 43. The requirement flags take two places, 0 getting a blank in front, and an
    // empty password leaves a blank between its commas.
    EXPECT_EQ(FormatEmployeeLine(r),
              "Doe, Jane,           ESD-1234,             000.75, 035.00, 0.00, -1.00, -1,  0, "
              "V, 01/05/2004, 12/31/2004, 2, 07/04/2006, " +
                  std::string(372, 'A') + ", -3, , 1");
    // Names of 21 characters or more and Ids reaching column 43 get no padding.
    r.LastName = "Abercrombie-Fitch";
    r.FirstName = "Jo";
    r.Id = "ESD-12345678901234567890";
    // Differs from the long number after the hyphen, so :1 is added to the Id.
    r.Badge = "1";
    EXPECT_EQ(FormatEmployeeLine(r).substr(0, 59), "Abercrombie-Fitch, Jo, ESD-12345678901234567890:1, 000.75, ");
}

TEST(EmployeeLine, EmptyTextFieldsAreWrittenAsTheReaderDefaults) {
    EmployeeRecord r;
    r.LastName = "Doe";
    r.FirstName = "";
    r.Id = "7";
    r.LeaveStatus = " ";
    r.CertType = "";
    r.Password = "";
    r.CertWarning = 4;
    r.Attendance = std::string(372, 'V');
    // The attendance and the warning stand behind the empty fields, so getting them back shows
    // that the blanks did not end the line early.
    EmployeeRecord back = Parse(FormatEmployeeLine(r));
    EXPECT_EQ(back.FirstName, "zzz");
    EXPECT_EQ(back.LeaveStatus, "E");
    EXPECT_EQ(back.CertType, "1");
    EXPECT_EQ(back.Attendance, r.Attendance);
    EXPECT_EQ(back.CertWarning, 4);
}

TEST(EmployeeLine, LimitValues) {
    struct Case {
        // Positive limits below 100 are filled with zeros to three digits before the point and
        // rounded to two decimals, 10.999 giving 011.00. Zero stays 0.00 and negative values
        // become -1.00.
        float value;
        const char* text;
    } cases[] = {{0.05f, "000.05"}, {0.75f, "000.75"}, {10.999f, "011.00"}, {100, "100.00"}, {35, "035.00"},
                 {1500, "1500.00"}, {-1, "-1.00"},     {-0.5f, "-1.00"},    {0, "0.00"}};
    for (const auto& c : cases) EXPECT_EQ(FormatLimitValue(c.value), c.text) << c.value;
}

TEST(EmployeeLine, NameListItem) {
    EmployeeRecord r;
    r.FullName = "Doe, Jane";
    // The row counts from 0 and the list from 1. The number is set right in three places after a
    // leading blank; from 1000 on it takes a fourth and the name moves right.
    EXPECT_EQ(FormatNameListItem(6, r), "   7. Doe, Jane");
    EXPECT_EQ(FormatNameListItem(99, r), " 100. Doe, Jane");
    EXPECT_EQ(FormatNameListItem(999, r), " 1000. Doe, Jane");
}

// A year below 1000 is added to 1900 and moved on by 100 if it then lies more than 30 years before
// the given year: with 2004, 74 stays 1974 but 73 becomes 2073. Days and months out of range carry
// over, so month 13 is January of the next year, 3/0/2004 is 29 February and 2/30/2003 is 2 March.
TEST(DateText, CenturyRuleSeparatorsAndCarry) {
    struct Case {
        const char* text;
        int year, month, day;  // year 0: no date
    } cases[] = {
        {"10/20/97", 1997, 10, 20},
        {"10-20-1997", 1997, 10, 20},
        {"10.20.1997", 1997, 10, 20},
        {"10\\20\\1997", 1997, 10, 20},
        {"1/5/05", 2005, 1, 5},
        {"03/15/2004", 2004, 3, 15},
        {" 3 / 15 / 2004 ", 2004, 3, 15},
        {"1/1/74", 1974, 1, 1},
        {"1/1/73", 2073, 1, 1},
        {"1/1/1973", 1973, 1, 1},
        {"1/5/1850", 1850, 1, 5},
        {"3/2/126", 2026, 3, 2},  // a year below 1000 is counted from 1900, never the year 126
        {"3/2/0126", 2026, 3, 2},
        {"13/1/2004", 2005, 1, 1},
        {"3/0/2004", 2004, 2, 29},
        {"2/30/2003", 2003, 3, 2},
        {"0/1/2004", 2003, 12, 1},
        {"2004", 0, 0, 0},
        {"/10/20", 0, 0, 0},
        {"10/20", 0, 0, 0},
        {"abc/1/2004", 0, 0, 0},
        {"10//2004", 0, 0, 0},
        {"1/1/99999", 0, 0, 0},
        {"", 0, 0, 0},
    };
    // Only years below 1000 follow the 30-year rule: a certificate that expired in 1990 stays expired.
    EXPECT_EQ(ParseDateText("1/5/1990", 2026), (Date{1990, 1, 5}));
    // 1990 lies before 1996, which is 2026 less 30, so the short form moves to 2090; 97 gives 1997
    // and stays.
    EXPECT_EQ(ParseDateText("1/5/90", 2026), (Date{2090, 1, 5}));
    EXPECT_EQ(ParseDateText("1/5/97", 2026), (Date{1997, 1, 5}));
    EXPECT_EQ(ParseDateText("1/5/05", 2026), (Date{2005, 1, 5}));
    for (const auto& c : cases) {
        auto date = ParseDateText(c.text, 2004);
        // The yes-or-no check must agree with the parser on each case, valid or not.
        EXPECT_EQ(IsDateText(c.text, 2004), date.has_value());
        if (c.year == 0) {
            EXPECT_FALSE(date.has_value()) << c.text;
        } else {
            // Ends the test before the value is read from an optional that has none.
            ASSERT_TRUE(date.has_value()) << c.text;
            EXPECT_EQ(*date, (Date{c.year, c.month, c.day})) << c.text;
        }
    }
}

TEST(DateText, FormatMdy) {
    EXPECT_EQ(FormatMdyDate({2004, 1, 5}), "01/05/2004");
}

}  // namespace
}  // namespace tribolog
