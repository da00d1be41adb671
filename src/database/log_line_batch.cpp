#include "database/log_line_batch.h"

#include <algorithm>
#include <tuple>

#include "base/calendar.h"
#include "base/copy_text.h"
#include "base/file_util.h"
#include "base/text_codec.h"
#include "base/text_lines.h"
#include "base/text_util.h"
#include "database/pg_connection.h"
#include "database/rejected_lines.h"

namespace tribolog {

namespace {

constexpr const char* kRowColumns =
    "plant, station, tester_id, employee, employee_id, tested_at, wrist_result, left_result, right_result, "
    "wrist_reading, "
    "left_reading, right_reading";
// The identity's order, text compared byte for byte: every sender inserts its rows in this order (the client
// sorts the same way), so two senders of overlapping rows never wait on each other in turn.
constexpr const char* kIdentityOrder =
    "plant COLLATE \"C\", tested_at, employee COLLATE \"C\", employee_id COLLATE \"C\", wrist_result COLLATE \"C\", "
    "left_result COLLATE \"C\", right_result COLLATE \"C\", wrist_reading COLLATE \"C\", left_reading COLLATE \"C\", "
    "right_reading COLLATE \"C\"";

// A batch's plant is one: the rest of the identity in kIdentityOrder's order.
auto IdentityOf(const TestRow& r) {
    return std::tie(r.testedAt, r.employee, r.employeeId, r.wristResult, r.leftResult, r.rightResult, r.wristReading,
                    r.leftReading, r.rightReading);
}

bool Digits(std::string_view text, size_t count, int& value) {
    if (text.size() != count) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "MM-DD-YYYY" of a real day.
bool IsDateText(std::string_view date, Date& d) {
    if (date.size() != 10 || date[2] != '-' || date[5] != '-') return false;
    return Digits(date.substr(0, 2), 2, d.month) && Digits(date.substr(3, 2), 2, d.day) &&
           Digits(date.substr(6, 4), 4, d.year) && d.IsValid() && d.year >= 1;
}

// "MM-DD-YYYY" and "HH:MM:SS" as "YYYY-MM-DD HH:MM:SS"; empty for anything else, with the reason in `why`.
std::string Timestamp(std::string_view date, std::string_view time, std::string& why) {
    Date d;
    int hour = 0, minute = 0, second = 0;
    if (!IsDateText(date, d)) {
        const bool shaped = date.size() == 10 && date[2] == '-' && date[5] == '-' &&
                            Digits(date.substr(0, 2), 2, d.month) && Digits(date.substr(3, 2), 2, d.day) &&
                            Digits(date.substr(6, 4), 4, d.year);
        why = shaped ? "impossible date " + std::string(date) : "not a test line: no date where a test has one";
        return {};
    }
    const bool shaped = time.size() == 8 && time[2] == ':' && time[5] == ':' && Digits(time.substr(0, 2), 2, hour) &&
                        Digits(time.substr(3, 2), 2, minute) && Digits(time.substr(6, 2), 2, second);
    if (!shaped || hour > 23 || minute > 59 || second > 59) {
        why = shaped ? "impossible time " + std::string(time) : "not a test line: no time where a test has one";
        return {};
    }
    return std::string(date.substr(6, 4)) + "-" + std::string(date.substr(0, 2)) + "-" +
           std::string(date.substr(3, 2)) + " " + std::string(time);
}

// A strap's status code as the station writes it (trimmed): "Wok", "Wlo", "Whi" or "W-" for strap 'W'.
bool IsStatusCode(std::string_view field, char strap) {
    if (field.empty() || field[0] != strap) return false;
    const std::string_view rest = field.substr(1);
    return rest == "ok" || rest == "lo" || rest == "hi" || rest == "-";
}

// A reading as FormatMegohms writes it ("01.25", "100.00", "-1.00", "0.00"), or the dash of an unused strap. A
// reading cut short ("02.1", "0", "") is none.
bool IsReadingText(std::string_view field) {
    if (field == "-" || field == "-1.00" || field == "0.00") return true;
    const size_t point = field.find('.');
    if (point == std::string_view::npos || point < 2 || field.size() != point + 3) return false;
    for (size_t i = 0; i < field.size(); ++i) {
        if (i != point && (field[i] < '0' || field[i] > '9')) return false;
    }
    return true;
}

bool NoTest(std::string& why, const std::string& what) {
    why = "not a test line: " + what;
    return false;
}

std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

bool ReadTestRow(std::string_view line, TestRow& row) {
    std::string why;
    return ReadTestRow(line, row, why);
}

bool ReadTestRow(std::string_view line, TestRow& row, std::string& why) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        fields.push_back(TrimView(line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    const size_t n = fields.size();
    // Normal: ..., ID, date, time, W, L, R, w, l, r. ComFail: ..., ID, date, time, ComFail, *, *, *, *, *, *.
    size_t dateAt;
    if (n >= 11 && fields[n - 7] == "ComFail") {
        dateAt = n - 9;
        for (size_t i = n - 6; i < n; ++i) {
            if (fields[i] != "*") return NoTest(why, "a ComFail test without its six \"*\"");
        }
        row.wristResult = "ComFail";
        for (std::string* field :
             {&row.leftResult, &row.rightResult, &row.wristReading, &row.leftReading, &row.rightReading}) {
            field->assign(1, '*');
        }
    } else if (n >= 10) {
        dateAt = n - 8;
        if (!IsStatusCode(fields[n - 6], 'W') || !IsStatusCode(fields[n - 5], 'L') ||
            !IsStatusCode(fields[n - 4], 'R')) {
            return NoTest(why, "no status codes where a test has them");
        }
        for (size_t i = n - 3; i < n; ++i) {
            if (!IsReadingText(fields[i])) return NoTest(why, "a reading \"" + std::string(fields[i]) + "\"");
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
    // The name is everything before the ID's comma, as written (it may hold a comma of its own); a part of it that
    // is a date is the fragment of a line cut short that the next line was written onto.
    const size_t idAt = dateAt - 1;
    Date date;
    for (size_t i = 0; i < idAt; ++i) {
        if (IsDateText(fields[i], date))
            return NoTest(why, "a date in the name (a line cut short, another written on)");
    }
    size_t nameEnd = 0;
    for (size_t i = 0; i < idAt; ++i) nameEnd = line.find(',', nameEnd) + 1;
    const std::string_view name = TrimView(line.substr(0, nameEnd - 1));
    if (name.empty() || name == "*") return NoTest(why, "no name");
    row.employee = Cp1252ToVisibleUtf8(name);
    row.employeeId = Cp1252ToVisibleUtf8(fields[idAt]);
    return true;
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string TestRowLine(const TestRow& r) {
    std::string line =
        Padded(VisibleUtf8ToCp1252(r.employee), 20) + ", " + Padded(VisibleUtf8ToCp1252(r.employeeId), 19) + ", ";
    // tested_at "YYYY-MM-DD HH:MM:SS" back to the log's "MM-DD-YYYY, HH:MM:SS".
    line += r.testedAt.substr(5, 2) + "-" + r.testedAt.substr(8, 2) + "-" + r.testedAt.substr(0, 4) + ", " +
            r.testedAt.substr(11) + ", ";
    if (r.wristResult == "ComFail") return line + "ComFail,  *,  *,  *,  *,  *,  *";
    auto code = [](const std::string& c) { return c.size() == 2 ? c + " " : c; };
    return line + code(r.wristResult) + ", " + code(r.leftResult) + ", " + code(r.rightResult) + ", " + r.wristReading +
           ", " + r.leftReading + ", " + (r.rightReading == "-" ? "- " : r.rightReading);
}

namespace {

// `setAside`: how many of the first lines that are no test are set aside.
TestBatch MakeBatch(const std::string& plant, const std::string& station, const std::vector<std::string_view>& lines,
                    const std::string& testerId, size_t setAside) {
    std::vector<std::pair<TestRow, std::string_view>> rows;
    rows.reserve(lines.size());
    std::vector<TestBatch::Unreadable> unreadable;
    TestRow row;
    std::string why;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (ReadTestRow(line, row, why)) {
            rows.emplace_back(row, line);
        } else if (i < setAside && !IsBlankLine(line)) {
            unreadable.push_back({line, why});
        }
    }
    std::vector<const std::pair<TestRow, std::string_view>*> order;
    order.reserve(rows.size());
    for (const auto& r : rows) order.push_back(&r);
    std::sort(order.begin(), order.end(),
              [](const auto* a, const auto* b) { return IdentityOf(a->first) < IdentityOf(b->first); });

    TestBatch batch;
    batch.unreadable = std::move(unreadable);
    if (order.empty()) return batch;
    batch.copyData.reserve(rows.size() * 120);
    batch.rows.reserve(rows.size());
    std::string prefix;
    AppendCopyField(prefix, Cp1252ToVisibleUtf8(plant));
    prefix += '\t';
    AppendCopyField(prefix, Cp1252ToVisibleUtf8(station));
    prefix += '\t';
    if (testerId.empty()) {
        prefix += "\\N";
    } else {
        AppendCopyField(prefix, Cp1252ToVisibleUtf8(testerId));
    }
    for (size_t i = 0; i < order.size(); ++i) {
        const TestRow& r = order[i]->first;
        if (i > 0 && IdentityOf(r) == IdentityOf(order[i - 1]->first)) {
            ++batch.repeats;
            continue;
        }
        batch.copyData += prefix;
        size_t testedAt = 0;
        for (const std::string* field : {&r.employee, &r.employeeId, &r.testedAt, &r.wristResult, &r.leftResult,
                                         &r.rightResult, &r.wristReading, &r.leftReading, &r.rightReading}) {
            batch.copyData += '\t';
            if (field == &r.testedAt) testedAt = batch.copyData.size();
            AppendCopyField(batch.copyData, *field);
        }
        batch.copyData += '\n';
        batch.rows.push_back({batch.copyData.size(), testedAt, order[i]->second});
    }
    return batch;
}

// Rows [begin, end) of `batch` in one transaction; `added` the rows the table did not hold. The failed step when
// it did not work (rolled back).
PgResult SendRows(PgConnection& db, const std::string& plant, const TestBatch& batch, size_t begin, size_t end,
                  long& added) {
    const size_t from = begin == 0 ? 0 : batch.rows[begin - 1].copyEnd;
    const std::string_view copy = std::string_view(batch.copyData).substr(from, batch.rows[end - 1].copyEnd - from);
    const std::string firstAt = batch.copyData.substr(batch.rows[begin].testedAt, 19);
    const std::string lastAt = batch.copyData.substr(batch.rows[end - 1].testedAt, 19);
    PgResult step;
    auto fail = [&](PgResult failed) {
        db.Exec("ROLLBACK");
        return failed;
    };
    // A block of a log (16 MB) stays in memory as a temporary table; the default 8 MB would spill it to disk. The
    // setting counts only before the session's first temporary table (later it is refused, harmlessly: it stands
    // outside the transaction).
    db.Exec("SET temp_buffers = '64MB'");
    if (!(step = db.Exec("BEGIN")).ok) return fail(step);
    // Where the plant has no test in the batch's time span (new tests, a first import), none of its rows can be
    // in the table: they are copied straight in. A sender putting the same rows in at this moment makes the copy
    // fail on the unique index (after waiting for that sender's commit), and the batch then takes the way below.
    step = db.Exec(
        "SELECT EXISTS (SELECT 1 FROM tribolog_store.test_records WHERE plant = $1 AND tested_at BETWEEN "
        "$2::timestamp AND $3::timestamp)",
        {plant, firstAt, lastAt});
    if (!step.ok || step.rows.empty()) return fail(step);
    if (step.rows[0][0] == "f") {
        if (!(step = db.Exec("SAVEPOINT straight_in")).ok) return fail(step);
        step = db.CopyIn(std::string("COPY tribolog_store.test_records (") + kRowColumns + ") FROM STDIN", copy);
        if (step.ok) {
            if (!(step = db.Exec("COMMIT")).ok) return fail(step);
            added = static_cast<long>(end - begin);
            return step;
        }
        // A row refused for another reason than the sender beside it is refused on either way.
        if (step.sqlState != "23505" && RefusedForItsValues(step)) return fail(step);
        if (!(step = db.Exec("ROLLBACK TO SAVEPOINT straight_in")).ok) return fail(step);
    }
    // Some of the rows may be there: through a temporary table, skipping those the table holds.
    step = db.Exec(std::string("CREATE TEMP TABLE incoming_tests ON COMMIT DROP AS SELECT ") + kRowColumns +
                   " FROM tribolog_store.test_records WITH NO DATA");
    if (!step.ok) return fail(step);
    step = db.CopyIn(std::string("COPY incoming_tests (") + kRowColumns + ") FROM STDIN", copy);
    if (!step.ok) return fail(step);
    step = db.Exec(std::string("INSERT INTO tribolog_store.test_records (") + kRowColumns + ") SELECT " + kRowColumns +
                   " FROM incoming_tests ORDER BY " + kIdentityOrder + " ON CONFLICT DO NOTHING");
    if (!step.ok) return fail(step);
    const long inserted = step.affected;
    if (!(step = db.Exec("COMMIT")).ok) return fail(step);
    added = inserted;
    return step;
}

// Rows [begin, end), halved where the server refuses them for what a row holds, down to the refused rows.
Result<void> DeliverRows(PgConnection& db, const std::string& plant, const TestBatch& batch, size_t begin, size_t end,
                         RejectedLines& rejected, SendCount& count) {
    long added = 0;
    const PgResult result = SendRows(db, plant, batch, begin, end, added);
    if (result.ok) {
        count.sent += added;
        count.skipped += static_cast<long>(end - begin) - added;
        return {};
    }
    if (!RefusedForItsValues(result) || !db.Connected())
        return Failure{"the tests cannot be sent to the database: " + result.error};
    if (end - begin == 1) {
        rejected.Keep(batch.rows[begin].line, result.reason);
        ++count.rejected;
        return {};
    }
    const size_t middle = begin + (end - begin) / 2;
    if (auto first = DeliverRows(db, plant, batch, begin, middle, rejected, count); !first) return first;
    return DeliverRows(db, plant, batch, middle, end, rejected, count);
}

}  // namespace

void TestBatch::KeepText(std::string lines) {
    // The rows' lines stay valid: a moved string keeps its buffer (one short enough to be held in place holds no
    // record line, so no row refers to it). A line that is no test may be that short: it is pointed at the kept text.
    const char* before = lines.data();
    text = std::move(lines);
    for (Unreadable& line : unreadable) {
        line.line = std::string_view(text.data() + (line.line.data() - before), line.line.size());
    }
}

TestBatch MakeTestBatch(const std::string& plant, const std::string& station,
                        const std::vector<std::string_view>& lines, const std::string& testerId, NoTestLines noTests) {
    return MakeBatch(plant, station, lines, testerId, noTests == NoTestLines::SetAside ? lines.size() : 0);
}

TestBatch MakeTestBatch(const std::string& plant, const std::string& station, std::string text,
                        const std::string& testerId, NoTestLines noTests) {
    const std::vector<std::string_view> lines = SplitLines(text);
    const size_t whole = !text.empty() && text.back() != '\n' ? lines.size() - 1 : lines.size();
    TestBatch batch = MakeBatch(plant, station, lines, testerId, noTests == NoTestLines::SetAside ? whole : 0);
    batch.KeepText(std::move(text));
    return batch;
}

Result<void> SendTestBatch(PgConnection& db, const std::string& plant, const TestBatch& batch, RejectedLines& rejected,
                           SendCount& count) {
    count.skipped += batch.repeats;
    if (!batch.rows.empty()) {
        if (auto delivered = DeliverRows(db, Cp1252ToVisibleUtf8(plant), batch, 0, batch.rows.size(), rejected, count);
            !delivered)
            return delivered;
    }
    for (const TestBatch::Unreadable& line : batch.unreadable) {
        // A line of a megabyte is no test whatever follows: its start is kept, as db verify shows it.
        rejected.Keep(line.line.substr(0, LineReader::kMaxLineLength), line.reason, RejectedLines::By::Reader);
        ++count.rejected;
    }
    return {};
}

Result<void> SendTestLines(PgConnection& db, const std::string& plant, const std::string& station,
                           const std::vector<std::string_view>& lines, RejectedLines& rejected, SendCount& count,
                           const std::string& testerId) {
    return SendTestBatch(db, plant, MakeTestBatch(plant, station, lines, testerId), rejected, count);
}

}  // namespace tribolog
