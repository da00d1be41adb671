#include "testing/log_record_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>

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
    std::setlocale(LC_NUMERIC, "C");
}

TEST(FormatTestRecord, WristOnlyEmployeeWithFeetOverRange) {
    StationConfig config;
    EmployeeRecord e = MakeEmployee(0.75f, 10, 0.75f, 35, -1, 0);
    TestResult r = EvaluateTesterReading(Reading100(1.25f, 99.99f, 99.99f, "OK", "--"), e, config);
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
    EXPECT_EQ(line(wristOnly, Reading100(1, 5, 0.3f, "OK", "--")), head + "Wok, L- , R- , 01.00, 05.00, 00.30");
    EXPECT_EQ(line(both, Reading100(1, 1, 1).substr(0, 60)), head + "ComFail,  *,  *,  *,  *,  *,  *");
    EXPECT_EQ(line(both, "W=999.9M=OK, L=003.4M=OK, R=002.1M=OK, 000.7M<W<010.0M, 000.7M<F<035.0M"),
              head + "Whi, Lok, Rok, 1000.00, 03.40, 02.10");
}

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
    const std::string record = "Doe, Jane" + std::string(190, ' ') + "1";
    EXPECT_FALSE(writer.Append(dir.File("disk/Log.txt"), record, ui));
    EXPECT_EQ(dir.Read("disk/Log.txt"), old);  // no piece of the record is left for the next one to join
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{" Error writing Log file.  The disk is full."});

    disk.Free();
    EXPECT_TRUE(writer.Append(dir.File("disk/Log.txt"), "Smith, John", ui));
    EXPECT_EQ(dir.Read("disk/Log.txt"), old + record + "\r\nSmith, John\r\n");
}

// The log is the record: a queue that cannot take the line (its folder gone, its disk full) neither stops the test
// nor is it hidden; the database's sender finds the line in the log.
TEST_F(TestLogWriterTest, ALineTheQueueCannotTakeIsLoggedAndCounted) {
    RecordQueue queue(dir.File("gone/"));
    writer.SetQueue(&queue);
    EXPECT_TRUE(writer.Append(dir.File("LOG.TXT"), "first", ui));
    EXPECT_EQ(dir.Read("LOG.TXT"), "first\r\n");
    EXPECT_EQ(writer.UnqueuedCount(), 1u);
    EXPECT_TRUE(ui.shown.empty());
    ::mkdir(dir.File("gone").c_str(), 0755);
    EXPECT_TRUE(writer.Append(dir.File("LOG.TXT"), "second", ui));
    EXPECT_EQ(dir.Read("gone/DbQueue.txt"), "second\r\n");
    EXPECT_EQ(writer.UnqueuedCount(), 1u);
}

TEST_F(TestLogWriterTest, RetryTimerWritesWaitingRecords) {
    std::string log = dir.File("share/LOG.TXT");
    writer.Append(log, "one", ui);
    writer.Append(log, "two", ui);
    EXPECT_EQ(writer.PendingCount(), 2u);
    // The share comes back while the retries run: the record goes in without a message.
    ::mkdir(dir.File("share").c_str(), 0755);
    EXPECT_TRUE(writer.RetryPending(log));
    EXPECT_EQ(dir.Read("share/LOG.TXT"), "one\r\ntwo\r\n");
}

TEST_F(TestLogWriterTest, LogComingFreeDuringTheRetriesIsWrittenWithoutMessage) {
    std::string log = dir.File("share/LOG.TXT");
    ui.onDoEvents = [&] { ::mkdir(dir.File("share").c_str(), 0755); };
    EXPECT_TRUE(writer.Append(log, "late", ui));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(dir.Read("share/LOG.TXT"), "late\r\n");
}

}  // namespace
}  // namespace tribolog
