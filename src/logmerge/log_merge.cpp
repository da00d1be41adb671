#include "logmerge/log_merge.h"

#include <sys/stat.h>

#include <cerrno>

#include "logmerge/combiner_status.h"
#include "logmerge/durable_file.h"
#include "logmerge/merge_two_logs.h"
#include "station/file_util.h"
#include "station/station_list.h"
#include "station/user_interface.h"

namespace tribolog {

namespace {

std::string DirectoryPrefixOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// One station's collection; the working files live beside the station's Log.txt.
class StationCollection {
public:
    StationCollection(const std::string& stationLog, const std::string& history, bool ignoreErrors,
                      const CombinerOptions& options, UserInterface& ui, CombinerStatus& status)
        : log_(stationLog),
          history_(history),
          ignoreErrors_(ignoreErrors),
          options_(options),
          ui_(ui),
          status_(status) {
        const std::string dir = DirectoryPrefixOf(stationLog);
        working_ = dir + kWorkingLogName;
        merged_ = dir + kMergedLogName;
    }

    bool Run() {
        // What an interrupted run left behind goes first, so the history keeps the order of the tests.
        if (FileExists(merged_) && !FinishHistory(true)) return false;
        if (FileExists(working_) && !CollectWorkingFile()) return false;

        struct stat st;
        if (::stat(ResolvePath(log_).c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return true;  // no new tests at this station
            Report(log_ + " has had no activity, (" + log_ + " can not be found).");
            return false;
        }
        if (!RenameNoReplace(log_, working_)) {
            Report("Could not take " + log_ + " for merging; its tests stay there for the next run.");
            return false;
        }
        // A test the station began writing just before the rename lands in the working file, not after it.
        ui_.DoEvents(1);
        if (options_.settleMilliseconds > 0) SleepMilliseconds(options_.settleMilliseconds);
        return CollectWorkingFile();
    }

private:
    void Report(const std::string& text) {
        if (!ignoreErrors_) ui_.ShowMessageBox(text);
    }

    // The station's lines go back to Log.txt, or stay in the working file when the station has started a new
    // Log.txt meanwhile (the next run collects them from there).
    void PutBack() { RenameNoReplace(working_, log_); }

    bool CollectWorkingFile() {
        const std::string central = CombinerPath(options_, "log.txt");
        const std::string previous = CombinerPath(options_, "log1.txt");
        if (FileExists(central)) {
            if (FileExists(previous)) DeleteFile(previous);
            if (!RenameFile(central, previous)) {
                Report("Could not rename log.txt to log1.txt; the tests of " + log_ + " stay for the next run.");
                PutBack();
                return false;
            }
            MergeResult merged = MergeTwoLogs({previous, "log1.txt"}, {working_, log_}, {central, "log.txt"},
                                              options_.order, ui_, status_);
            if (merged.outcome != MergeOutcome::Merged) {
                Report(" The sort did not produce a log.txt file, so will revert to old one.");
                if (!CopyFile(previous, central)) RenameNoReplace(previous, central);
                PutBack();
                return false;
            }
        } else if (!CopyFile(working_, central)) {
            Report("Could not copy " + log_ + " to log.txt; its tests stay for the next run.");
            PutBack();
            return false;
        }
        // The lines are safely in log.txt; from here on they must not be merged again, only kept in the history.
        if (!RenameFile(working_, merged_)) {
            Report("Could not rename " + working_ + " to " + merged_ + ".");
            return false;
        }
        return FinishHistory(false);
    }

    // Appends the merged lines to LogHist.txt and removes them from the station. After an interrupted run the
    // history may already end with them.
    bool FinishHistory(bool mayBeDone) {
        if (!(mayBeDone && FileEndsWithAppendOf(merged_, history_)) && !AppendFileDurably(merged_, history_)) {
            Report("Could not add the tests of " + log_ + " to " + history_ + "; they will be added on the next run.");
            return false;
        }
        DeleteFile(merged_);
        return true;
    }

    std::string log_, history_, working_, merged_;
    bool ignoreErrors_;
    const CombinerOptions& options_;
    UserInterface& ui_;
    CombinerStatus& status_;
};

void CopyBackup(const CombinerOptions& options, const char* from, const char* to, bool ignoreErrors,
                UserInterface& ui) {
    if (FileExists(CombinerPath(options, from)) &&
        !CopyFile(CombinerPath(options, from), CombinerPath(options, to)) && !ignoreErrors) {
        ui.ShowMessageBox(std::string("Could not copy ") + from + " to " + to + ".");
    }
}

}  // namespace

std::string CombinerPath(const CombinerOptions& options, const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return options.workDir + name;
}

bool MergeStationLog(const std::string& stationLog, const std::string& stationHistory,
                     const std::string& stationDirectory, bool ignoreErrors, const CombinerOptions& options,
                     UserInterface& ui, CombinerStatus& status) {
    status.ShowFileNames("log1.txt", stationLog, "log.txt");
    status.ClearCounts();
    const std::string root = stationDirectory.empty() ? DirectoryPrefixOf(stationLog) : stationDirectory;
    if (!StationDirectoryReachable(root)) {
        if (!ignoreErrors) ui.ShowMessageBox(root + " can not be accessed.  Please check the network connections");
        return false;
    }
    return StationCollection(stationLog, stationHistory, ignoreErrors, options, ui, status).Run();
}

CombinerRunResult RunCombiner(const CombinerCommandLine& commandLine, const CombinerOptions& options, UserInterface& ui,
                              CombinerStatus& status) {
    CombinerRunResult result;
    result.doneMarker = commandLine.doneMarker;
    if (commandLine.help) {
        ui.ShowMessageBox(CombinerHelpText());
        result.closeWindow = true;
        return result;
    }

    if (commandLine.twoFileMode) {
        auto file = [&](const std::string& name) {
            return MergeFile{name.empty() ? std::string() : CombinerPath(options, name), name};
        };
        MergeResult merged = MergeTwoLogs(file(commandLine.input1), file(commandLine.input2), file(commandLine.output),
                                          options.order, ui, status);
        result.ok = merged.outcome == MergeOutcome::Merged;
        result.closeWindow =
            merged.outcome == MergeOutcome::InputMissing || merged.outcome == MergeOutcome::NoOutputName;
        if (merged.outcome == MergeOutcome::Failed) ui.ShowMessageBox(merged.failure);
        return result;
    }

    // A run interrupted between renaming log.txt to log1.txt and writing the merged log.txt left the central
    // log in log1.txt only; put it back before anything else touches log1.txt.
    const std::string central = CombinerPath(options, "log.txt");
    const std::string previous = CombinerPath(options, "log1.txt");
    if (!FileExists(central) && FileExists(previous)) CopyFile(previous, central);

    CopyBackup(options, "logbak1.txt", "logbak2.txt", commandLine.ignoreErrors, ui);
    CopyBackup(options, "log.txt", "logbak1.txt", commandLine.ignoreErrors, ui);

    bool listed = false;
    const std::vector<std::string> stations = ReadStationList(options.workDir, &listed);
    if (listed) {
        for (const std::string& dir : stations) {
            result.ok = MergeStationLog(StationFilePath(dir, "Log.txt"), StationFilePath(dir, "LogHist.txt"), dir,
                                        commandLine.ignoreErrors, options, ui, status) &&
                        result.ok;
        }
    } else {
        for (const std::string& root : options.driveRoots) {
            result.ok = MergeStationLog(root + "Log.txt", root + "LogHist.txt", "", commandLine.ignoreErrors, options,
                                        ui, status) &&
                        result.ok;
        }
    }
    return result;
}

bool WriteDoneMarker(const std::string& path) {
    return ReplaceFile(path, "Done \r\n\r\n");
}

}  // namespace tribolog
