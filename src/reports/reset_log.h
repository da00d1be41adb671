#pragma once
// Setup, "Reset Log File": copies the test log to a backup file the user names, then, on Yes, deletes it so the
// next test starts a new log.

namespace tribolog {

struct StationContext;

// Everything after the administrator gate: the name prompt, the copy, the question, the delete.
void ResetLogFile(const StationContext& station);

}  // namespace tribolog
