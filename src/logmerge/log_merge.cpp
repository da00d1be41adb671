#include "logmerge/log_merge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "base/file_util.h"
#include "base/user_interface.h"
#include "logmerge/combiner_status.h"
#include "logmerge/durable_file.h"
#include "logmerge/merge_two_logs.h"
#include "station/log_lock.h"
#include "station/station_list.h"

namespace tribolog {

namespace {

std::string DirectoryPrefixOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

constexpr const char* kMergeJournalName = "LogMerge.journal";

unsigned long long FileSizeOf(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;
}

// What was appended to the central log after the merge read it (whole lines, each with its own line end).
bool CopyTail(const std::string& central, unsigned long long from, DurableFileWriter& out) {
    const int fd = ::open(ResolvePath(central).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::lseek(fd, static_cast<off_t>(from), SEEK_SET) >= 0;
    std::vector<char> block(1 << 16);
    while (ok) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        out.Write(std::string_view(block.data(), static_cast<size_t>(n)));
        ok = !out.Failed();
    }
    ::close(fd);
    return ok;
}

// Written right before the merged central log replaces the old one: the merged file's inode (log.txt has it once
// the rename is done), the station's working file and its name once merged.
bool WriteMergeJournal(const CombinerOptions& options, const DurableFileWriter& out, const std::string& working,
                       const std::string& merged) {
    struct stat st;
    if (::stat(out.TempPath().c_str(), &st) != 0) return false;
    return ReplaceFile(CombinerPath(options, kMergeJournalName),
                       std::to_string(st.st_ino) + "\n" + working + "\n" + merged + "\n" + out.TempPath() + "\n");
}

void DeleteMergeJournal(const CombinerOptions& options) {
    DeleteFile(CombinerPath(options, kMergeJournalName));
}

// A merge killed around the moment its result replaced log.txt: when log.txt is the merged file, the station's
// lines are in it and only the history is left to do; otherwise they are merged again. Nothing else is rescued.
void FinishInterruptedMerge(const CombinerOptions& options) {
    std::string journal;
    if (!ReadWholeFile(CombinerPath(options, kMergeJournalName), journal)) return;
    std::vector<std::string> lines;
    for (size_t start = 0; start < journal.size();) {
        const size_t end = journal.find('\n', start);
        lines.push_back(journal.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? journal.size() : end + 1;
    }
    if (lines.size() >= 4) {
        struct stat st;
        const bool swapped = ::stat(ResolvePath(CombinerPath(options, "log.txt")).c_str(), &st) == 0 &&
                             std::to_string(st.st_ino) == lines[0];
        if (swapped) {
            RenameNoReplace(lines[1], lines[2]);
        } else {
            DeleteFile(lines[3]);
        }
    }
    DeleteMergeJournal(options);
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
        bool locked = false;
        {
            // No test is being appended while the station's log is taken aside.
            FolderLock lock(log_, kLogLockName, FolderLock::Mode::Exclusive);
            locked = lock.Held();
            if (!RenameNoReplace(log_, working_)) {
                Report("Could not take " + log_ + " for merging; its tests stay there for the next run.");
                return false;
            }
        }
        // Without the lock (a folder that refuses the lock file) a write the station had just begun may still land
        // in the working file: give it a moment before reading.
        ui_.DoEvents(1);
        if (!locked && options_.settleMilliseconds > 0) SleepMilliseconds(options_.settleMilliseconds);
        return CollectWorkingFile();
    }

private:
    void Report(const std::string& text) {
        if (!ignoreErrors_) ui_.ShowMessageBox(text);
    }

    // The station's lines go back to Log.txt, or stay in the working file when the station has started a new
    // Log.txt meanwhile (the next run collects them from there).
    void PutBack() { RenameNoReplace(working_, log_); }

    // The central log is never moved: the central station and every station logging into its folder go on
    // appending to it. The merge reads it up to its size at the start, writes the result beside it, and under the
    // folder's exclusive lock adds what was appended meanwhile and renames the result over it. A journal tells the
    // next run whether an interrupted merge got that far.
    bool CollectWorkingFile() {
        const std::string central = CombinerPath(options_, "log.txt");
        const std::string previous = CombinerPath(options_, "log1.txt");
        if (!FileExists(central)) AppendToLog(central, "");  // an empty central log to merge into
        const unsigned long long size = FileSizeOf(central);
        if (!CopyFile(central, previous)) {
            Report("Could not copy log.txt to log1.txt; the tests of " + log_ + " stay for the next run.");
            PutBack();
            return false;
        }
        std::optional<FolderLock> swapLock;
        const MergeResult merged =
            MergeTwoLogs({central, "log.txt", size}, {working_, log_}, {central, "log.txt"}, options_.order, ui_,
                         status_, [&](DurableFileWriter& out) {
                             if (!out.Sync() || !WriteMergeJournal(options_, out, working_, merged_)) return false;
                             swapLock.emplace(central, kLogLockName, FolderLock::Mode::Exclusive);
                             return CopyTail(central, size, out);
                         });
        swapLock.reset();
        if (merged.outcome != MergeOutcome::Merged) {
            DeleteMergeJournal(options_);
            Report(" The sort did not produce a log.txt file, so will revert to old one.");
            PutBack();
            return false;
        }
        // The lines are safely in log.txt; from here on they must not be merged again, only kept in the history.
        if (!RenameFile(working_, merged_)) {
            Report("Could not rename " + working_ + " to " + merged_ + ".");
            return false;  // the journal stays: the next run knows they are merged
        }
        DeleteMergeJournal(options_);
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
    if (FileExists(CombinerPath(options, from)) && !CopyFile(CombinerPath(options, from), CombinerPath(options, to)) &&
        !ignoreErrors) {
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

    // One merge at a time in a folder: a second one would read the central log while the first replaces it.
    const FolderLock running = FolderLock::TryExclusive(options.workDir, kMergeRunLockName);
    if (!running.Held() && !running.Unavailable()) {
        ui.ShowMessageBox("Another log merge is running in " +
                          (options.workDir.empty() ? "this folder" : options.workDir) + "; this one stops.");
        result.ok = false;
        return result;
    }
    FinishInterruptedMerge(options);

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
