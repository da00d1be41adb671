// A long rewrite, sent on its way to disk by a thread of its own while it is written, keeps every promise of a
// short one: the same bytes in the same order whatever way they come in, the old file until the commit, and a
// failed write reported with the target untouched and nothing left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

constexpr size_t kBuffer = 4096;  // small, so a few hundred lines fill many buffers

std::string Line(int i) {
    return "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 97), '.');
}

TEST(LongRewrite, SameBytesInTheSameOrderAndTheOldFileUntilTheCommit) {
    test::TempDir dir;
    dir.Write("report.txt", "old report\r\n");
    dir.Write("part.txt", std::string(3 * kBuffer + 5, 'p'));
    std::string expected;
    {
        DurableFileWriter out(dir.File("report.txt"), kBuffer);
        out.SkipHash();
        for (int i = 0; i < 2000; ++i) {
            out.WriteLine(Line(i));
            expected += Line(i) + "\r\n";
            if (i == 700) {
                const std::string large(5 * kBuffer + 3, 'L');  // larger than a buffer: written whole
                out.Write(large);
                expected += large;
            }
            if (i == 1200) {
                const int part = ::open(dir.File("part.txt").c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_GE(part, 0);
                ASSERT_TRUE(out.WriteFrom(part));
                ::close(part);
                expected += dir.Read("part.txt");
            }
            if (i == 1500) out.StartWriteback();
            if (i == 1800) {
                // Megabytes more than the writeback thread waits for before it starts, lines and blocks mixed.
                for (int k = 0; k < 24; ++k) {
                    const std::string block(1 << 20, static_cast<char>('a' + k));
                    out.Write(block);
                    out.WriteLine(Line(k));
                    expected += block + Line(k) + "\r\n";
                }
            }
        }
        EXPECT_EQ(out.Size(), expected.size());
        EXPECT_FALSE(out.WrittenHash());
        EXPECT_EQ(dir.Read("report.txt"), "old report\r\n");
        ASSERT_TRUE(out.Commit());
        EXPECT_FALSE(out.Failed());
    }
    EXPECT_TRUE(dir.Read("report.txt") == expected);
    EXPECT_EQ(ListDirectory(dir.Path()).size(), 2u);  // report.txt and part.txt: no temporary file left

    // Given up half way (an error of the report, the program leaving): the old file stays, the temporary goes.
    {
        DurableFileWriter out(dir.File("report.txt"), kBuffer);
        for (int i = 0; i < 2000; ++i) out.WriteLine(Line(i));
        for (int k = 0; k < 12; ++k) out.Write(std::string(1 << 20, 'x'));  // the writeback thread is running
    }
    EXPECT_TRUE(dir.Read("report.txt") == expected);
    EXPECT_EQ(ListDirectory(dir.Path()).size(), 2u);
}

// The disk fills while the file is written (here: the process may not write files past 64 KiB).
TEST(LongRewrite, AFailedWriteIsReportedAndTheTargetKept) {
    test::TempDir dir;
    dir.Write("report.txt", "old report\r\n");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    rlimit limited = saved;
    limited.rlim_cur = 64 << 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool failedOnTheWay = false, committed = true, failed = false;
    {
        DurableFileWriter out(dir.File("report.txt"), kBuffer);
        for (int i = 0; i < 5000; ++i) {
            out.WriteLine(Line(i));
            failedOnTheWay = failedOnTheWay || out.Failed();
        }
        committed = out.Commit();
        failed = out.Failed();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failedOnTheWay);  // the caller learns of it while still writing, and stops copying
    EXPECT_FALSE(committed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(dir.Read("report.txt"), "old report\r\n");
    EXPECT_EQ(ListDirectory(dir.Path()), std::vector<std::string>{"report.txt"});
}

}  // namespace
}  // namespace tribolog
