// The log reports' fast paths against the plain reading of the report rules, over thousands of seeded generated
// records: the fields of a record (the date found from one look at its first bytes), the aligned results written
// in place, the name column, and the daily and individual logs made in parts on every core, compared byte for byte
// with the files the plain rules give.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/date_formats.h"
#include "base/line_parts.h"
#include "reports/daily_log.h"
#include "reports/name_column.h"
#include "reports/report_fixture.h"
#include "station/log_record_fields.h"
#include "support/plain_readers.h"

namespace tribolog {
namespace {

namespace plain = test::plain;

// Counts each mismatch but keeps the text of the first five only, so a rule broken for thousands
// of records still gives a readable failure message.
struct Differences {
    int count = 0;
    std::string shown;
    void Add(const std::string& what) {
        if (++count <= 5) shown += what + "\n";
    }
};

// The result fields as the text reports align them, rule after rule.
std::string PlainAlignedRest(std::string rest) {
    // Only the first "Fail" goes: " ComFail" becomes " Com", as wide as " Wok", while in " Fail,
    // Fail" the second one stays.
    if (const size_t fail = rest.find("Fail"); fail != std::string::npos) rest.erase(fail, 4);
    size_t a = 0;  // the position the rules call 1
    // Up to six fields are padded, each needing a comma after it, so the last value of a normal
    // record keeps its width. In "08:00:00,Wok,Lok,Rok,1,2,3" the time is wide enough, "Wok"
    // becomes "Wok " and "1" gets six blanks before it.
    for (int k = 0; k < 6; ++k) {
        const size_t comma = rest.find(',', a + 1);
        if (comma == std::string::npos) break;
        const size_t wanted = k < 4 ? 5 : 8;
        // The first four fields get their blanks before the closing comma, so text stays left
        // aligned; the next two get them after the opening comma, so numbers align right.
        if (comma - a < wanted) rest.insert(k < 4 ? comma : a + 1, wanted - (comma - a), ' ');
        // The padding has moved the closing comma, so it is searched for again; the old position
        // would make the next width wrong.
        a = rest.find(',', a + 1);
    }
    return rest;
}

// The result is 39 characters wide for any input. The three texts may take 34 together, which
// leaves at least one blank before the Id.
std::string PlainNameColumn(std::string last, std::string first, std::string id) {
    auto l = [&] { return last.size(); };
    auto f = [&] { return first.size(); };
    auto i = [&] { return id.size(); };
    auto cut = [](std::string& text, size_t length) { text = text.substr(0, length); };
    if (l() + f() + i() > 34) {
        // The Id is cut first, and to 17 at most, so that at least 8 characters remain for
        // whichever name is cut next.
        if (i() > 17) cut(id, 17);
        if (l() + f() + i() > 34) {
            // A short last name stays whole and the first name gives way: "Doe",
            // "Maximilianus-Johannes" and a 17 character Id leave 34 - 3 - 17 = 14,
            // "Maximilianus-J".
            if (f() > 9 && l() <= 9) {
                cut(first, 34 - l() - i());
            } else {
                // With both names long, "Abercrombie-Fitzgerald", "Maximiliane" and "12-0457" (22
                // + 11 + 7 = 40) become 9 for the first name and 34 - 9 - 7 = 18 for the last.
                if (f() > 9) cut(first, 9);
                cut(last, 34 - f() - i());
            }
        }
    }
    // The cuts above must bring the sum to 34 or less; the count is unsigned, and a sum over 35
    // would wrap round to a huge number of blanks.
    return " " + last + ", " + first + std::string(35 - l() - f() - i(), ' ') + id + " ";
}

// The first four fields are trimmed. `head` keeps the first three as the log spells them, with
// their commas; `rest` is all that follows the fourth comma, blanks and further commas included.
struct PlainLogLine {
    std::string last, first, id, dateText, head, rest;
};

// A record of the daily and individual logs: four commas, none of the first four fields empty (blanks count), a
// last name other than "*".
std::optional<PlainLogLine> PlainSplit(const std::string& line) {
    const std::vector<std::string> f = plain::Split(line, ',');
    if (f.size() < 5) return std::nullopt;
    // Tested before trimming, so a last name of one blank passes here although
    // ReadTestRecordFields refuses it.
    for (size_t k = 0; k < 4; ++k) {
        if (f[k].empty()) return std::nullopt;
    }
    PlainLogLine p{plain::Trim(f[0]), plain::Trim(f[1]), plain::Trim(f[2]), plain::Trim(f[3]), "", ""};
    if (p.last == "*") return std::nullopt;
    p.head = plain::Trim(f[0] + "," + f[1] + "," + f[2] + ",");
    for (size_t k = 4; k < f.size(); ++k) p.rest += (k > 4 ? "," : "") + f[k];
    return p;
}

// A generated log record: names of every length, Ids with and without a work group, dates of the few days reported
// and others (also malformed), results as the station writes them, "ComFail", short and malformed lines.
std::string GeneratedRecord(std::mt19937& random) {
    static const char* const kLast[] = {
        "Doe", "D", "*", "", " ", "Abercrombie-Fitzgerald", "Li", "G\xf3mez", "VeryLongLastNameOfSomebody"};
    static const char* const kFirst[] = {"Jane", "", "Maximiliane", "Maximilianus-Johannes", "Al", " Bo "};
    static const char* const kIds[] = {"12-0457", "12-",      "120-457", "12",
                                       "A12-3",   "ESD-1234", "",        "AB-1234567890123456789"};
    static const char* const kDates[] = {"01-14-2004",  "01-15-2004", "01-15-2004", "01-16-2004",  "1/15/04",
                                         "01-15-2004x", "13-45-2004", "",           "01-15-2004 ", "01-10-2004"};
    static const char* const kResults[] = {
        " 14:05:09, Wok, Lok, Rhi, 01.25, 12.50, 100.00",
        " 07:58:12, Wok, L- , R- , 01.25, -, - ",
        " 07:58:12, ComFail,  *,  *,  *,  *,  *,  *",
        "08:00:00,Wok,Lok,Rok,1,2,3",
        " 08:00:00, Whi, Llo, Rok, 123456.00, 0.00, 1.00, extra, fields",
        " 08:00:00",
        "",
        " 08:00:00, Fail, Fail, Wok, 1.00, 2.00, 3.00",
        ",,,,,,,",
        " 08:00:00, Wok, Lok, Rok, 01.00, 02.00, 03.00                                                           long"};
    // Each modulus is the length of its list and must change with it. Values listed twice, such as
    // 01-15-2004, come up more often.
    std::string last = kLast[random() % 9], first = kFirst[random() % 6], id = kIds[random() % 8];
    if (random() % 2) last.resize(std::max<size_t>(last.size(), 20), ' ');
    if (random() % 2) id.resize(std::max<size_t>(id.size(), 19), ' ');
    std::string line = last + ", " + first + (random() % 2 ? "" : "   ") + ", " + id + ", " + kDates[random() % 10] +
                       "," + kResults[random() % 10];
    // One record in ten is cut at a random place, anywhere from an empty line to the full length.
    if (random() % 10 == 0) line.resize(random() % (line.size() + 1));
    return line;
}

TEST(LogReportDifferential, RecordFieldsAlignedResultsAndNameColumnsAsThePlainRulesGiveThem) {
    std::mt19937 random(6);
    Differences d;
    for (int i = 0; i < 8000; ++i) {
        const std::string line = GeneratedRecord(random);
        const std::vector<std::string> f = plain::Split(line, ',');

        const std::string dateField = f.size() >= 4 ? plain::Trim(f[3]) : "";
        if (TestRecordDateField(line) != dateField) d.Add("TestRecordDateField [" + line + "]");

        TestRecordFields fields;
        const bool record = ReadTestRecordFields(line, fields);
        auto field = [&](size_t k) { return k < f.size() ? plain::Trim(f[k]) : std::string(); };
        // This reader wants a last name that is not empty after trimming, and asks for no number
        // of commas; missing fields count as empty.
        const bool plainRecord = !field(0).empty() && field(0) != "*";
        if (record != plainRecord) {
            d.Add("ReadTestRecordFields record or not [" + line + "]");
        } else if (record) {
            // After "ComFail" the left and right results must come back empty, although the record
            // has "*" in their places.
            const bool comFail = field(5) == "ComFail";
            if (fields.FirstName != field(1) || fields.Id != field(2) || fields.Date != field(3) ||
                fields.Time != field(4) || fields.Wrist != field(5) || fields.Left != (comFail ? "" : field(6)) ||
                fields.Right != (comFail ? "" : field(7))) {
                d.Add("ReadTestRecordFields [" + line + "]");
            }
        }

        LogLineParts parts;
        const auto plainParts = PlainSplit(line);
        if (SplitLogLine(line, parts) != plainParts.has_value()) {
            d.Add("SplitLogLine record or not [" + line + "]");
            continue;
        }
        if (!plainParts) continue;
        if (parts.LastName != plainParts->last || parts.FirstName != plainParts->first || parts.Id != plainParts->id ||
            parts.DateText != plainParts->dateText || parts.Head != plainParts->head ||
            parts.Rest != plainParts->rest) {
            d.Add("SplitLogLine [" + line + "]");
        }
        // Both sides get the plain `rest`, so a mistake in SplitLogLine is not reported a second
        // time as one of alignment.
        if (AlignLogLineRest(plainParts->rest) != PlainAlignedRest(plainParts->rest)) {
            d.Add("aligned [" + plainParts->rest + "]\n  fast:  [" + AlignLogLineRest(plainParts->rest) +
                  "]\n  plain: [" + PlainAlignedRest(plainParts->rest) + "]");
        }
        if (FormatNameColumn(plainParts->last, plainParts->first, plainParts->id) !=
            PlainNameColumn(plainParts->last, plainParts->first, plainParts->id)) {
            d.Add("name column [" + line + "]\n  fast:  [" +
                  FormatNameColumn(plainParts->last, plainParts->first, plainParts->id) + "]\n  plain: [" +
                  PlainNameColumn(plainParts->last, plainParts->first, plainParts->id) + "]");
        }
    }
    EXPECT_EQ(d.count, 0) << d.shown;
}

// The daily or individual log of `text` as the report rules make it, line by line.
void PlainLogReport(const std::string& text, const Date& first, const Date& last, const std::string& group,
                    const std::string& name, const DateFormats& formats, std::string& txt, std::string& csv) {
    for (const std::string& line : plain::Lines(text, LineReader::kMaxLineLength)) {
        const auto p = PlainSplit(line);
        if (!p) continue;
        const auto date = plain::ParseDateText(p->dateText, 2004);
        if (!date) continue;
        // The first record past the last day ends the report, even if days in range follow. This
        // stands before the group and name filters, so a record of another group ends it too; one
        // with an unreadable date does not.
        if (*date > last) break;
        if (*date < first) continue;
        if (!group.empty() && p->id.substr(0, p->id.find('-')) != group) continue;
        // Without a hyphen the line above compares the whole Id, so Id "12" would pass for group
        // "12"; it belongs to no group.
        if (!group.empty() && p->id.find('-') == std::string::npos) continue;
        // Compared in full and by case, before any cut for the column: "DOE, JANE" does not find
        // "Doe, Jane".
        if (!name.empty() && name != p->last + ", " + p->first) continue;
        const std::string shortDate = formats.ShortDate(*date);
        // The CSV line keeps the record's own spacing; only the text line gets cut names and
        // aligned results. Both show the date rewritten in the short format.
        csv += p->head + " " + shortDate + ", " + p->rest + "\r\n";
        txt += PlainNameColumn(p->last, p->first, p->id) + ", " + shortDate + ", " + PlainAlignedRest(p->rest) + "\r\n";
    }
}

TEST(LogReportDifferential, DailyAndIndividualLogsMadeInPartsAreThePlainFilesByteForByte) {
    std::mt19937 random(7);
    Differences d;
    for (int run = 0; run < 150; ++run) {
        test::ReportFixture fx;
        std::string text;
        const int records = static_cast<int>(random() % 300);
        static const char* const kEnds[] = {"\r\n", "\r\n", "\n", "\r"};
        for (int i = 0; i < records; ++i) text += GeneratedRecord(random) + kEnds[random() % 4];
        // Mostly in date order, as the log is kept, so the report reads on to its last day.
        fx.WriteLog(text);
        // Drawn anew for each run, so that the parts meet at different places in the log.
        SetLinePartSizes({1 + random() % 2000, 1 + static_cast<unsigned>(random() % 8)});

        const bool daily = run % 2 == 0;
        // An individual report starts on the 10th to 15th and stops on the 15th or 16th, so the
        // range is never reversed.
        const Date first = daily ? Date{2004, 1, 15} : Date{2004, 1, 10 + static_cast<int>(random() % 6)};
        const Date last = daily ? first : Date{2004, 1, 15 + static_cast<int>(random() % 2)};
        static const char* const kGroups[] = {"", "", "12", "ESD", "A12"};
        static const char* const kNames[] = {"", "", "Doe, Jane", "Li, Maximilianus-Johannes", "DOE, JANE"};
        const std::string group = daily ? kGroups[random() % 5] : "";
        const std::string name = daily ? "" : kNames[random() % 5];
        if (daily) {
            fx.request.ReportDate = first;
            fx.request.ReportWorkGroup = group;
        } else {
            fx.request.ReportStartDate = first;
            fx.request.ReportStopDate = last;
            fx.request.ReportEmployeeName = name;
        }
        ASSERT_TRUE(fx.Make(daily ? ReportId::Daily : ReportId::Individual));
        std::string txt, csv;
        PlainLogReport(text, first, last, group, name, *fx.formats, txt, csv);
        const char* file = daily ? "DAILY" : "INDIV";
        if (fx.Txt(file) != txt) d.Add(std::string(file) + ".TXT of run " + std::to_string(run));
        if (fx.Csv(file) != csv) d.Add(std::string(file) + ".CSV of run " + std::to_string(run));
    }
    SetLinePartSizes({1, 3});  // as every report test of this program reads its logs
    EXPECT_EQ(d.count, 0) << d.shown;
}

}  // namespace
}  // namespace tribolog
