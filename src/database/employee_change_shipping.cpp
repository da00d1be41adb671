#include "database/employee_change_shipping.h"

#include "base/text_codec.h"
#include "database/employee_sync.h"
#include "database/pg_connection.h"
#include "database/rejected_lines.h"
#include "employees/employee_changes.h"
#include "employees/employee_fields.h"
#include "station/record_queue.h"

namespace tribolog {

namespace {

// Adds one queued change in the open transaction: its row, and (when it is new) the mirror brought along.
bool ApplyChange(PgConnection& db, const std::string& plant, const QueuedEmployeeChange& queued, PgResult& step) {
    const EmployeeFieldChange& c = queued.change;
    // Parameters are text, so a flag beside each value says whether it exists: "f" makes the CASE
    // yield NULL, which keeps an absent value apart from an empty one.
    step = db.Exec(
        "INSERT INTO tribolog_store.employee_change_rows (plant, employee, field, old_value, new_value, changed_at, "
        "program, station, change_key) VALUES ($1, $2, $3, CASE WHEN $4::boolean THEN $5 END, CASE WHEN $6::boolean "
        "THEN $7 END, $8::timestamptz, $9, $10, $11) ON CONFLICT (change_key) DO NOTHING",
        {plant, c.employee, kEmployeeFieldNames[c.field], c.oldValue ? "t" : "f", c.oldValue.value_or(""),
         c.newValue ? "t" : "f", c.newValue.value_or(""), queued.changedAt, queued.program, queued.station,
         queued.key});
    // No row added means the key is already there. The mirror is left alone, or an old change sent
    // again could overwrite a newer value.
    if (!step.ok || step.affected == 0) return step.ok;  // sent before
    // No new value means the employee was removed, so his whole row goes. A further removal change
    // for him deletes nothing and still succeeds.
    if (!c.newValue) {
        step = db.Exec("DELETE FROM tribolog_store.employee_records WHERE plant = $1 AND employee = $2",
                       {plant, c.employee});
        return step.ok;
    }
    if (!c.oldValue) {
        // A new employee: his row first, its fields filled in by his other changes.
        std::string columns, blanks;
        for (const char* name : kEmployeeFieldNames) {
            columns += std::string(", ") + name;
            blanks += ", ''";
        }
        // Each change of an added employee comes through here; the first makes the row, and for
        // the others the conflict clause keeps the fields already filled in.
        step = db.Exec("INSERT INTO tribolog_store.employee_records (plant, employee" + columns + ") VALUES ($1, $2" +
                           blanks + ") ON CONFLICT (plant, employee) DO NOTHING",
                       {plant, c.employee});
        if (!step.ok) return false;
    }
    // The column name comes from the program's own list (the queue line is checked against it), never from the
    // queue's text.
    step = db.Exec(std::string("UPDATE tribolog_store.employee_records SET updated_at = now(), ") +
                       kEmployeeFieldNames[c.field] + " = $3 WHERE plant = $1 AND employee = $2",
                   {plant, c.employee, *c.newValue});
    return step.ok;
}

}  // namespace

Result<void> ShipEmployeeChanges(PgConnection& db, const DatabaseSettings& settings, const RecordQueue& queue,
                                 bool wait, RejectedLines& rejected) {
    const std::string plant = Cp1252ToVisibleUtf8(settings.plant);
    std::string problem;
    const bool drained = queue.Drain(wait, [&](const std::vector<std::string>& lines) {
        PgResult step;
        auto fail = [&] {
            problem = "the employee changes cannot be sent to the database: " + step.error;
            db.Exec("ROLLBACK");
            return false;
        };
        if (!(step = db.Exec("BEGIN")).ok || !LockPlantEmployees(db, plant, step)) return fail();
        QueuedEmployeeChange queued;
        for (const std::string& line : lines) {
            if (!ReadQueuedEmployeeChange(line, queued)) continue;
            // Each change under a savepoint of its own: one the server refuses for what it holds is set aside and
            // the others are applied.
            if (!(step = db.Exec("SAVEPOINT change")).ok) return fail();
            if (ApplyChange(db, plant, queued, step)) {
                if (!(step = db.Exec("RELEASE SAVEPOINT change")).ok) return fail();
                continue;
            }
            if (!RefusedForItsValues(step) || !db.Connected()) return fail();
            const std::string reason = step.reason;
            if (!(step = db.Exec("ROLLBACK TO SAVEPOINT change")).ok) return fail();
            rejected.Keep(line, reason);
        }
        if (!(step = db.Exec("COMMIT")).ok) return fail();
        return true;
    });
    if (!drained) return Failure{problem};
    return {};
}

}  // namespace tribolog
