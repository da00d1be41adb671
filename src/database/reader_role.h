#pragma once
// The read-only role of reporting tools, tribolog_reader: db init makes it when this login may make roles, uses it
// when a database administrator made it, and grants it the views of the schema tribolog and nothing else.

#include <string>

#include "base/result.h"

namespace tribolog {

class PgConnection;

inline constexpr const char* kReaderRole = "tribolog_reader";

// Makes the role where it is missing and may be made, and grants it every view of tribolog. The value is what an
// administrator must do when the role is missing and this login may not make it (empty when nothing); fails when
// the grants cannot be made.
Result<std::string> GrantReaderRole(PgConnection& db);

}  // namespace tribolog
