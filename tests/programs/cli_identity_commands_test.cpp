// tribolog-cli names rewrite and badge, run as the built program in a fresh program directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/file_util.h"
#include "employees/employee_file.h"
#include "station/passwords.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using test::RunCli;
using CliRun = test::RunResult;

const std::string kComments = NamesFileHeader();

TEST(CliNamesRewrite, WritesTheFileBackWithHashedPasswords) {
    test::TempDir dir;
    const std::string attendance(372, 'A');
    // Mixes looser forms than the writer's own: no blanks after commas, `.75`, one-digit months, a
    // two-digit year, a clear-text password, a blank line and a record that stops after the Id.
    dir.Write("names.txt",
              "old comment\r\nsecond\r\n"
              "Doe,Jane,ESD-1234:77,.75,35,0,-1,-1,0,V,1/5/2004,1/9/04,2,7/4/2006," +
                  attendance + ",3,jane's,1\r\n\r\nRoe, Rick, 42\r\n");
    // --as-of fixes the clock, because Roe's missing dates are filled with the current day.
    CliRun run = RunCli(dir, {"--as-of", "03/15/2004 08:00:00", "names", "rewrite"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string written = dir.Read("names.txt");
    EXPECT_EQ(written.find("jane's"), std::string::npos);
    // Stops at the scheme name of the hash, as the remainder is checked through VerifyPassword
    // below. Values take the written form: `.75` becomes `000.75` and `1/9/04` becomes
    // `01/09/2004`.
    const std::string expectedStart =
        kComments +
        "Doe, Jane,           ESD-1234:77,          000.75, 035.00, 0.00, -1.00, -1,  0, V, 01/05/2004, "
        "01/09/2004, 2, 07/04/2006, " +
        attendance + ", 3, $pbkdf2-sha256$";
    EXPECT_EQ(written.substr(0, expectedStart.size()), expectedStart);
    // Roe shows the defaults: limits of -1.00, all three dates from --as-of and 372 `A`s. The
    // absent password stays empty and is not hashed.
    const std::string lastLine =
        "Roe, Rick,           42,                   -1.00, -1.00, -1.00, -1.00, -1,  0, E, "
        "03/15/2004, 03/15/2004, 1, 03/15/2004, " +
        attendance + ", 0, , 0\r\n";
    // Without this stop a shorter file would make the subtraction below wrap around, and substr
    // would throw.
    ASSERT_GE(written.size(), lastLine.size());
    EXPECT_EQ(written.substr(written.size() - lastLine.size()), lastLine);

    // The hash stands where the clear text was and verifies against it.
    const size_t start = written.find("$pbkdf2-sha256$");
    const std::string stored = written.substr(start, written.find(',', start) - start);
    EXPECT_TRUE(VerifyPassword("jane's", stored));

    // A second rewrite changes nothing.
    ASSERT_EQ(RunCli(dir, {"names", "rewrite"}).status, 0);
    // The stored hash is not hashed again, and Roe's dates now stand in the file, so this run
    // needs no --as-of.
    EXPECT_EQ(dir.Read("names.txt"), written);
}

TEST(CliNamesRewrite, MissingOrUnreadableFileIsAFailureAndNothingIsWritten) {
    test::TempDir dir;
    CliRun run = RunCli(dir, {"names", "rewrite"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error opening " + dir.Path() + "NAMES.TXT."), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(dir.File("NAMES.TXT")));

    // Two comment lines are expected, so a file with one is refused and keeps its bytes.
    dir.Write("NAMES.TXT", "one line only\r\n");
    run = RunCli(dir, {"names", "rewrite"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error reading 1 Names.txt"), std::string::npos) << run.err;
    EXPECT_EQ(dir.Read("NAMES.TXT"), "one line only\r\n");

    EXPECT_EQ(RunCli(dir, {"names", "rewrite", "extra"}).status, 2);
}

TEST(CliUsage, AWordThatNamesNoCommandSaysWhatIsThere) {
    test::TempDir dir;
    // Three ways to miss a command: an unknown first word, a group without its second word, and a
    // group with an unknown one. The last two answers list what the group offers.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"frobnicate"}, "tribolog-cli: unknown command \"frobnicate\"\n"},
        {{"db"}, "tribolog-cli: db needs one of: import, init, ship, status, sync-names, verify\n"},
        {{"tester", "bogus"}, "tribolog-cli: unknown command \"tester bogus\" (tester has: record, status, verify)\n"},
    };
    for (const auto& c : cases) {
        CliRun run = RunCli(dir, c.args);
        EXPECT_EQ(run.status, 2) << c.args[0];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST(CliBadge, DecodesAsTheStationDoes) {
    test::TempDir dir;
    // `dropped` and `incomplete` are results and exit with 0, while unusable arguments, such as an
    // odd number of hex digits, exit with 2 and print nothing to stdout. With 24 bits the B line
    // is the H line in decimal: 0x123456 is 1193046. The bytes of the third case are the ASCII
    // characters 1A2B3C and a carriage return, and the fourth gives the same result with zero
    // bytes in between.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;
    } cases[] = {
        {{"--kind", "5", "--bits", "24", "02123456"}, 0, "H=123456\nB=1193046\n"},
        {{"--kind", "5", "3F", "3F", "3F", "3F"}, 0, "dropped\n"},
        {{"--kind", "2", "--bits", "24", "31 41 32 42 33 43 0D"}, 0, "H=1A2B3C\nB=1715004\n"},
        {{"--kind", "2", "--bits", "24", "00310041003200420033004300 0D"}, 0, "H=1A2B3C\nB=1715004\n"},
        {{"--kind", "2", "31413242"}, 0, "incomplete\n"},
        // The rest of a partly skipped digit is taken whole.
        {{"--kind", "3", "--skip", "1", "--bits", "2", "FF80FFFF"}, 0, "H=B\nB=3\n"},
        {{"--kind", "5", "--bits", "8", "0212"}, 0, "incomplete\n"},
        {{"--kind", "4", "31"}, 2, ""},
        {{"--kind", "5", "--bits", "29", "02123456"}, 2, ""},
        {{"--kind", "5", "0212345"}, 2, ""},
        {{"--kind", "5", "zz"}, 2, ""},
        {{"02123456"}, 2, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"badge"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliRun run = RunCli(dir, args);
        EXPECT_EQ(run.status, c.status) << c.args.back() << run.err;
        EXPECT_EQ(run.out, c.out) << c.args.back();
    }
    // Without --bits the station's own setting applies (0 when there is no settings file).
    EXPECT_EQ(RunCli(dir, {"badge", "--kind", "5", "02123456"}).out, "H=123456\nB=0\n");
}

}  // namespace
}  // namespace tribolog
