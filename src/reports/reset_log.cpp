#include "reports/reset_log.h"

#include <filesystem>
#include <system_error>

#include "base/file_util.h"
#include "base/text_util.h"
#include "station/log_lock.h"
#include "station/station_context.h"

namespace tribolog {

namespace {
// True when both names lead to one file, so "backing up" onto the log itself cannot lose it.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(ResolvePath(a), ResolvePath(b), ec) && !ec;
}
}  // namespace

void ResetLogFile(const StationContext& station) {
    UserInterface& ui = station.ui;
    const std::string& logPath = station.config.LogPath;
    const auto answer = ui.InputBox("Name of file to copy Log.txt to: ", "Name of Log.txt backup file", "LOG2.TXT");
    if (!answer) return;  // Cancel
    const std::string name = ToUpper(*answer);
    std::string backup = name;
    if (!backup.empty() && backup[0] != '/') backup = station.config.AppDir + backup;
    if (name.empty() || name == logPath || SameFile(backup, logPath)) {
        ui.ShowMessageBox("Please choose another name.");
        return;
    }
    if (!CopyFile(logPath, backup)) {
        ui.ShowMessageBox(" The log file was not copied due to an error, so the file will not be reset.");
        return;
    }
    if (!ui.AskYesNoDefaultNo("Reset the logging file Log.txt?")) return;
    // Tests go on being logged while the question is open: the backup is taken again, with no append in between,
    // right before the log goes, so none of them is lost.
    FolderLock lock(logPath, kLogLockName, FolderLock::Mode::Exclusive);
    if (!CopyFile(logPath, backup)) {
        ui.ShowMessageBox(" The log file was not copied due to an error, so the file will not be reset.");
        return;
    }
    if (!DeleteFile(logPath)) ui.ShowMessageBox(" The log file was not reset (i.e. not deleted).");
}

}  // namespace tribolog
