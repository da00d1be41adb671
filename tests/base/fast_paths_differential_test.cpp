// The base's fast paths against the plain code of tests/support/plain_readers.h over thousands of seeded
// generated inputs: numbers read in one pass, the date reader's shortcut for "mm/dd/yyyy" and the cache of the last
// date text, the byte searches, the lines of a text read whole, and a log read in parts by several threads.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/byte_search.h"
#include "base/calendar.h"
#include "base/date_text_cache.h"
#include "base/line_parts.h"
#include "base/text_lines.h"
#include "base/text_util.h"
#include "support/plain_readers.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Collects the first differences, so a fault shows a few examples instead of thousands.
struct Differences {
    // Counts every difference, while the text below stops growing after five, so a failing test
    // reports the full number beside the first few examples.
    int count = 0;
    std::string shown;
    void Add(const std::string& what) {
        if (++count <= 5) shown += what + "\n";
    }
};

// The length runs from 0 to `most` inclusive, so an empty result is possible. That is how the
// callers come to build texts such as a lone "." or a date with a part left out.
std::string Digits(std::mt19937& random, size_t most) {
    std::string text(random() % (most + 1), '0');
    for (char& c : text) c = static_cast<char>('0' + random() % 10);
    return text;
}

// A text a number field may hold: blanks, a sign, digits with a point, an exponent, something after it.
std::string NumberText(std::mt19937& random) {
    std::string text(random() % 3, random() % 4 ? ' ' : '\t');
    if (random() % 3 == 0) text += "+-"[random() % 2];
    // One number in four may have up to 22 digits, more than a double holds exactly. The others
    // stay at four or fewer, so many fall near the -1000 to 1000 limits tried below.
    text += Digits(random, random() % 4 ? 4 : 22);
    if (random() % 2) text += '.' + Digits(random, random() % 4 ? 3 : 12);
    // The exponent has up to three digits and may have none, so both a bare "1e" and an "e999"
    // beyond a double's range turn up.
    if (random() % 6 == 0) {
        text += "eE"[random() % 2];
        if (random() % 2) text += "+-"[random() % 2];
        text += Digits(random, 3);
    }
    if (random() % 6 == 0) text += std::string("x.,e-+ 5")[random() % 8];
    if (random() % 3 == 0) text += std::string(random() % 3, ' ');
    return text;
}

TEST(FastPathsDifferential, NumbersReadInOnePassAsThePlainReadingReadsThem) {
    std::mt19937 random(1);
    Differences d;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = NumberText(random);
        const double fast = LeadingNumber(text), plain = test::plain::LeadingNumber(text);
        // Comparing the bytes catches a difference in the last bit, which the six decimals of the
        // message may not show. Zeros are exempt because 0.0 and -0.0 differ in their sign bit but
        // count as the same answer here.
        if (std::memcmp(&fast, &plain, sizeof fast) != 0 && !(fast == 0 && plain == 0)) {
            d.Add("LeadingNumber [" + text + "] " + std::to_string(fast) + " plain " + std::to_string(plain));
        }
        if (IsNumberText(text) != test::plain::IsNumberText(text)) d.Add("IsNumberText [" + text + "]");
        long whole = 0;
        const bool read = ParseWholeNumber(text, -1000, 1000, whole);
        // The range applies after rounding, and with the default rounding mode halves go to the
        // even neighbour: 1000.5 becomes 1000 and is accepted, 1000.6 becomes 1001 and is refused.
        const double rounded = std::nearbyint(test::plain::LeadingNumber(text));
        const bool plainRead = test::plain::IsNumberText(text) && rounded >= -1000 && rounded <= 1000;
        // The cast to long is reached when both readings accepted the text, so `rounded` is
        // already known to lie within the limits. Casting something like 1e22 would be undefined.
        if (read != plainRead || (read && whole != static_cast<long>(rounded)))
            d.Add("ParseWholeNumber [" + text + "]");
    }
    EXPECT_EQ(d.count, 0) << d.shown;
}

// A date text: mostly the file's own "mm/dd/yyyy" with every kind of value in its places, then the other forms.
std::string DateText(std::mt19937& random) {
    // Every piece is two characters wide and every year below is four, so even the bad values keep
    // the ten-character shape with slashes at positions 2 and 5. They therefore differ from a good
    // date in content, not in layout.
    auto two = [&] {
        static const char* const kPieces[] = {"01", "12", "00", "13", "31", "29", "30", "99", "1a", " 1", "-1", "1 "};
        return std::string(kPieces[random() % 12]);
    };
    auto four = [&] {
        static const char* const kYears[] = {"2004", "1999", "0999", "0004", "0000", "9999", "1899",
                                             "2o04", "200 ", " 200", "-200", "1000", "0100", "0099"};
        return std::string(kYears[random() % 14]);
    };
    if (random() % 2) return two() + "/" + two() + "/" + four();
    static const char* const kSeparators[] = {"/", "-", ".", "\\", "//", " / ", ""};
    std::string text = random() % 5 ? Digits(random, 3) : NumberText(random);
    text += kSeparators[random() % 7];
    text += random() % 5 ? Digits(random, 3) : NumberText(random);
    text += kSeparators[random() % 7];
    text += random() % 5 ? Digits(random, 5) : NumberText(random);
    // One stray character goes in anywhere, the very end included, which is why the position is
    // drawn from size + 1 places.
    if (random() % 8 == 0) text.insert(random() % (text.size() + 1), 1, "/-. x"[random() % 5]);
    return text;
}

TEST(FastPathsDifferential, DatesReadAsThePlainReadingReadsThemAlsoThroughTheCache) {
    std::mt19937 random(2);
    Differences d;
    // Kept across the three years, so a text first read under one year can come back under the
    // next, where the expected date is worked out anew.
    std::vector<std::string> recent;
    for (int year : {2004, 2026, 1950}) {
        // One cache serves all 20000 texts of its year, so an answer wrongly carried over from an
        // earlier text shows up as a difference.
        DateTextCache cache(year);
        for (int i = 0; i < 20000; ++i) {
            // Texts repeat as the dates of consecutive records do, now and then after a different one.
            std::string text =
                !recent.empty() && random() % 3 == 0 ? recent[random() % recent.size()] : DateText(random);
            // Once eight texts are held, each new one overwrites a random slot, so a text can
            // return after a few others have been read in between.
            if (recent.size() < 8)
                recent.push_back(text);
            else
                recent[random() % 8] = text;
            const auto plain = test::plain::ParseDateText(text, year);
            const auto fast = ParseDateText(text, year);
            const auto cached = cache.Parse(text);
            auto show = [](const std::optional<Date>& date) {
                return date ? FormatMmDdYyyy(*date) : std::string("none");
            };
            if (fast != plain) d.Add("ParseDateText [" + text + "] " + show(fast) + " plain " + show(plain));
            if (cached != plain) d.Add("DateTextCache [" + text + "] " + show(cached) + " plain " + show(plain));
        }
    }
    EXPECT_EQ(d.count, 0) << d.shown;
}

TEST(FastPathsDifferential, ByteSearchesFindWhatALoopFinds) {
    std::mt19937 random(3);
    Differences d;
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 150, 'a');
        // The literal has seven characters, so index 7 picks its closing zero byte and the
        // searches also run over texts with zeros in them.
        for (char& c : text) c = ",\r\nFa x"[random() % 8];
        // A random start varies the alignment and the length of the searched range. An empty text
        // gives begin == end, where both searches are expected to return `end`.
        const size_t from = text.empty() ? 0 : random() % text.size();
        const char* begin = text.data() + from;
        const char* end = text.data() + text.size();
        const std::string where = "[" + text + "] from " + std::to_string(from);

        const char* breakAt = begin;
        while (breakAt < end && *breakAt != '\r' && *breakAt != '\n') ++breakAt;
        if (FindLineBreak(begin, end) != breakAt) d.Add("FindLineBreak " + where);

        const int n = static_cast<int>(random() % 5) + 1;
        const char c = ",F\n"[random() % 3];
        const char* nth = end;
        for (const char* p = begin; p < end; ++p) {
            // n counts from 1 and the count includes the byte at p. For "a,b,c" with ',' and n = 2
            // the match is at index 3; with fewer than n matches `nth` stays at `end`.
            if (*p == c && n == static_cast<int>(std::count(begin, p + 1, c))) {
                nth = p;
                break;
            }
        }
        if (FindNthByte(begin, end, c, n) != nth) d.Add("FindNthByte " + std::to_string(n) + " " + where);

        unsigned long long mask = 0;
        // Bit k stands for byte k, so "a,b," searched for ',' gives bits 1 and 3, the value 10.
        // Bits past the end of a short range stay zero, and bytes after the 64th are ignored.
        for (size_t k = 0; k < 64 && begin + k < end; ++k) {
            if (begin[k] == c) mask |= 1ULL << k;
        }
        if (ByteMask64(begin, end, c) != mask) d.Add("ByteMask64 " + where);
    }
    EXPECT_EQ(d.count, 0) << d.shown;
}

// A log: lines of every length (a few longer than the reader's limit), ended by CR LF, LF or a CR alone, empty
// lines, a last line without an end.
std::string GeneratedLog(std::mt19937& random, bool longLines) {
    static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", "\r\n\r\n"};
    std::string text;
    const int lines = static_cast<int>(random() % 400);
    for (int i = 0; i < lines; ++i) {
        size_t length = random() % 4 == 0 ? random() % 8 : 60 + random() % 80;
        // Lengths run from two below the limit to two above it, so lines just short of the cut,
        // exactly at it and just past it all occur.
        if (longLines && random() % 150 == 0) length = LineReader::kMaxLineLength - 2 + random() % 5;
        std::string line(length, 'x');
        for (size_t k = 0; k < line.size(); k += 1 + random() % 40) line[k] = "ab, 0"[random() % 5];
        text += line + kEnds[random() % 6];
    }
    if (random() % 3 == 0) text += "last line without its end";
    return text;
}

TEST(FastPathsDifferential, ALogReadInPartsGivesThePlainLinesInOrder) {
    std::mt19937 random(4);
    test::TempDir dir;
    Differences d;
    for (int file = 0; file < 300; ++file) {
        const std::string text = GeneratedLog(random, file % 30 == 0);
        dir.Write("log.txt", text);
        const std::vector<std::string> plain = test::plain::Lines(text, LineReader::kMaxLineLength);
        // Parts this small make cuts fall within lines and around line ends. The sizes must be set
        // before the file is cut, and they stay in force until they are reset after the loop.
        SetLinePartSizes({1 + random() % 300, 1 + static_cast<unsigned>(random() % 9)});
        const unsigned perReader = 1 + static_cast<unsigned>(random() % 4);

        const auto cut = CutIntoLineParts(dir.File("log.txt"), perReader);
        ASSERT_TRUE(cut);
        // Sized before the reading starts: each part fills its own element, so the threads need no
        // lock and no element moves while another is written.
        std::vector<std::vector<std::string>> parts(cut->size());
        ReadLineParts(*cut, [&](size_t i, LineReader& reader) {
            std::string_view line;
            while (reader.Next(line)) parts[i].emplace_back(line);
        });
        std::vector<std::string> joined;
        // Joining by part index restores file order, whichever thread finished first.
        for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
        if (joined != plain) d.Add("file " + std::to_string(file) + " in " + std::to_string(cut->size()) + " parts");

        const auto small = CutIntoSmallLineParts(dir.File("log.txt"));
        ASSERT_TRUE(small);
        std::vector<std::vector<std::string>> inOrder(small->size());
        std::vector<std::string> delivered;
        size_t next = 0;
        ReadLinePartsInOrder(
            *small,
            [&](size_t i, LineReader& reader) {
                std::string_view line;
                while (reader.Next(line)) inOrder[i].emplace_back(line);
                // Tells the reader how much this part keeps until its delivery, roughly 64 bytes a
                // line, so 100 lines count as 6400.
                return inOrder[i].size() * 64;
            },
            [&](size_t i) {
                if (i != next++) d.Add("file " + std::to_string(file) + " part " + std::to_string(i) + " out of order");
                delivered.insert(delivered.end(), inOrder[i].begin(), inOrder[i].end());
                // Returning false here would end the reading early and leave the later parts
                // undelivered.
                return true;
            });
        // Also catches parts that were never delivered, which the index check above cannot notice.
        if (delivered != plain)
            d.Add("file " + std::to_string(file) + " in order, " + std::to_string(small->size()) + " parts");
    }
    SetLinePartSizes({});
    EXPECT_EQ(d.count, 0) << d.shown;
}

TEST(FastPathsDifferential, ATextReadWholeGivesThePlainLinesWithoutALimit) {
    std::mt19937 random(5);
    Differences d;
    for (int i = 0; i < 3000; ++i) {
        std::string text(random() % 200, 'x');
        // Here the zero byte is written inside the literal, and all seven characters can be drawn.
        // A zero must stay an ordinary character of its line, not end it.
        for (char& c : text) c = "ab\r\n\0, "[random() % 7];
        TextLineCutter cutter(text);
        std::vector<std::string> lines;
        std::string_view line;
        while (cutter.Next(line)) lines.emplace_back(line);
        if (lines != test::plain::Lines(text)) d.Add("[" + text + "]");
    }
    EXPECT_EQ(d.count, 0) << d.shown;
}

}  // namespace
}  // namespace tribolog
