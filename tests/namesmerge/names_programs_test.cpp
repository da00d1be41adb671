// The names merge, sort and send as a server runs them: tribolog-cli merge-names, names sort, names send, and
// the Names program without a display, run as the built programs in a fresh program directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/file_util.h"
#include "employees/employee_changes.h"
#include "employees/employee_file.h"
#include "employees/employee_maintenance.h"
#include "station/employee_change_log.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using test::RunProgram;
using test::RunResult;

bool Built(const char* name) {
    return FileExists(std::string(TRIBOLOG_BIN_DIR) + "/" + name);
}

class NamesProgramsTest : public ::testing::Test {
protected:
    NamesProgramsTest() {
        ::mkdir(dir.File("st1").c_str(), 0755);
        dir.Write("NetList.txt", dir.File("st1") + "\r\n");
        dir.Write("Names.txt", NamesFileHeader() + "Zed, Zoe, 2, rest\r\n");
        dir.Write("st1/Names.txt", NamesFileHeader() + "Amy, Ann, 1, new\r\n");
        timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, dir.File("st1/Names.txt").c_str(), old, 0);
    }
    test::TempDir dir;
};

TEST_F(NamesProgramsTest, NamesProgramWithoutDisplayMergesAndPrintsItsStatus) {
    if (!Built("tribolog-names")) GTEST_SKIP();
    RunResult r = RunProgram(dir, "tribolog-names", {"/i"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.Read("Names.txt"),
              NamesFileHeader() + "Amy, Ann,            1, new\r\nZed, Zoe,            2, rest\r\n");
    EXPECT_NE(r.out.find("Reading Server Names.txt file.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Done.\n"), std::string::npos) << r.out;
    EXPECT_FALSE(FileExists(dir.File(kEmployeeChangeQueueName)));  // no database, nothing queued

    r = RunProgram(dir, "tribolog-names", {"/?"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              " Command line defaults:  /i = ignore errors /c = close automatically when done will use paths "
              "from NetList.txt for inputs \n");
}

// With [database] in the folder's SITE.INI the merge queues each field it changed in the central file, under its
// own name and the folder's station, for the database (whether or not a server answers).
TEST_F(NamesProgramsTest, NamesProgramQueuesItsChangesWithADatabase) {
    if (!Built("tribolog-names")) GTEST_SKIP();
    dir.Write("SITE.INI", "[database]\r\nurl=host=/nowhere dbname=x\r\nplant=Plant 1\r\nstation=CENTRAL\r\n");
    RunResult r = RunProgram(dir, "tribolog-names", {"/i"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = RecordQueue(dir.Path(), kEmployeeChangeQueueFiles).TakeAside();
    ASSERT_EQ(lines.size(), 14u);  // Ann is new: each of her fields
    for (const std::string& line : lines) {
        QueuedEmployeeChange queued;
        ASSERT_TRUE(ReadQueuedEmployeeChange(line, queued)) << line;
        EXPECT_EQ(queued.program, "tribolog-names");
        EXPECT_EQ(queued.station, "CENTRAL");
        EXPECT_EQ(queued.change.employee, "Amy, Ann");
        EXPECT_FALSE(queued.change.oldValue.has_value());
    }
}

// Removing a duplicate is what the merge is for: it is told, but it is no failure.
TEST_F(NamesProgramsTest, DuplicatesRemovedAreNoFailure) {
    if (!Built("tribolog-cli")) GTEST_SKIP();
    dir.Write("Names.txt", NamesFileHeader() + "Zed, Zoe, 2, rest\r\nZed, Zoe, 3, again\r\n");
    RunResult r = RunProgram(dir, "tribolog-cli", {"merge-names", "/i"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Removing duplicate name Zed, Zoe"), std::string::npos) << r.err;
}

TEST_F(NamesProgramsTest, CliMergeSortAndSend) {
    if (!Built("tribolog-cli")) GTEST_SKIP();
    DeleteFile(dir.File("NetList.txt"));
    RunResult r = RunProgram(dir, "tribolog-cli", {"merge-names"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Could not find the file list file NetList.txt\n"), std::string::npos) << r.err;
    EXPECT_EQ(RunProgram(dir, "tribolog-cli", {"merge-names", "/i"}).status, 0);

    r = RunProgram(dir, "tribolog-cli", {"names", "sort"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Are you sure"), std::string::npos) << "names sort asks no question";
    EXPECT_EQ(dir.Read("Names.txt").rfind(std::string(kSortedNamesCommentLine1) + "\r\n", 0), 0u);
    EXPECT_EQ(r.out.rfind("Employees=", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" Moved="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" Dropped=0\n"), std::string::npos) << r.out;

    dir.Write("NetList.txt", dir.File("st1") + "\r\n");
    r = RunProgram(dir, "tribolog-cli", {"names", "send"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.Read("st1/Names.txt"), dir.Read("Names.txt"));
    EXPECT_NE(r.out.find(" Stations=1 NotServed=0\n"), std::string::npos) << r.out;
    EXPECT_EQ(RunProgram(dir, "tribolog-cli", {"names", "send", "extra"}).status, 2);
}

}  // namespace
}  // namespace tribolog
