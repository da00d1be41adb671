/*
 * Writes the employee file in name order from the table in memory, and copies the file on disk out
 * to the station directories. The sort orders indexes by upper-case keys, so the table's rows stay
 * as they are, and it builds the complete text before writing once. The distribution reads no
 * table: it sends whatever was last saved. Both report failures through the user interface and
 * return whether everything succeeded.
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
    // The times are read before the copy, so a source that cannot be examined ends here with the
    // target untouched.
    struct stat st;
    if (::stat(ResolvePath(from).c_str(), &st) != 0 || !CopyFile(from, to)) return false;
    timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, ResolvePath(to).c_str(), times, 0);
    return true;
}

}  // namespace

bool SortEmployeeFile(const StationConfig& config, EmployeeTable& table, UserInterface& ui, bool ask) {
    if (ask &&
        !ui.AskYesNoDefaultNo("Are you sure you want to put the users names in alphabetical order?  This will also "
                              "delete duplicate names and duplicate ID numbers.")) {
        return false;
    }
    ui.SetBusy(true);
    const auto& rows = table.rows;
    // keys[i] belongs to rows[i]. Pairs compare the last name first and then the first name, so
    // DOE/ANN comes before DOE/JANE.
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(rows.size());
    for (const auto& r : rows) keys.emplace_back(ToUpper(r.LastName), ToUpper(r.FirstName));
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stability decides which duplicate survives: of rows 2 and 5 with the same name, row 2 stays
    // in front and is the one written.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });

    std::string text = std::string(kSortedNamesCommentLine1) + "\r\n" + kSortedNamesCommentLine2 + "\r\n";
    std::unordered_set<std::string> ids;
    const std::pair<std::string, std::string>* previous = nullptr;
    for (size_t i : order) {
        // Equal names are neighbours after the sort, so a look at the one before is enough. The
        // pointer stays valid because keys no longer grows.
        const bool sameName = previous && *previous == keys[i];
        previous = &keys[i];
        if (sameName) continue;
        // An Id is recorded only for a row that passed the name test. With "Doe, Ann, 12", "DOE,
        // ANN, 34" and "Fox, Al, 34", the second row falls to its name without claiming 34, so the
        // third is kept.
        if (!ids.insert(rows[i].Id).second) continue;
        text += FormatEmployeeLine(rows[i]) + "\r\n";
    }
    // The whole file is replaced in one step: a failed write leaves the old file, never a part of the new one.
    const bool written = ReplaceFile(config.NamesPath, text);
    // Runs whether or not the write succeeded, and passes the table in its old order.
    if (table.onNamesChanged) table.onNamesChanged(table);
    ui.SetBusy(false);
    if (!written) ui.ShowMessageBox("Error writing sorted Names.txt", "", BoxIcon::Warning);
    return written;
}

bool DistributeEmployeeFile(const std::string& appDir, UserInterface& ui) {
    bool listed = false;
    const std::vector<std::string> stations = ReadStationList(appDir, &listed);
    // A list that was not found is told apart from an empty one: with no stations in it the loop
    // does nothing and the result is true.
    if (!listed) {
        ui.MsgBoxT(std::string("Could not find the file list file ") + kStationListName, 3);
        return false;
    }
    bool all = true;
    // Joined without a separator, so appDir must already end in one.
    const std::string source = appDir + "Names.txt";
    for (const std::string& dir : stations) {
        if (!StationDirectoryReachable(dir)) {
            ui.MsgBoxT(dir +
                           " can not be accessed or their are no other files in the directory.  Please check the "
                           "network connections",
                       3);
            all = false;
            continue;
        }
        const std::string target = StationFilePath(dir, "Names.txt");
        if (!CopyKeepingTime(source, target)) {
            ui.MsgBoxT("Could not copy Names.txt to " + target +
                           ".  Make sure the test station names.txt file is not open or write protected.",
                       3);
            all = false;
        }
    }
    return all;
}

}  // namespace tribolog
