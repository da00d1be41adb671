#pragma once
// Test record lines of the log (read by ReadTestRecord, station/log_record.h) as rows of the database, and the send
// that puts them there. A test is its plant and the fields of its line (name, ID, date, time, codes, readings), so
// a line sent twice, or arriving from a station and again from the central log, is one row: the insert skips rows
// the database holds, and the row keeps the station that sent it first.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tribolog {

class PgConnection;

class RejectedLines;

struct SendCount {
    long sent = 0;      // rows added
    long skipped = 0;   // tests the database held already, and lines repeated within a batch
    long rejected = 0;  // lines the server refused for what they hold (kept in DbRejected.txt)
};

// A batch of record lines made ready on the client: its rows as COPY text, sorted by their identity in byte order
// (the order every sender inserts in, so two senders of overlapping rows never wait on each other in turn) and
// without repeats. Making one needs no connection, so the next batch can be made while one is sent.
struct TestBatch {
    // One row of the batch: where its COPY text ends and its tested_at begins in copyData, and its line.
    struct Row {
        size_t copyEnd;
        size_t testedAt;
        std::string_view line;
    };
    std::string text;  // the lines' text when the batch owns it
    std::string copyData;
    std::vector<Row> rows;
    long repeats = 0;  // lines of the batch that repeated an earlier line of it
    // Lines of a log that are no test (never those of a queue: a queue fragment's test arrives from the log), with
    // the reason: they are set aside in DbRejected.txt like lines the server refuses.
    struct Unreadable {
        std::string_view line;
        std::string reason;
    };
    std::vector<Unreadable> unreadable;

    // Takes over the text (moved) that the lines of the batch refer to.
    void KeepText(std::string lines);
};

// Whether MakeTestBatch sets aside the lines that are no test (a log's, which is the record) or passes them over (a
// queue's).
enum class NoTestLines { PassOver, SetAside };

// Reads the record lines of `lines` (Windows-1252, CR LF or not, each a whole line); blank lines are passed over,
// and so are the other lines that are no test record unless `noTests` sets them aside. `plant`, `station` and
// `testerId` (the tester in force at the station, empty for none) are Windows-1252. The batch refers to the lines:
// they must outlive it.
TestBatch MakeTestBatch(const std::string& plant, const std::string& station,
                        const std::vector<std::string_view>& lines, const std::string& testerId = "",
                        NoTestLines noTests = NoTestLines::PassOver);
// The same for the lines of `text`, which the batch keeps. A last line without its line end may still be being
// written: it is never set aside.
TestBatch MakeTestBatch(const std::string& plant, const std::string& station, std::string text,
                        const std::string& testerId = "", NoTestLines noTests = NoTestLines::PassOver);

// Sends `batch`, in one transaction when the server takes all of it; its unreadable lines go to `rejected` once
// its rows are in. When it refuses the batch for what a row
// holds, the batch is split until the refused rows are found: their lines go to `rejected` and the others are
// delivered. A failure says why when the server cannot take rows now (gone, busy, full); the rows not yet
// delivered are not in the database then.
Result<void> SendTestBatch(PgConnection& db, const std::string& plant, const TestBatch& batch, RejectedLines& rejected,
                           SendCount& count);

// MakeTestBatch and SendTestBatch in one.
Result<void> SendTestLines(PgConnection& db, const std::string& plant, const std::string& station,
                           const std::vector<std::string_view>& lines, RejectedLines& rejected, SendCount& count,
                           const std::string& testerId = "");

}  // namespace tribolog
