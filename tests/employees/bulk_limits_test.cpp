// "Change all limits": opening values, the default-limits button and applying ticked values to every row.
#include "employees/bulk_limits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "employees/employee_file.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"

namespace tribolog {
namespace {

using test::ScriptedUserInterface;
using test::TempDir;

// Applies bulk limit changes to a real names file in a temporary folder. The fixture points the
// station at a file with three employees and loads it, so the tests start from the same table. A
// test takes the opening values from InitialBulkLimits, edits texts and ticks in that struct and
// passes it to ApplyLimitsToAll, which asks through the scripted ui first. Results are then read
// from the loaded rows or from the file text.
class BulkLimitsTest : public ::testing::Test, public test::TestStation {
protected:
    BulkLimitsTest() : TestStation(DateTime{{2004, 3, 15}, {8, 0, 0}}) {
        station.config.NamesPath = dir.Path() + "NAMES.TXT";
        // After the ID come wrist low, wrist high, foot low, foot high, wrist required and foot
        // required, with -1 read as true and 0 as false. Rick's foot high of 35 and Ed's row
        // without limits are what the marking test depends on.
        dir.Write("NAMES.TXT", NamesFileHeader() +
                                   "Doe, Jane, ESD-1, 7.5, 35, 0.75, 100, -1, 0\r\n"
                                   "Roe, Rick, ESD-2, -1, 35, -1, 35, 0, -1\r\n"
                                   "Poe, Ed, ESD-3\r\n");
        // A constructor cannot use ASSERT_TRUE, so a failed load is reported here but the test
        // body still runs.
        EXPECT_TRUE(LoadEmployeeFile(station.config, station.employees, ui, clock));
    }
    EmployeeTable& table() { return station.employees; }

    TempDir dir;
};

TEST_F(BulkLimitsTest, OpensWithTheFirstEmployeesValues) {
    BulkLimits limits = InitialBulkLimits(table());
    EXPECT_EQ(limits.WristLowText, "7.5");
    EXPECT_EQ(limits.WristHiText, "35");
    EXPECT_EQ(limits.FootLowText, "0.75");  // a plain decimal number, as the employee editor shows it
    EXPECT_EQ(limits.FootHiText, "100");
    EXPECT_TRUE(limits.WristRequired);
    EXPECT_FALSE(limits.FootRequired);
    // AnyChange goes by the ticks: filling the texts from an employee ticks nothing.
    EXPECT_FALSE(limits.AnyChange());

    // With no first employee to copy from, the limits open as DipSw, which LimitFromText reads
    // back as -1.
    BulkLimits none = InitialBulkLimits(EmployeeTable{});
    EXPECT_EQ(none.WristHiText, "DipSw");
    EXPECT_EQ(none.FootLowText, "DipSw");
}

TEST_F(BulkLimitsTest, OnlyTickedValueChangesAndOnlyDifferingRowsAreMarked) {
    BulkLimits limits = InitialBulkLimits(table());
    limits.FootHiText = "35";
    limits.WristHiText = "99";  // not ticked
    limits.ChangeFootHi = true;
    ASSERT_TRUE(ApplyLimitsToAll(station, limits));
    ASSERT_EQ(table().EmployeeCount(), 3);
    for (const EmployeeRecord& r : table().rows) {
        EXPECT_EQ(r.FootMax, 35.0f) << r.FullName;
        EXPECT_EQ(r.WristMax == 99.0f, false) << r.FullName;
    }
    EXPECT_TRUE(table().rows[0].UpdateFlag);
    EXPECT_FALSE(table().rows[1].UpdateFlag);  // already 35
    EXPECT_TRUE(table().rows[2].UpdateFlag);
}

TEST_F(BulkLimitsTest, DefaultComboLimitsForEverybody) {
    BulkLimits limits = InitialBulkLimits(table());
    UseDefaultComboTesterLimits(limits);
    limits.ChangeWristHi = limits.ChangeWristLow = limits.ChangeFootHi = limits.ChangeFootLow = true;
    limits.ChangeWristRequired = limits.ChangeFootRequired = true;
    ASSERT_TRUE(ApplyLimitsToAll(station, limits));
    for (const EmployeeRecord& r : table().rows) {
        // Name and ID take the first 43 characters. The next 36 are four limits of 7 characters
        // ("-1.00, ") and two flags of 4 ("-1, ").
        EXPECT_EQ(FormatEmployeeLine(r).substr(43, 36), "-1.00, -1.00, -1.00, -1.00, -1, -1, ") << r.FullName;
    }
}

TEST_F(BulkLimitsTest, CancelChangesNothingAndZeroIsStoredAsZero) {
    const std::string before = dir.Read("NAMES.TXT");
    BulkLimits limits = InitialBulkLimits(table());
    limits.WristLowText = "0";
    limits.ChangeWristLow = true;
    // Only the first question is answered with Cancel; the second call below goes ahead without a
    // scripted answer.
    ui.okCancelAnswers = {false};
    EXPECT_FALSE(ApplyLimitsToAll(station, limits));
    EXPECT_EQ(dir.Read("NAMES.TXT"), before);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kChangeLimitsQuestion});

    ASSERT_TRUE(ApplyLimitsToAll(station, limits));
    for (const EmployeeRecord& r : table().rows) EXPECT_EQ(FormatEmployeeLine(r).substr(43, 6), "0.00, ");
}

TEST_F(BulkLimitsTest, FieldWithoutANumberMeansAutomatic) {
    struct Case {
        const char* text;
        // The whole text must be a number: "12abc" does not count as 12, while blanks around 35
        // are ignored.
        float value;
    } cases[] = {{"DipSw", -1}, {"", -1}, {"12abc", -1}, {" 35 ", 35}, {"7.5", 7.5f}};
    for (const Case& c : cases) EXPECT_EQ(LimitFromText(c.text), c.value) << c.text;
}

TEST_F(BulkLimitsTest, EmptyTableWritesOnlyTheComments) {
    dir.Write("NAMES.TXT", NamesFileHeader());
    // The fixture has already loaded three employees, so the table must be loaded again to become
    // empty.
    ASSERT_TRUE(LoadEmployeeFile(station.config, station.employees, ui, clock));
    BulkLimits limits = InitialBulkLimits(table());
    limits.ChangeWristHi = true;
    ASSERT_TRUE(ApplyLimitsToAll(station, limits));
    EXPECT_EQ(dir.Read("NAMES.TXT"), NamesFileHeader());
}

}  // namespace
}  // namespace tribolog
