#pragma once
// Getting tests into the database: the folder's queue (the lines the station logged since the last send), whole
// log files (db ship, db import), and the station's background sender that empties the queue while it runs.

#include <string>

#include "database/database_settings.h"
#include "database/test_rows.h"

namespace tribolog {

class PgConnection;
class TestQueue;

// Sends what `queue` holds and deletes it once it is in the database. With `wait` it waits for another sender of
// the folder to finish; without, it does nothing (true) while another one sends. False with the reason in
// `problem`: the tests stay queued.
bool ShipQueue(PgConnection& db, const DatabaseSettings& settings, const TestQueue& queue, bool wait, SendCount& count,
               std::string& problem);

// Sends every test of the log file at `path` (any letter case) the database lacks, a block of lines a
// transaction: an interrupted send keeps the blocks it finished, and a repeat skips them.
bool ShipLogFile(PgConnection& db, const DatabaseSettings& settings, const std::string& path, SendCount& count,
                 std::string& problem);

}  // namespace tribolog
