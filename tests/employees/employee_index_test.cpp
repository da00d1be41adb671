// The lookup index answers exactly what a scan in table order answers.
#include "station/employee_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/text_util.h"
#include "employees/attendance.h"
#include "support/test_employee.h"

namespace tribolog {
namespace {

// Checks the employee lookup index and the reading of one day's attendance letter. The index test
// takes a plain walk through the table as the truth: the first row whose key equals the text,
// letter case aside, or -1 for none. The same queries go to a fresh index, to one whose table has
// since lost rows, and to one holding full names alone.
int Scan(const std::vector<EmployeeRecord>& rows, const std::string& text, int which) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const EmployeeRecord& r = rows[i];
        const std::string key = which == 0 ? r.FullName : which == 1 ? r.Badge : r.IdNumber();
        if (EqualsIgnoreCase(key, text)) return static_cast<int>(i);
    }
    return -1;
}

TEST(EmployeeIndex, EqualsTableOrderScanOnDuplicatesAndLetterCase) {
    // A fixed seed gives the same rows on every run. Six names make 36 last and first pairs, so
    // 400 rows must repeat full names, and the index has to return the first of them.
    std::mt19937 rng(42);
    const std::vector<std::string> names = {"Doe", "DOE", "doe", "\xC9tienne", "\xE9TIENNE", "Smith"};
    const std::vector<std::string> ids = {"ESD-1234", "1234", "esd-12a", "ESD-12A", "X-", "???", "7-8-9"};
    std::vector<EmployeeRecord> rows;
    for (int i = 0; i < 400; ++i) {
        const std::string last = names[rng() % names.size()];
        const std::string first = names[rng() % names.size()];
        EmployeeRecord r = test::TestEmployee(last, first, ids[rng() % ids.size()]);
        r.Badge = rng() % 3 ? r.IdNumber() : ids[rng() % ids.size()];
        rows.push_back(r);
    }
    EmployeeIndex index;
    index.Build(rows);
    std::vector<std::string> queries = {"nobody", "", "12A", "9"};
    for (const auto& r : rows) {
        queries.push_back(ToUpper(r.FullName));
        queries.push_back(r.Badge);
        queries.push_back(r.IdNumber());
    }
    for (const auto& q : queries) {
        EXPECT_EQ(index.FindFullName(rows, q), Scan(rows, q, 0)) << q;
        EXPECT_EQ(index.FindBadge(rows, q), Scan(rows, q, 1)) << q;
        EXPECT_EQ(index.FindIdNumber(rows, q), Scan(rows, q, 2)) << q;
    }
    // Rows removed since the build.
    rows.erase(rows.begin(), rows.begin() + 5);
    // The remaining rows have moved up by five, so what stood at 12 is now at 7, and a position
    // kept from the build can't be returned as it is.
    for (const auto& q : queries) EXPECT_EQ(index.FindFullName(rows, q), Scan(rows, q, 0)) << q;
    // The full names alone, as a report builds them: the other lookups still answer, by the scan.
    EmployeeIndex fullNames;
    fullNames.BuildFullNames(rows);
    for (const auto& q : queries) {
        EXPECT_EQ(fullNames.FindFullName(rows, q), Scan(rows, q, 0)) << q;
        EXPECT_EQ(fullNames.FindBadge(rows, q), Scan(rows, q, 1)) << q;
        EXPECT_EQ(fullNames.FindIdNumber(rows, q), Scan(rows, q, 2)) << q;
    }
}

TEST(Attendance, LetterOfTheDayAndBlocking) {
    EmployeeRecord r;
    r.Attendance[59] = 'h';  // day 60: 29 February in a leap year, 1 March otherwise
    r.Attendance[60] = 'X';
    EXPECT_EQ(AttendanceLetter(r.Attendance, {2004, 2, 29}), 'h');
    EXPECT_EQ(AttendanceLetter(r.Attendance, {2005, 3, 1}), 'h');
    // 1 March 2004 is day 61 (31 + 29 + 1) and reads index 60, the X. In 2005 the same date is day
    // 60 and reads index 59, the h, which does not block.
    EXPECT_TRUE(IsBlockedToday(r, {2004, 3, 1}));
    EXPECT_FALSE(IsBlockedToday(r, {2005, 3, 1}));
    EXPECT_EQ(AttendanceLetter("AB", {2004, 1, 3}), '\0');
    r.Attendance = "x";
    // A lower-case x does not block.
    EXPECT_FALSE(IsBlockedToday(r, {2004, 1, 1}));
}

}  // namespace
}  // namespace tribolog
