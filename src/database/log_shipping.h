#pragma once
// Getting tests into the database: the folder's queue (the lines the station logged since the last send), whole
// log files (db ship, db import), the log's lines after its cursor (those a lost queue entry left out), and the
// station's background sender that empties the queue while it runs. Lines the server refuses for what they hold go
// to the folder's DbRejected.txt (`rejected`) and never stop the others.

#include <string>
#include <unordered_set>

#include "base/result.h"
#include "database/database_settings.h"
#include "database/log_line_batch.h"

namespace tribolog {

class PgConnection;
class RejectedLines;
class RecordQueue;

// Lines of the log (without CR LF) a sender has delivered from the queue since it last read the log.
using DeliveredLines = std::unordered_set<std::string>;

// Sends what `queue` holds and deletes it once it is in the database. With `wait` it waits for another sender of
// the folder to finish; without, it does nothing (true) while another one sends. With `logPath` (the folder's log)
// and `delivered`, still holding the send lock it then sends the lines of the log after its cursor that are not in
// `delivered` (a queue entry lost to a full disk or a kill), moves the cursor on and empties `delivered`. A failure
// says why: the tests stay queued.
Result<void> ShipQueue(PgConnection& db, const DatabaseSettings& settings, const RecordQueue& queue, bool wait,
                       RejectedLines& rejected, SendCount& count, const std::string& logPath = {},
                       DeliveredLines* delivered = nullptr);

// Sends every test of the log file at `path` (any letter case) the database lacks, a block of lines a
// transaction: an interrupted send keeps the blocks it finished, and a repeat skips them. Lines longer than any
// record (a block of NUL bytes without line ends) are passed over in constant memory. With `keepCursor` (the
// folder's own log) the log's cursor follows the blocks sent.
Result<void> ShipLogFile(PgConnection& db, const DatabaseSettings& settings, const std::string& path,
                         RejectedLines& rejected, SendCount& count, bool keepCursor = false);

}  // namespace tribolog
