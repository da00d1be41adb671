// Following the log: only what was appended is read, a line waits for its end, and the log starts over when it
// shrank, was replaced, rewritten in place or deleted.
#include "web/log_follower.h"

#include <gtest/gtest.h>

#include "base/file_util.h"
#include "support/temp_dir.h"

namespace tribolog::web {
namespace {

struct Followed {
    explicit Followed(const std::string& path) : follower(path) {}
    // The lines of one poll joined with "|", "RESTART|" first when it started over.
    std::string Poll() {
        std::string out;
        follower.Poll([&] { out += "RESTART|"; }, [&](std::string_view line) { out += std::string(line) + "|"; });
        return out;
    }
    LogFollower follower;
};

TEST(LogFollower, ReadsOnlyWhatWasAppendedAndWaitsForALineEnd) {
    test::TempDir dir;
    const std::string path = dir.File("LOG.TXT");
    Followed f(dir.File("Log.txt"));  // found without regard to letter case
    EXPECT_EQ(f.Poll(), "");          // no log yet
    AppendToFile(path, "one\r\ntw");
    EXPECT_EQ(f.Poll(), "one|");
    AppendToFile(path, "o\r");
    EXPECT_EQ(f.Poll(), "two|");  // a CR alone ends a line; its LF may follow
    AppendToFile(path, "\nthree\nfour\rfive\r\n");
    EXPECT_EQ(f.Poll(), "three|four|five|");
    EXPECT_EQ(f.Poll(), "");
    EXPECT_EQ(f.follower.Offset(), 27u);
}

TEST(LogFollower, StartsOverWhenTheLogIsNotTheOneItRead) {
    struct Case {
        const char* name;
        void (*change)(const std::string& path, const std::string& dir);
        const char* expected;
    } cases[] = {
        {"shrunk (a reset truncates it)",
         [](const std::string& p, const std::string&) {
             std::FILE* f = std::fopen(p.c_str(), "wb");
             std::fputs("a\r\n", f);
             std::fclose(f);
         },
         "RESTART|a|"},
        {"replaced by a longer file (a merge renames over it)",
         [](const std::string& p, const std::string& d) {
             ReplaceFile(d + "merged", "a\r\nb\r\nc\r\nd\r\n");
             RenameFile(d + "merged", p);
         },
         "RESTART|a|b|c|d|"},
        {"rewritten in place, same size",
         [](const std::string& p, const std::string&) {
             std::FILE* f = std::fopen(p.c_str(), "r+b");
             std::fputs("x\r\ny\r\nz", f);
             std::fclose(f);
         },
         "RESTART|x|y|z|"},
        {"deleted", [](const std::string& p, const std::string&) { DeleteFile(p); }, "RESTART|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.File("LOG.TXT");
        Followed f(path);
        AppendToFile(path, "1\r\n2\r\n3\r\n");
        ASSERT_EQ(f.Poll(), "1|2|3|");
        c.change(path, dir.Path());
        EXPECT_EQ(f.Poll(), c.expected);
        AppendToFile(path, "next\r\n");
        EXPECT_EQ(f.Poll(), "next|");
    }
}

TEST(LogFollower, LongLogsAreReadAcrossBlocks) {
    test::TempDir dir;
    const std::string path = dir.File("LOG.TXT");
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "line " + std::to_string(i) + "\r\n";  // ~1.3 MB, a CR LF split somewhere
    ReplaceFile(path, text);
    LogFollower follower(path);
    int count = 0;
    bool inOrder = true;
    follower.Poll(nullptr,
                  [&](std::string_view line) { inOrder = inOrder && line == "line " + std::to_string(count++); });
    EXPECT_EQ(count, 100000);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(follower.Offset(), text.size());
}

}  // namespace
}  // namespace tribolog::web
