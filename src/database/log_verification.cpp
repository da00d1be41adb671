#include "database/log_verification.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/file_util.h"
#include "base/text_codec.h"
#include "database/log_line_batch.h"
#include "database/pg_connection.h"
#include "database/record_columns.h"

namespace tribolog {

namespace {

constexpr size_t kCopyBytes = 8u << 20;
constexpr const char* kFetch = "FETCH 10000 FROM differences";
constexpr const char* kSameTest =
    "t.tested_at = v.tested_at AND t.employee = v.employee AND t.employee_id = v.employee_id AND t.wrist_result = "
    "v.wrist_result AND t.left_result = v.left_result AND t.right_result = v.right_result AND t.wrist_reading = "
    "v.wrist_reading AND t.left_reading = v.left_reading AND t.right_reading = v.right_reading";

// A row of the database in the log's layout; one that no test line could have written (another program put it
// there), as its columns stand.
std::string LineOfRow(const std::vector<std::string>& row) {
    if (const Result<TestRecord> record = RecordOfColumns(row)) return TestRecordLine(*record);
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) line += (i == 0 ? "" : ", ") + VisibleUtf8ToCp1252(row[i]);
    return line;
}

std::string Shown(std::string_view line) {
    std::string text(line);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
    }
    return text;
}

// One line of a file and its test (null for a line that is no test).
struct FileLine {
    size_t file;
    long number;
    std::string_view text;
    const TestRecord* record;
};

// Reads every line of every file, in order, up to the size each file had at the first reading (`sizes`, filled
// then), handing each that is not blank to `each`. A last line without its line end may still be being written:
// it is handed on only when it is a test.
Result<void> ForEachLine(const std::vector<std::string>& files, std::vector<std::uint64_t>& sizes,
                         const std::function<void(const FileLine&)>& each) {
    const bool first = sizes.empty();
    for (size_t file = 0; file < files.size(); ++file) {
        const Failure cannotRead{"the log " + files[file] + " cannot be read"};
        const int fd = ::open(ResolvePath(files[file]).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return cannotRead;
        struct stat st {};
        if (first && ::fstat(fd, &st) == 0) sizes.push_back(static_cast<std::uint64_t>(st.st_size));
        char last = '\n';
        if (sizes.size() <= file ||
            (sizes[file] > 0 && ::pread(fd, &last, 1, static_cast<off_t>(sizes[file] - 1)) != 1)) {
            ::close(fd);
            return cannotRead;
        }
        const bool endsWhole = last == '\n' || last == '\r';
        LineReader reader(fd, 0, sizes[file]);
        std::string_view line;
        // A line is handed on once the next one is read, so the last one is known.
        std::optional<std::pair<std::string, long>> pending;
        long number = 1;
        for (; reader.Next(line); ++number) {
            if (pending) each({file, pending->second, pending->first, nullptr});
            pending.reset();
            if (const Result<TestRecord> record = ReadTestRecord(line)) {
                each({file, number, line, &*record});
            } else if (!IsBlankLine(line)) {
                pending.emplace(std::string(line), number);
            }
        }
        const bool failed = reader.Failed();
        ::close(fd);
        if (failed) return cannotRead;
        // One longer than any test is none, whatever is still to come.
        if (pending && (endsWhole || pending->first.size() >= LineReader::kMaxLineLength)) {
            each({file, pending->second, pending->first, nullptr});
        }
    }
    return {};
}

}  // namespace

Result<long> VerifyLogFiles(PgConnection& db, const DatabaseSettings& settings, const std::vector<std::string>& files,
                            const std::function<void(const std::string&)>& difference) {
    PgResult step;
    auto fail = [&]() -> Result<long> {
        db.Exec("ROLLBACK");
        return Failure{"the tests cannot be compared with the database: " + step.error};
    };
    // A file that cannot be read: the transaction ends, the reason is the reading's.
    auto unread = [&](const Result<void>& reading) -> Result<long> {
        db.Exec("ROLLBACK");
        return Failure{reading.Message()};
    };
    if (!(step = db.Exec("BEGIN")).ok) return fail();
    step = db.Exec(
        "CREATE TEMP TABLE verify_lines (file_no integer, line_no bigint, employee text, employee_id text, "
        "tested_at timestamp, wrist_result text, left_result text, right_result text, wrist_reading text, "
        "left_reading text, right_reading text) ON COMMIT DROP");
    if (!step.ok) return fail();
    std::string copy, firstDay, lastDay;
    bool sent = true;
    auto flush = [&] {
        if (copy.empty() || !sent) return;
        step = db.CopyIn("COPY verify_lines FROM STDIN", copy);
        sent = step.ok;
        copy.clear();
    };
    std::vector<std::uint64_t> sizes;
    long unreadable = 0;  // lines that are no test: no database holds them
    const Result<void> read = ForEachLine(files, sizes, [&](const FileLine& l) {
        if (!l.record) {
            ++unreadable;
            return;
        }
        const RecordColumns r = ColumnsOf(*l.record);
        copy += std::to_string(l.file) + "\t" + std::to_string(l.number);
        AppendCopyColumns(copy, r);
        copy += '\n';
        const std::string day = r.testedAt.substr(0, 10);
        if (firstDay.empty() || day < firstDay) firstDay = day;
        if (lastDay.empty() || day > lastDay) lastDay = day;
        if (copy.size() >= kCopyBytes) flush();
    });
    flush();
    if (!read) return unread(read);
    if (!sent) return fail();
    if (firstDay.empty() && unreadable == 0) {
        // The files hold no test: there are no days to compare.
        step = db.Exec("COMMIT");
        return step.ok ? Result<long>(0) : fail();
    }
    if (!(step = db.Exec("ANALYZE verify_lines")).ok) return fail();
    const std::string plant = Cp1252ToVisibleUtf8(settings.plant);

    // The files' lines the database lacks, by file and line number, read again from the files to be shown.
    step = db.Exec(std::string("DECLARE differences CURSOR FOR SELECT file_no, line_no FROM verify_lines v WHERE NOT "
                               "EXISTS (SELECT 1 FROM tribolog_store.test_records t WHERE t.plant = $1 AND ") +
                       kSameTest + ") ORDER BY file_no, line_no",
                   {plant});
    if (!step.ok) return fail();
    std::vector<std::pair<size_t, long>> missing;
    while ((step = db.Exec(kFetch)).ok && !step.rows.empty()) {
        for (const auto& row : step.rows) missing.emplace_back(std::stoul(row[0]), std::stol(row[1]));
    }
    if (!step.ok) return fail();
    if (!(step = db.Exec("CLOSE differences")).ok) return fail();
    long differences = 0;
    if (!missing.empty() || unreadable > 0) {
        size_t next = 0;
        const Result<void> again = ForEachLine(files, sizes, [&](const FileLine& l) {
            const auto at = std::make_pair(l.file, l.number);
            while (next < missing.size() && missing[next] < at) ++next;
            if (!l.record || (next < missing.size() && missing[next] == at)) {
                difference("+ " + Shown(l.text));
                ++differences;
            }
        });
        if (!again) return unread(again);
    }

    // The plant's tests of those days that the files lack, by time.
    if (firstDay.empty()) {
        step = db.Exec("COMMIT");
        return step.ok ? differences : fail();
    }
    step =
        db.Exec(std::string("DECLARE differences CURSOR FOR SELECT t.employee, t.employee_id, to_char(t.tested_at, "
                            "'YYYY-MM-DD HH24:MI:SS'), t.wrist_result, t.left_result, t.right_result, t.wrist_reading, "
                            "t.left_reading, t.right_reading FROM tribolog_store.test_records t WHERE t.plant = $1 AND "
                            "t.tested_at >= $2::date AND t.tested_at < $3::date + 1 AND NOT EXISTS (SELECT 1 FROM "
                            "verify_lines v WHERE ") +
                    kSameTest + ") ORDER BY t.tested_at, t.id",
                {plant, firstDay, lastDay});
    if (!step.ok) return fail();
    while ((step = db.Exec(kFetch)).ok && !step.rows.empty()) {
        for (const auto& row : step.rows) {
            difference("- " + Shown(LineOfRow(row)));
            ++differences;
        }
    }
    if (!step.ok) return fail();
    if (!(step = db.Exec("COMMIT")).ok) return fail();
    return differences;
}

}  // namespace tribolog
