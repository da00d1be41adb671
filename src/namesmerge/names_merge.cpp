/*
 * Merges employee rows in one in-memory table: the central file fills it, station files change or
 * extend it, and it is written back sorted. ReadServerNames must come first, since it clears the
 * table and sets the time stamp without which no station is merged. Row order carries meaning
 * until the final sort: the lowest row wins a lookup and survives the removal of duplicates, so
 * central rows take precedence over appended ones. Most failures only turn the result false and
 * the run goes on; a central file not read whole ends it before anything is written.
 */
#include "namesmerge/names_merge.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <unordered_map>

#include "base/clock.h"
#include "base/file_util.h"
#include "base/text_lines.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "employees/employee_changes.h"
#include "employees/employee_file.h"
#include "namesmerge/names_merge_status.h"
#include "station/companion_command_line.h"
#include "station/station_list.h"

namespace tribolog {

namespace {

constexpr const char* kCentralNames = "Names.txt";

std::string WorkPath(const NamesMergeOptions& options, const std::string& name) {
    return options.workDir + name;
}

// The line feed cannot occur in a name taken from a single line, so "ab" + "c" and "a" + "bc" stay
// different keys. The comparison is exact, upper and lower case included.
std::string NameKey(const NamesMergeRow& row) {
    return row.LastName + '\n' + row.FirstName;
}

// Rows by key; the first (lowest) row of a key is what a lookup finds, as a scan from the top would.
class RowIndex {
public:
    // The set is ordered, so its first element is the lowest row. Remove can leave an empty set
    // behind, which counts as not found (-1) just like an unknown key.
    int First(const std::string& key) const {
        auto it = rows_.find(key);
        return it == rows_.end() || it->second.empty() ? -1 : *it->second.begin();
    }
    void Add(const std::string& key, int row) { rows_[key].insert(row); }
    void Remove(const std::string& key, int row) {
        auto it = rows_.find(key);
        if (it != rows_.end()) it->second.erase(row);
    }

private:
    std::unordered_map<std::string, std::set<int>> rows_;
};

// Deletes every later row whose key equals an earlier row's, telling the user about each in the order a scan
// from the top would find them (by the kept row, then the deleted one).
template <typename KeyOf, typename MessageOf>
void RemoveDuplicates(NamesMergeTable& table, KeyOf keyOf, MessageOf messageOf, UserInterface& ui) {
    std::unordered_map<std::string, int> firstRow;
    std::vector<std::pair<int, int>> removals;  // kept row, deleted row
    for (int j = 0; j < static_cast<int>(table.rows.size()); ++j) {
        // emplace leaves an existing entry alone, so the map holds the first row of each key and
        // every later one is paired with it.
        auto [it, inserted] = firstRow.emplace(keyOf(table.rows[j]), j);
        if (!inserted) removals.emplace_back(it->second, j);
    }
    if (removals.empty()) return;
    // The pairs were collected by deleted row; the stable sort keeps that order within one kept
    // row. Keys A, B, B, A give (1,2), (0,3) and are reported as (0,3), (1,2).
    std::stable_sort(removals.begin(), removals.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<bool> deleted(table.rows.size(), false);
    // Rows are only marked here: the messages and the remaining pairs still need the original
    // positions.
    for (const auto& [kept, gone] : removals) {
        ui.ShowInformation(messageOf(table.rows[gone], table.rows[kept]), 2);
        deleted[gone] = true;
    }
    // Closes the gaps in place, keeping the order. out never passes i, so no row still to be
    // visited is overwritten; the test avoids moving a row onto itself.
    size_t out = 0;
    for (size_t i = 0; i < table.rows.size(); ++i) {
        if (deleted[i]) continue;
        if (out != i) table.rows[out] = std::move(table.rows[i]);
        ++out;
    }
    table.rows.resize(out);
}

std::string Describe(const NamesMergeRow& row) {
    return row.LastName + ", " + row.FirstName + ", " + row.Id;
}

}  // namespace

NamesCommandLine ParseNamesCommandLine(std::string_view text) {
    const CompanionWords w = SplitCompanionCommandLine(text);
    NamesCommandLine c;
    // The ignore-errors word counts in any of the three parts, the help word only in the last.
    c.ignoreErrors = IsIgnoreErrorsWord(w.W1) || IsIgnoreErrorsWord(w.W2) || IsIgnoreErrorsWord(w.R);
    c.help = IsHelpWord(w.R);
    return c;
}

std::string NamesHelpText() {
    return " Command line defaults: \r\n"
           "/i = ignore errors\r\n"
           "/c = close automatically when done\r\n"
           "will use paths from NetList.txt for inputs\r\n";
}

// The stamp is set only on Complete. After Incomplete the table may hold part of the rows and must
// not be written.
ServerNamesRead ReadServerNames(NamesMerge& merge, UserInterface& ui, NamesMergeStatus& status) {
    merge.table.rows.clear();
    merge.serverStamp.clear();
    const std::string path = WorkPath(merge.options, kCentralNames);
    const std::string openError = std::string("Error opening server file ") + kCentralNames;
    // Kept apart from a file that exists but does not open: after Missing the run continues and
    // writes a new file, after Incomplete it stops.
    if (!FileExists(path)) {
        ui.MsgBoxT(openError, 3);
        return ServerNamesRead::Missing;
    }
    WholeFileLines reader(path);  // read whole: the rows are written back, however long a line
    if (!reader.IsOpen()) {
        ui.MsgBoxT(openError, 3);
        return ServerNamesRead::Incomplete;
    }
    status.ShowInputFile(kCentralNames);
    std::string_view line;
    // Skips the two header lines. A file without them counts as incomplete, so it is not replaced.
    if (!reader.Next(line) || !reader.Next(line)) {
        ui.MsgBoxT(std::string("Error reading server file ") + kCentralNames, 3);
        return ServerNamesRead::Incomplete;
    }
    bool tooMany = false;
    while (reader.Next(line)) {
        auto cut = SplitNamesLine(line, static_cast<int>(merge.table.rows.size()));
        // A line that yields no row is left out of the table, and so out of the file written
        // later.
        if (!cut) continue;
        // Checked only when another row is about to be added, so a file with exactly
        // kNamesMergeCapacity rows is still complete.
        if (static_cast<int>(merge.table.rows.size()) >= kNamesMergeCapacity) {
            tooMany = true;
            break;
        }
        merge.table.rows.push_back(std::move(cut->row));
    }
    if (tooMany || reader.Failed()) {
        ui.MsgBoxT(std::string("Error 2 reading server file ") + kCentralNames +
                       " . Make sure there are no extra carrage returns at the end of the file, and that there are "
                       "less than the maximim number of names.",
                   3);
        return ServerNamesRead::Incomplete;
    }
    status.ShowInputLines(static_cast<long>(merge.table.rows.size()));
    merge.serverStamp = FileStamp(path).value_or("");
    return ServerNamesRead::Complete;
}

bool MergeStationNames(NamesMerge& merge, const std::string& path, UserInterface& ui, NamesMergeStatus& status) {
    WholeFileLines reader(path);  // read whole: the rows are written back, however long a line
    if (!reader.IsOpen()) {
        ui.MsgBoxT("Error opening test station file " + path, 3);
        return false;
    }
    status.ShowInputFile(path);
    const std::string readError = "Error reading test station file " + path;
    std::string_view line;
    if (!reader.Next(line) || !reader.Next(line)) {
        ui.MsgBoxT(readError, 3);
        return false;
    }

    auto& rows = merge.table.rows;
    // Built anew for each station file, as they hold row positions. Rows are only appended or
    // changed in place below, so positions stay valid, but every change of a name or Id must reach
    // the index too, or later lines of the same file would match old values.
    RowIndex byName, byId;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        byName.Add(NameKey(rows[i]), i);
        byId.Add(rows[i].Id, i);
    }

    // The two header lines are already read.
    long linesRead = 2;
    while (reader.Next(line)) {
        status.ShowInputLines(++linesRead);
        auto cut = SplitNamesLine(line, static_cast<int>(rows.size()));
        // Only a record with an Id and a comma after it is taken over.
        if (!cut || !cut->idGiven || !cut->commaAfterId) continue;
        NamesMergeRow& record = cut->row;

        const int nameRow = byName.First(NameKey(record));
        const int idRow = byId.First(record.Id);
        // The first row matching by name or by Id, checking the name first for the same row.
        int row = nameRow < 0 ? idRow : (idRow < 0 ? nameRow : std::min(nameRow, idRow));
        // Neither name nor Id is known: a new employee, added whether marked as changed or not.
        if (row < 0) {
            if (static_cast<int>(rows.size()) >= kNamesMergeCapacity) {
                ui.MsgBoxT(readError, 3);
                return false;
            }
            // The current size is the position the row is about to get. Both keys are read before
            // the record is moved away.
            byName.Add(NameKey(record), static_cast<int>(rows.size()));
            byId.Add(record.Id, static_cast<int>(rows.size()));
            rows.push_back(std::move(record));
            continue;
        }
        if (!cut->flagWasSet) continue;  // an unmarked record never overrides the server's data
        NamesMergeRow& target = rows[row];
        // The matching key stays and the other is taken over. With the name in row 7 and the Id in
        // row 3, row 3 is chosen and gets the new name; row 7 then holds the same name and goes
        // when duplicates are removed after all stations.
        if (row == nameRow) {
            byId.Remove(target.Id, row);
            target.Id = record.Id;
            byId.Add(target.Id, row);
        } else {
            byName.Remove(NameKey(target), row);
            target.LastName = record.LastName;
            target.FirstName = record.FirstName;
            byName.Add(NameKey(target), row);
        }
        target.Fields = std::move(record.Fields);
    }
    // The loop also ends when reading fails, so this tells a failure from the end of the file.
    if (reader.Failed()) {
        ui.MsgBoxT(readError, 3);
        return false;
    }
    return true;
}

// Names that differ only in case are not duplicates here, though the sort treats them as equal.
void RemoveDuplicateNames(NamesMergeTable& table, UserInterface& ui) {
    RemoveDuplicates(
        table, NameKey,
        [](const NamesMergeRow& gone, const NamesMergeRow&) {
            return "Removing duplicate name " + gone.LastName + ", " + gone.FirstName;
        },
        ui);
}

// The message names both rows, as one Id may belong to two different names.
void RemoveDuplicateIds(NamesMergeTable& table, UserInterface& ui) {
    RemoveDuplicates(
        table, [](const NamesMergeRow& row) { return row.Id; },
        [](const NamesMergeRow& gone, const NamesMergeRow& kept) {
            return "Removing the duplicate ID employee: " + Describe(gone) + "\r\n and leaving \r\n" + Describe(kept);
        },
        ui);
}

bool WriteSortedNames(NamesMerge& merge, UserInterface& ui, NamesMergeStatus& status) {
    const auto& rows = merge.table.rows;
    // Upper-case keys make the sort ignore case, last name before first. Sorting positions leaves
    // the table as it is, and equal names keep their table order.
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) keys.emplace_back(ToUpper(row.LastName), ToUpper(row.FirstName));
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });

    status.ShowOutputFile(kCentralNames);
    std::string text;
    text.reserve(rows.size() * 480 + 1024);
    text.append(NamesFileHeader());
    for (size_t i : order) {
        const NamesMergeRow& row = rows[i];
        std::string head = row.LastName + ", " + row.FirstName + ", ";
        // Pads short names so that the Id starts in the same column: "Doe, Jane, " has 11
        // characters and gets 10 spaces. Longer names are not cut.
        if (head.size() < 21) head.resize(21, ' ');
        text.append(head).append(row.Id).append(",").append(row.Fields).append("\r\n");
    }
    // With a database every field the merge changes is queued for it, as the station's own saves do.
    std::string before;
    // Must be read before the file is replaced, since the changes are the difference between old
    // and new text.
    if (merge.options.changeLog) ReadWholeFile(ResolvePath(WorkPath(merge.options, kCentralNames)), before);
    if (!ReplaceFile(WorkPath(merge.options, kCentralNames), text)) {
        ui.MsgBoxT(std::string("Error writing ") + kCentralNames, 3);
        return false;
    }
    // Queued only after the file was written, so that a failed write sends no changes to the
    // database.
    if (merge.options.changeLog) {
        QueueEmployeeChanges(*merge.options.changeLog, EmployeeFileChanges(before, text, SystemClock().Today()));
    }
    status.ShowOutputLines(static_cast<long>(rows.size()));
    return true;
}

bool RunNamesMerge(const NamesMergeOptions& options, UserInterface& ui, NamesMergeStatus& status) {
    NamesMerge merge;
    merge.options = options;
    bool ok = true;

    status.ShowStatus("Reading Server Names.txt file.");
    const ServerNamesRead read = ReadServerNames(merge, ui, status);
    if (read == ServerNamesRead::Incomplete) return false;  // never replace a file we could not read whole
    // A missing central file makes the result false but does not stop the run: no station is
    // merged and a file with just the header is written.
    ok = read == ServerNamesRead::Complete;
    status.ShowStatus("Removing duplicate Names.");
    RemoveDuplicateNames(merge.table, ui);
    status.ShowStatus("Removing duplicate IDs.");
    RemoveDuplicateIds(merge.table, ui);

    // The older backup moves on first; otherwise the copy below would overwrite it. Both happen
    // before the central file is replaced.
    if (FileExists(WorkPath(options, "Namebak1.txt"))) {
        CopyFile(WorkPath(options, "Namebak1.txt"), WorkPath(options, "Namebak2.txt"));
    }
    if (FileExists(WorkPath(options, kCentralNames))) {
        CopyFile(WorkPath(options, kCentralNames), WorkPath(options, "Namebak1.txt"));
    }

    bool listed = false;
    const std::vector<std::string> stations = ReadStationList(options.workDir, &listed);
    for (const std::string& dir : stations) {
        status.ShowStatus("Checking " + dir);
        if (!StationDirectoryReachable(dir)) {
            // With ignoreErrors an unreachable station is skipped without a message and does not
            // affect the result.
            if (!options.ignoreErrors) {
                ui.MsgBoxT(dir + " can not be accessed.  Please check the network connections", 3);
                ok = false;
            }
            continue;
        }
        const std::string file = StationFilePath(dir, kCentralNames);
        if (!FileExists(file)) continue;
        const std::string stamp = FileStamp(file).value_or("");
        // A station file with the central file's time is the copy that was sent out: nothing new in it.
        if (!merge.serverStamp.empty() && stamp != merge.serverStamp) {
            // The call stands before ok, so that a station is merged even after an earlier one
            // failed.
            ok = MergeStationNames(merge, file, ui, status) && ok;
        }
    }
    // A missing list does not stop the run either: the central names are still cleaned and
    // written.
    if (!listed && !options.ignoreErrors) {
        ui.MsgBoxT(std::string("Could not find the file list file ") + kStationListName, 3);
        ok = false;
    }

    // Needed again because stations can create duplicates: a marked record whose name is in row 2
    // and whose Id is in row 5 gives row 2 that Id, and row 5 is then removed.
    status.ShowStatus("Removing duplicate names.");
    RemoveDuplicateNames(merge.table, ui);
    status.ShowStatus("Removing duplicate IDs.");
    RemoveDuplicateIds(merge.table, ui);
    status.ShowStatus("Writing sorted names file.");
    // Written even when ok is already false, for the same reason of order; the result stays false.
    ok = WriteSortedNames(merge, ui, status) && ok;
    status.ShowStatus("Done.");
    return ok;
}

}  // namespace tribolog
