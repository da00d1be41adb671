#include "database/test_rows.h"

#include <algorithm>
#include <tuple>

#include "base/calendar.h"
#include "base/copy_text.h"
#include "base/text_codec.h"
#include "base/text_util.h"
#include "database/pg_connection.h"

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
        for (std::string* field :
             {&row.leftResult, &row.rightResult, &row.wristReading, &row.leftReading, &row.rightReading}) {
            field->assign(1, '*');
        }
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

TestBatch MakeTestBatch(const std::string& plant, const std::string& station,
                        const std::vector<std::string_view>& lines, const std::string& testerId) {
    std::vector<TestRow> rows;
    rows.reserve(lines.size());
    TestRow row;
    for (std::string_view line : lines) {
        if (ReadTestRow(line, row)) rows.push_back(row);
    }
    std::vector<const TestRow*> order;
    order.reserve(rows.size());
    for (const TestRow& r : rows) order.push_back(&r);
    std::sort(order.begin(), order.end(),
              [](const TestRow* a, const TestRow* b) { return IdentityOf(*a) < IdentityOf(*b); });

    TestBatch batch;
    if (order.empty()) return batch;
    batch.copyData.reserve(rows.size() * 120);
    std::string prefix;
    AppendCopyField(prefix, Cp1252ToUtf8(plant));
    prefix += '\t';
    AppendCopyField(prefix, Cp1252ToUtf8(station));
    prefix += '\t';
    if (testerId.empty()) {
        prefix += "\\N";
    } else {
        AppendCopyField(prefix, Cp1252ToUtf8(testerId));
    }
    for (size_t i = 0; i < order.size(); ++i) {
        const TestRow& r = *order[i];
        if (i > 0 && IdentityOf(r) == IdentityOf(*order[i - 1])) {
            ++batch.repeats;
            continue;
        }
        batch.copyData += prefix;
        for (const std::string* field : {&r.employee, &r.employeeId, &r.testedAt, &r.wristResult, &r.leftResult,
                                         &r.rightResult, &r.wristReading, &r.leftReading, &r.rightReading}) {
            batch.copyData += '\t';
            AppendCopyField(batch.copyData, *field);
        }
        batch.copyData += '\n';
        ++batch.rows;
    }
    batch.firstAt = order.front()->testedAt;
    batch.lastAt = order.back()->testedAt;
    return batch;
}

bool SendTestBatch(PgConnection& db, const std::string& plant, const TestBatch& batch, SendCount& count,
                   std::string& problem) {
    if (batch.rows == 0) {
        count.skipped += batch.repeats;
        return true;
    }
    PgResult step;
    auto fail = [&](const PgResult& result) {
        problem = "the tests cannot be sent to the database: " + result.error;
        db.Exec("ROLLBACK");
        return false;
    };
    auto done = [&](long added) {
        count.sent += added;
        count.skipped += batch.rows - added + batch.repeats;
        return true;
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
        {Cp1252ToUtf8(plant), batch.firstAt, batch.lastAt});
    if (!step.ok || step.rows.empty()) return fail(step);
    if (step.rows[0][0] == "f") {
        if (!(step = db.Exec("SAVEPOINT straight_in")).ok) return fail(step);
        step =
            db.CopyIn(std::string("COPY tribolog_store.test_records (") + kRowColumns + ") FROM STDIN", batch.copyData);
        if (step.ok) {
            if (!(step = db.Exec("COMMIT")).ok) return fail(step);
            return done(batch.rows);
        }
        if (!(step = db.Exec("ROLLBACK TO SAVEPOINT straight_in")).ok) return fail(step);
    }
    // Some of the rows may be there: through a temporary table, skipping those the table holds.
    step = db.Exec(std::string("CREATE TEMP TABLE incoming_tests ON COMMIT DROP AS SELECT ") + kRowColumns +
                   " FROM tribolog_store.test_records WITH NO DATA");
    if (!step.ok) return fail(step);
    step = db.CopyIn(std::string("COPY incoming_tests (") + kRowColumns + ") FROM STDIN", batch.copyData);
    if (!step.ok) return fail(step);
    step = db.Exec(std::string("INSERT INTO tribolog_store.test_records (") + kRowColumns + ") SELECT " + kRowColumns +
                   " FROM incoming_tests ORDER BY " + kIdentityOrder + " ON CONFLICT DO NOTHING");
    if (!step.ok) return fail(step);
    const long added = step.affected;
    if (!(step = db.Exec("COMMIT")).ok) return fail(step);
    return done(added);
}

bool SendTestLines(PgConnection& db, const std::string& plant, const std::string& station,
                   const std::vector<std::string_view>& lines, SendCount& count, std::string& problem,
                   const std::string& testerId) {
    return SendTestBatch(db, plant, MakeTestBatch(plant, station, lines, testerId), count, problem);
}

}  // namespace tribolog
