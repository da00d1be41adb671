/*
 * Looks the role up, creates it if it is missing and the login may, then grants it the schema, all
 * in one transaction, so a failed grant also undoes a role just created. A failed step rolls back
 * and returns a Failure, while a login that may not make roles gets instructions as a successful
 * value; an empty string means the grants were committed.
 */
#include "database/reader_role.h"

#include "database/pg_connection.h"

namespace tribolog {

Result<std::string> GrantReaderRole(PgConnection& db) {
    auto failed = [&](const PgResult& step) {
        db.Exec("ROLLBACK");
        return Failure{"the read-only role " + std::string(kReaderRole) +
                       " cannot be granted the views: " + step.error};
    };
    PgResult step = db.Exec("BEGIN");
    if (!step.ok) return failed(step);
    step = db.Exec("SELECT count(*) FROM pg_roles WHERE rolname = $1", {kReaderRole});
    if (!step.ok || step.rows.empty()) return failed(step);
    if (step.rows[0][0] == "0") {
        // Whether the login may make roles is asked of the server rather than tried, so nothing is rolled back.
        step = db.Exec("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = current_user");
        if (!step.ok || step.rows.empty()) return failed(step);
        if (step.rows[0][0] != "t") {
            db.Exec("ROLLBACK");
            return std::string("the read-only role ") + kReaderRole +
                   " does not exist and this login may not make roles; a database administrator runs \"CREATE ROLE " +
                   kReaderRole + " NOLOGIN;\", then db init grants it the views";
        }
        // A role name is an identifier, which a $1 parameter cannot stand for, so the constant is
        // joined into the text.
        step = db.Exec(std::string("CREATE ROLE ") + kReaderRole + " NOLOGIN");
        if (!step.ok) return failed(step);
    }
    // In PostgreSQL, ALL TABLES takes in views too, but only those that exist now.
    for (const char* grant : {"GRANT USAGE ON SCHEMA tribolog TO tribolog_reader",
                              "GRANT SELECT ON ALL TABLES IN SCHEMA tribolog TO tribolog_reader"}) {
        step = db.Exec(grant);
        if (!step.ok) return failed(step);
    }
    step = db.Exec("COMMIT");
    if (!step.ok) return failed(step);
    return std::string();
}

}  // namespace tribolog
