/*
 * Compares two maps keyed by UTF-8 name, one read from the stored rows and one built from the
 * given table, and writes the differences back in a single transaction. The plant's lock comes
 * first, then the read, then a pass over the wanted employees for new and changed ones, then a
 * pass over the stored ones for those gone. Each employee's statements run under a savepoint; an
 * error that is not about the values rolls back the whole sync.
 */
#include "database/employee_sync.h"

#include <functional>
#include <map>

#include "base/text_codec.h"
#include "database/pg_connection.h"
#include "employees/employee_field_display.h"

namespace tribolog {

// PostgreSQL holds this lock until COMMIT or ROLLBACK, so BEGIN must come first: outside a
// transaction it would be gone when the statement ends. It also covers an employee not stored yet,
// who has no row to lock. Two plants whose texts hash alike merely wait for each other.
bool LockPlantEmployees(PgConnection& db, const std::string& plant, PgResult& step) {
    step = db.Exec("SELECT pg_advisory_xact_lock(hashtext('tribolog employees of ' || $1))", {plant});
    return step.ok;
}

Result<long> SyncEmployees(PgConnection& db, const DatabaseSettings& settings, const EmployeeTable& table,
                           const std::string& program, std::vector<std::string>& refused) {
    constexpr size_t kCount = kEmployeeFieldNames.size();
    const std::string plant = Cp1252ToVisibleUtf8(settings.plant), station = Cp1252ToVisibleUtf8(settings.station);
    PgResult step;
    // ROLLBACK's own result is not put in step, so the message still gives the error of the step
    // that failed.
    auto fail = [&]() -> Result<long> {
        db.Exec("ROLLBACK");
        return Failure{"the employees cannot be sent to the database: " + step.error};
    };
    step = db.Exec("BEGIN");
    if (!step.ok || !LockPlantEmployees(db, plant, step)) return fail();
    std::string columns;
    for (size_t i = 0; i < kCount; ++i) columns += std::string(i ? ", " : "") + kEmployeeFieldNames[i];
    // The plant's rows are locked, so two syncs one after the other see each other's changes.
    step = db.Exec("SELECT employee, " + columns +
                       " FROM tribolog_store.employee_records WHERE plant = $1 ORDER BY employee FOR UPDATE",
                   {plant});
    if (!step.ok) return fail();
    std::map<std::string, EmployeeFieldValues> stored;
    for (const auto& row : step.rows) {
        EmployeeFieldValues values;
        // Column 0 is the employee, so field i stands in column i + 1.
        for (size_t i = 0; i < kCount; ++i) values[i] = row[i + 1];
        stored[row[0]] = values;
    }
    // Of table rows with the same name the last one counts. A stored employee missing from this
    // map is taken as removed, so an empty table sets out to delete all of the plant's employees.
    std::map<std::string, EmployeeFieldValues> wanted;
    for (const EmployeeRecord& record : table.rows)
        wanted[Cp1252ToVisibleUtf8(record.FullName)] = EmployeeFieldValuesOf(record);

    long changes = 0;
    // One change row; a NULL old or new value: the employee was added or removed.
    auto changeRow = [&](const std::string& employee, const char* field, const std::string* oldValue,
                         const std::string* newValue) {
        // An absent value is passed as empty text, and the flags $8 and $9 tell the two apart: a
        // field cleared from 5 to nothing stores '' as its new value, a removed employee's field
        // stores NULL.
        step = db.Exec(
            "INSERT INTO tribolog_store.employee_change_rows (plant, employee, field, old_value, new_value, program, "
            "station) VALUES ($1, $2, $3, CASE WHEN $8::boolean THEN $4 END, CASE WHEN $9::boolean THEN $5 END, $6, "
            "$7)",
            {plant, employee, field, oldValue ? *oldValue : "", newValue ? *newValue : "", program, station,
             oldValue ? "t" : "f", newValue ? "t" : "f"});
        return step.ok;
    };
    // One employee's rows: the mirror and its change rows, or, when the server refuses them for what they hold
    // (a name longer than its index takes), none of them, and the others go on.
    auto each = [&](const std::string& employee, const std::function<bool(long&)>& apply) {
        long made = 0;
        step = db.Exec("SAVEPOINT employee");
        if (step.ok && apply(made) && (step = db.Exec("RELEASE SAVEPOINT employee")).ok) {
            // Counted only after the release, so a refused employee adds nothing to the total.
            changes += made;
            return true;
        }
        if (!RefusedForItsValues(step) || !db.Connected()) return false;
        refused.push_back("The database refused the employee " + employee + " (" + step.reason + ")");
        // After a refused statement PostgreSQL takes no further ones until this rollback. The
        // reason is used before it, because step is overwritten here; success then lets the loop
        // go on to the next employee.
        step = db.Exec("ROLLBACK TO SAVEPOINT employee");
        return step.ok;
    };
    // Named references, not structured bindings: the lambdas below capture them, which clang 14 cannot.
    for (const auto& wantedEntry : wanted) {
        const std::string& employee = wantedEntry.first;
        const auto& values = wantedEntry.second;
        auto it = stored.find(employee);
        std::vector<std::string> params = {plant, employee};
        // Field i becomes parameter i + 3 ($3 for the first), after plant and employee; the INSERT
        // and the UPDATE below both count on this order.
        for (size_t i = 0; i < kCount; ++i) params.push_back(values[i]);
        if (it == stored.end()) {
            // The first appearance of an employee is one change: created, with the values his record now holds.
            const bool ok = each(employee, [&](long& made) {
                std::string placeholders;
                for (size_t i = 0; i < kCount; ++i) placeholders += ", $" + std::to_string(i + 3);
                const std::string created = EmployeeCreatedValues(values);
                if (!changeRow(employee, kEmployeeCreatedField, nullptr, &created)) return false;
                made = 1;
                step = db.Exec("INSERT INTO tribolog_store.employee_records (plant, employee, " + columns +
                                   ") VALUES ($1, $2" + placeholders + ")",
                               params);
                return step.ok;
            });
            if (!ok) return fail();
            continue;
        }
        const bool ok = each(employee, [&](long& made) {
            for (size_t i = 0; i < kCount; ++i) {
                if (it->second[i] == values[i]) continue;
                if (!changeRow(employee, kEmployeeFieldNames[i], &it->second[i], &values[i])) return false;
                ++made;
            }
            // With no field changed the UPDATE is skipped, so updated_at keeps its time.
            if (made == 0) return true;
            std::string sets;
            for (size_t i = 0; i < kCount; ++i)
                sets += std::string(", ") + kEmployeeFieldNames[i] + " = $" + std::to_string(i + 3);
            step = db.Exec("UPDATE tribolog_store.employee_records SET updated_at = now()" + sets +
                               " WHERE plant = $1 AND employee = $2",
                           params);
            return step.ok;
        });
        if (!ok) return fail();
    }
    for (const auto& storedEntry : stored) {
        const std::string& employee = storedEntry.first;
        const auto& values = storedEntry.second;
        if (wanted.count(employee)) continue;
        const bool ok = each(employee, [&](long& made) {
            for (size_t i = 0; i < kCount; ++i) {
                // The old values come from the map read at the start, one change row for each
                // field, empty ones included.
                if (!changeRow(employee, kEmployeeFieldNames[i], &values[i], nullptr)) return false;
                ++made;
            }
            step = db.Exec("DELETE FROM tribolog_store.employee_records WHERE plant = $1 AND employee = $2",
                           {plant, employee});
            return step.ok;
        });
        if (!ok) return fail();
    }
    step = db.Exec("COMMIT");
    if (!step.ok) return fail();
    return changes;
}

}  // namespace tribolog
