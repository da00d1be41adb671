#pragma once
// The database's schema: numbered SQL files (src/database/migrations/NNNN_*.sql, built into the program), applied
// in order by `db init`, each once; tribolog_store.schema_version holds the numbers applied.

#include <string>

#include "base/result.h"

namespace tribolog {

class PgConnection;

// The newest schema version this program knows.
int NewestSchemaVersion();

// Applies every migration the database lacks, in one transaction (two programs doing it at once wait for each
// other). Gives the version the database has afterwards, or a failure that says why.
Result<int> MigrateSchema(PgConnection& db);

// The version the database has: 0 for a database without the schema, -1 when it cannot be read.
int SchemaVersion(PgConnection& db);

}  // namespace tribolog
