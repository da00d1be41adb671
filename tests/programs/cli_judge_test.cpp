// tribolog-cli judge, run as the built program in a fresh program directory.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "station/settings_file.h"
#include "station/station_config.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using test::RunCli;
using test::RunResult;

// Jane: own limits .75-10 / .75-35, both straps required. Rick: automatic limits, wrist only.
const std::string kNames =
    "# comment\r\n# example\r\n"
    "Doe, Jane, ESD-1234, .75, 10, .75, 35, -1, -1, A, 01/01/2004, 01/01/2004, 1, 03/05/2009\r\n"
    "Roe, Rick, 34-1, -1, -1, -1, -1, -1, 0, A, 01/01/2004, 01/01/2004, 1, 03/05/2009\r\n";

// A complete reading is 71 characters long: three measured values with their marks, then the wrist
// and foot limits.
const std::string kPass = "W=01.25M=OK, L=03.40M=OK, R=02.10M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M";
// A fixed time makes the log line the same in each run.
const std::string kAsOf = "01/15/2004 07:58:12";
// The log pads the name to 20 characters and the ID to 19 before the comma that follows.
const std::string kHead = "Doe, Jane           , ESD-1234           , 01-15-2004, 07:58:12, ";

// The "Key=value" lines in order of output.
std::vector<std::pair<std::string, std::string>> Lines(const std::string& out) {
    // Splits at the first "=" of each line, since a value may contain more: "Wrist=  OK     = 1.25
    // Meg" gives the key Wrist and keeps the rest, blanks included. A line without "=" becomes a
    // key with an empty value.
    std::vector<std::pair<std::string, std::string>> lines;
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        // A last line without a line feed still counts.
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(pos, end - pos);
        size_t eq = line.find('=');
        lines.emplace_back(line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
        pos = end + 1;
    }
    return lines;
}

// For lookups by key, where the order does not matter. A key that was not printed reads as an
// empty string through operator[], so expecting "" does not tell a missing key from an empty one.
std::map<std::string, std::string> Values(const std::string& out) {
    std::map<std::string, std::string> values;
    for (auto& [key, value] : Lines(out)) values[key] = value;
    return values;
}

// Passes the time before the command name and the reading as one argument, blanks included.
RunResult Judge(const test::TempDir& dir, const std::string& employee, const std::string& reading, bool log = false) {
    std::vector<std::string> args{"--as-of", kAsOf, "judge", "--employee", employee};
    if (log) args.push_back("--log");
    args.push_back(reading);
    return RunCli(dir, args);
}

class CliJudge : public ::testing::Test {
protected:
    CliJudge() { dir.Write("Names.txt", kNames); }
    test::TempDir dir;
};

// The comparison is of ordered pairs, so a missing, extra or moved key fails the test. Displayed
// values drop padding zeros, 03.40 being shown as 3.4 Meg, while the log line keeps the digits of
// the reading.
TEST_F(CliJudge, PassPrintsEveryKeyInOrderAndLogsNothingWithoutLog) {
    RunResult r = Judge(dir, "Doe, Jane", kPass);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::pair<std::string, std::string>> expected{
        {"WristStat", "Wok"},
        {"LeftStat", "Lok"},
        {"RightStat", "Rok"},
        {"ResultState", "0"},
        {"FailureBits", "0"},
        {"ResultCode", "FF"},
        {"Title", "OK"},
        {"Text", "Readings OK thank you.  Please press the Enter key or click on Cancel."},
        {"Wrist", "  OK     = 1.25 Meg"},
        {"Left", "  OK     = 3.4 Meg"},
        {"Right", "  OK     = 2.1 Meg"},
        {"WristLow", " .75 Meg"},
        {"WristHigh", " 10 Meg"},
        {"FootLow", " .75 Meg"},
        {"FootHigh", " 35 Meg"},
        {"AlsoGood", ""},
        {"LogLine", kHead + "Wok, Lok, Rok, 01.25, 03.40, 02.10"},
    };
    EXPECT_EQ(Lines(r.out), expected);
    // Judging alone must not leave a log file behind.
    EXPECT_FALSE(FileExists(dir.File("LOG.TXT")));
}

TEST_F(CliJudge, FailuresAutomaticLimitsAndCommunicationsFailure) {
    struct Case {
        const char* name;
        std::string employee, reading;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"wrist low and right heel high: right heel signalled first",
         "Doe, Jane",
         "W=00.50M=OK, L=03.40M=OK, R=40.00M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M",
         {{"WristStat", "Wlo"},
          {"RightStat", "Rhi"},
          {"ResultState", "7"},
          {"FailureBits", "33"},
          {"ResultCode", "C0"},
          {"Title", "Multiple problems"},
          {"Text", " Wrist is Low. Right foot is high."},
          {"Wrist", "**LOW** = .5 Meg"},
          {"Right", "**HIGH** = 40 Meg"}}},
        {"wrist-only employee, automatic limits, feet over range",
         "Roe, Rick",
         "W=99.99M=OK, L=99.99M=--, R=99.99M=--, 00.75M<W<99.98M, 00.75M<F<35.00M",
         {{"WristStat", "Whi"},
          {"LeftStat", "L- "},
          {"RightStat", "R- "},
          {"ResultState", "5"},
          {"FailureBits", "8"},
          {"ResultCode", "FC"},
          {"Title", "Wrist high"},
          {"Wrist", "**HIGH** > 100 Meg"},
          {"Left", "not used > 100 Meg"},
          {"WristLow", " .75 Meg"},
          {"WristHigh", "100 Meg"},
          {"FootHigh", " 35 Meg"},
          {"LogLine",
           "Roe, Rick           , 34-1               , 01-15-2004, 07:58:12, Whi, L- , R- , 100.00, -, - "}}},
        {"a reading of 60 characters",
         "Doe, Jane",
         kPass.substr(0, 60),
         {{"ResultState", "16"},
          {"FailureBits", "128"},
          {"ResultCode", "none"},
          {"Title", "Communications failure"},
          {"Text", "Communications failure.  Try pressing the switch longer."},
          {"Wrist", "    -    "},
          {"Right", "    -    "},
          {"LogLine", kHead + "ComFail,  *,  *,  *,  *,  *,  *"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = Judge(dir, c.employee, c.reading);
        // A failed strap test is a valid answer, so the program still ends with status 0.
        EXPECT_EQ(r.status, 0) << r.err;
        auto values = Values(r.out);
        // Compares just the keys named in the case; the others are left to the test of the full
        // output.
        for (const auto& [key, value] : c.expected) EXPECT_EQ(values[key], value) << key;
    }
}

// The default setting leaves AlsoGood empty, as the test of the full output shows, so a settings
// file has to turn it on.
TEST_F(CliJudge, AlsoGoodFollowsTheStationSetting) {
    // A settings file with ShowNonRequiredStrapResults set, everything else at its default.
    StationConfig defaults;
    std::string ini = std::string(kSettingsHeaderLine) + "\r\n";
    // The settings file is read by line position, so each of the 49 settings needs its line in
    // order, with its comment after the value.
    for (int n = 1; n <= 49; ++n) {
        std::string value = SettingName(n) == "ShowNonRequiredStrapResults" ? "1" : SettingValueText(defaults, n);
        ini += value + SettingComment(n) + "\r\n";
    }
    dir.Write("TRIBOLOG.INI", ini);
    EXPECT_EQ(Values(Judge(dir, "Doe, Jane", kPass).out)["AlsoGood"], "Foot Straps are good also.");
    // The high limit itself passes but is not "also good".
    std::string atHighLimit = kPass;
    // Replaces the five characters after "W=", turning 01.25 into 10.00, which is exactly Jane's
    // upper wrist limit.
    atHighLimit.replace(2, 5, "10.00");
    auto values = Values(Judge(dir, "Doe, Jane", atHighLimit).out);
    EXPECT_EQ(values["WristStat"], "Wok");
    EXPECT_EQ(values["AlsoGood"], "");
    // The same text appears for an employee with automatic limits who needs the wrist strap alone.
    EXPECT_EQ(Values(Judge(dir, "Roe, Rick", kPass).out)["AlsoGood"], "Foot Straps are good also.");
}

// The record goes after the existing text of the log and ends in CR LF. Its content is the same as
// the LogLine value printed for this reading.
TEST_F(CliJudge, LogAppendsTheRecordLine) {
    dir.Write("LOG.TXT", "old\r\n");
    RunResult r = Judge(dir, "Doe, Jane", kPass, true);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.Read("LOG.TXT"), "old\r\n" + kHead + "Wok, Lok, Rok, 01.25, 03.40, 02.10\r\n");

    // A reading given unquoted, split at its blanks, is the same reading.
    std::vector<std::string> args{"--as-of", kAsOf, "judge", "--employee", "Doe, Jane", "--log"};
    // The words keep their commas but lose the blanks between them, so the program has to join
    // them with blanks to get back the expected positions.
    for (std::string word : {"W=01.25M=OK,", "L=03.40M=OK,", "R=02.10M=OK,", "00.75M<W<10.00M,", "00.75M<F<35.00M"})
        args.push_back(word);
    r = RunCli(dir, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Values(r.out)["ResultCode"], "FF");
}

TEST_F(CliJudge, UsageErrors) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"no employee option", {"judge", kPass}},
        {"no reading", {"judge", "--employee", "Doe, Jane"}},
        {"employee naming nobody", {"judge", "--employee", "Nobody, Here", kPass}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = RunCli(dir, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

// The terminal types UTF-8, Names.txt and Log.txt are Windows-1252: "Gómez, José" finds his row, the log line is
// written in Windows-1252, and the terminal gets UTF-8 back under a UTF-8 locale and the file's bytes under C.
TEST(CliJudgeText, NonAsciiNamesFromAUtf8Terminal) {
    test::TempDir dir;
    // In Windows-1252 each accented letter is one byte, F3 and E9. In the UTF-8 argument below the
    // same letters take two bytes each, so the name must be converted before it can match this
    // row.
    dir.Write("Names.txt",
              "# comment\r\n# example\r\n"
              "G\xf3mez, Jos\xe9, ESD-7, .75, 10, .75, 35, -1, -1, A, 01/01/2004, 01/01/2004, 1, 03/05/2009\r\n");
    const std::vector<std::string> args{"--as-of", kAsOf, "judge", "--employee", "G\xc3\xb3mez, Jos\xc3\xa9",
                                        "--log",   kPass};
    RunResult utf8 = test::RunCli(dir, args, "C.UTF-8");
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    // The name has 11 characters and is followed by 9 blanks to reach 20. Padding after conversion
    // by byte count would give two blanks fewer, since the UTF-8 form has 13 bytes.
    EXPECT_EQ(Values(utf8.out)["LogLine"].rfind("G\xc3\xb3mez, Jos\xc3\xa9         , ESD-7", 0), 0u) << utf8.out;
    // The log keeps the single-byte form whatever the locale of the terminal. The search is
    // limited to position 0, so the line has to begin with this text.
    EXPECT_EQ(dir.Read("LOG.TXT").rfind("G\xf3mez, Jos\xe9         , ESD-7", 0), 0u);

    // The argument is still UTF-8 under the C locale and must find the row all the same; just the
    // output changes.
    RunResult c = test::RunCli(dir, args, "C");
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(Values(c.out)["LogLine"].rfind("G\xf3mez, Jos\xe9         , ESD-7", 0), 0u) << c.out;
}

}  // namespace
}  // namespace tribolog
