// A file read in parts by several threads gives the lines a lone reader gives, in the same order, whatever line
// ends it uses and wherever the cuts fall; read in order, its parts are handed over in order while later ones are
// read, a few at a time.
#include "base/line_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/file_util.h"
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

// log.txt of 3000 numbered lines, every seventh ending in an LF alone when `mixedEnds`, for small parts of 64 bytes
// and `readers` readers.
void WriteNumberedLog(test::TempDir& dir, unsigned readers, bool mixedEnds) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + (mixedEnds && i % 7 == 0 ? "\n" : "\r\n");
    dir.Write("log.txt", text);
    SetLinePartSizes({64, readers});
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

// Small parts handed over in file order while later ones are still being read: the lines of a lone reader, and
// never more than one part per reader and two more waiting to be handed over.
TEST_F(LineParts, SmallPartsAreDeliveredInOrderAndFewAtATime) {
    test::TempDir dir;
    for (unsigned readers : {1u, 2u, 5u}) {
        WriteNumberedLog(dir, readers, true);
        const Lines alone = ReadAlone(dir.File("log.txt"));
        const auto cut = CutIntoSmallLineParts(dir.File("log.txt"));
        ASSERT_TRUE(cut.has_value());
        ASSERT_GT(cut->size(), 100u);  // many more parts than may wait at once
        std::vector<Lines> parts(cut->size());
        std::atomic<size_t> delivered{0}, furthestAhead{0};
        Lines all;
        ReadLinePartsInOrder(
            *cut,
            [&](size_t i, LineReader& reader) {
                const size_t ahead = i - delivered.load();
                for (size_t seen = furthestAhead.load();
                     ahead > seen && !furthestAhead.compare_exchange_weak(seen, ahead);) {
                }
                std::string_view line;
                while (reader.Next(line)) parts[i].emplace_back(line);
                return size_t{64} << 20;  // as if each part kept much: the readers stay close behind the delivery
            },
            [&](size_t i) {
                EXPECT_EQ(i, delivered.load());
                all.insert(all.end(), parts[i].begin(), parts[i].end());
                parts[i].clear();
                ++delivered;
                return true;
            });
        EXPECT_EQ(delivered.load(), cut->size());
        EXPECT_EQ(all, alone) << readers << " readers";
        EXPECT_LT(furthestAhead.load(), readers + 2);
    }
}

// Parts that keep little for their delivery do not wait for it: all are read while the first is still being
// handed over.
TEST_F(LineParts, PartsThatKeepLittleAreReadWhileTheFirstIsDelivered) {
    test::TempDir dir;
    WriteNumberedLog(dir, 2, false);
    const auto cut = CutIntoSmallLineParts(dir.File("log.txt"));
    ASSERT_TRUE(cut.has_value());
    std::atomic<size_t> read{0};
    bool allReadMeanwhile = false;
    ReadLinePartsInOrder(
        *cut,
        [&](size_t, LineReader&) {
            ++read;
            return size_t{100};
        },
        [&](size_t i) {
            if (i == 0) {
                for (int wait = 0; wait < 500 && read.load() < cut->size(); ++wait) SleepMilliseconds(10);
                allReadMeanwhile = read.load() == cut->size();
            }
            return true;
        });
    EXPECT_TRUE(allReadMeanwhile);
}

// A delivery that says stop ends the reading: no later part is delivered, and few were started.
TEST_F(LineParts, ReadingInOrderStopsWhenADeliverySaysSo) {
    test::TempDir dir;
    WriteNumberedLog(dir, 3, false);
    const auto cut = CutIntoSmallLineParts(dir.File("log.txt"));
    ASSERT_TRUE(cut.has_value());
    std::atomic<size_t> started{0};
    std::vector<size_t> deliveredParts;
    ReadLinePartsInOrder(
        *cut,
        [&](size_t, LineReader&) {
            ++started;
            return size_t{64} << 20;
        },
        [&](size_t i) {
            deliveredParts.push_back(i);
            return i < 10;
        });
    EXPECT_EQ(deliveredParts, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_LE(started.load(), 11u + 3 + 2);
}

}  // namespace
}  // namespace tribolog
