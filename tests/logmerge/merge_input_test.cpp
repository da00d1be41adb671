// The merge's block reader cuts every file into the lines LineReader gives (with KeepLongLines), and the merge built
// on it writes what a line-by-line merge writes, across buffer moves, mixed line ends, repeats and overlong lines.
#include "logmerge/merge_input.h"

#include <gtest/gtest.h>

#include <random>

#include "base/file_util.h"
#include "logmerge/combiner_status.h"
#include "logmerge/merge_two_logs.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Checks the merge's reader and the merge itself against simpler models. MergeInputLines and
// LineReaderLines each turn a file into a list of ReadLine, and the two lists have to be equal;
// LineByLineMerge builds the expected output in memory, and MergeTwoLogs has to write the same
// bytes. The sizes come from LineReader, so the test lines stay on its limits if these change. The
// last test builds its expected output along with the input.
constexpr size_t kLong = LineReader::kMaxLineLength;
constexpr size_t kPiece = LineReader::kReadPiece;

struct ReadLine {
    std::string text;
    bool overlong = false;
    bool operator==(const ReadLine&) const = default;
};

std::vector<ReadLine> LineReaderLines(const std::string& path, unsigned long long limit) {
    LineReader reader(path, limit);
    reader.KeepLongLines();
    std::vector<ReadLine> lines;
    std::string_view line;
    while (reader.Next(line)) {
        // The overlong flag is taken from the first piece; the loop below then joins the rest. It
        // asks LineContinues before Next, since a Next call after the last piece would take the
        // following line.
        ReadLine read{std::string(line), reader.LineContinues()};
        while (reader.LineContinues() && reader.Next(line)) read.text += line;
        lines.push_back(std::move(read));
    }
    return lines;
}

// Also checks that a line said to end with CR LF has those two bytes right behind it.
std::vector<ReadLine> MergeInputLines(const std::string& path, unsigned long long limit, long long& crLfLines) {
    MergeInput input(path, limit);
    std::vector<ReadLine> lines;
    MergeLine line;
    crLfLines = 0;
    while (input.Next(line)) {
        if (line.endsWithCrLf) {
            EXPECT_EQ(std::string_view(line.text.data() + line.text.size(), 2), "\r\n");
            ++crLfLines;
        }
        ReadLine read{std::string(line.text), line.overlong};
        std::string_view piece;
        // NextPiece returns whether another piece follows, not whether it delivered one. The piece
        // is therefore appended even when the result is false, or the tail of the line would be
        // missing.
        bool more = line.overlong;
        while (more) {
            more = input.NextPiece(piece);
            read.text += piece;
        }
        lines.push_back(std::move(read));
    }
    EXPECT_FALSE(input.Failed());
    return lines;
}

TEST(MergeInputTest, CutsLinesAsLineReaderDoes) {
    const std::string x(kLong, 'x');
    std::string manyLines;
    for (int i = 0; i < 40000; ++i) manyLines += "line " + std::to_string(i) + (i % 7 == 3 ? "\n" : "\r\n");
    struct Case {
        std::string name, text;
    } cases[] = {
        {"empty", ""},
        {"one line without an end", "a"},
        {"every kind of end", "a\r\nb\nc\rd\r\r\n\n\re"},
        {"ends with a CR", "a\r\nb\r"},
        {"CR LF split between reads", std::string(kPiece - 1, 'y') + "\r\nz\r\n"},
        {"CR alone at the end of a read", std::string(kPiece - 1, 'y') + "\rz\r\n"},
        {"LF at the end of a read", std::string(kPiece - 1, 'y') + "\nz"},
        {"just short of overlong, CR LF split", x.substr(1) + "\r\nz\r\n"},
        {"overlong by its length alone", x + "\r\nz\r\n"},
        {"overlong, LF", x + "tail\nz\r\n"},
        {"overlong, CR alone", x + "tail\rz"},
        {"overlong to the end of the file", x + x + "tail"},
        {"overlong, exactly at the end", x},
        {"overlong twice over, CR LF behind", x + x + x + "\r\n"},
        {"many lines, mixed ends, the buffer moves", manyLines},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        dir.Write("in.txt", c.text);
        const std::string path = dir.File("in.txt");
        // The smaller limits stop inside the text, so both readers also have to agree on a cut
        // line or a split CR LF: "a\r\nb\r" has 5 bytes, and limit 2 ends between its first CR and
        // LF.
        for (unsigned long long limit : {LineReader::kWholeFile, static_cast<unsigned long long>(c.text.size() / 2),
                                         static_cast<unsigned long long>(c.text.size() > 3 ? c.text.size() - 1 : 0)}) {
            long long crLf = 0;
            const auto lines = MergeInputLines(path, limit, crLf);
            EXPECT_EQ(lines, LineReaderLines(path, limit)) << c.name << ", limit " << limit;
            if (c.name == "many lines, mixed ends, the buffer moves" && limit == LineReader::kWholeFile) {
                // Of the 40000 lines, 5714 have a number that leaves 3 when divided by 7, and
                // these end with LF alone; 34286 with CR LF remain.
                EXPECT_EQ(crLf, 40000 - 40000 / 7);  // the fast path sees every CR LF line
            }
        }
    }
}

// The line-by-line merge the block writing must match byte for byte.
std::string LineByLineMerge(const std::string& pathA, const std::string& pathB, LogMergeOrder order) {
    // One input of the model: Refill puts the next line that is not empty into line, or sets
    // atEnd. pending stays true until the line is written or dropped, so a second Refill before
    // that changes nothing.
    struct Side {
        explicit Side(const std::string& path) : reader(path) { reader.KeepLongLines(); }
        LineReader reader;
        std::string line;
        bool pending = false, overlong = false, atEnd = false;
        void Refill() {
            std::string_view view;
            while (!pending && !atEnd) {
                if (!reader.Next(view)) {
                    atEnd = true;
                } else if (!view.empty()) {
                    line.assign(view);
                    overlong = reader.LineContinues();
                    while (reader.LineContinues() && reader.Next(view)) line += view;
                    pending = true;
                }
            }
        }
        std::string Key() const { return std::string(LogSortKey(overlong ? line.substr(0, kLong) : line)); }
    } a(pathA), b(pathB);
    std::string out, last;
    bool anyWritten = false;
    // An overlong line is not dropped as a repeat, and because anyWritten is cleared after writing
    // one, the line behind it is kept too.
    auto repeat = [&](const Side& s) { return s.pending && anyWritten && !s.overlong && s.line == last; };
    for (;;) {
        a.Refill();
        b.Refill();
        if (!a.pending && !b.pending) return out;
        // Repeats are looked for on both sides before the keys are compared, and dropping one goes
        // back to Refill. A run of repeats is thus used up before the next line is chosen.
        if (repeat(a) || repeat(b)) {
            (repeat(a) ? a : b).pending = false;
            continue;
        }
        // When one side has run out, the other supplies the line. With both pending, b goes first
        // on equal keys, as LogKeyBefore is then false.
        Side& from = !b.pending ? a : !a.pending ? b : LogKeyBefore(a.Key(), b.Key(), order) ? a : b;
        out += from.line + "\r\n";
        last = from.line;
        anyWritten = !from.overlong;
        from.pending = false;
    }
}

TEST(MergeInputTest, BlockWritingMatchesTheLineByLineMerge) {
    std::mt19937 random(7);
    auto logOf = [&](int lines, int firstSecond) {
        std::string text, previous;
        int second = firstSecond;
        for (int i = 0; i < lines; ++i) {
            const unsigned roll = random() % 100;
            if (roll < 3 && !previous.empty()) {
                text += previous + "\r\n";  // a repeat of the line before
                continue;
            }
            // A line moves 19.5 seconds on average, so a.txt covers about 13 days from 12-10, and
            // b.txt, starting at 12-15, falls inside them. The seconds have no leading zeros:
            // 10000 sorts before 9999, so the files are not strictly in key order.
            second += static_cast<int>(random() % 40);
            std::string line = "Worker" + std::to_string(random() % 5000) + ", Pat, 7, 12-" +
                               std::to_string(10 + second / 86400) + "-2004, " + std::to_string(second % 86400) +
                               ", Wok, Lok, Rok, 01.25, 12.50, 10.00";
            if (i % 25000 == 12345) line += std::string(kLong + 1000, 'o');  // overlong
            text += line + (roll == 4 ? "\n" : roll == 5 ? "\r" : roll == 6 ? "\r\n\r\n" : "\r\n");
            previous = line;
        }
        return text;
    };
    test::TempDir dir;
    dir.Write("a.txt", logOf(60000, 0));
    dir.Write("b.txt", logOf(3000, 86400 * 5));
    for (LogMergeOrder order : {LogMergeOrder::YearThenKey, LogMergeOrder::KeyOnly}) {
        test::ScriptedUserInterface ui;
        CombinerStatus status;
        // Ties go to the second input, so swapping the files changes which side wins them and
        // gives each file both roles.
        for (bool swapped : {false, true}) {
            const std::string first = dir.File(swapped ? "b.txt" : "a.txt"),
                              second = dir.File(swapped ? "a.txt" : "b.txt");
            const Result<MergeResult> result =
                MergeTwoLogs({first, ""}, {second, ""}, {dir.File("o.txt"), ""}, order, ui, status);
            ASSERT_TRUE(result) << result.Message();
            ASSERT_EQ(result->outcome, MergeOutcome::Merged);
            EXPECT_TRUE(result->duplicatesRemoved);
            EXPECT_TRUE(dir.Read("o.txt") == LineByLineMerge(first, second, order)) << "swapped " << swapped;
        }
    }
}

TEST(MergeInputTest, RepeatsAreFoundAcrossEveryBufferMove) {
    // Every line twice, over many buffer moves: some move falls between a line and its repeat.
    std::string doubled, once;
    for (int i = 0; i < 200000; ++i) {
        // The number at the end makes the line of each i different, so the repeats are just the
        // pairs written here. With b.txt empty, the lines keep their order in a.txt, whatever
        // their keys.
        const std::string line = "Worker" + std::to_string(i % 5000) + ", Pat, 7, 12-20-2004, " + std::to_string(i);
        doubled += line + "\r\n" + line + "\r\n";
        once += line + "\r\n";
    }
    test::TempDir dir;
    dir.Write("a.txt", doubled);
    dir.Write("b.txt", "");
    test::ScriptedUserInterface ui;
    CombinerStatus status;
    const Result<MergeResult> result = MergeTwoLogs({dir.File("a.txt"), ""}, {dir.File("b.txt"), ""},
                                                    {dir.File("o.txt"), ""}, LogMergeOrder::YearThenKey, ui, status);
    ASSERT_TRUE(result) << result.Message();
    EXPECT_EQ(result->read1, 400000);
    EXPECT_EQ(result->written, 200000);
    EXPECT_TRUE(dir.Read("o.txt") == once);
}

}  // namespace
}  // namespace tribolog
