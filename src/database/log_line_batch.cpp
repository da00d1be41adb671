#include "database/log_line_batch.h"

#include <algorithm>
#include <tuple>

#include "base/copy_text.h"
#include "base/file_util.h"
#include "base/text_codec.h"
#include "base/text_lines.h"
#include "base/text_util.h"
#include "database/pg_connection.h"
#include "database/record_columns.h"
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
auto IdentityOf(const RecordColumns& c) {
    return std::tie(c.testedAt, c.employee, c.employeeId, c.results, c.readings);
}

// `setAside`: how many of the first lines that are no test are set aside.
TestBatch MakeBatch(const std::string& plant, const std::string& station, const std::vector<std::string_view>& lines,
                    const std::string& testerId, size_t setAside) {
    std::vector<std::pair<RecordColumns, std::string_view>> rows;
    rows.reserve(lines.size());
    std::vector<TestBatch::Unreadable> unreadable;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const Result<TestRecord> record = ReadTestRecord(line)) {
            rows.emplace_back(ColumnsOf(*record), line);
        } else if (i < setAside && !IsBlankLine(line)) {
            unreadable.push_back({line, record.Message()});
        }
    }
    std::vector<const std::pair<RecordColumns, std::string_view>*> order;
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
        const RecordColumns& r = order[i]->first;
        if (i > 0 && IdentityOf(r) == IdentityOf(order[i - 1]->first)) {
            ++batch.repeats;
            continue;
        }
        batch.copyData += prefix;
        size_t testedAt = 0;
        AppendCopyColumns(batch.copyData, r, &testedAt);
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
