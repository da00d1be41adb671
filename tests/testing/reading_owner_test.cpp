// Whom a reading belongs to after the employee file changed during the test: the same person under his name, the
// one row with his ID when his name changed, else the record the window opened with.
#include "testing/reading_owner.h"

#include <gtest/gtest.h>

#include "support/test_employee.h"

namespace tribolog {
namespace {

TEST(ReadingOwner, FoundByNameThenByTheOneRowWithHisIdElseAsHeWas) {
    const EmployeeRecord jane = test::TestEmployee("Doe", "Jane", "ESD-2");
    const EmployeeIdentity who{"Doe, Jane", 1};
    struct Case {
        const char* what;
        std::vector<EmployeeRecord> rows;
        const char* name;
        ReadingOwner::Change change;
        int row;
    } cases[] = {
        {"moved by a sort",
         {test::TestEmployee("Doe", "Jane", "ESD-2"), test::TestEmployee("Adams", "Al", "ESD-4")},
         "Doe, Jane",
         ReadingOwner::Change::None,
         0},
        {"renamed",
         {test::TestEmployee("Adams", "Al", "ESD-4"), test::TestEmployee("Doe", "Janet", "ESD-2")},
         "Doe, Janet",
         ReadingOwner::Change::Renamed,
         1},
        {"renamed, and his ID given to another as well",
         {test::TestEmployee("Doe", "Janet", "ESD-2"), test::TestEmployee("Roe", "Rick", "ESD-2")},
         "Doe, Jane",
         ReadingOwner::Change::Gone,
         -1},
        {"removed", {test::TestEmployee("Adams", "Al", "ESD-4")}, "Doe, Jane", ReadingOwner::Change::Gone, -1},
    };
    for (const Case& c : cases) {
        EmployeeTable table;
        table.rows = c.rows;
        const ReadingOwner found = FindReadingOwner(table, who, jane);
        EXPECT_EQ(found.record.FullName, c.name) << c.what;
        EXPECT_EQ(found.change, c.change) << c.what;
        EXPECT_EQ(found.row, c.row) << c.what;
    }
    // Without an ID nobody can be told apart by it.
    EmployeeRecord noId = jane;
    noId.Id.clear();
    EmployeeTable table;
    table.rows = {test::TestEmployee("Doe", "Janet", "")};
    EXPECT_EQ(FindReadingOwner(table, who, noId).change, ReadingOwner::Change::Gone);
}

}  // namespace
}  // namespace tribolog
