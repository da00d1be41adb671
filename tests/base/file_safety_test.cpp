// What the shared file helpers promise beyond their contents: rewrites keep permissions and links, killed rewrites
// leave no litter for long, any line end ends a line and no line grows without bound, and parsed numbers convert
// without undefined behaviour.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/text_util.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Names.txt and TRIBOLOG.INI hold stored passwords and may be kept private; a shared Names.txt may be a link.
TEST(FileSafety, RewritesKeepPermissionsAndFollowLinks) {
    test::TempDir dir;
    dir.Write("Names.txt", "old\r\n");
    ASSERT_EQ(::chmod(dir.File("Names.txt").c_str(), 0600), 0);
    ASSERT_TRUE(ReplaceFile(dir.File("Names.txt"), "new\r\n"));
    EXPECT_EQ(ModeOf(dir.File("Names.txt")), 0600u);
    ASSERT_TRUE(CopyFile(dir.File("Names.txt"), dir.File("Namebak1.txt")));
    EXPECT_EQ(ModeOf(dir.File("Namebak1.txt")), 0600u);  // a backup of a private file stays private

    ::mkdir(dir.File("shared").c_str(), 0755);
    dir.Write("shared/Names.txt", "shared\r\n");
    ASSERT_EQ(::symlink("shared/Names.txt", dir.File("Link.txt").c_str()), 0);
    ASSERT_TRUE(ReplaceFile(dir.File("Link.txt"), "through the link\r\n"));
    struct stat st {};
    ASSERT_EQ(::lstat(dir.File("Link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.Read("shared/Names.txt"), "through the link\r\n");
}

TEST(FileSafety, StaleTemporariesOfKilledRewritesAreRemoved) {
    test::TempDir dir;
    dir.Write("Names.txt.tribolog-0123abcd.tmp", "left by a killed rewrite");
    dir.Write("Names.txt.tribolog-89abcdef.tmp", "being written right now");
    // A user's files that only look like temporaries.
    const char* users[] = {"notes.tmp0123abcd.txt", "UserBackup.tmp20240101", "Names.txt.tmp0123abcd"};
    for (const char* name : users) dir.Write(name, "not ours");
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    std::vector<const char*> aged(std::begin(users), std::end(users));
    aged.push_back("Names.txt.tribolog-0123abcd.tmp");
    for (const char* name : aged) {
        const timespec times[2] = {{hourAgo, 0}, {hourAgo, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(name).c_str(), times, 0), 0);
    }
    ASSERT_TRUE(ReplaceFile(dir.File("TRIBOLOG.INI"), "x\r\n"));
    EXPECT_FALSE(FileExists(dir.File("Names.txt.tribolog-0123abcd.tmp")));
    EXPECT_TRUE(FileExists(dir.File("Names.txt.tribolog-89abcdef.tmp")));
    for (const char* name : users) EXPECT_TRUE(FileExists(dir.File(name))) << name;

    // A program that alone rewrites a file removes its temporaries whatever their age.
    RemoveTemporariesOf(dir.File("Names.txt"));
    EXPECT_FALSE(FileExists(dir.File("Names.txt.tribolog-89abcdef.tmp")));
    for (const char* name : users) EXPECT_TRUE(FileExists(dir.File(name))) << name;
}

std::vector<std::string> Lines(const std::string& path, unsigned long long limit = LineReader::kWholeFile) {
    LineReader reader(path, limit);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    return lines;
}

TEST(FileSafety, AnyLineEndEndsALineAndLongLinesAreCut) {
    test::TempDir dir;
    using V = std::vector<std::string>;
    const struct {
        std::string text;
        V lines;
    } cases[] = {
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\r\nb\nc\r", {"a", "b", "c"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
    };
    for (const auto& c : cases) {
        dir.Write("log.txt", c.text);
        EXPECT_EQ(Lines(dir.File("log.txt")), c.lines) << c.text;
    }

    // A CR LF split by the reader's block boundary is one line end.
    std::string text(LineReader::kMaxLineLength - 1, 'x');
    text += "\r\nnext\r\n";
    dir.Write("log.txt", text);
    V lines = Lines(dir.File("log.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "next");

    // A file without line ends: the first part is a line, the rest of it is skipped.
    dir.Write("log.txt", std::string(3 * LineReader::kMaxLineLength + 5, 'y') + "\rlast");
    lines = Lines(dir.File("log.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), LineReader::kMaxLineLength);
    EXPECT_EQ(lines[1], "last");

    // A limit reads only the start of the file.
    dir.Write("log.txt", "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(Lines(dir.File("log.txt"), 10), (V{"one", "two"}));
}

TEST(FileSafety, ParsedNumbersConvertWithinRange) {
    EXPECT_EQ(ClampToInt(LeadingNumber("99999999999")), std::numeric_limits<int>::max());
    EXPECT_EQ(ClampToInt(LeadingNumber("-1e300")), std::numeric_limits<int>::min());
    EXPECT_EQ(ClampToInt(std::nan("")), 0);
    EXPECT_EQ(ClampToInt(12.9), 12);
    EXPECT_EQ(ClampToFloat(1e300), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(ClampToFloat(7.5), 7.5f);
}

}  // namespace
}  // namespace tribolog
