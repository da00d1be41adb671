// Sort keys, the two merge orders and the Combiner's command line.
#include <gtest/gtest.h>

#include "logmerge/combiner_command_line.h"
#include "logmerge/log_sort_key.h"

namespace tribolog {
namespace {

// Checks, with tables of inputs and expected results, the functions the log merge decides by:
// LogSortKey cuts a line down to the text it is ordered by, LogKeyBefore says whether the first of
// two such keys goes out first, and SameLogLine says whether two lines are the same. The last two
// tests cover the command line that selects the kind of run and the help text. The tests share no
// state.
TEST(LogSortKey, DropsThreeFieldsAndTheirBlanks) {
    struct Case {
        const char* line;
        // A name such as "Doe, Jane" has a comma of its own, so it uses up two of the three drops
        // and the key starts at the date.
        const char* key;
    } cases[] = {
        {"Doe, Jane           , ESD-1234           , 01-15-2004, 07:58:12, Wok", "01-15-2004, 07:58:12, Wok"},
        {"a,b,c,d", "d"},
        {"a, b, c", "c"},  // the third drop finds no comma: "c" stays
        {"no comma", "no comma"},
        {"a,b,c,", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LogSortKey(c.line), c.key) << c.line;
}

TEST(LogKeyBefore, YearFirstOnlyInTheStationOrder) {
    // As plain text "12-31-2004" sorts after "01-05-2005", because '1' is above '0'; with the year
    // taken first, 2004 comes before 2005. The pair therefore gives opposite answers in the two
    // orders.
    const char* dec2004 = "12-31-2004, 09:00:00";
    const char* jan2005 = "01-05-2005, 08:00:00";
    EXPECT_TRUE(LogKeyBefore(dec2004, jan2005, LogMergeOrder::YearThenKey));
    EXPECT_FALSE(LogKeyBefore(jan2005, dec2004, LogMergeOrder::YearThenKey));
    EXPECT_FALSE(LogKeyBefore(dec2004, jan2005, LogMergeOrder::KeyOnly));
    // Implausible years and short keys count as equal years: the key decides.
    EXPECT_TRUE(LogKeyBefore("01-05-0005, 08:00:00", "12-31-2004, 09:00:00", LogMergeOrder::YearThenKey));
    // The first key does show the year 2005 but ends right after it, so it counts as short. Had
    // its year been used, 2005 against 2004 would make this false; by the keys alone "01" comes
    // before "12".
    EXPECT_TRUE(LogKeyBefore("01-05-2005", "12-31-2004, 09:00:00", LogMergeOrder::YearThenKey));
    // Ties go to the second input.
    EXPECT_FALSE(LogKeyBefore(dec2004, dec2004, LogMergeOrder::YearThenKey));
}

TEST(LogKeyBefore, OrdersByTheBytesAsUnsignedCharacters) {
    struct Case {
        const char* a;
        const char* b;
        bool before;
    } cases[] = {
        {"12-31-2004, 09:00:00", "12-31-2004, 09:00:01", true},          // differ after the first 16 bytes
        {"12-31-2004, 08:59:59", "12-31-2004, 09:00:00", true},          // within them
        {"12-31-2004, 09:00:00", "12-31-2004, 09:00:00, x", true},       // a key that begins the other
        {"12-31-2004, 09:00:00, x", "12-31-2004, 09:00:00", false},      //
        {"12-31-2004, \xE9 09:00", "12-31-2004, a 09:00", false},        // bytes above 127 sort last
        {"12-31-2004, a 09:00", "12-31-2004, \xE9 09:00", true},         //
        {"12-31-2004, 09:00:00 \xE9", "12-31-2004, 09:00:00 a", false},  // also after 16 bytes
    };
    for (const auto& c : cases) {
        // The years in each pair are equal, so the two orders have to agree and one expected value
        // serves both.
        for (LogMergeOrder order : {LogMergeOrder::YearThenKey, LogMergeOrder::KeyOnly}) {
            EXPECT_EQ(LogKeyBefore(c.a, c.b, order), c.before) << c.a << " / " << c.b;
        }
    }
}

TEST(SameLogLine, ComparesEveryByte) {
    const std::string line = "Worker0001, Pat     , 1-00001            , 12-20-2004, 07:00:01, Wok";
    // Each position is changed by itself: both ends, byte 9, and bytes 15 and 16 on either side of
    // a 16-byte boundary. None of them holds a 'Z' beforehand, so the copy really differs.
    for (size_t at : {size_t{0}, size_t{9}, size_t{15}, size_t{16}, line.size() - 1}) {
        std::string other = line;
        other[at] = 'Z';
        EXPECT_FALSE(SameLogLine(line, other)) << at;
    }
    EXPECT_TRUE(SameLogLine(line, std::string(line)));
    // A line cut short by one byte matches as far as it goes, so the length has to count too.
    EXPECT_FALSE(SameLogLine(line, line.substr(0, line.size() - 1)));
    EXPECT_TRUE(SameLogLine("short", "short"));
    EXPECT_FALSE(SameLogLine("short", "shorT"));
}

// File names have to come first to select the two-file mode, and two are enough: "a.txt b.txt /c"
// selects it with an empty output. A fourth name replaces the marker DONE.TXT. When names follow
// switches, the switches still count, but the names are discarded and mixedWords is set.
TEST(CombinerCommandLine, Cases) {
    struct Case {
        const char* text;
        bool ignore, close, help, twoFiles;
        const char* in1;
        const char* in2;
        const char* out;
        const char* marker;
        bool mixed = false;
    } cases[] = {
        {"", false, false, false, false, "", "", "", "Done.txt"},
        {"  /i /c  ", true, true, false, false, "", "", "", "Done.txt"},
        {"I", true, false, false, false, "", "", "", "Done.txt"},
        {"/?", false, false, true, false, "", "", "", "Done.txt"},
        {"/H", false, false, true, false, "", "", "", "Done.txt"},
        {"a.txt b.txt c.txt", false, false, false, true, "a.txt", "b.txt", "c.txt", "DONE.TXT"},
        {"a.txt  b.txt c.txt finished.txt", false, false, false, true, "a.txt", "b.txt", "c.txt", "finished.txt"},
        {"a.txt b.txt c.txt /c", false, true, false, true, "a.txt", "b.txt", "c.txt", "DONE.TXT"},
        {"a.txt b.txt /c", false, true, false, true, "a.txt", "b.txt", "", "DONE.TXT"},
        // File names beside switches that do not make the two-file mode: neither mode was asked for.
        {"/i /c x.txt", true, true, false, false, "", "", "", "Done.txt", true},
        {"/i log.txt log.txt", true, false, false, false, "", "", "", "Done.txt", true},
        {"/c a.txt b.txt c.txt", false, true, false, false, "", "", "", "Done.txt", true},
        {"x.txt", false, false, false, false, "", "", "", "Done.txt", true},
    };
    for (const auto& c : cases) {
        CombinerCommandLine p = ParseCombinerCommandLine(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(p.ignoreErrors, c.ignore);
        EXPECT_EQ(p.closeWhenDone, c.close);
        EXPECT_EQ(p.help, c.help);
        EXPECT_EQ(p.twoFileMode, c.twoFiles);
        EXPECT_EQ(p.input1, c.in1);
        EXPECT_EQ(p.input2, c.in2);
        EXPECT_EQ(p.output, c.out);
        EXPECT_EQ(p.doneMarker, c.marker);
        EXPECT_EQ(p.mixedWords, c.mixed);
    }
}

// The text is compared whole, including the leading space and the CR LF line ends.
TEST(CombinerCommandLine, HelpText) {
    EXPECT_EQ(CombinerHelpText(),
              " Command line defaults: \r\n/i = ignore errors\r\n/c = close automatically when done\r\n"
              "Can accept 3 files on command line\r\nFileIn1 FileIn2 FileOut\r\nor will input from drives i, j, k, l"
              "\r\nif NetList.txt exists, will use those paths for inputs\r\n");
}

}  // namespace
}  // namespace tribolog
