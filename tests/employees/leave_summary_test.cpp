// The yearly leave summary: title, header, and one row per month with the letters in day order.
#include "employees/leave_summary.h"

#include <gtest/gtest.h>

#include "support/test_employee.h"

namespace tribolog {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t crlf; (crlf = text.find("\r\n", start)) != std::string::npos; start = crlf + 2)
        lines.push_back(text.substr(start, crlf - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}

TEST(LeaveSummary, TitleHeaderAndMonthRows) {
    const EmployeeRecord e = test::TestEmployee();
    std::string attendance(372, 'A');
    attendance[31] = 'V';  // 1 February
    attendance[59] = 'S';  // 29 February in a leap year
    const auto lines = Lines(FormatYearlySummary(e, attendance, 2004));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], std::string(28, ' ') + "Leave Status in 2004 for Jane Doe ID# ESD-1234");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], std::string(42, ' ') + "Day of Month");
    EXPECT_EQ(lines[3].substr(0, 11), "Mo 01 02 03");
    EXPECT_EQ(lines[3].size(), 2u + 31 * 3);
    EXPECT_EQ(lines[4], std::string(96, '-'));
    EXPECT_EQ(lines[5].size(), 4u + 31 * 3);      // January
    EXPECT_EQ(lines[6].substr(0, 7), "02  V  ");  // February starts at the 32nd letter
    EXPECT_EQ(lines[6].size(), 4u + 29 * 3);      // 29 days in a leap year
    EXPECT_EQ(lines[6].substr(4 + 28 * 3, 3), "S  ");
    EXPECT_EQ(lines[7].substr(0, 7), "03  A  ");
    const auto common = Lines(FormatYearlySummary(e, attendance, 2003));
    EXPECT_EQ(common[6].size(), 4u + 28 * 3);
}

}  // namespace
}  // namespace tribolog
