// The shared helpers every subsystem leans on: dates, numbers, text codec, file replace and lookup.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdlib>

#include "base/calendar.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/number_format.h"
#include "base/text_codec.h"
#include "base/text_util.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Pins the helpers' results mostly with literal inputs and outputs, edge values included: carried
// dates, numbers without a leading zero, single-byte text and file names in the wrong case. Two
// tests instead compare two ways of reading the same text, so a shortcut cannot drift from the
// general reader. The file test works in its own temporary directory, while the German number test
// changes the locale of the whole process and must put it back.
TEST(Calendar, CarryAndDayArithmetic) {
    EXPECT_EQ(Date::WithCarry(2004, 13, 1), (Date{2005, 1, 1}));
    EXPECT_EQ(Date::WithCarry(2004, 3, 0), (Date{2004, 2, 29}));
    EXPECT_EQ(Date::WithCarry(2004, 0, 15), (Date{2003, 12, 15}));
    EXPECT_EQ(Date::WithCarry(2003, 2, 30), (Date{2003, 3, 2}));
    EXPECT_EQ((Date{2004, 12, 31}).DayOfYear(), 366);
    EXPECT_EQ((Date{2004, 3, 15}).Weekday(), 2);  // a Monday
    EXPECT_EQ((Date{2004, 2, 28}).AddDays(2), (Date{2004, 3, 1}));
    EXPECT_FALSE((Date{2003, 2, 29}).IsValid());
}

TEST(Calendar, MonthDayYearText) {
    EXPECT_EQ(FormatMmDdYyyy(Date{2004, 3, 5}), "03/05/2004");
    EXPECT_EQ(FormatMmDdYyyy(Date{2004, 12, 31}, "-"), "12-31-2004");
    EXPECT_EQ(FormatMmDdYyyy(Date{2004, 1, 2}, "."), "01.02.2004");
    EXPECT_EQ(FormatHhMmSs(TimeOfDay{7, 5, 9}), "07:05:09");
}

// A moment of another zone keeps that zone's offset, written as SQL's to_char writes it: the sign before hours and
// minutes of the whole offset, its seconds left out.
TEST(Calendar, IsoTextWithAGivenOffset) {
    const DateTime at{{2004, 3, 15}, {7, 58, 12}};
    EXPECT_EQ(FormatIsoDateTime(at), "2004-03-15 07:58:12");
    for (auto [offset, text] : {std::pair{0, "2004-03-15T07:58:12+00:00"},
                                {19800, "2004-03-15T07:58:12+05:30"},
                                {-12600, "2004-03-15T07:58:12-03:30"},
                                {-17762, "2004-03-15T07:58:12-04:56"}}) {  // a local mean time: -04:56:02
        EXPECT_EQ(FormatIsoWithOffset({at, offset}), text) << offset;
    }
}

// Read back only in the form FormatIsoDateTime writes, of a day and a time that exist.
TEST(Calendar, IsoDateTimeReadBack) {
    const DateTime at{{2004, 3, 15}, {7, 58, 12}};
    EXPECT_EQ(ParseIsoDateTime(FormatIsoDateTime(at)), at);
    for (const char* text : {"2004-02-30 07:58:12", "2004-03-15 24:00:00", "2004-03-15T07:58:12", "-004-03-15 07:58:12",
                             "2004-03-15 7:58:12", "2004-03-15 07:58:12 ", ""}) {
        EXPECT_FALSE(ParseIsoDateTime(text)) << text;
    }
}

TEST(NumberFormat, SingleAndSignSpaceForms) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {{7.5f, "7.5"}, {0.5f, ".5"},      {-0.5f, "-.5"}, {10.f, "10"},          {-1.f, "-1"},
                 {0.f, "0"},    {99.98f, "99.98"}, {0.75f, ".75"}, {1234567.f, "1234567"}};
    // A fraction loses its leading zero (0.5 gives .5) and a whole number its decimal point, yet
    // zero itself stays 0.
    for (const auto& c : cases) EXPECT_EQ(FormatSingle(c.v), c.text) << c.v;
    // A number that is not negative gets a blank where the minus sign would stand, so 3 and -1
    // both take two characters.
    EXPECT_EQ(SignSpace(3), " 3");
    EXPECT_EQ(SignSpace(-1), "-1");
    EXPECT_EQ(SignSpaceSingle(7.5f), " 7.5");
    EXPECT_EQ(FormatFixed(0.754, 2), "0.75");
    // Two digits is a minimum width: 123 is not cut, and -1 already fills two characters.
    for (auto [value, text] : {std::pair{0L, "00"}, {7L, "07"}, {12L, "12"}, {123L, "123"}, {-1L, "-1"}}) {
        EXPECT_EQ(TwoDigits(value), text) << value;
    }
}

TEST(NumberFormat, IgnoresGermanLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The copy is needed because a later setlocale call may overwrite the string the pointer
    // refers to.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE locale not installed";
    EXPECT_EQ(FormatSingle(7.5f), "7.5");
    EXPECT_EQ(FormatFixed(1.25, 2), "1.25");
    // German uses a decimal comma, so a reader that followed the locale would stop at the point
    // and return 7.
    EXPECT_DOUBLE_EQ(LeadingNumber("7.5"), 7.5);
    // Left in German, the locale would make strtod, the reference in a later test, misread its
    // decimals.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(TextUtil, LeadingNumberAndSplit) {
    EXPECT_DOUBLE_EQ(LeadingNumber(" 12abc"), 12);
    EXPECT_DOUBLE_EQ(LeadingNumber("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(LeadingNumber("abc"), 0);
    EXPECT_TRUE(IsNumberText(" 7.5 "));
    EXPECT_FALSE(IsNumberText("7.5x"));
    // The empty field between the commas counts, which keeps later columns in position.
    EXPECT_EQ(SplitCommas("a,,b").size(), 3u);
    EXPECT_EQ(SplitWords(" ntpdate  -b\tpool "), (std::vector<std::string>{"ntpdate", "-b", "pool"}));
    EXPECT_TRUE(SplitWords(" \t ").empty());
    EXPECT_TRUE(EqualsIgnoreCase("names.txt", "NAMES.TXT"));
    EXPECT_EQ(ToUpper("doe, j\xE9r\xF4me"), "DOE, J\xC9R\xD4ME");
}

// Plain decimals are read by a shorter way than other numbers; both must give the nearest double, bit for bit.
TEST(TextUtil, PlainDecimalsReadAsTheGeneralReaderDoes) {
    // The cases sit on both sides of likely limits: fifteen nines fit exactly in a double, whereas
    // sixteen exceed 2^53 and need correct rounding.
    for (const char* text : {"0.1", "0.075", "-12.50", "+.5", "-.5", "5.", "-0", "7", "1234567.891", "0.000000001",
                             "99999999999999.9", "999999999999999", "9999999999999999", "0.0000000001", "1e3", "2.5E-3",
                             "3.4028235e38", "0.30000000000000004"}) {
        // Comparing bits tells -0 from 0, which an ordinary comparison of doubles treats as equal.
        EXPECT_EQ(std::bit_cast<uint64_t>(LeadingNumber(text)), std::bit_cast<uint64_t>(std::strtod(text, nullptr)))
            << text;
    }
}

// Dates written mm/dd/yyyy are read by a shorter way; the same text with a blank before it takes the general one.
TEST(Calendar, CompactDatesReadAsTheGeneralReaderDoes) {
    // Impossible dates and stray letters are included because both ways must also agree on what
    // they refuse or carry over.
    for (const char* text :
         {"10/14/1997", "02/29/2004", "02/30/2004", "02/29/2003", "13/01/2004", "00/15/2004", "12/00/2004",
          "01/01/0050", "01/01/0099", "01/01/0100", "12/31/9999", "99/99/9999", "12/31/999a", "1a/01/2004"}) {
        EXPECT_EQ(ParseDateText(text, 2004), ParseDateText(std::string(" ") + text, 2004)) << text;
    }
    // February 2004 has 29 days, so day 30 carries to March 1.
    EXPECT_EQ(ParseDateText("02/30/2004", 2004), (Date{2004, 3, 1}));
    // A year written below 1000, padded or not, takes the year rule: 50 is 1950, more than 30 years back, so 2050.
    EXPECT_EQ(ParseDateText("01/01/0050", 2004), (Date{2050, 1, 1}));
}

TEST(TextCodec, RoundTripsEveryAssignedByte) {
    std::string all;
    // Starts at 1, leaving out only the zero byte; the codes Windows-1252 leaves unassigned must
    // survive the round trip too.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

// For the database, which holds no NUL: control bytes become their pictures and back, every other byte as usual.
TEST(TextCodec, ControlBytesAreShownAndComeBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string shown = Cp1252ToVisibleUtf8(all);
    EXPECT_EQ(shown.find('\0'), std::string::npos);
    EXPECT_EQ(shown.substr(0, 6), "\u2400\u2401");
    EXPECT_EQ(VisibleUtf8ToCp1252(shown), all);
    EXPECT_EQ(Cp1252ToVisibleUtf8(std::string("Nul\0Alpha\x7F", 10)), "Nul\u2400Alpha\u2421");
    EXPECT_EQ(Cp1252ToVisibleUtf8("M\xFCller, \x80"), Cp1252ToUtf8("M\xFCller, \x80"));
}

TEST(DateFormats, UsEnglishUnderCLocale) {
    auto f = MakeDateFormatsFor("C");
    EXPECT_EQ(f->ShortDate(Date{2004, 3, 15}), "3/15/2004");
    EXPECT_EQ(f->LongDate(Date{2004, 3, 15}), "Monday, March 15, 2004");
    EXPECT_EQ(f->LongTime(TimeOfDay{15, 4, 5}), "3:04:05 PM");
    auto de = MakeDateFormatsFor("de_DE.UTF-8");
    EXPECT_EQ(de->ShortDate(Date{2004, 3, 5}), "05.03.2004");
}

TEST(FileUtil, ReplaceLookupAppendAndStream) {
    test::TempDir dir;
    dir.Write("Names.txt", "old");
    EXPECT_EQ(ResolvePath(dir.File("NAMES.TXT")), dir.File("Names.txt"));
    // With no match in any case, the path comes back as given, so a new file can be created under
    // it.
    EXPECT_EQ(ResolvePath(dir.File("new.txt")), dir.File("new.txt"));
    // The wrong case must reach the existing Names.txt; a second file beside it would raise the
    // directory count below to 2.
    ASSERT_TRUE(ReplaceFile(dir.File("NAMES.TXT"), "a\r\nb\r\n"));
    EXPECT_EQ(dir.Read("Names.txt"), "a\r\nb\r\n");
    EXPECT_EQ(ListDirectory(dir.Path()).size(), 1u);  // no temporary left behind
    ASSERT_TRUE(AppendToFile(dir.File("names.TXT"), "c"));
    LineReader reader(dir.File("Names.txt"));
    std::string_view line;
    std::vector<std::string> lines;
    while (reader.Next(line)) lines.emplace_back(line);
    // The last line has no line ending, as c was appended without one, and must still be
    // delivered.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(ReplaceFile(dir.File("missing-dir/x.txt"), "x"));
}

}  // namespace
}  // namespace tribolog
