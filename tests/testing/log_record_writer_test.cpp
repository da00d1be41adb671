/*
 * Checks the path of a test result into the log: a tester reading is evaluated, formatted as one
 * line of fixed layout and appended to a file. The formatting tests compare lines with literal
 * text, and a randomised one compares them with a second implementation in `former` and then
 * parses them back. The writer tests share a fixture and follow a line through success, a missing
 * folder, a full disk and a failing queue. A line that cannot be written stays pending in the
 * writer, so the order of calls inside those tests matters.
 */
#include "testing/log_record_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>

#include "base/file_util.h"
#include "station/record_queue.h"
#include "station/station_config.h"
#include "support/scripted_user_interface.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "testing/reading_evaluation.h"
#include "testing/testing_fixtures.h"

namespace tribolog {
namespace {

using test::MakeEmployee;
using test::Reading100;

const DateTime kWhen{{2004, 1, 15}, {7, 58, 12}};

TEST(FormatMegohms, Forms) {
    // Exact zero has a form of its own, with one digit before the point. 0.004 is not zero, so it
    // is rounded to 0.00 and then padded to 00.00. A value below zero comes out as -1.00 whatever
    // its size, as -0.5 shows.
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0, "0.00"},     {0.004f, "00.00"}, {0.3f, "00.30"}, {10.999f, "11.00"}, {1.25f, "01.25"},
                 {100, "100.00"}, {1000, "1000.00"}, {-1, "-1.00"},   {-0.5f, "-1.00"},   {99.99f, "99.99"}};
    for (const auto& c : cases) EXPECT_EQ(FormatMegohms(c.value), c.text) << c.value;
}

TEST(FormatMegohms, IgnoresTheProcessLocale) {
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr) GTEST_SKIP() << "no de_DE locale installed";
    EXPECT_EQ(FormatMegohms(7.5f), "07.50");
    // The locale belongs to the whole process, so leaving it German would put decimal commas into
    // later printf-style output, the reference writer's below included. The check above is an
    // EXPECT, so a failure still reaches this line.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(FormatTestRecord, WristOnlyEmployeeWithFeetOverRange) {
    StationConfig config;
    EmployeeRecord e = MakeEmployee(0.75f, 10, 0.75f, 35, -1, 0);
    TestResult r = EvaluateTesterReading(Reading100(1.25f, 99.99f, 99.99f, "OK", "--"), e, config);
    // The feet are not required, and their 99.99 is above the 99.98 limit for open readings, so
    // dashes replace the numbers. The right strap's dash carries a trailing space, which is part
    // of the line.
    EXPECT_EQ(FormatTestRecord(e, kWhen, r),
              "Doe, Jane           , ESD-1234           , 01-15-2004, 07:58:12, Wok, L- , R- , 01.25, -, - ");
}

TEST(FormatTestRecord, LineForms) {
    StationConfig config;
    EmployeeRecord both = MakeEmployee(0.75f, 10, 0.75f, 35, -1, -1);
    EmployeeRecord wristOnly = MakeEmployee(0.75f, 10, 0.75f, 35, -1, 0);
    auto line = [&](const EmployeeRecord& e, const std::string& reading) {
        return FormatTestRecord(e, kWhen, EvaluateTesterReading(reading, e, config));
    };
    const std::string head = "Doe, Jane           , ESD-1234           , 01-15-2004, 07:58:12, ";
    EXPECT_EQ(line(both, Reading100(99.99f, 3.4f, 0.5f)), head + "Whi, Lok, Rlo, 100.00, 03.40, 00.50");
    // A strap that is not required still gets its number when the reading is 99.98 or less: 5 and
    // 0.3 are printed beside L- and R-.
    EXPECT_EQ(line(wristOnly, Reading100(1, 5, 0.3f, "OK", "--")), head + "Wok, L- , R- , 01.00, 05.00, 00.30");
    // Cut to 60 characters, the reading no longer counts as complete. The name, ID and time are
    // still logged, and stars fill the other columns.
    EXPECT_EQ(line(both, Reading100(1, 1, 1).substr(0, 60)), head + "ComFail,  *,  *,  *,  *,  *,  *");
    EXPECT_EQ(line(both, "W=999.9M=OK, L=003.4M=OK, R=002.1M=OK, 000.7M<W<010.0M, 000.7M<F<035.0M"),
              head + "Whi, Lok, Rok, 1000.00, 03.40, 02.10");
}

// The name is padded to 20 characters and the ID to 19, each followed by a comma and a space, so
// the first 43 characters are 20 + 2 + 19 + 2. A longer text is not cut but pushes the rest along:
// after a name of 25 the ID starts at character 28.
TEST(FormatTestRecord, NamePaddingStopsAtTheWidth) {
    StationConfig config;
    EmployeeRecord e = MakeEmployee(-1, -1, -1, -1, -1, -1);
    e.FullName = "Abcdefghij, Klmnopqr";  // 20 characters
    e.Id = "1234567890123456789";         // 19
    TestResult r = EvaluateTesterReading("", e, config);
    EXPECT_EQ(FormatTestRecord(e, kWhen, r).substr(0, 43), "Abcdefghij, Klmnopqr, 1234567890123456789, ");
    e.FullName = "Abcdefghijklmno, Pqrstuvw";  // 25
    EXPECT_EQ(FormatTestRecord(e, kWhen, r).substr(0, 28), "Abcdefghijklmno, Pqrstuvw, 1");
}

// The station's writer as it was before the typed record, kept as the reference: the line made of the result's
// texts directly.
namespace former {

// Counts bytes and only ever lengthens, so a text wider than its column passes through whole.
std::string PadTo(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string FormatMegohms(float value) {
    if (value < 0) return "-1.00";
    if (value == 0) return "0.00";
    char text[400];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string s = text;
    // Brings the part before the point to two digits: in "7.50" the point is at index 1, so one
    // zero is inserted and "07.50" results. This relies on a numeric locale that writes a point.
    if (s.find('.') < 2) s.insert(0, 2 - s.find('.'), '0');
    return s;
}

std::string MegohmsField(const std::string& stat, float value, const char* dash) {
    // Only a status such as "L- ", with the dash as its second of three characters, can hide a
    // number, and only above 99.98; 99.98 itself is still printed. The caller passes the dash
    // because the last column's differs.
    if (stat.size() == 3 && stat[1] == '-' && value > 99.98f) return dash;
    return FormatMegohms(value);
}

std::string FormatTestRecord(const EmployeeRecord& employee, const DateTime& when, const TestResult& result) {
    std::string line = PadTo(employee.FullName, 20) + ", " + PadTo(employee.Id, 19) + ", ";
    char date[40];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d, %02d:%02d:%02d, ", when.date.month, when.date.day, when.date.year,
                  when.time.hour, when.time.minute, when.time.second);
    line += date;
    // A communication failure leaves before the statuses and readings are looked at, so whatever
    // the result holds in them has no effect on the line.
    if (result.ComFail) return line + "ComFail,  *,  *,  *,  *,  *,  *";
    line += result.WristStat + ", " + result.LeftStat + ", " + result.RightStat + ", ";
    line += MegohmsField(result.WristStat, result.WristMegs, "-") + ", ";
    line += MegohmsField(result.LeftStat, result.LeftMegs, "-") + ", ";
    line += MegohmsField(result.RightStat, result.RightMegs, "- ");
    return line;
}

}  // namespace former

// Generated results (every status of every strap, readings around each boundary the writer knows, names and IDs
// shorter and longer than their columns): the same bytes as before, and each line reads back as the record it was
// written from.
TEST(FormatTestRecord, TheSameBytesAsBeforeAndEachLineReadsBack) {
    // The fixed seed repeats the same sequence on each run with the same standard library, so a
    // failing line can be reproduced.
    std::mt19937 random(1958);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // The bounds given to pick() below are literal counts of these tables (18 values, 5 names, 5
    // IDs, 4 kinds). An added entry is not drawn until its bound is raised, and a bound that is
    // too high reads past the array.
    const float values[] = {0,      0.001f, 0.0049f, 0.005f, 0.3f,  1.25f, 10.999f, 99.97f, 99.98f,
                            99.99f, 100,    999.9f,  1000,   -0.5f, -1,    3.4e38f, 1e-30f, 12345.678f};
    // The accented letters are single bytes, not UTF-8, so each takes one column in the padding.
    const char* names[] = {"Doe, Jane", "Abcdefghij, Klmnopqr", "Abcdefghijklmno, Pqrstuvw", "G\xF3mez, Jos\xE9",
                           "O'Neil, Al"};
    const char* ids[] = {"ESD-1234", "1234567890123456789", "12345678901234567890123", "7", ""};
    for (int i = 0; i < 5000; ++i) {
        EmployeeRecord e = MakeEmployee(-1, -1, -1, -1, -1, -1);
        e.FullName = names[pick(5)];
        e.Id = ids[pick(5)];
        // Days stop at 28 so that the date exists in every month.
        const DateTime when{{1990 + pick(60), 1 + pick(12), 1 + pick(28)}, {pick(24), pick(60), pick(60)}};
        TestResult r;
        r.ComFail = pick(8) == 0;
        std::string* stats[] = {&r.WristStat, &r.LeftStat, &r.RightStat};
        float* megs[] = {&r.WristMegs, &r.LeftMegs, &r.RightMegs};
        const char letters[] = {'W', 'L', 'R'};
        const char* kinds[] = {"ok", "lo", "hi", "- "};
        for (int s = 0; s < 3; ++s) {
            *stats[s] = std::string(1, letters[s]) + kinds[pick(4)];
            const float value = values[pick(18)];
            // The factor runs from 1 to about 2.002, giving values between the listed ones.
            // Scaling 3.4e38 can overflow to infinity, in which case the unscaled value is used.
            const float scaled = value * (1.0f + static_cast<float>(pick(1000)) / 997.0f);
            *megs[s] = pick(3) == 0 && std::isfinite(scaled) ? scaled : value;
        }
        const std::string line = FormatTestRecord(e, when, r);
        ASSERT_EQ(line, former::FormatTestRecord(e, when, r));
        const Result<TestRecord> read = ReadTestRecord(line);
        ASSERT_TRUE(read) << line << ": " << read.Message();
        EXPECT_EQ(TestRecordLine(*read), line);
        // The parsed record is compared by status and by whether a number is present, not by the
        // number itself, because the line keeps two decimals: 0.0049 is written as 00.00 and
        // cannot be recovered.
        const TestRecord written = RecordOfTest(e, when, r);
        EXPECT_EQ(read->comFail, written.comFail) << line;
        for (Strap strap : kStraps) {
            EXPECT_EQ(read->Of(strap).status, written.Of(strap).status) << line;
            EXPECT_EQ(read->Of(strap).megohms.has_value(), written.Of(strap).megohms.has_value()) << line;
        }
    }
}

// GoogleTest builds a new fixture for each test, so pending lines and counts never carry over from
// one to the next.
class TestLogWriterTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScriptedUserInterface ui;
    TestLogWriter writer;
};

TEST_F(TestLogWriterTest, CreatesTheLogAndAppendsWithCrLf) {
    std::string log = dir.File("LOG.TXT");
    EXPECT_TRUE(writer.Append(log, "first", ui));
    EXPECT_TRUE(writer.Append(log, "second", ui));
    EXPECT_EQ(dir.Read("LOG.TXT"), "first\r\nsecond\r\n");
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(TestLogWriterTest, FindsTheLogInAnyLetterCase) {
    dir.Write("Log.txt", "old\r\n");
    EXPECT_TRUE(writer.Append(dir.File("LOG.TXT"), "new", ui));
    EXPECT_EQ(dir.Read("Log.txt"), "old\r\nnew\r\n");
}

TEST_F(TestLogWriterTest, UnwritableRecordIsKeptAndWrittenBeforeTheNext) {
    // The log folder is missing, as when a network share is down.
    std::string log = dir.File("share/LOG.TXT");
    EXPECT_FALSE(writer.Append(log, "kept", ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "box");
    EXPECT_EQ(ui.shown[0].text, " Error opening Log file.  It may be in use. Please try again.");
    EXPECT_GE(ui.doEventsCalls, 10 * 100);  // ten pauses between the eleven attempts
    EXPECT_EQ(writer.PendingCount(), 1u);
    // The folder is still missing, so the retry fails and the line must remain pending for the
    // next Append.
    EXPECT_FALSE(writer.RetryPending(log));

    ::mkdir(dir.File("share").c_str(), 0755);
    EXPECT_TRUE(writer.Append(log, "next", ui));
    EXPECT_EQ(dir.Read("share/LOG.TXT"), "kept\r\nnext\r\n");
    EXPECT_EQ(writer.PendingCount(), 0u);
}

TEST_F(TestLogWriterTest, AFullDiskLeavesTheLogAsItWasAndSaysSo) {
    ::mkdir(dir.File("disk").c_str(), 0755);
    test::SmallDisk disk(dir.File("disk"), 256 << 10);
    if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
    // The log ends inside a block, so a record half fits in what is left of it.
    const std::string old = std::string(4000, 'o') + "\r\n";
    ASSERT_TRUE(AppendToFile(dir.File("disk/Log.txt"), old));
    disk.Fill(0);
    // The record is 200 bytes. With blocks of 4096 bytes, the 4002 already in the log would leave
    // room for 94, so a plain write could stop partway through.
    const std::string record = "Doe, Jane" + std::string(190, ' ') + "1";
    EXPECT_FALSE(writer.Append(dir.File("disk/Log.txt"), record, ui));
    EXPECT_EQ(dir.Read("disk/Log.txt"), old);  // no piece of the record is left for the next one to join
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{" Error writing Log file.  The disk is full."});

    disk.Free();
    // With space available again, the refused record goes in first and in full, then the new one,
    // which keeps the log in the order of the tests.
    EXPECT_TRUE(writer.Append(dir.File("disk/Log.txt"), "Smith, John", ui));
    EXPECT_EQ(dir.Read("disk/Log.txt"), old + record + "\r\nSmith, John\r\n");
}

// The log is the record: a queue that cannot take the line (its folder gone, its disk full) neither stops the test
// nor is it hidden; the database's sender finds the line in the log.
TEST_F(TestLogWriterTest, ALineTheQueueCannotTakeIsLoggedAndCounted) {
    RecordQueue queue(dir.File("gone/"));
    // The writer is handed the queue's address and, as a fixture member, outlives this local
    // queue, so nothing may be appended through it once the test body ends.
    writer.SetQueue(&queue);
    EXPECT_TRUE(writer.Append(dir.File("LOG.TXT"), "first", ui));
    EXPECT_EQ(dir.Read("LOG.TXT"), "first\r\n");
    EXPECT_EQ(writer.UnqueuedCount(), 1u);
    EXPECT_TRUE(ui.shown.empty());
    ::mkdir(dir.File("gone").c_str(), 0755);
    EXPECT_TRUE(writer.Append(dir.File("LOG.TXT"), "second", ui));
    EXPECT_EQ(dir.Read("gone/DbQueue.txt"), "second\r\n");
    // The count is a running total: the later success does not lower it, and "first" is not queued
    // afterwards.
    EXPECT_EQ(writer.UnqueuedCount(), 1u);
}

TEST_F(TestLogWriterTest, RetryTimerWritesWaitingRecords) {
    std::string log = dir.File("share/LOG.TXT");
    writer.Append(log, "one", ui);
    writer.Append(log, "two", ui);
    // The second failure adds to the waiting lines instead of replacing the first, and one
    // successful retry then writes both, oldest first.
    EXPECT_EQ(writer.PendingCount(), 2u);
    // The share comes back while the retries run: the record goes in without a message.
    ::mkdir(dir.File("share").c_str(), 0755);
    EXPECT_TRUE(writer.RetryPending(log));
    EXPECT_EQ(dir.Read("share/LOG.TXT"), "one\r\ntwo\r\n");
}

TEST_F(TestLogWriterTest, LogComingFreeDuringTheRetriesIsWrittenWithoutMessage) {
    std::string log = dir.File("share/LOG.TXT");
    // The folder appears during the first pause, so a later attempt within the same Append
    // succeeds. Further calls of mkdir would merely fail because the folder exists.
    ui.onDoEvents = [&] { ::mkdir(dir.File("share").c_str(), 0755); };
    EXPECT_TRUE(writer.Append(log, "late", ui));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(dir.Read("share/LOG.TXT"), "late\r\n");
}

}  // namespace
}  // namespace tribolog
