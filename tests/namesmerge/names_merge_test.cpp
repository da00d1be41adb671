// The names merge: cutting lines, the update-flag rules, duplicates, sorting, and that a central file that was
// not read whole is never replaced.
#include "namesmerge/names_merge.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "employees/employee_file.h"
#include "namesmerge/names_merge_status.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"

namespace tribolog {
namespace {

// A record line as the station's writer lays it out, with `flag` as its update flag.
std::string Record(const std::string& last, const std::string& first, const std::string& id, const char* flag = "0",
                   const char* wristMin = "000.05") {
    // The padding can only widen. `Doe, Jane, ` has 11 characters and grows to 21, while a line
    // already past the column is left whole, so long names are not cut. The Id is padded to column
    // 43 the same way.
    std::string line = last + ", " + first + ", ";
    if (line.size() < 21) line.resize(21, ' ');
    line += id + ", ";
    if (line.size() < 43) line.resize(43, ' ');
    // Fourteen commas stand between the Id's own comma and the flag, where UpdateFlagSet looks for
    // it. An item added or dropped here would shift the flag into another field.
    line += std::string(wristMin) + ", 010.00, 000.05, 050.00, -1,  0, E, 01/05/2004, 01/05/2004, 1, 12/31/2004, " +
            std::string(372, 'A') + ", 0, pbkdf2$abc, " + flag;
    return line + "\r\n";
}

// A line needs a comma and a last name that is not blank to become a row. The rest is filled in: a
// blank or absent first name becomes `zzz`, and an absent Id becomes a blank and the number passed
// as second argument, here ` 7`. Names and Id lose the blanks around them, while the fields keep
// theirs.
TEST(SplitNamesLine, Cases) {
    struct Case {
        const char* line;
        bool row;
        const char* last;
        const char* first;
        const char* id;
        const char* fields;
        bool commaAfterId;
    } cases[] = {
        {"Doe", false, "", "", "", "", false},
        {" , x", false, "", "", "", "", false},
        {",Doe, Jane", false, "", "", "", "", false},
        {"Doe,", true, "Doe", "zzz", " 7", "", false},
        {"Doe, Jane", true, "Doe", "Jane", " 7", "", false},
        {"Doe, Jane, 12", true, "Doe", "Jane", "12", "", false},
        {"Doe ,  , ESD-1:99,  rest, x", true, "Doe", "zzz", "ESD-1:99", "  rest, x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto cut = SplitNamesLine(c.line, 7);
        ASSERT_EQ(cut.has_value(), c.row);
        if (!c.row) continue;
        EXPECT_EQ(cut->row.LastName, c.last);
        EXPECT_EQ(cut->row.FirstName, c.first);
        EXPECT_EQ(cut->row.Id, c.id);
        EXPECT_EQ(cut->row.Fields, c.fields);
        EXPECT_EQ(cut->commaAfterId, c.commaAfterId);
    }
}

TEST(UpdateFlag, ReadAndClearedInPlace) {
    const std::string fields = Record("Doe", "Jane", "1", "1").substr(0, Record("Doe", "Jane", "1", "1").size() - 2);
    auto cut = SplitNamesLine(fields, 0);
    ASSERT_TRUE(cut);
    // Cutting the line already clears the flag: flagWasSet keeps the old state, and Fields comes
    // back ending in 0.
    EXPECT_TRUE(cut->flagWasSet);
    EXPECT_FALSE(UpdateFlagSet(cut->row.Fields));
    EXPECT_EQ(cut->row.Fields.back(), '0');

    // Clearing keeps the length of the text: `-1` becomes two zeros, and the blanks around ` 1 `
    // stay. Text that is no number counts as not set and is left as it is.
    struct Case {
        const char* flagText;
        bool set;
        const char* cleared;
    } cases[] = {{"1", true, "0"}, {"0", false, "0"}, {"-1", true, "00"}, {" 1 ", true, " 0 "}, {"x", false, "x"}};
    for (const auto& c : cases) {
        std::string f = std::string(14, ',') + c.flagText;
        EXPECT_EQ(UpdateFlagSet(f), c.set) << c.flagText;
        ClearUpdateFlag(f);
        EXPECT_EQ(f.substr(14), c.cleared) << c.flagText;
    }
    // One comma fewer puts the 1 in the fourteenth field, so it is not taken for the flag.
    std::string thirteen(13, ',');
    EXPECT_FALSE(UpdateFlagSet(thirteen + "1"));
}

class NamesMergeTest : public ::testing::Test {
protected:
    NamesMergeTest() {
        options.workDir = dir.Path();
        ::mkdir(dir.File("st1").c_str(), 0755);
        ::mkdir(dir.File("st2").c_str(), 0755);
        dir.Write("NetList.txt", dir.File("st1") + "\r\n" + dir.File("st2") + "\r\n");
        // An empty station folder is reported as not accessible, so st2 gets a file that is no
        // names file. Several tests put keep.txt in st1 for the same reason.
        dir.Write("st2/other.txt", "x");
    }
    // `ui` outlives a run, so messages pile up in `ui.shown` until a test clears it.
    bool Run() { return RunNamesMerge(options, ui, status); }
    // A station file written within the same clock tick as the central file would carry its time; make it older.
    void WriteStation(const std::string& name, const std::string& text) {
        dir.Write(name, text);
        // Access and modification time, both in September 2001, well behind the central file just
        // written.
        timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, dir.File(name).c_str(), times, 0);
    }
    // The text of Names.txt after the two comment lines.
    std::string Records() { return dir.Read("Names.txt").substr(NamesFileHeader().size()); }

    test::TempDir dir;
    test::ScriptedUserInterface ui;
    NamesMergeStatus status;
    NamesMergeOptions options;
};

TEST_F(NamesMergeTest, UpdateFlagRules) {
    dir.Write("Names.txt", NamesFileHeader() + Record("Doe", "Jane", "100") + Record("Roe", "Rick", "200") +
                               Record("Poe", "Pat", "300"));
    WriteStation("st1/Names.txt", NamesFileHeader() +
                                      Record("Doe", "Jane", "101", "1", "001.00") +     // changed: takes Id and fields
                                      Record("Poe", "Pat", "301", "0", "002.00") +      // not marked: no effect
                                      Record("Moe", "Max", "400", "0") +                // new: appended
                                      Record("Roe", "Richard", "200", "1", "003.00"));  // same Id, marked: renames
    EXPECT_TRUE(Run());
    // Rows come back sorted by last name, and the flags the station had set are written as 0. Poe
    // keeps the central Id 300 and its 000.05.
    EXPECT_EQ(Records(), Record("Doe", "Jane", "101", "0", "001.00") + Record("Moe", "Max", "400") +
                             Record("Poe", "Pat", "300") + Record("Roe", "Richard", "200", "0", "003.00"));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NamesMergeTest, DuplicatesAreRemovedKeepingTheEarlierRow) {
    // Zed and Amy share Id 7. Amy would sort first, yet Zed stays, so the place in the file as
    // read decides and not the sorted order.
    dir.Write("Names.txt", NamesFileHeader() + Record("Doe", "Jane", "1", "0", "001.00") + Record("Zed", "Zoe", "7") +
                               Record("Doe", "Jane", "2", "0", "002.00") + Record("Amy", "Ann", "7"));
    dir.Write("st1/keep.txt", "x");
    Run();
    EXPECT_EQ(Records(), Record("Doe", "Jane", "1", "0", "001.00") + Record("Zed", "Zoe", "7"));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Removing duplicate name Doe, Jane",
                              "Removing the duplicate ID employee: Amy, Ann, 7\r\n and leaving \r\nZed, Zoe, 7"}));
    EXPECT_EQ(ui.shown[0].seconds, 2);
}

TEST_F(NamesMergeTest, SortIgnoresLetterCaseAndUnchangedRecordsRoundTrip) {
    // By plain character codes `B` (66) comes before `a` (97), so adams ahead of Baker shows that
    // case is ignored.
    const std::string original = NamesFileHeader() + Record("Baker", "Bob", "2", "1") + Record("adams", "Al", "1");
    dir.Write("Names.txt", original);
    dir.Write("st1/keep.txt", "x");
    Run();
    const std::string first = dir.Read("Names.txt");
    EXPECT_EQ(first, NamesFileHeader() + Record("adams", "Al", "1") + Record("Baker", "Bob", "2", "0"));
    Run();
    EXPECT_EQ(dir.Read("Names.txt"), first);
    // A run moves the backups on by one even when it changes no record: Namebak1.txt holds the
    // file as the second run found it, Namebak2.txt as the first run found it.
    EXPECT_EQ(dir.Read("Namebak1.txt"), first);
    EXPECT_EQ(dir.Read("Namebak2.txt"), original);
}

TEST_F(NamesMergeTest, LinesOfTheEmployeeFileWriterComeBackByteForByte) {
    EmployeeRecord r = test::TestEmployee("Brandt", "Ola");
    r.Badge = "98765";  // written as "ESD-1234:98765"
    r.WristMin = 0.75f;
    r.FootMax = 1500;
    r.StatusStart = r.StatusStop = r.CertExpiration = Date{2004, 3, 15};
    r.Password = "secret";  // written in its stored (hashed) form
    r.UpdateFlag = true;
    // Copied after the flag is set, so both lines end in 1 and both must come back ending in 0.
    EmployeeRecord noPassword = r;
    noPassword.LastName = "Carter";
    noPassword.Id = "ESD-77";
    noPassword.Badge = "77";
    noPassword.Password.clear();
    const std::string first = FormatEmployeeLine(r), second = FormatEmployeeLine(noPassword);
    ASSERT_EQ(first.back(), '1');
    dir.Write("Names.txt", NamesFileHeader() + first + "\r\n" + second + "\r\n");
    dir.Write("st1/keep.txt", "x");
    Run();
    // Only the update flag, the last byte, changes.
    EXPECT_EQ(dir.Read("Names.txt"), NamesFileHeader() + first.substr(0, first.size() - 1) + "0\r\n" +
                                         second.substr(0, second.size() - 1) + "0\r\n");
}

TEST_F(NamesMergeTest, AStationFileWithTheCentralFilesTimeIsNotRead) {
    dir.Write("Names.txt", NamesFileHeader() + Record("Doe", "Jane", "1"));
    WriteStation("st1/Names.txt", NamesFileHeader() + Record("New", "Ned", "9"));
    struct stat st;
    ASSERT_EQ(::stat(dir.File("Names.txt").c_str(), &st), 0);
    // Takes over both times to the nanosecond, replacing the old time set by WriteStation, with
    // which Ned would have been merged as a new row.
    timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("st1/Names.txt").c_str(), times, 0), 0);
    Run();
    EXPECT_EQ(Records(), Record("Doe", "Jane", "1"));
}

TEST_F(NamesMergeTest, MissingCentralFileMergesNoStation) {
    WriteStation("st1/Names.txt", NamesFileHeader() + Record("New", "Ned", "9"));
    // Without a central file the run fails and takes in no station rows: Ned is absent from the
    // result, and a Names.txt with just the comment lines is left.
    EXPECT_FALSE(Run());
    EXPECT_EQ(dir.Read("Names.txt"), NamesFileHeader());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Error opening server file Names.txt"});
}

TEST_F(NamesMergeTest, ACentralFileNotReadWholeIsNeverReplaced) {
    std::string big = NamesFileHeader();
    // One row more than the table holds, each with its own name and Id, so that duplicates cannot
    // be what stops the run.
    for (int i = 0; i < kNamesMergeCapacity + 1; ++i) big += Record("Name" + std::to_string(i), "F", std::to_string(i));
    dir.Write("Names.txt", big);
    WriteStation("st1/Names.txt", NamesFileHeader() + Record("New", "Ned", "x"));
    EXPECT_FALSE(Run());
    EXPECT_EQ(dir.Read("Names.txt"), big);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text.rfind("Error 2 reading server file Names.txt . Make sure", 0), 0u);

    // The second way to fall short is a file that ends before its two comment lines are read. The
    // station file from above is still there and must not get in either.
    ui.shown.clear();
    dir.Write("Names.txt", "only one line\r\n");
    EXPECT_FALSE(Run());
    EXPECT_EQ(dir.Read("Names.txt"), "only one line\r\n");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Error reading server file Names.txt"});
}

TEST_F(NamesMergeTest, ALineLongerThanALogLineKeepsItsRowInTheCentralFileAndFromAStation) {
    const std::string nuls(2 << 20, '\0');  // what a power loss can leave before a row
    dir.Write("Names.txt", NamesFileHeader() + nuls + Record("Doe", "Jane", "100"));
    WriteStation("st1/Names.txt", NamesFileHeader() + nuls + Record("Moe", "Max", "400"));
    EXPECT_TRUE(Run());
    // Both rows, each after its block (looked at without printing megabytes of NUL bytes).
    const std::string records = Records();
    // The block counts as part of the line, which is therefore past columns 21 and 43 before the
    // Id is reached. No padding is added, so single blanks stand here, unlike in Record's short
    // lines.
    const size_t doe = records.find(nuls + "Doe, Jane, 100, ");
    const size_t moe = records.find("\r\n" + nuls + "Moe, Max, 400, ");
    EXPECT_EQ(doe, 0u);
    EXPECT_NE(moe, std::string::npos);
    // Two line ends for two rows: neither was broken up because of its length.
    EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), 2);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NamesMergeTest, StationMessagesAndIgnoreErrors) {
    dir.Write("Names.txt", NamesFileHeader());
    ::unlink(dir.File("st2/other.txt").c_str());  // st1 and st2 are now both empty
    Run();
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              dir.File("st1") + " can not be accessed.  Please check the network connections",
                              dir.File("st2") + " can not be accessed.  Please check the network connections"}));
    ::unlink(dir.File("NetList.txt").c_str());
    ui.shown.clear();
    Run();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Could not find the file list file NetList.txt"});
    ui.shown.clear();
    options.ignoreErrors = true;
    Run();
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NamesMergeTest, StationTableFullKeepsWhatWasMerged) {
    std::string server = NamesFileHeader();
    // One place is left in the table: `New, One` fills it and `New, Two` no longer fits. The run
    // reports the station file but still writes what it had merged, whereas an oversized central
    // file is left untouched.
    for (int i = 0; i < kNamesMergeCapacity - 1; ++i) server += Record("S" + std::to_string(i), "F", std::to_string(i));
    dir.Write("Names.txt", server);
    WriteStation("st1/Names.txt", NamesFileHeader() + Record("New", "One", "n1") + Record("New", "Two", "n2"));
    Run();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Error reading test station file " + dir.File("st1/Names.txt")});
    const std::string result = dir.Read("Names.txt");
    EXPECT_NE(result.find("New, One"), std::string::npos);
    EXPECT_EQ(result.find("New, Two"), std::string::npos);
}

TEST(NamesCommandLine, Cases) {
    EXPECT_TRUE(ParseNamesCommandLine("/i").ignoreErrors);
    EXPECT_TRUE(ParseNamesCommandLine("/c I").ignoreErrors);
    EXPECT_FALSE(ParseNamesCommandLine("/c").ignoreErrors);
    // Help needs the question mark to stand alone, apart from blanks. With another word beside it,
    // as in `/? x`, it is not given.
    EXPECT_TRUE(ParseNamesCommandLine(" ? ").help);
    EXPECT_FALSE(ParseNamesCommandLine("/? x").help);
    EXPECT_EQ(NamesHelpText(),
              " Command line defaults: \r\n/i = ignore errors\r\n/c = close automatically when done\r\n"
              "will use paths from NetList.txt for inputs\r\n");
}

}  // namespace
}  // namespace tribolog
