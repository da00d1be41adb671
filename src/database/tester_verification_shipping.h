#pragma once
// The tester's verifications (TesterLog.txt) into the database beside the tests: the file is small, so it is sent
// whole each time it changed, and every line the database holds is skipped (plant + line is a verification's
// identity).

#include <optional>
#include <string>

#include "base/result.h"
#include "database/database_settings.h"

namespace tribolog {

class PgConnection;

// Sends the verifications of the file at `path` (any letter case; a missing file holds none) in one transaction;
// gives the number of rows added, or a failure that says why.
Result<long> ShipTesterLog(PgConnection& db, const DatabaseSettings& settings, const std::string& path);

// For a sender that runs all day: sends the file only when its stamp is not the one it sent last time.
class TesterLogShipper {
public:
    Result<void> Ship(PgConnection& db, const DatabaseSettings& settings);

private:
    std::optional<std::string> sentStamp_;
};

}  // namespace tribolog
