/*
 * Brings the database up to the newest built-in migration by running the missing scripts in list
 * order and recording each number in the schema's version table. Everything happens in one
 * transaction, so a failure at any step leaves the database at the version it had before.
 */
#include "database/schema_migrations.h"

#include <string_view>

#include "database/pg_connection.h"
#include "database/schema_migrations_sql.h"  // kMigrations: {file name, SQL}, generated from migrations/*.sql

namespace tribolog {

namespace {

// A number for the advisory lock that lets one migration run at a time.
constexpr const char* kMigrationLock = "7261900122";

// Reads the leading digits only: "0012_x.sql" gives 12. A name without them gives 0, which
// MigrateSchema skips.
int VersionOf(std::string_view fileName) {
    int version = 0;
    for (char c : fileName) {
        if (c < '0' || c > '9') break;
        version = version * 10 + (c - '0');
    }
    return version;
}

}  // namespace

int NewestSchemaVersion() {
    int newest = 0;
    for (const auto& migration : kMigrations) newest = std::max(newest, VersionOf(migration.name));
    return newest;
}

int SchemaVersion(PgConnection& db) {
    // to_regclass gives NULL for a missing table instead of an error, which would abort the
    // transaction MigrateSchema calls this in.
    PgResult exists = db.Exec("SELECT to_regclass('tribolog_store.schema_version') IS NOT NULL");
    if (!exists.ok || exists.rows.empty()) return -1;
    if (exists.rows[0][0] != "t") return 0;
    PgResult version = db.Exec("SELECT coalesce(max(version), 0) FROM tribolog_store.schema_version");
    if (!version.ok || version.rows.empty()) return -1;
    return std::stoi(version.rows[0][0]);
}

Result<int> MigrateSchema(PgConnection& db) {
    auto fail = [&](const std::string& what, const PgResult& result) -> Result<int> {
        db.Exec("ROLLBACK");
        return Failure{what + ": " + result.error};
    };
    PgResult step = db.Exec("BEGIN");
    if (!step.ok) return fail("the schema cannot be updated", step);
    // Taken before the version is read, so a program that waited here sees what the other one
    // committed. The server releases the lock when the transaction ends.
    step = db.Exec("SELECT pg_advisory_xact_lock($1::bigint)", {kMigrationLock});
    if (!step.ok) return fail("the schema cannot be updated", step);
    const int current = SchemaVersion(db);
    if (current < 0) return fail("the schema version cannot be read", {false, "query failed", {}, 0, {}, {}});
    int version = current;
    for (const auto& migration : kMigrations) {
        const int number = VersionOf(migration.name);
        // Compared with the version found at the start: at version 3, scripts 4 and 5 run and 1 to
        // 3 are passed over.
        if (number <= current) continue;
        // The SQL comes from the program itself, never from outside: it is run as a whole script.
        step = db.ExecScript(migration.sql);
        if (!step.ok) return fail("the schema step " + std::string(migration.name) + " failed", step);
        // The version table must exist by now, so the first script run on an empty database has to
        // create it.
        step = db.Exec("INSERT INTO tribolog_store.schema_version (version) VALUES ($1::integer)",
                       {std::to_string(number)});
        if (!step.ok) return fail("the schema version cannot be kept", step);
        version = number;
    }
    step = db.Exec("COMMIT");
    if (!step.ok) return fail("the schema cannot be updated", step);
    return version;
}

}  // namespace tribolog
