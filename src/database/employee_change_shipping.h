#pragma once
// The programs' changes to employee records, queued in the folder as they saved the employee file, into the
// database: each a change row with the time, program and station that made it, and the same change made to the
// employee's mirrored record, so db sync-names finds nothing left to record for it.

#include <string>

#include "base/result.h"
#include "database/database_settings.h"

namespace tribolog {

class PgConnection;
class RejectedLines;
class RecordQueue;

// Sends what `queue` (the folder's queue of employee changes) holds and deletes it once it is in the database; a
// change sent before is skipped. `wait` as for ShipQueue. A failure says why: the changes stay queued. A change the
// server refuses for what it holds goes to `rejected` and the others are applied.
Result<void> ShipEmployeeChanges(PgConnection& db, const DatabaseSettings& settings, const RecordQueue& queue,
                                 bool wait, RejectedLines& rejected);

}  // namespace tribolog
