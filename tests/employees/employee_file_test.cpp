// Loading and saving Names.txt on disk: round trip, limits, failures and the change check.
#include "employees/employee_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/clock.h"
#include "base/file_util.h"
#include "station/passwords.h"
#include "station/station_config.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"

namespace tribolog {
namespace {

using test::ScriptedUserInterface;
using test::TempDir;

// The header a save writes. Tests append rows to it because a load takes the first two lines as
// comments, whatever they say, and fails without them.
const std::string kComments = NamesFileHeader();

// EXPECT is used because an ASSERT returns without a value and cannot stand in a function that
// returns a string. An unreadable file therefore fails the test but does not stop it here.
std::string ReferenceFile() {
    std::string contents;
    EXPECT_TRUE(ReadWholeFile(std::string(TRIBOLOG_TEST_DATA) + "/employees/Names.txt", contents));
    return contents;
}

// Rows of three fields are enough for the loader, which keeps the files for the row limit small.
// The number doubles as the ID, so row 5 is "Name5, First, 5".
std::string NamesOf(int count) {
    std::string text = kComments;
    for (int i = 0; i < count; ++i) text += "Name" + std::to_string(i) + ", First, " + std::to_string(i) + "\r\n";
    return text;
}

// Load and Save run the real functions on a temporary file with a fixed clock. The counter shows
// how often the table announced new names: a successful load or save adds one, a failed load none.
class EmployeeFileTest : public ::testing::Test {
protected:
    EmployeeFileTest() {
        config.NamesDir = dir.Path();
        config.NamesPath = dir.Path() + "NAMES.TXT";
        table.onNamesChanged = [this](const EmployeeTable&) { ++refreshes; };
    }
    bool Load() { return LoadEmployeeFile(config, table, ui, clock); }
    bool Save() { return SaveEmployeeFile(config, table, ui); }

    TempDir dir;
    StationConfig config;
    EmployeeTable table;
    ScriptedUserInterface ui;
    FixedClock clock{DateTime{{2004, 3, 15}, {8, 0, 0}}};
    int refreshes = 0;
};

TEST_F(EmployeeFileTest, ReferenceFileLoadsAndWritesBackByteForByte) {
    const std::string reference = ReferenceFile();
    dir.Write("Names.txt", reference);  // found whatever the letter case
    ASSERT_TRUE(Load());
    ASSERT_EQ(table.EmployeeCount(), 3);
    const EmployeeRecord& jane = table.rows[0];
    EXPECT_EQ(jane.FullName, "Doe, Jane");
    EXPECT_EQ(jane.Id, "ESD-1234");
    EXPECT_EQ(jane.Badge, "1234");
    EXPECT_FLOAT_EQ(jane.WristMin, 0.75f);
    EXPECT_EQ(jane.StatusStart, (Date{2004, 1, 5}));
    EXPECT_EQ(jane.Attendance[63], 'X');
    EXPECT_EQ(jane.CertWarning, 23);
    // The password is already hashed in the file. A save that hashed it again would break the byte
    // comparison below.
    EXPECT_TRUE(VerifyPassword("jane", jane.Password));
    EXPECT_TRUE(jane.UpdateFlag);
    const EmployeeRecord& john = table.rows[1];
    EXPECT_EQ(john.Id, "ESD-77");
    EXPECT_EQ(john.Badge, "98765");
    EXPECT_EQ(john.Password, "");
    EXPECT_EQ(john.FootRequired, -1);
    EXPECT_FLOAT_EQ(john.FootMax, 1500.0f);
    EXPECT_EQ(table.rows[2].CertWarning, -5);
    EXPECT_EQ(table.rows[2].CertType, "A");
    EXPECT_EQ(table.SelectedEmployee, 0);
    EXPECT_EQ(refreshes, 1);

    // Saving under a new name means the bytes compared come from the writer and not from the file
    // written at the start.
    config.NamesPath = dir.Path() + "Copy.txt";
    ASSERT_TRUE(Save());
    EXPECT_EQ(dir.Read("Copy.txt"), reference);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(EmployeeFileTest, RoundTripKeepsEveryFieldWithEmptyPasswordInTheMiddle) {
    EmployeeRecord a = test::TestEmployee();
    a.Badge = "555";
    a.WristMin = 0.5f;
    a.WristMax = 10;
    a.FootMin = 0;
    a.FootMax = -1;
    a.WristRequired = 0;
    a.FootRequired = -1;
    a.LeaveStatus = "h";
    a.StatusStart = {2003, 12, 24};
    a.StatusStop = {2004, 1, 2};
    a.CertType = "3";
    a.CertExpiration = {2010, 2, 28};
    // 100 and 272 letters make the 372 that the attendance field must have.
    a.Attendance = std::string(100, 'V') + std::string(272, 'A');
    a.CertWarning = 16;
    a.Password = "";
    a.UpdateFlag = true;
    EmployeeRecord b = a;
    b.LastName = "Roe";
    b.FullName = "Roe, Jane";
    b.Id = "4711";
    b.Badge = "4711";
    // The hash has to come back unchanged, so a save must recognise one and leave it alone.
    b.Password = HashPassword("x");
    b.UpdateFlag = false;
    // The record without a password stands between two that have one. A reader that lost the empty
    // field would shift the update flag, and one that kept state between rows would hand it a
    // neighbour's hash.
    table.rows = {b, a, b};
    ASSERT_TRUE(Save());
    // Emptied so that what is compared below can only come from the file.
    table.rows.clear();
    ASSERT_TRUE(Load());
    ASSERT_EQ(table.EmployeeCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const EmployeeRecord& want = i == 1 ? a : b;
        const EmployeeRecord& got = table.rows[static_cast<size_t>(i)];
        // The formatted lines cover the fields not named one by one here, such as the limits and
        // the certificate date.
        EXPECT_EQ(FormatEmployeeLine(got), FormatEmployeeLine(want)) << i;
        EXPECT_EQ(got.FullName, want.FullName);
        EXPECT_EQ(got.Badge, want.Badge);
        EXPECT_EQ(got.Password, want.Password);
        EXPECT_EQ(got.UpdateFlag, want.UpdateFlag);
        EXPECT_EQ(got.CertWarning, want.CertWarning);
        EXPECT_EQ(got.StatusStart, want.StatusStart);
    }
}

TEST_F(EmployeeFileTest, ClearTextPasswordIsHashedOnWrite) {
    dir.Write("NAMES.TXT", kComments + "Doe, Jane, 12, 1, 2, 3, 4, 0, 0, V, 01/02/2004, 01/03/2004, 2, 12/31/2005, " +
                               std::string(372, 'A') + ", 0, secret, 0\r\n");
    ASSERT_TRUE(Load());
    // Loading leaves the clear text as it is in memory; the save is the step that hashes it.
    EXPECT_EQ(table.rows[0].Password, "secret");
    ASSERT_TRUE(Save());
    const std::string written = dir.Read("NAMES.TXT");
    EXPECT_EQ(written.find("secret"), std::string::npos);
    ASSERT_TRUE(Load());
    EXPECT_TRUE(IsHashedPassword(table.rows[0].Password));
    EXPECT_TRUE(VerifyPassword("secret", table.rows[0].Password));
}

TEST_F(EmployeeFileTest, CommentsOnlyAndBlankLines) {
    // Two lines of any text and no rows make a valid file: the load succeeds with an empty table
    // and still announces it.
    dir.Write("NAMES.TXT", "anything\r\nat all\r\n");
    ASSERT_TRUE(Load());
    EXPECT_EQ(table.EmployeeCount(), 0);
    EXPECT_EQ(refreshes, 1);
    // The blank lines and the "Doe" without a comma start no row, and the last row counts although
    // its line end is missing. That leaves Jane and Ann.
    dir.Write("NAMES.TXT", kComments + "\r\nDoe, Jane, 1\r\n\r\nDoe\r\nRoe, Ann, 2");
    ASSERT_TRUE(Load());
    ASSERT_EQ(table.EmployeeCount(), 2);
    EXPECT_EQ(table.rows[1].FullName, "Roe, Ann");
    EXPECT_EQ(table.rows[1].Badge, "2");
}

TEST_F(EmployeeFileTest, ARowWithoutAnIdIsKnownByItsIndexThroughEverySave) {
    // Rows 0, 2 and 19 have no ID; a skipped line between them does not count.
    std::string text = kComments;
    for (int i = 0; i < 20; ++i) {
        // Placed between rows 0 and 1. If skipped lines counted, the third record would get the ID
        // 3 instead of 2.
        if (i == 1) text += "no comma here\r\n";
        text +=
            "Name" + std::to_string(i) + (i == 0 || i == 2 || i == 19 ? ", First" : ", First, id" + std::to_string(i));
        text += "\r\n";
    }
    dir.Write("NAMES.TXT", text);
    ASSERT_TRUE(Load());
    ASSERT_EQ(table.EmployeeCount(), 20);
    EXPECT_EQ(table.rows[0].Id, " 0");
    EXPECT_EQ(table.rows[2].Id, " 2");
    EXPECT_EQ(table.rows[19].Id, " 19");
    EXPECT_EQ(table.rows[19].Badge, " 19");
    // Saved, the number is the row's own (read back trimmed, as every field), and stays through further saves.
    for (int round = 0; round < 2; ++round) {
        // The first round writes the number into the file as an ordinary ID; the second shows that
        // it is then read as one and no longer worked out.
        ASSERT_TRUE(Save());
        ASSERT_TRUE(Load());
        EXPECT_EQ(table.rows[0].Id, "0");
        EXPECT_EQ(table.rows[2].Id, "2");
        EXPECT_EQ(table.rows[19].Id, "19");
    }
}

TEST_F(EmployeeFileTest, RowLimit) {
    // 5001 rows, up to index 5000, is the most that loads; one more is refused.
    dir.Write("NAMES.TXT", NamesOf(5001));
    ASSERT_TRUE(Load());
    EXPECT_EQ(table.EmployeeCount(), 5001);
    EXPECT_EQ(table.rows[5000].FullName, "Name5000, First");
    const std::string stamp = table.NamesFileStamp;

    // Cut to two rows with the second selected, so that an untouched table can be told from one
    // that was partly filled or reset by the failed load.
    table.rows.resize(2);
    table.SelectedEmployee = 1;
    dir.Write("NAMES.TXT", NamesOf(5002));
    EXPECT_FALSE(Load());
    EXPECT_EQ(table.EmployeeCount(), 2);
    EXPECT_EQ(table.SelectedEmployee, 1);
    // The stamp must stay that of the last good load, just like the rows and the selection.
    EXPECT_EQ(table.NamesFileStamp, stamp);
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "Error reading 2 Names.txt . Make sure there are no extra carrage returns at the end of the file, and "
              "that there are less than the maximim number of names.");
    EXPECT_EQ(ui.shown[0].seconds, 4);
    // Kept for those who show it elsewhere (the web view), until a load works again.
    EXPECT_EQ(table.LoadProblem, ui.shown[0].text);
    dir.Write("NAMES.TXT", NamesOf(1));
    ASSERT_TRUE(Load());
    EXPECT_EQ(table.LoadProblem, "");
}

TEST_F(EmployeeFileTest, ALineLongerThanALogLineIsReadAndSavedWhole) {
    // What a power loss can leave: a block of NUL bytes, here before a row and within its line.
    const std::string nuls(2 << 20, '\0');
    // The first block is a line of its own without a comma and starts no row. The second runs
    // straight into "Poe" and so becomes part of his last name. His line ends in a lone CR, and
    // the last one has no end.
    dir.Write("NAMES.TXT",
              kComments + "Doe, Jane, 1\r\n" + nuls + "\r\nRoe, Ann, 2\r\n" + nuls + "Poe, Ed, 3\rLast, Line, 4");
    ASSERT_TRUE(Load());
    ASSERT_EQ(table.EmployeeCount(), 4);
    EXPECT_EQ(table.rows[1].FullName, "Roe, Ann");
    EXPECT_EQ(table.rows[2].FullName, nuls + "Poe, Ed");
    EXPECT_EQ(table.rows[2].Id, "3");
    EXPECT_EQ(table.rows[3].FullName, "Last, Line");
    // Saved, nobody is left out.
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Load());
    ASSERT_EQ(table.EmployeeCount(), 4);
    EXPECT_EQ(table.rows[2].FullName, nuls + "Poe, Ed");
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(table.LoadProblem.empty());
}

TEST_F(EmployeeFileTest, MissingCommentLineKeepsTable) {
    table.rows.resize(1);
    dir.Write("NAMES.TXT", "only one line\r\n");
    EXPECT_FALSE(Load());
    EXPECT_EQ(table.EmployeeCount(), 1);
    // The number in the message tells the stage: 1 when the comment lines are missing, 2 when
    // reading the rows fails, as in RowLimit.
    ASSERT_EQ(ui.Texts(), std::vector<std::string>{"Error reading 1 Names.txt"});
    EXPECT_EQ(ui.shown[0].seconds, 4);
}

TEST_F(EmployeeFileTest, MissingFileRetriesAndTellsOnceWhileTableIsEmpty) {
    EXPECT_FALSE(Load());
    // The load keeps the windows alive while it retries: 10,000 event calls before it gives up,
    // against 1,000 for a save.
    EXPECT_EQ(ui.doEventsCalls, 10 * 1000);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Error opening " + config.NamesPath +
                                    ".  Either include the file, check the set directories window, or manually enter "
                                    "names in the Setup User information window.");
    EXPECT_EQ(ui.shown[0].seconds, 5);
    EXPECT_TRUE(table.NamesOpenErrorShown);
    // Silent this time because the flag says the message has been shown.
    EXPECT_FALSE(Load());
    EXPECT_EQ(ui.shown.size(), 1u);
    // With the flag cleared, the row in the table is what keeps the third failure quiet. The
    // message is for a station that has no names at all.
    table.NamesOpenErrorShown = false;
    table.rows.resize(1);
    EXPECT_FALSE(Load());
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(table.EmployeeCount(), 1);
}

TEST_F(EmployeeFileTest, FileAppearingDuringRetriesIsLoaded) {
    // Runs inside the load's own waiting. The file turns up at the 3000th call, well before the
    // 10,000th, so a later try finds it and no message appears.
    ui.onDoEvents = [this] {
        if (ui.doEventsCalls >= 3000) dir.Write("NAMES.TXT", NamesOf(1));
    };
    EXPECT_TRUE(Load());
    EXPECT_EQ(table.EmployeeCount(), 1);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(EmployeeFileTest, SaveThatCannotWriteRetriesAndTells) {
    // A regular file used as a directory below. Unlike the folder that is merely missing, it could
    // not be made good by creating a directory.
    dir.Write("plainfile", "x");
    for (std::string path : {dir.Path() + "missing/NAMES.TXT", dir.Path() + "plainfile/NAMES.TXT"}) {
        // A fresh interface for each path, so that the calls and messages of the first do not add
        // to the second.
        ScriptedUserInterface fresh;
        config.NamesPath = path;
        table.rows.resize(1);
        EXPECT_FALSE(SaveEmployeeFile(config, table, fresh)) << path;
        EXPECT_EQ(fresh.doEventsCalls, 10 * 100);
        ASSERT_EQ(fresh.Texts(), std::vector<std::string>{"Error writing Names.txt"});
        EXPECT_EQ(fresh.shown[0].seconds, 2);
    }
}

TEST_F(EmployeeFileTest, ChangeCheckReloadsOnceAfterSave) {
    dir.Write("NAMES.TXT", NamesOf(2));
    // Written by another station a while ago (file times are coarser than the steps of this test).
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    // An old time makes sure the save further down gives the file a different one; two writes
    // within the same tick could look unchanged.
    ASSERT_EQ(::utimensat(AT_FDCWD, config.NamesPath.c_str(), past, 0), 0);
    EXPECT_TRUE(ReloadEmployeeFileIfChanged(config, table, ui, clock));
    EXPECT_EQ(table.EmployeeCount(), 2);
    EXPECT_FALSE(ReloadEmployeeFileIfChanged(config, table, ui, clock));
    table.rows[0].FirstName = "Changed";
    table.rows[0].FullName = "Name0, Changed";
    ASSERT_TRUE(Save());
    // The station's own save counts as a change too, so the next check reads the file once more
    // and the one after it finds nothing new.
    EXPECT_TRUE(ReloadEmployeeFileIfChanged(config, table, ui, clock));
    EXPECT_EQ(table.rows[0].FullName, "Name0, Changed");
    EXPECT_FALSE(ReloadEmployeeFileIfChanged(config, table, ui, clock));
    // One for the first reload, one for the save and one for the reload after it. The checks that
    // returned false announced nothing.
    EXPECT_EQ(refreshes, 3);

    DeleteFile(config.NamesPath);
    // A file that has gone is not treated as a change, and the check says nothing about it.
    EXPECT_FALSE(ReloadEmployeeFileIfChanged(config, table, ui, clock));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(EmployeeFileTest, ChangeCheckWaitsWhileALoadIsRetrying) {
    dir.Write("NAMES.TXT", NamesOf(1));
    // Set by hand to stand for a load that is waiting between tries. Events are handled during
    // that wait, so a check could come in and start a second load inside the first; the flag makes
    // it return without reading.
    table.FileBusy = true;
    EXPECT_FALSE(ReloadEmployeeFileIfChanged(config, table, ui, clock));
    EXPECT_EQ(table.EmployeeCount(), 0);
}

}  // namespace
}  // namespace tribolog
