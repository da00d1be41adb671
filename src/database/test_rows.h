#pragma once
// Test record lines of the log as rows of the database, and the send that puts them there. A test is its plant
// and the fields of its line (name, ID, date, time, codes, readings), so a line sent twice, or arriving from a
// station and again from the central log, is one row: the insert skips rows the database holds, and the row
// keeps the station that sent it first.

#include <string>
#include <string_view>
#include <vector>

namespace tribolog {

class PgConnection;

// One record line's fields, converted from Windows-1252 to UTF-8, blanks around each field removed.
struct TestRow {
    std::string employee;
    std::string employeeId;
    std::string testedAt;  // "YYYY-MM-DD HH:MM:SS", the log's local date and time
    std::string wristResult, leftResult, rightResult;
    std::string wristReading, leftReading, rightReading;
};

// Reads one log line (without its CR LF); false for a line that is not a test record. The name may hold commas:
// the fields are counted from the end of the line. A "ComFail" line has "*" for the codes and readings after it.
bool ReadTestRow(std::string_view line, TestRow& row);

struct SendCount {
    long sent = 0;     // rows added
    long skipped = 0;  // tests the database held already, and lines repeated within a batch
};

// A batch of record lines made ready on the client: its rows as COPY text, sorted by their identity in byte order
// (the order every sender inserts in, so two senders of overlapping rows never wait on each other in turn) and
// without repeats. Making one needs no connection, so the next batch can be made while one is sent.
struct TestBatch {
    std::string copyData;
    long rows = 0;
    long repeats = 0;             // lines of the batch that repeated an earlier line of it
    std::string firstAt, lastAt;  // the earliest and latest tested_at
};

// Reads the record lines of `lines` (Windows-1252, CR LF or not); lines that are no test record are passed over.
// `plant`, `station` and `testerId` (the tester in force at the station, empty for none) are Windows-1252.
TestBatch MakeTestBatch(const std::string& plant, const std::string& station,
                        const std::vector<std::string_view>& lines, const std::string& testerId = "");

// Sends `batch` in one transaction. False with the reason in `problem`; nothing of the batch is then in the
// database.
bool SendTestBatch(PgConnection& db, const std::string& plant, const TestBatch& batch, SendCount& count,
                   std::string& problem);

// MakeTestBatch and SendTestBatch in one.
bool SendTestLines(PgConnection& db, const std::string& plant, const std::string& station,
                   const std::vector<std::string_view>& lines, SendCount& count, std::string& problem,
                   const std::string& testerId = "");

}  // namespace tribolog
