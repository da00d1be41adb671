/*
 * Compares the employee table with the plant's rows in the database and writes the differences in
 * one transaction. Both sides are held as maps from the UTF-8 name to the field values. One pass
 * over the table's names adds and updates, a second over the stored names removes those the table
 * lacks. Any failure rolls everything back, so change rows and records never part.
 */
#include "database/employee_sync.h"

#include <map>

#include "base/text_codec.h"
#include "database/pg_connection.h"
#include "employees/employee_fields.h"

namespace tribolog {

// The lock is released by COMMIT or ROLLBACK, so a transaction must be open. Its key is a hash of
// the plant's name; two plants with the same hash would merely wait for each other.
bool LockPlantEmployees(PgConnection& db, const std::string& plant, PgResult& step) {
    step = db.Exec("SELECT pg_advisory_xact_lock(hashtext('tribolog employees of ' || $1))", {plant});
    return step.ok;
}

long SyncEmployees(PgConnection& db, const DatabaseSettings& settings, const EmployeeTable& table,
                   const std::string& program, std::string& problem) {
    constexpr size_t kCount = kEmployeeFieldNames.size();
    const std::string plant = Cp1252ToUtf8(settings.plant), station = Cp1252ToUtf8(settings.station);
    auto fail = [&](const PgResult& result) {
        problem = "the employees cannot be sent to the database: " + result.error;
        db.Exec("ROLLBACK");
        return -1L;
    };
    PgResult step = db.Exec("BEGIN");
    if (!step.ok || !LockPlantEmployees(db, plant, step)) return fail(step);
    std::string columns;
    for (size_t i = 0; i < kCount; ++i) columns += std::string(i ? ", " : "") + kEmployeeFieldNames[i];
    // The plant's rows are locked, so two syncs one after the other see each other's changes.
    step = db.Exec("SELECT employee, " + columns +
                       " FROM tribolog_store.employee_records WHERE plant = $1 ORDER BY employee FOR UPDATE",
                   {plant});
    if (!step.ok) return fail(step);
    std::map<std::string, EmployeeFieldValues> stored;
    for (const auto& row : step.rows) {
        EmployeeFieldValues values;
        // Column 0 is the employee's name, so field i stands in column i + 1.
        for (size_t i = 0; i < kCount; ++i) values[i] = row[i + 1];
        stored[row[0]] = values;
    }
    std::map<std::string, EmployeeFieldValues> wanted;
    // A name listed twice keeps the values of its last row.
    for (const EmployeeRecord& record : table.rows)
        wanted[Cp1252ToUtf8(record.FullName)] = EmployeeFieldValuesOf(record);

    long changes = 0;
    auto changeRow = [&](const std::string& employee, size_t field, const std::string* oldValue,
                         const std::string* newValue) {
        // A NULL old or new value: the employee was added or removed.
        step = db.Exec(
            "INSERT INTO tribolog_store.employee_change_rows (plant, employee, field, old_value, new_value, program, "
            "station) VALUES ($1, $2, $3, CASE WHEN $8::boolean THEN $4 END, CASE WHEN $9::boolean THEN $5 END, $6, "
            "$7)",
            {plant, employee, kEmployeeFieldNames[field], oldValue ? *oldValue : "", newValue ? *newValue : "", program,
             station, oldValue ? "t" : "f", newValue ? "t" : "f"});
        // Counted before the result is known, which does no harm: a failure ends the sync with -1
        // and the count is dropped.
        ++changes;
        return step.ok;
    };
    for (const auto& [employee, values] : wanted) {
        auto it = stored.find(employee);
        std::vector<std::string> params = {plant, employee};
        // The INSERT and the UPDATE below share this order: $1 plant, $2 employee, then field i as
        // $(i + 3), so field 0 is $3.
        for (size_t i = 0; i < kCount; ++i) params.push_back(values[i]);
        std::string sql;
        if (it == stored.end()) {
            std::string placeholders;
            for (size_t i = 0; i < kCount; ++i) placeholders += ", $" + std::to_string(i + 3);
            sql = "INSERT INTO tribolog_store.employee_records (plant, employee, " + columns + ") VALUES ($1, $2" +
                  placeholders + ")";
            // An added employee gets a change row for every field, blank ones included.
            for (size_t i = 0; i < kCount; ++i) {
                if (!changeRow(employee, i, nullptr, &values[i])) return fail(step);
            }
        } else {
            bool differs = false;
            for (size_t i = 0; i < kCount; ++i) {
                if (it->second[i] == values[i]) continue;
                differs = true;
                if (!changeRow(employee, i, &it->second[i], &values[i])) return fail(step);
            }
            // An unchanged employee is not written at all, so his updated_at keeps the time of his
            // last real change.
            if (!differs) continue;
            // Every field is set, not just those that differ, so the statement fits the full
            // parameter list. Two differing fields make two change rows and one UPDATE.
            std::string sets;
            for (size_t i = 0; i < kCount; ++i)
                sets += std::string(", ") + kEmployeeFieldNames[i] + " = $" + std::to_string(i + 3);
            sql = "UPDATE tribolog_store.employee_records SET updated_at = now()" + sets +
                  " WHERE plant = $1 AND employee = $2";
        }
        step = db.Exec(sql, params);
        if (!step.ok) return fail(step);
    }
    // The table must be the plant's complete list: whoever is not in it is removed here, and an
    // empty table would remove everyone.
    for (const auto& [employee, values] : stored) {
        if (wanted.count(employee)) continue;
        for (size_t i = 0; i < kCount; ++i) {
            if (!changeRow(employee, i, &values[i], nullptr)) return fail(step);
        }
        step = db.Exec("DELETE FROM tribolog_store.employee_records WHERE plant = $1 AND employee = $2",
                       {plant, employee});
        if (!step.ok) return fail(step);
    }
    step = db.Exec("COMMIT");
    if (!step.ok) return fail(step);
    return changes;
}

}  // namespace tribolog
