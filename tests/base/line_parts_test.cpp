// A file read in parts by several threads gives the lines a lone reader gives, in the same order, whatever line
// ends it uses and wherever the cuts fall; what a later part writes joins the result in order, also past what it
// keeps in memory.
#include "base/line_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/part_output.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using Lines = std::vector<std::string>;

Lines ReadAlone(const std::string& path) {
    LineReader reader(path);
    Lines lines;
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    return lines;
}

Lines ReadInParts(const std::string& path, size_t* partCount) {
    const auto cut = CutIntoLineParts(path);
    if (!cut) return {};
    *partCount = cut->size();
    std::vector<Lines> parts(cut->size());
    ReadLineParts(*cut, [&](size_t i, LineReader& reader) {
        std::string_view line;
        while (reader.Next(line)) parts[i].emplace_back(line);
    });
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class LineParts : public ::testing::Test {
protected:
    void TearDown() override { SetLinePartSizes({}); }
};

TEST_F(LineParts, JoinToTheLinesOfALoneReader) {
    const std::string longLine(LineReader::kMaxLineLength + 300, 'z');
    const std::string cases[] = {
        "",
        "one line without an end",
        "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n",
        "a\nbb\nccc\ndddd\neeeee\n",
        "mac\rline\rends\ronly\r",
        "mixed\r\rends\n\r\nhere\rand\r\n\nthere",
        "\r\n\r\n\n\n\r\r",
        "before\r\n" + longLine + "\r\nafter\r\n" + longLine + "\nlast",
    };
    test::TempDir dir;
    for (unsigned maximumParts : {2u, 3u, 7u}) {
        for (unsigned long long minimum : {1ULL, 5ULL, 1ULL << 20}) {
            SetLinePartSizes({minimum, maximumParts});
            for (const std::string& text : cases) {
                dir.Write("log.txt", text);
                size_t partCount = 0;
                EXPECT_EQ(ReadInParts(dir.File("log.txt"), &partCount), ReadAlone(dir.File("log.txt")))
                    << "parts of at least " << minimum << " bytes, " << maximumParts
                    << " at most: " << text.substr(0, 60);
                EXPECT_LE(partCount, maximumParts);
            }
        }
    }
    // The cuts are really made where a part can start.
    SetLinePartSizes({1, 3});
    dir.Write("log.txt", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
    size_t partCount = 0;
    ReadInParts(dir.File("log.txt"), &partCount);
    EXPECT_EQ(partCount, 3u);
}

TEST_F(LineParts, AFileThatCannotBeOpenedHasNoParts) {
    test::TempDir dir;
    EXPECT_FALSE(CutIntoLineParts(dir.File("missing.txt")).has_value());
}

// The parts are read from the file that was cut, not from whatever has its name by the time they are read.
TEST_F(LineParts, AllPartsReadTheFileThatWasCut) {
    test::TempDir dir;
    SetLinePartSizes({1, 3});
    dir.Write("log.txt", "old 1\r\nold 2\r\nold 3\r\nold 4\r\nold 5\r\nold 6\r\n");
    dir.Write("new.txt", "a newer log of other lengths\r\nand more of it\r\nthat is longer\r\n");
    const auto cut = CutIntoLineParts(dir.File("log.txt"));
    ASSERT_TRUE(cut.has_value());
    ASSERT_EQ(cut->size(), 3u);
    ASSERT_TRUE(RenameFile(dir.File("new.txt"), dir.File("log.txt")));
    std::vector<Lines> parts(cut->size());
    ReadLineParts(*cut, [&](size_t i, LineReader& reader) {
        std::string_view line;
        while (reader.Next(line)) parts[i].emplace_back(line);
    });
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    EXPECT_EQ(all, (Lines{"old 1", "old 2", "old 3", "old 4", "old 5", "old 6"}));
}

TEST_F(LineParts, LaterPartsJoinTheResultInOrder) {
    test::TempDir dir;
    std::string expected;
    {
        DurableFileWriter result(dir.File("report.txt"));
        PartOutput first(result);
        PartOutput second(dir.Path());  // past its memory: into a temporary file
        PartOutput third(dir.Path());   // small: kept in memory
        const std::string line(1000, 'x');
        for (int i = 0; i < 6000; ++i) second.WriteLine(line + std::to_string(i));
        third.WriteLine("third");
        first.WriteLine("first");
        expected = "first\r\n";
        for (int i = 0; i < 6000; ++i) expected += line + std::to_string(i) + "\r\n";
        expected += "third\r\n";
        ASSERT_TRUE(first.AppendTo(result));
        ASSERT_TRUE(second.AppendTo(result));
        ASSERT_TRUE(third.AppendTo(result));
        ASSERT_TRUE(result.Commit());
    }
    EXPECT_TRUE(dir.Read("report.txt") == expected);
    EXPECT_EQ(ListDirectory(dir.Path()), std::vector<std::string>{"report.txt"});  // nothing left behind
}

// A report kept in memory (the web's) gets the same text from the same parts, a spilled one included.
TEST_F(LineParts, LaterPartsJoinATextInMemoryInOrder) {
    test::TempDir dir;
    PartOutput first(dir.Path()), second(dir.Path());
    const std::string line(1000, 'y');
    std::string expected;
    for (int i = 0; i < 6000; ++i) {
        first.WriteLine(line + std::to_string(i));
        expected += line + std::to_string(i) + "\r\n";
    }
    second.WriteLine("second");
    expected += "second\r\n";
    std::string text = "head\r\n";
    ASSERT_TRUE(first.AppendTo(text));
    ASSERT_TRUE(second.AppendTo(text));
    EXPECT_TRUE(text == "head\r\n" + expected);
    EXPECT_TRUE(ListDirectory(dir.Path()).empty());
}

}  // namespace
}  // namespace tribolog
