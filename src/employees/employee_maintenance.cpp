/*
 * Two jobs on the employee file, each filling a result struct that a summary function turns into a
 * sentence. The sort works from the rows in memory and writes them in a new order without
 * reordering the table, so rows and file differ until the caller reloads. Sending works from the
 * file on disk instead, so a change that is only in the table does not reach the stations.
 */
#include "employees/employee_maintenance.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "base/file_util.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "employees/employee_file.h"
#include "station/station_config.h"
#include "station/station_list.h"

namespace tribolog {

const char* const kSortedNamesCommentLine1 =
    "# On the following lines put last name, first name, ID, wrist min, wrist max, foot min, foot max, wrist enable "
    "(-1=enable 0=disable), foot enable, status (Aok Sick Training Vacation), Status start date (mm/dd/yyyy), Status "
    "stop date (mm/dd/yyyy), Certification Type, Certification expiration date (mm/dd/yyyy), string of 365 "
    "attendance chars";
const char* const kSortedNamesCommentLine2 =
    "# Example:  Brandt, Ola, 1234, .075, 10.12, .05, 50.0, -1, 0, V 10/14/1997, 10/20/1997, 1, 10/20/2001";

namespace {

// Copies like the desktop's file copy: the copy keeps the original's last-modified time.
bool CopyKeepingTime(const std::string& from, const std::string& to) {
    // The source's times are read first, so a source that is not there fails before the target is
    // touched.
    struct stat st;
    if (::stat(ResolvePath(from).c_str(), &st) != 0 || !CopyFile(from, to)) return false;
    // The call takes the access time first and the modification time second; swapped, the copy
    // would carry the wrong stamp.
    timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, ResolvePath(to).c_str(), times, 0);
    return true;
}

// The employees of an employee file's text: its lines after the two comment lines that are not blank.
size_t EmployeesInFile(const std::string& text) {
    // "c1", "c2", "Doe", "" gives lines = 4 and employees = 1.
    size_t lines = 0, employees = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        // A last line without a line end still counts; pos then becomes size + 1, which ends the
        // loop.
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The increment stands left of the && so that blank lines are numbered too; otherwise an
        // empty comment line would shift the count and an employee would be skipped.
        if (++lines > 2 && !Trim(line).empty()) ++employees;
        pos = end + 1;
    }
    return employees;
}

}  // namespace

SortedEmployees SortEmployeeFile(const StationConfig& config, EmployeeTable& table, UserInterface& ui, bool ask) {
    SortedEmployees sorted;
    if (ask &&
        !ui.AskYesNoDefaultNo("Are you sure you want to put the users names in alphabetical order?  This will also "
                              "delete duplicate names and duplicate ID numbers.")) {
        // A No returns the same false as a failed write, but with all counts 0 and no message.
        return sorted;
    }
    ui.SetBusy(true);
    const auto& rows = table.rows;
    // Upper-case last and first name per row, built once and indexed by row number, not by sorted
    // position. Pairs compare by last name, and by first name only when the last names are equal.
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(rows.size());
    for (const auto& r : rows) keys.emplace_back(ToUpper(r.LastName), ToUpper(r.FirstName));
    // Row numbers are sorted instead of the rows, which leaves the table alone and lets the moved
    // count below compare old and new places. The sort has to be stable: the first of several
    // equal names is the one kept, and that must be the earliest in the table.
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });

    std::string text = std::string(kSortedNamesCommentLine1) + "\r\n" + kSortedNamesCommentLine2 + "\r\n";
    std::unordered_set<std::string> ids;
    const std::pair<std::string, std::string>* previous = nullptr;
    std::vector<size_t> kept;
    for (size_t i : order) {
        // Equal names are neighbours after the sort, so looking one row back is enough.
        const bool sameName = previous && *previous == keys[i];
        previous = &keys[i];
        if (sameName) continue;
        // Runs after the name check, so a row dropped for its name does not claim its Id. With
        // "Doe, Jane" 1, "Doe, Jane" 2 and "Roe, Ann" 2, the second row goes and the third stays.
        if (!ids.insert(rows[i].Id).second) continue;
        text += FormatEmployeeLine(rows[i]) + "\r\n";
        kept.push_back(i);
    }
    // The whole file is replaced in one step: a failed write leaves the old file, never a part of the new one.
    sorted.written = ReplaceFile(config.NamesPath, text);
    if (table.onNamesChanged) table.onNamesChanged(table);
    ui.SetBusy(false);
    // Shown after the busy pointer is taken back, since the box waits for the user.
    if (!sorted.written) ui.ShowMessageBox("Error writing sorted Names.txt", "", BoxIcon::Warning);
    sorted.kept = kept.size();
    sorted.dropped = rows.size() - kept.size();
    // Compares with the kept rows in table order, so a dropped row does not make those behind it
    // count as moved. Kept {0, 2} out of three rows gives 0 moved; kept {0, 3, 2} against {0, 2,
    // 3} gives 2.
    std::vector<size_t> before = kept;
    std::sort(before.begin(), before.end());
    for (size_t k = 0; k < kept.size(); ++k) sorted.moved += kept[k] != before[k];
    return sorted;
}

// Does not look at `written`; the counts are filled in after a failed write as well, so the caller
// has to check that first.
std::string SortSummary(const SortedEmployees& sorted) {
    return "Names.txt sorted: " + CountText(sorted.kept, "employee", "employees") + ", " +
           std::to_string(sorted.moved) + " moved, " + CountText(sorted.dropped, "duplicate", "duplicates") +
           " left out.";
}

std::string SendSummary(const SentEmployees& sent) {
    std::string text = "Names.txt (" + CountText(sent.employees, "employee", "employees") + ") sent to " +
                       CountText(sent.stations, "station", "stations");
    if (sent.notServed > 0) text += "; " + CountText(sent.notServed, "station was", "stations were") + " not served";
    return text + ".";
}

SentEmployees DistributeEmployeeFile(const std::string& appDir, UserInterface& ui) {
    SentEmployees sent;
    bool listed = false;
    const std::vector<std::string> stations = ReadStationList(appDir, &listed);
    // The result goes back untouched here, so Attempted() is false and the caller can tell this
    // from stations that failed.
    if (!listed) {
        ui.MsgBoxT(std::string("Could not find the file list file ") + kStationListName, 3);
        return sent;
    }
    bool all = true;
    // Joined without a separator, so `appDir` must already end in one.
    const std::string source = appDir + "Names.txt";
    std::string names;
    // Read only for the count. If it fails the count stays 0 and the copies below report their own
    // failures.
    if (ReadWholeFile(ResolvePath(source), names)) sent.employees = EmployeesInFile(names);
    for (const std::string& dir : stations) {
        if (!StationDirectoryReachable(dir)) {
            ui.MsgBoxT(dir +
                           " can not be accessed or their are no other files in the directory.  Please check the "
                           "network connections",
                       3);
            all = false;
            ++sent.notServed;
            continue;
        }
        const std::string target = StationFilePath(dir, "Names.txt");
        if (!CopyKeepingTime(source, target)) {
            ui.MsgBoxT("Could not copy Names.txt to " + target +
                           ".  Make sure the test station names.txt file is not open or write protected.",
                       3);
            all = false;
            ++sent.notServed;
        } else {
            // Each directory adds to either `stations` or `notServed`, and `all` turns false
            // together with the latter.
            ++sent.stations;
        }
    }
    sent.all = all;
    return sent;
}

}  // namespace tribolog
