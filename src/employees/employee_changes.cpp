/*
 * Compares two whole texts of the employee file and records the differences as lines of the change
 * log's queue. Each text is parsed into a map from name to field values, and the two maps are
 * compared in both directions to find changed, added and removed employees. Queued lines are
 * written in COPY text form, and the reader at the end takes the same eight fields apart in the
 * same order.
 */
#include "employees/employee_changes.h"

#include <ctime>
#include <map>
#include <random>

#include "base/copy_text.h"
#include "base/text_codec.h"
#include "base/text_lines.h"
#include "employees/employee_fields.h"
#include "employees/employee_file.h"
#include "station/employee_change_log.h"

namespace tribolog {

namespace {

// The file's employees by name; a name written twice counts as its last line, as in the database's mirror.
std::map<std::string, EmployeeFieldValues> EmployeesOf(std::string_view text, const Date& today) {
    std::map<std::string, EmployeeFieldValues> employees;
    const std::vector<std::string_view> lines = SplitLines(text);
    int row = 0;
    // The first two lines are the file's comments, whatever they hold (as the loader reads it).
    for (size_t i = 2; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // The split may leave the CR of a CR LF line end, which would otherwise become part of the
        // last field.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::optional<EmployeeRecord> record = ParseEmployeeLine(line, row, today);
        if (!record) continue;
        // Only lines that parse are counted, so `row` is the employee's place in the table and not
        // the line of the file.
        ++row;
        // ID and badge are separated before the values are taken, so both texts are compared in
        // the same form.
        SplitIdAndBadge(*record);
        employees[Cp1252ToVisibleUtf8(record->FullName)] = EmployeeFieldValuesOf(*record);
    }
    return employees;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    // The "+00" marks the time as UTC, so a database session in another time zone reads the same
    // instant.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S+00", &utc);
    return text;
}

// A key no other save draws: 128 random bits.
std::string NewKey() {
    std::random_device random;
    std::string key;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Each draw gives eight hex digits, leading zeros kept, so the key always has 32
        // characters; the ninth byte of `part` is the terminating zero.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        key += part;
    }
    return key;
}

}  // namespace

// Changes come out sorted by name, those of employees in `after` first and those of removed ones
// last. Renaming "A, B" to "A, C" gives every field of "A, C" as added, then every field of "A, B"
// as removed.
std::vector<EmployeeFieldChange> EmployeeFileChanges(std::string_view before, std::string_view after,
                                                     const Date& today) {
    const auto oldEmployees = EmployeesOf(before, today), newEmployees = EmployeesOf(after, today);
    std::vector<EmployeeFieldChange> changes;
    for (const auto& [employee, values] : newEmployees) {
        auto old = oldEmployees.find(employee);
        for (size_t i = 0; i < values.size(); ++i) {
            if (old == oldEmployees.end()) {
                changes.push_back({employee, i, std::nullopt, values[i]});
            } else if (old->second[i] != values[i]) {
                changes.push_back({employee, i, old->second[i], values[i]});
            }
        }
    }
    for (const auto& [employee, values] : oldEmployees) {
        if (newEmployees.count(employee)) continue;
        for (size_t i = 0; i < values.size(); ++i) changes.push_back({employee, i, values[i], std::nullopt});
    }
    return changes;
}

bool QueueEmployeeChanges(EmployeeChangeLog& log, const std::vector<EmployeeFieldChange>& changes) {
    if (changes.empty()) return true;
    // One key and one time serve the whole save. The index makes each line's key its own: the key
    // with "-0", then "-1" and so on.
    const std::string key = NewKey(), at = UtcNow();
    std::string lines;
    for (size_t i = 0; i < changes.size(); ++i) {
        const EmployeeFieldChange& c = changes[i];
        for (const std::string& field :
             {key + "-" + std::to_string(i), at, Cp1252ToUtf8(log.program), Cp1252ToUtf8(log.station), c.employee}) {
            AppendCopyField(lines, field);
            lines += '\t';
        }
        lines += kEmployeeFieldNames[c.field];
        lines += '\t';
        // A missing value and an empty one must stay different here, since a missing old value
        // means added and a missing new value means removed.
        AppendOptionalCopyField(lines, c.oldValue);
        lines += '\t';
        AppendOptionalCopyField(lines, c.newValue);
        lines += "\r\n";
    }
    // All lines go to the queue in a single call, not one by one.
    return log.queue.Add(lines);
}

// `queued` is written only after every check has passed, so a rejected line leaves it as it was.
bool ReadQueuedEmployeeChange(std::string_view line, QueuedEmployeeChange& queued) {
    std::vector<std::optional<std::string>> fields = ReadCopyFields(line);
    if (fields.size() != 8) return false;
    for (size_t i = 0; i < 6; ++i) {
        if (!fields[i]) return false;
    }
    const int field = EmployeeFieldIndex(*fields[5]);
    // An unknown field name is refused, and so is a line with neither an old nor a new value,
    // which describes no change.
    if (field < 0 || (!fields[6] && !fields[7])) return false;
    queued.key = *fields[0];
    queued.changedAt = *fields[1];
    queued.program = *fields[2];
    queued.station = *fields[3];
    queued.change = {*fields[4], static_cast<size_t>(field), fields[6], fields[7]};
    return true;
}

}  // namespace tribolog
