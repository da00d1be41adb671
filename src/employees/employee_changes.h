#pragma once
// What a save of the employee file changes, field by field, and its place in the change log's queue. Employees
// are matched by name (the database's key): a field whose value differs is one change; an employee new to the
// file has every field added (no old value), one gone from it every field removed (no new value), and so does a
// renamed one under each name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"

namespace tribolog {

struct EmployeeChangeLog;

struct EmployeeFieldChange {
    std::string employee;  // "Last, First", UTF-8
    size_t field = 0;      // in kEmployeeFieldNames
    std::optional<std::string> oldValue, newValue;
};

// The changes from the employee file `before` to `after` (both whole files as written, Windows-1252; an empty
// text has no employees). `today` fills dates a line leaves out, as the loader does.
std::vector<EmployeeFieldChange> EmployeeFileChanges(std::string_view before, std::string_view after,
                                                     const Date& today);

// Queues `changes` as made now by the log's program and station, each with a key of its own (the database keeps
// a change sent twice once). False when they could not be put on disk.
bool QueueEmployeeChanges(EmployeeChangeLog& log, const std::vector<EmployeeFieldChange>& changes);

// The change log's queue line: key, time (UTC), program, station, employee, field, old value, new value.
struct QueuedEmployeeChange {
    std::string key, changedAt, program, station;
    EmployeeFieldChange change;
};
// Reads one queued line (without its line end); false for a line that is none.
bool ReadQueuedEmployeeChange(std::string_view line, QueuedEmployeeChange& queued);

}  // namespace tribolog
