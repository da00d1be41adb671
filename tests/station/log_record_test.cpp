// A test record line read strictly into a TestRecord and written back: the reasons a line is no test, the typed
// values, and the reader held against the database's former line reader over generated lines.
#include "station/log_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace tribolog {
namespace {

// Tests ReadTestRecord and TestRecordLine against fixed lines, against each other and against a
// second reader in namespace former. That reader, ReadTestRow, finds the fields by counting from
// the end of the line, and TestRowLine writes its row back. LineMaker feeds both readers the same
// pseudo-random lines from fixed seeds, so a failure repeats on the next run. One comparison holds
// the reference to readings as written, a second relaxes that; the remaining tests go from random
// records to lines and back, and check the parser for times of day.
TEST(TestRecordReading, EveryFieldIsCheckedAsTheStationWritesIt) {
    const std::string head = "Doe, Jane           , ESD-1              , 03-15-2004, 08:00:00, ";
    struct Case {
        std::string rest;
        bool record;
    };
    for (const Case& c : std::vector<Case>{{"Wok, Lok, Rok, 01.25, 02.50, 03.75", true},
                                           {"Wok, L- , R- , 01.25, -, - ", true},
                                           {"Wlo, Lhi, Rok, -1.00, 100.00, 0.00", true},
                                           {"ComFail,  *,  *,  *,  *,  *,  *", true},
                                           {"Wok, Lok, Rok, 01.25, 02.50, 03.7", false},
                                           {"Wok, Lok, Rok, 01.25, 02.50, 0", false},
                                           {"Wok, Lok, Rok, 01.25, 02.50, ", false},
                                           {"Wok, Lok, Rok, 01.25, 02.5", false},
                                           {"Wok, Lok, Ro", false},
                                           {"ComFail,  *,  *,  *,  *,  *", false},
                                           {"Wxx, Lok, Rok, 01.25, 02.50, 03.75", false},
                                           {"Wok, Lok, Rok, 1.25, 02.50, 03.75", false}}) {
        const Result<TestRecord> record = ReadTestRecord(head + c.rest);
        EXPECT_EQ(record.Ok(), c.record) << c.rest;
        if (c.record) {
            // An accepted line has to come back byte for byte, blanks included, so the padding in
            // head and the blank after "L-" are part of the test.
            EXPECT_EQ(TestRecordLine(*record), head + c.rest) << c.rest;
        }
    }
    // Two lines run together. Counted from the end, the last fields form a complete test, so only
    // the date left among the name fields gives it away.
    EXPECT_FALSE(ReadTestRecord("Smith, John , ESD-1006 , 01-13-2027, " + head + "Wok, Lok, Rok, 01.25, 02.50, 03.75"));
    // This line has 12 fields. With date, time, three codes and three readings taken from the end,
    // the ID is the fourth field and the three before it are the name, commas included.
    const auto commas =
        ReadTestRecord("Smith, Jr., Al, ESD-1, 03-15-2004, 08:00:00, Wok, Lok, Rok, 01.25, 02.50, 03.75");
    ASSERT_TRUE(commas);
    EXPECT_EQ(commas->name, "Smith, Jr., Al");
}

TEST(TestRecordReading, ALineThatIsNoTestSaysWhy) {
    const std::string tail = ", 08:00:00, Wok, Lok, Rok, 01.25, 02.50, 03.75";
    // Each line has a single fault, so the reason does not depend on which check comes first.
    // "02-30-2027" has the form of a date but names no day; "2027-01-04" does not have the form at
    // all.
    for (const auto& [line, why] : std::vector<std::pair<std::string, std::string>>{
             {"Doe, Jane, A-1, 02-30-2027" + tail, "impossible date 02-30-2027"},
             {"Doe, Jane, A-1, 01-04-0000" + tail, "impossible date 01-04-0000"},
             {"Doe, Jane, A-1, 2027-01-04" + tail, "not a test line: no date where a test has one"},
             {"Doe, Jane, A-1, 01-04-2027, 24:00:00, Wok, Lok, Rok, 01.25, 02.50, 03.75", "impossible time 24:00:00"},
             {"Doe, Jane, A-1, 01-04-2027, 8:00:00, Wok, Lok, Rok, 01.25, 02.50, 03.75",
              "not a test line: no time where a test has one"},
             {"Doe, Jane, A-1, 01-04-2027, 08:00:00, Wok, Lok, Rok, 01.25, 02.50, 3.75",
              "not a test line: a reading \"3.75\""},
             // Leading zeros the writer never writes: the line was not written by the station as it stands.
             {"Doe, Jane, A-1, 01-04-2027, 08:00:00, Wok, Lok, Rok, 001.25, 02.50, 03.75",
              "not a test line: a reading \"001.25\""},
             {"Doe, Jane, A-1, 01-04-2027, 08:00:00, OK, Lok, Rok, 01.25, 02.50, 03.75",
              "not a test line: no status codes where a test has them"},
             {"Doe, Jane, A-1, 01-04-2027, 08:00:00, ComFail,  *,  *,  *,  *,  -,  *",
              "not a test line: a ComFail test without its six \"*\""},
             {" *, A-1, 01-04-2027" + tail, "not a test line: no name"},
             {"garbage", "not a test line: 1 field where a test has 11"}}) {
        const Result<TestRecord> record = ReadTestRecord(line);
        EXPECT_FALSE(record) << line;
        EXPECT_EQ(record.Message(), why) << line;
    }
}

TEST(TestRecordReading, FieldsAsValues) {
    const auto read = ReadTestRecord(
        "  Gómez, José        , ESD-7              , 12-31-2026, 23:59:58, Whi, L- , Rlo, 100.00, 00.00, -1.00\r\n");
    ASSERT_TRUE(read) << read.Message();
    TestRecord expected;
    expected.name = "Gómez, José";
    expected.id = "ESD-7";
    expected.date = Date{2026, 12, 31};
    expected.time = TimeOfDay{23, 59, 58};
    expected.Of(Strap::Wrist) = {StrapStatus::High, 100.0};
    // The exact value behind "00.00" is not fixed by this test, so the expected record borrows the
    // one that was read; the bounds below then check it separately.
    expected.Of(Strap::LeftHeel) = {StrapStatus::NotUsed, read->Of(Strap::LeftHeel).megohms};
    expected.Of(Strap::RightHeel) = {StrapStatus::Low, -1.0};
    EXPECT_EQ(*read, expected);
    // "00.00" is a reading above 0 that rounds to it: exactly 0 is written "0.00".
    ASSERT_TRUE(read->Of(Strap::LeftHeel).megohms);
    EXPECT_GT(*read->Of(Strap::LeftHeel).megohms, 0.0);
    // Below half of 0.01, so rounding to two decimals still gives zero.
    EXPECT_LT(*read->Of(Strap::LeftHeel).megohms, 0.005);

    const auto comFail = ReadTestRecord("Doe, Jane, ESD-1, 01-04-2027, 07:00:00, ComFail,  *,  *,  *,  *,  *,  *");
    ASSERT_TRUE(comFail);
    EXPECT_TRUE(comFail->comFail);
    // A ComFail test carries no outcome: its straps stay at their defaults, and the line is
    // written from the flag.
    EXPECT_EQ(comFail->Of(Strap::Wrist), StrapOutcome{});
    EXPECT_EQ(TestRecordLine(*comFail),
              "Doe, Jane           , ESD-1              , 01-04-2027, 07:00:00, ComFail,  *,  *,  *,  *,  *,  *");
}

// ---- The database's line reader and writer as they were before the typed record, kept as the reference ----

namespace former {

// Holds the fields as text, without numbers, so that a comparison with a TestRecord also tests how
// the record spells its values.
struct TestRow {
    // testedAt reads "2004-03-15 08:00:00", with the date turned round from the log's
    // month-day-year.
    std::string employee, employeeId, testedAt;
    std::string wristResult, leftResult, rightResult, wristReading, leftReading, rightReading;
};

// Takes exactly count decimal digits, no sign and no blank. The callers ask for at most four, so
// value cannot overflow. After a false result value may hold the digits read before the bad one:
// "1a" leaves 1.
bool Digits(std::string_view text, size_t count, int& value) {
    if (text.size() != count) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool IsDateText(std::string_view date, Date& d) {
    if (date.size() != 10 || date[2] != '-' || date[5] != '-') return false;
    // The order matters: month, day and year are parsed into d before IsValid looks at it.
    // "02-30-2027" passes the digit checks and fails there; the year 0000 fails at the latest on
    // the last condition.
    return Digits(date.substr(0, 2), 2, d.month) && Digits(date.substr(3, 2), 2, d.day) &&
           Digits(date.substr(6, 4), 4, d.year) && d.IsValid() && d.year >= 1;
}

// An empty result means failure, with the reason in why. The date is judged before the time, so a
// line with both wrong is reported for its date.
std::string Timestamp(std::string_view date, std::string_view time, std::string& why) {
    Date d;
    int hour = 0, minute = 0, second = 0;
    if (!IsDateText(date, d)) {
        // The form is checked once more without IsValid, to tell an impossible date from a field
        // that is no date at all.
        const bool shaped = date.size() == 10 && date[2] == '-' && date[5] == '-' &&
                            Digits(date.substr(0, 2), 2, d.month) && Digits(date.substr(3, 2), 2, d.day) &&
                            Digits(date.substr(6, 4), 4, d.year);
        why = shaped ? "impossible date " + std::string(date) : "not a test line: no date where a test has one";
        return {};
    }
    const bool shaped = time.size() == 8 && time[2] == ':' && time[5] == ':' && Digits(time.substr(0, 2), 2, hour) &&
                        Digits(time.substr(3, 2), 2, minute) && Digits(time.substr(6, 2), 2, second);
    // "24:00:00" has the form and fails on its hour, so it is impossible; "8:00:00" is one
    // character short and counts as no time.
    if (!shaped || hour > 23 || minute > 59 || second > 59) {
        why = shaped ? "impossible time " + std::string(time) : "not a test line: no time where a test has one";
        return {};
    }
    // Year, month and day are cut out of the checked text: "03-15-2004" and "08:00:00" give
    // "2004-03-15 08:00:00".
    return std::string(date.substr(6, 4)) + "-" + std::string(date.substr(0, 2)) + "-" +
           std::string(date.substr(3, 2)) + " " + std::string(time);
}

bool IsStatusCode(std::string_view field, char strap) {
    // The empty test has to come first, since field[0] on an empty view is undefined.
    if (field.empty() || field[0] != strap) return false;
    const std::string_view rest = field.substr(1);
    // Fields arrive here trimmed, so the "L- " of the file is compared as "L-".
    return rest == "ok" || rest == "lo" || rest == "hi" || rest == "-";
}

// The one rule the typed record adds: a reading is taken only in the form the writer writes it, so the record
// writes back the line it was read from. Stated plainly: two decimals, two digits before the point with no
// leading zero beyond them, and the C library's rounding of the value giving the same text.
bool WrittenAsTheWriterWritesIt(std::string_view field) {
    // "-", "-1.00" and "0.00" do not fit the pattern below and have to be let through here.
    if (field == "-" || field == "-1.00" || field == "0.00" || field == "00.00") return true;
    // "01.25" and "100.00" match; "1.25" lacks its zero, and "001.25" and "0100.00" have one too
    // many. The regex is static because it is built once and used for thousands of lines.
    static const std::regex shape(R"(^(0[0-9]|[1-9][0-9]+)\.[0-9][0-9]$)");
    const std::string text(field);
    // At most 300 characters keep the value finite and its printed form well inside the 400 byte
    // buffer, so the length snprintf returns is what it wrote.
    if (!std::regex_match(text, shape) || text.size() > 300) return false;
    std::string again(400, '\0');
    again.resize(
        static_cast<size_t>(std::snprintf(again.data(), again.size(), "%.2f", std::strtod(text.c_str(), nullptr))));
    // printf writes 1.25 as "1.25", with the point at index 1; the log has "01.25".
    if (again.find('.') == 1) again.insert(0, "0");
    // Catches numbers a double cannot hold: "9007199254740993.00" is 2^53 + 1, prints as
    // "9007199254740992.00" and is refused.
    return again == text;
}

// With asWritten false only the looser form is checked, two or more digits, a point and two
// digits, so "001.25" is a reading; with true it is refused.
bool IsReadingText(std::string_view field, bool asWritten) {
    if (asWritten && !WrittenAsTheWriterWritesIt(field)) return false;
    if (field == "-" || field == "-1.00" || field == "0.00") return true;
    const size_t point = field.find('.');
    // npos is tested first, or point + 3 would wrap round. "1.25" fails with its point at 1, and
    // "12.345" because its length is 6 and not 5.
    if (point == std::string_view::npos || point < 2 || field.size() != point + 3) return false;
    for (size_t i = 0; i < field.size(); ++i) {
        // A second point fails here too, since only the first one is skipped.
        if (i != point && (field[i] < '0' || field[i] > '9')) return false;
    }
    return true;
}

// The result is false on purpose, so that a check can set the reason and leave the reader in one
// return statement.
bool NoTest(std::string& why, const std::string& what) {
    why = "not a test line: " + what;
    return false;
}

// As before, but the name and ID kept in Windows-1252 (the conversion stayed with the database).
bool ReadTestRow(std::string_view line, TestRow& row, std::string& why, bool asWritten) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // The fields are views into the caller's line; what has to last is copied into the strings of
    // the row.
    std::vector<std::string_view> fields;
    size_t start = 0;
    auto trim = [](std::string_view t) {
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
        return t;
    };
    while (true) {
        const size_t comma = line.find(',', start);
        // When no comma is left, the count npos makes substr take the rest of the line. An empty
        // line thus gives one empty field, and a comma at the end gives an empty last field.
        fields.push_back(trim(line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    const size_t n = fields.size();
    size_t dateAt;
    // Eleven is the least: one name field, ID, date, time, ComFail and six "*". Positions are
    // counted from the end because the name may contain commas of its own.
    if (n >= 11 && fields[n - 7] == "ComFail") {
        // For "Doe, Jane, ESD-1, 03-15-2004, 08:00:00, ComFail" and six "*", n is 12: ComFail is
        // field 5, the date field 3 and the ID field 2.
        dateAt = n - 9;
        for (size_t i = n - 6; i < n; ++i) {
            if (fields[i] != "*") return NoTest(why, "a ComFail test without its six \"*\"");
        }
        // The row is filled before date and name have been checked, so after a false result its
        // contents mean nothing.
        row.wristResult = "ComFail";
        for (std::string* field :
             {&row.leftResult, &row.rightResult, &row.wristReading, &row.leftReading, &row.rightReading}) {
            field->assign(1, '*');
        }
    } else if (n >= 10) {
        // Without ComFail there are three codes and three readings after the time, so a "Doe,
        // Jane" line has 11 fields with its date in field 3. A name without a comma gives 10, the
        // least accepted.
        dateAt = n - 8;
        // The letter is tied to the position: "Wok" in the place of the left heel is refused
        // although it is a valid code elsewhere.
        if (!IsStatusCode(fields[n - 6], 'W') || !IsStatusCode(fields[n - 5], 'L') ||
            !IsStatusCode(fields[n - 4], 'R')) {
            return NoTest(why, "no status codes where a test has them");
        }
        for (size_t i = n - 3; i < n; ++i) {
            // The message quotes the first bad reading from the left, trimmed, and ReadTestRecord
            // has to pick the same one.
            if (!IsReadingText(fields[i], asWritten))
                return NoTest(why, "a reading \"" + std::string(fields[i]) + "\"");
        }
        row.wristResult = fields[n - 6];
        row.leftResult = fields[n - 5];
        row.rightResult = fields[n - 4];
        row.wristReading = fields[n - 3];
        row.leftReading = fields[n - 2];
        row.rightReading = fields[n - 1];
    } else {
        return NoTest(why, std::to_string(n) + (n == 1 ? " field" : " fields") + " where a test has 11");
    }
    row.testedAt = Timestamp(fields[dateAt], fields[dateAt + 1], why);
    if (row.testedAt.empty()) return false;
    // n is at least 10, or 11 with ComFail, so dateAt is at least 2 and idAt at least 1: there is
    // always a field for the name.
    const size_t idAt = dateAt - 1;
    Date date;
    for (size_t i = 0; i < idAt; ++i) {
        // Only a date that exists counts, so "02-30-2027" is let through as part of a name while
        // "03-15-2004" is refused.
        if (IsDateText(fields[i], date))
            return NoTest(why, "a date in the name (a line cut short, another written on)");
    }
    size_t nameEnd = 0;
    // Steps over idAt commas, which leaves nameEnd just past the comma that ends the name. In
    // "Smith, Jr., Al, ESD-1" the third comma is at 14, nameEnd becomes 15, and the first 14
    // characters are the name with its own commas and blanks intact.
    for (size_t i = 0; i < idAt; ++i) nameEnd = line.find(',', nameEnd) + 1;
    const std::string_view name = trim(line.substr(0, nameEnd - 1));
    if (name.empty() || name == "*") return NoTest(why, "no name");
    row.employee = name;
    // The ID is taken as it stands, even when it is empty; no check above looks at it.
    row.employeeId = fields[idAt];
    return true;
}

std::string Padded(std::string text, size_t width) {
    // The width is a minimum: a longer name is written whole and moves the rest of the line to the
    // right.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string TestRowLine(const TestRow& r) {
    std::string line = Padded(r.employee, 20) + ", " + Padded(r.employeeId, 19) + ", ";
    // The positions rely on the fixed layout of testedAt: in "2004-03-15 08:00:00" the month
    // starts at 5, the day at 8 and the time at 11.
    line += r.testedAt.substr(5, 2) + "-" + r.testedAt.substr(8, 2) + "-" + r.testedAt.substr(0, 4) + ", " +
            r.testedAt.substr(11) + ", ";
    if (r.wristResult == "ComFail") return line + "ComFail,  *,  *,  *,  *,  *,  *";
    // Codes are three wide, so "L-" gets back the blank that trimming took away.
    auto code = [](const std::string& c) { return c.size() == 2 ? c + " " : c; };
    // Only the last reading gets a blank after "-"; the other two are followed directly by the
    // comma, as in "01.25, -, - ".
    return line + code(r.wristResult) + ", " + code(r.leftResult) + ", " + code(r.rightResult) + ", " + r.wristReading +
           ", " + r.leftReading + ", " + (r.rightReading == "-" ? "- " : r.rightReading);
}

}  // namespace former

// Generated lines: each field drawn from forms the station writes and forms it does not (cut short, out of range,
// blank, padded, shifted), the name with none to two commas of its own (or none at all), one field now and then left
// out or one put in at any position, some lines cut at any byte.
class LineMaker {
public:
    explicit LineMaker(unsigned seed) : random_(seed) {}

    std::string Next() {
        std::vector<std::string> fields;
        // One line in ten has no name field at all; the others have one to three parts, so the
        // readers must find the ID at different positions.
        const int nameParts = Pick(10) == 0 ? 0 : 1 + Pick(3);
        for (int i = 0; i < nameParts; ++i) fields.push_back(From(kNameParts));
        fields.push_back(From(kIds));
        fields.push_back(From(kDates));
        fields.push_back(From(kTimes));
        if (Pick(8) == 0) {
            // One in six of these lines has an ordinary code where ComFail belongs, followed by
            // the "*" fields, and so must be refused.
            fields.push_back(Pick(6) == 0 ? From(kCodes) : "ComFail");
            for (int i = 0; i < 6; ++i) fields.push_back(Pick(10) == 0 ? From(kReadings) : " *");
        } else {
            for (char strap : {'W', 'L', 'R'}) {
                std::string code = From(kCodes);
                // Puts in the letter of the strap: "?lo" becomes "Llo" for 'L'. An entry without
                // "?", such as "Wok", stays as it is and is wrong for the other two straps.
                for (char& c : code) c = c == '?' ? strap : c;
                fields.push_back(code);
            }
            for (int i = 0; i < 3; ++i) fields.push_back(From(kReadings));
        }
        // At least nine fields have been added by now, three before the outcome and six or more
        // for it, so there is always one to erase.
        if (Pick(6) == 0) fields.erase(fields.begin() + Pick(static_cast<int>(fields.size())));
        // The + 1 lets the extra field also go after the last one.
        if (Pick(8) == 0) fields.insert(fields.begin() + Pick(static_cast<int>(fields.size()) + 1), From(kAnyField));
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : Pick(3) == 0 ? "," : ", ") + fields[i];
        // The new length runs from 0 to the full size, so the line may become empty or stay whole.
        if (Pick(12) == 0) line.resize(static_cast<size_t>(Pick(static_cast<int>(line.size()) + 1)));
        if (Pick(5) == 0) line += Pick(2) == 0 ? "\r\n" : "\r";
        return line;
    }

private:
    // Gives 0 to n - 1, so n must be at least 1: the distribution needs a range that is not empty.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // The first half of each list is what the station writes: drawn 15 times in 16, so about half the lines are tests
    // and the others mostly miss by one field.
    const std::string& From(const std::vector<std::string>& list) {
        // Rounded up, so a list of 15 has 8 entries in its first half and one of 13 has 7. The
        // order of the lists below therefore matters: moving an entry changes how often it is
        // drawn.
        const int good = static_cast<int>(list.size() + 1) / 2;
        // The sixteenth draw covers the whole list and may still hit the first half, so an entry
        // from the second half of a ten-item list comes up about once in 32 draws.
        return Pick(16) != 0 ? list[static_cast<size_t>(Pick(good))]
                             : list[static_cast<size_t>(Pick(static_cast<int>(list.size())))];
    }

    std::mt19937 random_;
    // "\xC9" is a single byte above ASCII and not UTF-8 by itself, so the readers must pass names
    // through as bytes. "03-15-2004" sets off the rule against dates in a name.
    const std::vector<std::string> kNameParts{"Doe", " Jane           ", "\xC9lise", " Smith Jr. ", "van der Berg", "",
                                              "*",   "03-15-2004",       " \t",      "02-30-2027"};
    const std::vector<std::string> kIds{
        "ESD-1", "1234567890123456789", " ESD-1006          ", "7", "", " ", "01-04-2027", "a\tb"};
    const std::vector<std::string> kDates{
        "03-15-2004", " 01-04-2027", "12-31-9999", "02-29-2024", "01-01-0001", "10-10-2010", "02-30-2027", "01-04-0000",
        "2027-01-04", "3-15-2004",   "13-01-2020", "",           "00-10-2020", "02-29-2023", "ab-cd-efgh"};
    const std::vector<std::string> kTimes{"08:00:00", "23:59:59", "00:00:00",   " 12:30:45 ", "07:05:09",
                                          "24:00:00", "8:00:00",  "12:60:00",   "12:00",      "",
                                          "ab:cd:ef", "12:00:60", "12:00:00:00"};
    // "?" stands for the strap's own letter.
    const std::vector<std::string> kCodes{"?ok", "?lo", "?hi", "?- ", "?-",      " ?ok", "Wok",
                                          "?",   "?xx", "",    "OK",  "ComFail", "?ok ?"};
    // The 39-digit entry is the largest float; a double holds it exactly, so it survives the round
    // trip that "9007199254740993.00" does not.
    const std::vector<std::string> kReadings{"01.25",
                                             "100.00",
                                             "-1.00",
                                             "0.00",
                                             "00.00",
                                             "00.50",
                                             "99.99",
                                             "1000.00",
                                             "-",
                                             "- ",
                                             "340282346638528859811704183484516925440.00",
                                             "001.25",
                                             "000.00",
                                             "0100.00",
                                             "1.25",
                                             "02.1",
                                             "0",
                                             "",
                                             "*",
                                             "12.345",
                                             "1.2.3",
                                             "-0.50",
                                             "9007199254740993.00",
                                             " 5.5",
                                             "00.5"};
    const std::vector<std::string> kAnyField{"Doe", "ESD-1", "03-15-2004", "08:00:00", "Wok", "01.25", "", "*"};
};

TEST(TestRecordReading, ReadsAsTheFormerReaderWithReadingsAsWritten) {
    LineMaker lines(20270104);
    for (int i = 0; i < 20000; ++i) {
        const std::string line = lines.Next();
        former::TestRow row;
        std::string why;
        const bool isTest = former::ReadTestRow(line, row, why, true);
        const Result<TestRecord> record = ReadTestRecord(line);
        // ASSERT, because the comparisons below read *record, which is there only when both
        // readers accept the line.
        ASSERT_EQ(record.Ok(), isTest) << line << "\n" << why << "\n" << record.Message();
        if (!isTest) {
            // The reasons have to agree as well, so on lines with several faults ReadTestRecord
            // must meet them in the same order as the reference.
            EXPECT_EQ(record.Message(), why) << line;
            continue;
        }
        const TestRecord& r = *record;
        EXPECT_EQ(r.name, row.employee) << line;
        EXPECT_EQ(r.id, row.employeeId) << line;
        EXPECT_EQ(FormatIsoDate(r.date) + " " + FormatHhMmSs(r.time), row.testedAt) << line;
        if (r.comFail) {
            // For ComFail the one result is enough here; the written lines compared below cover
            // the "*" fields.
            EXPECT_EQ(row.wristResult, "ComFail") << line;
        } else {
            EXPECT_EQ(StatusCode(Strap::Wrist, r.Of(Strap::Wrist).status), row.wristResult) << line;
            EXPECT_EQ(StatusCode(Strap::LeftHeel, r.Of(Strap::LeftHeel).status), row.leftResult) << line;
            EXPECT_EQ(StatusCode(Strap::RightHeel, r.Of(Strap::RightHeel).status), row.rightResult) << line;
            EXPECT_EQ(ReadingText(r.Of(Strap::Wrist).megohms), row.wristReading) << line;
            EXPECT_EQ(ReadingText(r.Of(Strap::LeftHeel).megohms), row.leftReading) << line;
            EXPECT_EQ(ReadingText(r.Of(Strap::RightHeel).megohms), row.rightReading) << line;
        }
        // Written back as the database wrote its rows back, and read again as the same record.
        const std::string written = TestRecordLine(r);
        // The two writers share no code: one formats typed values, the other puts the kept text
        // back together.
        EXPECT_EQ(written, former::TestRowLine(row)) << line;
        const Result<TestRecord> again = ReadTestRecord(written);
        ASSERT_TRUE(again) << written;
        EXPECT_EQ(*again, r) << written;
    }
}

// Readings the former reader took that no writer writes are the only lines it read and this one does not.
TEST(TestRecordReading, ReadingsNoWriterWritesAreTheOnlyDeparture) {
    // Another seed than in the test above, so this comparison sees other lines.
    LineMaker lines(4242);
    for (int i = 0; i < 20000; ++i) {
        const std::string line = lines.Next();
        former::TestRow row;
        std::string why, strictWhy;
        const bool before = former::ReadTestRow(line, row, why, false);
        const bool now = ReadTestRecord(line).Ok();
        if (before && !now) {
            former::TestRow strict;
            // Reads the line again under the strict rule only to learn the reason, which must be a
            // reading and nothing else.
            former::ReadTestRow(line, strict, strictWhy, true);
            // rfind with position 0 can match only at the very start, so this asks whether the
            // reason begins with that text.
            EXPECT_EQ(strictWhy.rfind("not a test line: a reading \"", 0), 0u) << line;
        }
        // The other direction has no exception: a line refused by the looser rule must not be a
        // test for ReadTestRecord.
        EXPECT_FALSE(now && !before) << line;
    }
}

// The line of every record the station writes reads back as that record (and the same line).
TEST(TestRecordReading, EveryWrittenLineReadsBack) {
    std::mt19937 random(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const StrapStatus statuses[] = {StrapStatus::Good, StrapStatus::Low, StrapStatus::High, StrapStatus::NotUsed};
    // 0.004999 and 0.005 lie on either side of the step from 0.00 to 0.01, and 0 is there because
    // it is written differently from a value that merely rounds to it. The pick(15) below must
    // match the number of values.
    const double values[] = {0,    0.001,     0.004999, 0.005, 0.3,
                             1.25, 10.999,    99.98,    99.99, 100,
                             1000, 123456.78, -0.5,     -1,    3.4028234663852886e38};
    for (int i = 0; i < 4000; ++i) {
        TestRecord r;
        // The first part alone may have 24 letters, more than the 20 the name is padded to, so
        // names that push the columns along are covered too.
        r.name = std::string(1 + pick(24), static_cast<char>('A' + pick(26))) + ", " + (pick(2) ? "Jos\xE9" : "Al");
        r.id = "ESD-" + std::to_string(pick(100000));
        // Days stop at 28, which exists in any month, so no impossible date is made.
        r.date = Date{1 + pick(9999), 1 + pick(12), 1 + pick(28)};
        r.time = TimeOfDay{pick(24), pick(60), pick(60)};
        r.comFail = pick(10) == 0;
        if (!r.comFail) {
            for (StrapOutcome& strap : r.straps) {
                strap.status = statuses[pick(4)];
                // One reading in five stays unset. A third of the others are scaled by a factor
                // between 1 and about 2, which gives values with more decimals than the line can
                // hold.
                if (pick(5) != 0) strap.megohms = values[pick(15)] * (pick(3) == 0 ? 1.0 + pick(1000) / 997.0 : 1.0);
            }
        }
        const std::string line = TestRecordLine(r);
        const Result<TestRecord> read = ReadTestRecord(line);
        ASSERT_TRUE(read) << line << ": " << read.Message();
        // The lines are compared and not the records, because two decimals lose part of a reading:
        // what was 0.004999 cannot come back as such. Name, date and time lose nothing and are
        // compared directly.
        EXPECT_EQ(TestRecordLine(*read), line);
        EXPECT_EQ(read->name, r.name);
        EXPECT_EQ(read->date, r.date);
        EXPECT_EQ(read->time, r.time);
    }
}

// One reader of a time of day; its rule says how many digits and whether the seconds are there.
TEST(TimeText, OneReaderItsRulesAsParameters) {
    const TimeTextRule anyDigits{};
    const TimeTextRule withSeconds{TimeDigits::OneOrTwo, TimeSeconds::Required};
    struct Case {
        const char* text;
        // The expected results under three rules: any digits with optional seconds, seconds
        // required, and the form the station writes. "7:30:15" passes the first two and fails the
        // third for its single digit.
        std::optional<TimeOfDay> any, seconds, written;
        // The form alone, without the range: "24:00:00" has the written shape although it is no
        // time of day.
        bool writtenShape;
    };
    const TimeOfDay t73000{7, 30, 0}, t73015{7, 30, 15}, t235959{23, 59, 59};
    const Case cases[] = {
        {"7:30", t73000, std::nullopt, std::nullopt, false},
        {"07:30", t73000, std::nullopt, std::nullopt, false},
        {"7:30:15", t73015, t73015, std::nullopt, false},
        {"07:30:15", t73015, t73015, t73015, true},
        {"23:59:59", t235959, t235959, t235959, true},
        {"24:00:00", std::nullopt, std::nullopt, std::nullopt, true},
        {"12:60", std::nullopt, std::nullopt, std::nullopt, false},
        {"12:00:60", std::nullopt, std::nullopt, std::nullopt, true},
        {"007:30", std::nullopt, std::nullopt, std::nullopt, false},
        {"7:", std::nullopt, std::nullopt, std::nullopt, false},
        {"7", std::nullopt, std::nullopt, std::nullopt, false},
        {":30", std::nullopt, std::nullopt, std::nullopt, false},
        {"07:30:", std::nullopt, std::nullopt, std::nullopt, false},
        {"07:30:15:00", std::nullopt, std::nullopt, std::nullopt, false},
        {" 07:30", std::nullopt, std::nullopt, std::nullopt, false},
        {"07.30", std::nullopt, std::nullopt, std::nullopt, false},
        {"", std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTimeText(c.text), c.any) << c.text;
        // The same as the call above with the rule spelled out, which pins the default argument to
        // a default TimeTextRule.
        EXPECT_EQ(ParseTimeText(c.text, anyDigits), c.any) << c.text;
        EXPECT_EQ(ParseTimeText(c.text, withSeconds), c.seconds) << c.text;
        EXPECT_EQ(ParseTimeText(c.text, kWrittenTime), c.written) << c.text;
        EXPECT_EQ(HasTimeShape(c.text, kWrittenTime), c.writtenShape) << c.text;
    }
}

}  // namespace
}  // namespace tribolog
