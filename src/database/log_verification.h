#pragma once
// db verify: whether the database holds this plant's tests as the log files hold them. The files' test lines go to
// the server in a temporary table and are compared there with the plant's tests over the same days (from the first
// to the last day the files name), so neither side has to fit in this program's memory.

#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "database/database_settings.h"

namespace tribolog {

class PgConnection;

// Calls `difference` with "+ LINE" for each line of `files` that the database lacks (in the files' order): a test
// it does not hold, or a line that is no test (an impossible date, a fragment; not a blank line, nor a last line
// without its line end, which may still be being written), and
// "- LINE" for each test of the database that the files lack (by time; LINE as the log writes it), both in
// Windows-1252 with control bytes shown as "?". Gives the number of differences, or a failure that says why.
Result<long> VerifyLogFiles(PgConnection& db, const DatabaseSettings& settings, const std::vector<std::string>& files,
                            const std::function<void(const std::string&)>& difference);

}  // namespace tribolog
