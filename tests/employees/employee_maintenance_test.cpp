// Sorting the employee file and sending it to the stations.
#include "employees/employee_maintenance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/file_util.h"
#include "employees/employee_file.h"
#include "station/station_config.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"

namespace tribolog {
namespace {

// Drives the sort of the employee file and its distribution to station folders against real files
// in a temporary directory, with a scripted user interface recording the messages. Both operations
// return a result that carries counts for a summary line and also tests as true or false. The sort
// takes the table in memory and writes the file, leaving the table as it was. The distribution
// reads the central file and a list of folders and copies the file into those it can serve.
EmployeeRecord Person(const std::string& last, const std::string& first, const std::string& id) {
    EmployeeRecord r = test::TestEmployee(last, first, id);
    r.Badge = DerivedBadge(id);
    return r;
}

class SortEmployeeFileTest : public ::testing::Test {
protected:
    SortEmployeeFileTest() { config.NamesPath = dir.File("NAMES.TXT"); }
    std::string Sorted(std::vector<EmployeeRecord> rows) {
        table.rows = std::move(rows);
        EXPECT_TRUE(SortEmployeeFile(config, table, ui, false));
        return dir.Read("NAMES.TXT");
    }
    // Builds the expected file with the program's own line formatter, so a comparison fixes which
    // employees are written and in what order, not how a line is laid out.
    static std::string Lines(std::initializer_list<EmployeeRecord> rows) {
        std::string text = std::string(kSortedNamesCommentLine1) + "\r\n" + kSortedNamesCommentLine2 + "\r\n";
        for (const auto& r : rows) text += FormatEmployeeLine(r) + "\r\n";
        return text;
    }
    test::TempDir dir;
    test::ScriptedUserInterface ui;
    StationConfig config;
    EmployeeTable table;
};

TEST_F(SortEmployeeFileTest, SortsByNameIgnoringCaseAndDropsDuplicates) {
    auto jane = Person("Doe", "Jane", "1"), jane2 = Person("doe", "JANE", "2");
    auto zed = Person("Zed", "Zack", "1234"), amy = Person("Amy", "Ann", "1234");
    auto lower = Person("Bee", "Bo", "abc"), upper = Person("Cee", "Cy", "ABC");
    // The names of jane and jane2 differ in letter case only, so the first in the table stays. Zed
    // and Amy share 1234 and Amy stays, although Zed comes first in the table. The IDs abc and ABC
    // count as different.
    EXPECT_EQ(Sorted({zed, jane, upper, jane2, lower, amy}), Lines({amy, lower, upper, jane}));
    EXPECT_EQ(Sorted({Person("B", "x", "7"), Person("A", "y", "7")}), Lines({Person("A", "y", "7")}));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(table.rows[0].LastName, "B");  // the table itself is not reordered

    // What it did, for the status line. Kept in file order: Jane, Cee, Bee, Amy; written Amy, Bee, Cee, Jane. A file
    // already in order moves nothing.
    table.rows = {zed, jane, upper, jane2, lower, amy};
    const SortedEmployees sorted = SortEmployeeFile(config, table, ui, false);
    EXPECT_EQ(sorted.kept, 4u);
    EXPECT_EQ(sorted.dropped, 2u);
    EXPECT_EQ(sorted.moved, 4u);
    EXPECT_EQ(SortSummary(sorted), "Names.txt sorted: 4 employees, 4 moved, 2 duplicates left out.");
    table.rows = {amy, jane, jane2, zed};
    const SortedEmployees again = SortEmployeeFile(config, table, ui, false);
    EXPECT_EQ(SortSummary(again), "Names.txt sorted: 2 employees, 0 moved, 2 duplicates left out.");
}

TEST_F(SortEmployeeFileTest, AsksFirstAndWritesNothingOnNo) {
    dir.Write("NAMES.TXT", "untouched");
    table.rows = {Person("Doe", "Jane", "1")};
    ui.yesNoAnswers = {false};
    // Leaving out the last argument makes the sort ask first; the other tests pass false to skip
    // the question.
    EXPECT_FALSE(SortEmployeeFile(config, table, ui));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Are you sure you want to put the users names in alphabetical "
                                                   "order?  This will also delete duplicate names and duplicate ID "
                                                   "numbers."});
    EXPECT_EQ(dir.Read("NAMES.TXT"), "untouched");
}

TEST_F(SortEmployeeFileTest, AFailedWriteIsReported) {
    ::mkdir(dir.File("NAMES.TXT").c_str(), 0755);
    // A folder holding an entry stands under the file's name, so the file can't be opened for
    // writing and no file can be renamed onto it.
    dir.Write("NAMES.TXT/blocker", "x");
    table.rows = {Person("Doe", "Jane", "1")};
    EXPECT_FALSE(SortEmployeeFile(config, table, ui, false));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Error writing sorted Names.txt"});
    // The busy state has to end on the failing path too.
    EXPECT_FALSE(ui.busy);
}

class DistributeTest : public ::testing::Test {
protected:
    DistributeTest() {
        for (const char* s : {"st1", "st2", "st3"}) ::mkdir(dir.File(s).c_str(), 0755);
        dir.Write("Names.txt", "central\r\n");
    }
    test::TempDir dir;
    test::ScriptedUserInterface ui;
};

TEST_F(DistributeTest, CopiesToReachableStationsAndReportsTheOthers) {
    // The folder st2 exists but is empty, which counts as not served. The blank line between the
    // two folders is skipped and counts as no station.
    dir.Write("NetList.txt", dir.File("st1") + "\r\n\r\n" + dir.File("st2") + "\r\n");
    dir.Write("st1/NAMES.TXT", "old\r\n");
    dir.Write("Names.txt", "# comment\r\n# comment\r\nDoe, Jane, 1\r\n\r\nZed, Zoe, 2\r\n");
    const SentEmployees sent = DistributeEmployeeFile(dir.Path(), ui);
    EXPECT_FALSE(sent);
    // Five lines, less two comments and one blank, leave 2 employees.
    EXPECT_EQ(sent.employees, 2u);
    EXPECT_EQ(sent.stations, 1u);
    EXPECT_EQ(sent.notServed, 1u);
    EXPECT_EQ(SendSummary(sent), "Names.txt (2 employees) sent to 1 station; 1 station was not served.");
    EXPECT_EQ(dir.Read("st1/NAMES.TXT"), dir.Read("Names.txt"));  // the station's own spelling is kept
    EXPECT_FALSE(FileExists(dir.File("st2/Names.txt")));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{dir.File("st2") + " can not be accessed or their are no other "
                                                                     "files in the directory.  Please check the "
                                                                     "network connections"});
    EXPECT_EQ(ui.shown[0].seconds, 3);
    // The copy carries the central file's time, so the names merge knows it has nothing new.
    EXPECT_EQ(FileStamp(dir.File("st1/NAMES.TXT")), FileStamp(dir.File("Names.txt")));
}

TEST_F(DistributeTest, MissingListAndFailedCopy) {
    EXPECT_FALSE(DistributeEmployeeFile(dir.Path(), ui));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Could not find the file list file NetList.txt"});

    ui.shown.clear();
    dir.Write("NetList.txt", dir.File("st3") + "\r\n");
    ::mkdir(dir.File("st3/Names.txt").c_str(), 0755);  // a folder where the file should go
    dir.Write("st3/Names.txt/x", "x");
    // An ordinary file gets the folder past the check that the empty st2 fails in the test above,
    // so that it is the copy itself that fails.
    dir.Write("st3/other.txt", "x");
    EXPECT_FALSE(DistributeEmployeeFile(dir.Path(), ui));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Could not copy Names.txt to " + dir.File("st3/Names.txt") +
                                                   ".  Make sure the test station names.txt file is not open or "
                                                   "write protected."});
}

}  // namespace
}  // namespace tribolog
