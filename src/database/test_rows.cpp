#include "database/test_rows.h"

#include "base/calendar.h"
#include "base/text_codec.h"
#include "base/text_util.h"
#include "database/pg_connection.h"

namespace tribolog {

namespace {

constexpr const char* kRowColumns =
    "plant, station, employee, employee_id, tested_at, wrist_result, left_result, right_result, wrist_reading, "
    "left_reading, right_reading";
// The identity's order: two senders insert overlapping rows in one order, so neither waits on the other in turn.
constexpr const char* kIdentityOrder =
    "plant, tested_at, employee, employee_id, wrist_result, left_result, right_result, wrist_reading, left_reading, "
    "right_reading";

bool Digits(std::string_view text, size_t count, int& value) {
    if (text.size() != count) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "MM-DD-YYYY" and "HH:MM:SS" as "YYYY-MM-DD HH:MM:SS"; empty for anything else.
std::string Timestamp(std::string_view date, std::string_view time) {
    Date d;
    int hour = 0, minute = 0, second = 0;
    if (date.size() != 10 || date[2] != '-' || date[5] != '-' || time.size() != 8 || time[2] != ':' || time[5] != ':') {
        return {};
    }
    if (!Digits(date.substr(0, 2), 2, d.month) || !Digits(date.substr(3, 2), 2, d.day) ||
        !Digits(date.substr(6, 4), 4, d.year) || !d.IsValid() || d.year < 1) {
        return {};
    }
    if (!Digits(time.substr(0, 2), 2, hour) || !Digits(time.substr(3, 2), 2, minute) ||
        !Digits(time.substr(6, 2), 2, second) || hour > 23 || minute > 59 || second > 59) {
        return {};
    }
    return std::string(date.substr(6, 4)) + "-" + std::string(date.substr(0, 2)) + "-" +
           std::string(date.substr(3, 2)) + " " + std::string(time);
}

}  // namespace

bool ReadTestRow(std::string_view line, TestRow& row) {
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
        row.wristResult = "ComFail";
        row.leftResult = row.rightResult = row.wristReading = row.leftReading = row.rightReading = "*";
    } else if (n >= 10) {
        dateAt = n - 8;
        row.wristResult = Cp1252ToUtf8(fields[n - 6]);
        row.leftResult = Cp1252ToUtf8(fields[n - 5]);
        row.rightResult = Cp1252ToUtf8(fields[n - 4]);
        row.wristReading = Cp1252ToUtf8(fields[n - 3]);
        row.leftReading = Cp1252ToUtf8(fields[n - 2]);
        row.rightReading = Cp1252ToUtf8(fields[n - 1]);
    } else {
        return false;
    }
    row.testedAt = Timestamp(fields[dateAt], fields[dateAt + 1]);
    if (row.testedAt.empty()) return false;
    // The name is everything before the ID's comma, as written (it may hold a comma of its own).
    const size_t idAt = dateAt - 1;
    size_t nameEnd = 0;
    for (size_t i = 0; i < idAt; ++i) nameEnd = line.find(',', nameEnd) + 1;
    const std::string_view name = TrimView(line.substr(0, nameEnd - 1));
    if (name.empty() || name == "*") return false;
    row.employee = Cp1252ToUtf8(name);
    row.employeeId = Cp1252ToUtf8(fields[idAt]);
    return true;
}

bool SendTestLines(PgConnection& db, const std::string& plant, const std::string& station,
                   const std::vector<std::string_view>& lines, SendCount& count, std::string& problem) {
    std::string data;
    data.reserve(lines.size() * 120);
    std::string prefix;
    AppendCopyField(prefix, Cp1252ToUtf8(plant));
    prefix += '\t';
    AppendCopyField(prefix, Cp1252ToUtf8(station));
    long rows = 0;
    TestRow row;
    for (std::string_view line : lines) {
        if (!ReadTestRow(line, row)) continue;
        data += prefix;
        for (const std::string* field :
             {&row.employee, &row.employeeId, &row.testedAt, &row.wristResult, &row.leftResult, &row.rightResult,
              &row.wristReading, &row.leftReading, &row.rightReading}) {
            data += '\t';
            AppendCopyField(data, *field);
        }
        data += '\n';
        ++rows;
    }
    if (rows == 0) return true;
    PgResult step;
    auto fail = [&](const PgResult& result) {
        problem = "the tests cannot be sent to the database: " + result.error;
        db.Exec("ROLLBACK");
        return false;
    };
    // A block of a log (16 MB) stays in memory as a temporary table; the default 8 MB would spill it to disk. The
    // setting counts only before the session's first temporary table (later it is refused, harmlessly: it stands
    // outside the transaction).
    db.Exec("SET temp_buffers = '64MB'");
    if (!(step = db.Exec("BEGIN")).ok) return fail(step);
    step = db.Exec(std::string("CREATE TEMP TABLE incoming_tests ON COMMIT DROP AS SELECT ") + kRowColumns +
                   " FROM tribolog_store.test_records WITH NO DATA");
    if (!step.ok) return fail(step);
    step = db.CopyIn(std::string("COPY incoming_tests (") + kRowColumns + ") FROM STDIN", data);
    if (!step.ok) return fail(step);
    step = db.Exec(std::string("INSERT INTO tribolog_store.test_records (") + kRowColumns + ") SELECT " + kRowColumns +
                   " FROM incoming_tests ORDER BY " + kIdentityOrder + " ON CONFLICT DO NOTHING");
    if (!step.ok) return fail(step);
    const long added = step.affected;
    if (!(step = db.Exec("COMMIT")).ok) return fail(step);
    count.sent += added;
    count.skipped += rows - added;
    return true;
}

}  // namespace tribolog
