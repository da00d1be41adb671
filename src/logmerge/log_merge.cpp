#include "logmerge/log_merge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "base/content_hash.h"
#include "base/file_util.h"
#include "base/text_lines.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "logmerge/combiner_status.h"
#include "logmerge/durable_file.h"
#include "logmerge/merge_space.h"
#include "logmerge/merge_two_logs.h"
#include "station/log_lock.h"
#include "station/station_list.h"

namespace tribolog {

namespace {

constexpr const char* kMergeJournalName = "LogMerge.journal";
// Beside a station's LogMerged.txt while it is appended to LogHist.txt: the history's size before the append.
constexpr const char* kHistoryJournalName = "LogHist.journal";
// A central log replaced (reset) while it was being merged is merged again, into the log that is there now.
constexpr int kMergeAttempts = 3;

unsigned long long FileSizeOf(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;
}

// The central log as the merge found it: one open file, and its size and identity taken under the folder's
// exclusive lock, so no append is half done and no other file can later pass for it.
class CentralSnapshot {
public:
    ~CentralSnapshot() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Open(const std::string& path) {
        fd_ = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
        return fd_ >= 0 && ::fstat(fd_, &st_) == 0;
    }
    unsigned long long Size() const { return static_cast<unsigned long long>(st_.st_size); }
    // A name for this very file, whatever happens to log.txt meanwhile (the merge reads it by name).
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }
    // True while `path` still names this file. The file is held open, so its inode number cannot pass to another.
    bool StillAt(const std::string& path) const {
        struct stat now;
        return ::stat(ResolvePath(path).c_str(), &now) == 0 && now.st_dev == st_.st_dev && now.st_ino == st_.st_ino;
    }
    // What was appended from `from` on, as it is now; `end` is where the copy stopped.
    bool CopyFrom(unsigned long long from, DurableFileWriter& out, unsigned long long& end) const {
        std::vector<char> block(1 << 16);
        end = from;
        for (;;) {
            const ssize_t n = ::pread(fd_, block.data(), block.size(), static_cast<off_t>(end));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            out.Write(std::string_view(block.data(), static_cast<size_t>(n)));
            if (out.Failed()) return false;
            end += static_cast<unsigned long long>(n);
        }
    }
    // What this file has beyond `from` (appends that missed the lock and landed after the swap).
    std::string Rest(unsigned long long from) const {
        std::string rest;
        struct stat now;
        if (::fstat(fd_, &now) != 0 || static_cast<unsigned long long>(now.st_size) <= from) return rest;
        rest.resize(static_cast<size_t>(static_cast<unsigned long long>(now.st_size) - from));
        const ssize_t n = ::pread(fd_, rest.data(), rest.size(), static_cast<off_t>(from));
        rest.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return rest;
    }

private:
    int fd_ = -1;
    struct stat st_ {};
};

// The hash of the first `size` bytes of a file; nullopt when it is shorter or cannot be read.
std::optional<std::uint64_t> HashOfStart(const std::string& path, unsigned long long size) {
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ContentHash hash;
    std::vector<char> block(1 << 20);
    unsigned long long done = 0;
    bool ok = true;
    while (ok && done < size) {
        const size_t want = static_cast<size_t>(std::min<unsigned long long>(block.size(), size - done));
        const ssize_t n = ::pread(fd, block.data(), want, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            hash.Add(std::string_view(block.data(), static_cast<size_t>(n)));
            done += static_cast<unsigned long long>(n);
        }
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return hash.Value();
}

// Written right before the merged central log replaces the old one: the merged file's size and content hash (log.txt
// begins with exactly those bytes once the rename is done; inode numbers are not trusted, since some mounts make
// them up), the station's working file, its name once merged, and the merged file's temporary name.
bool WriteMergeJournal(const CombinerOptions& options, const DurableFileWriter& out, const std::string& working,
                       const std::string& merged) {
    const std::optional<std::uint64_t> hash = out.WrittenHash();
    if (!hash) return false;
    return ReplaceFile(CombinerPath(options, kMergeJournalName), std::to_string(out.Size()) + " " +
                                                                     std::to_string(*hash) + "\n" + working + "\n" +
                                                                     merged + "\n" + out.TempPath() + "\n");
}

void DeleteMergeJournal(const CombinerOptions& options) {
    DeleteFile(CombinerPath(options, kMergeJournalName));
}

// True when log.txt begins with the merged file the journal's first line describes ("<size> <hash>").
bool CentralLogIsJournaled(const CombinerOptions& options, const std::string& described) {
    const size_t blank = described.find(' ');
    if (blank == std::string::npos) return false;
    char* end = nullptr;
    const unsigned long long size = std::strtoull(described.c_str(), &end, 10);
    const unsigned long long expected = std::strtoull(described.c_str() + blank + 1, &end, 10);
    const std::optional<std::uint64_t> hash = HashOfStart(CombinerPath(options, "log.txt"), size);
    return hash && *hash == expected;
}

// A rename by link and unlink that was killed in between leaves one file under both names: the old name goes.
void FinishInterruptedRename(const std::string& from, const std::string& to) {
    struct stat a, b;
    if (::stat(ResolvePath(from).c_str(), &a) == 0 && ::stat(ResolvePath(to).c_str(), &b) == 0 &&
        a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_nlink > 1) {
        DeleteFile(from);
    }
}

// A merge killed around the moment its result replaced log.txt. The merged file is in place when log.txt begins
// with it, or when its temporary file is gone (the rename took it; log.txt was reset or replaced since): then the
// station's lines belong in the history only. Otherwise they are merged again. Nothing else is rescued.
void FinishInterruptedMerge(const CombinerOptions& options) {
    std::string journal;
    if (!ReadWholeFile(CombinerPath(options, kMergeJournalName), journal)) return;
    const std::vector<std::string_view> views = SplitLines(journal);
    const std::vector<std::string> lines(views.begin(), views.end());
    if (lines.size() >= 4) {
        const bool swapped = CentralLogIsJournaled(options, lines[0]) || !FileExists(lines[3]);
        if (swapped) {
            FinishInterruptedRename(lines[1], lines[2]);
            RenameNoReplace(lines[1], lines[2]);
        } else {
            // The journal goes before the unfinished file it names: killed in between, the next run would take
            // the missing file for one renamed into place, and the station's lines for merged.
            DeleteMergeJournal(options);
            DeleteFile(lines[3]);
            return;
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
        const std::string dir = FolderPrefixOf(stationLog);
        working_ = dir + kWorkingLogName;
        merged_ = dir + kMergedLogName;
        historyJournal_ = dir + kHistoryJournalName;
    }

    bool Run() {
        // What an interrupted run left behind goes first, so the history keeps the order of the tests.
        FinishInterruptedRename(log_, working_);
        FinishInterruptedRename(working_, merged_);
        if (FileExists(merged_)) {
            if (!FinishHistory(true)) return false;
        } else {
            DeleteFile(historyJournal_);  // left by a run killed right after it finished the history
        }
        if (FileExists(working_) && !CollectWorkingFile()) return false;

        struct stat st;
        if (::stat(ResolvePath(log_).c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return true;  // no new tests at this station
            Report(log_ + " has had no activity, (" + log_ + " can not be found).");
            return ignoreErrors_;
        }
        {
            // No test is being appended while the station's log is taken aside.
            FolderLock lock(log_, kLogLockName, FolderLock::Mode::Exclusive);
            if (!LockUsable(lock, log_)) return false;
            if (!RenameNoReplace(log_, working_)) {
                Report("Could not take " + log_ + " for merging; its tests stay there for the next run.");
                return false;
            }
        }
        // A station that cannot take the lock (it may not read the lock file) appends without it: a write it had
        // just begun may still land in the working file, so give it a moment before reading.
        ui_.DoEvents(1);
        if (UnlockedAppendsSeen(log_) && options_.settleMilliseconds > 0) {
            SleepMilliseconds(options_.settleMilliseconds);
        }
        return CollectWorkingFile();
    }

private:
    void Report(const std::string& text) {
        if (!ignoreErrors_) ui_.ShowMessageBox(text);
    }

    // Without a lock that keeps appends out, a log is neither taken aside nor replaced: appends would be lost.
    bool LockUsable(const FolderLock& lock, const std::string& pathInFolder) {
        const int error = errno;
        const std::string folder = FolderPrefixOf(pathInFolder);
        if (!lock.Held()) {
            ui_.ShowMessageBox("Could not lock " + folder + kLogLockName + " (" + std::strerror(error) +
                               "); the tests of " + log_ + " stay for the next run.");
            return false;
        }
        if (!lock.Excludes()) {
            ui_.ShowMessageBox("Locks in " + (folder.empty() ? std::string(".") : folder) +
                               " do not keep two holders apart (mounted with nobrl or nolock?); the tests of " + log_ +
                               " stay for the next run.");
            return false;
        }
        return true;
    }

    // The station's lines go back to Log.txt, or stay in the working file when the station has started a new
    // Log.txt meanwhile (the next run collects them from there).
    void PutBack() { RenameNoReplace(working_, log_); }

    // The central log is never moved: the central station and every station logging into its folder go on
    // appending to it. The merge reads it up to its size at the start, writes the result beside it, and under the
    // folder's exclusive lock adds what was appended meanwhile and renames the result over it. When log.txt is no
    // longer the file the merge started from (a reset deleted it, tests were logged into a new one), the merge
    // starts again from the log that is there now. A journal tells the next run whether an interrupted merge got
    // that far.
    bool CollectWorkingFile() {
        const std::string central = CombinerPath(options_, "log.txt");
        const std::string previous = CombinerPath(options_, "log1.txt");
        for (int attempt = 1;; ++attempt) {
            CentralSnapshot snapshot;
            bool existed = false;
            {
                FolderLock lock(central, kLogLockName, FolderLock::Mode::Exclusive);
                if (!LockUsable(lock, central)) {
                    PutBack();
                    return false;
                }
                existed = FileExists(central);
                // An empty central log to merge into.
                if ((!existed && !AppendToFile(central, "")) || !snapshot.Open(central)) {
                    Report(" The sort did not produce a log.txt file, so will revert to old one.");
                    PutBack();
                    return false;
                }
            }
            // log1.txt holds the central log as it was before this station; with no central log it stays as it is.
            if (existed && !CopyFile(central, previous)) {
                Report("Could not copy log.txt to log1.txt; the tests of " + log_ + " stay for the next run.");
                PutBack();
                return false;
            }
            bool replaced = false, unlocked = false;
            unsigned long long copiedTo = 0;
            std::optional<FolderLock> swapLock;
            const Result<MergeResult> merged = MergeTwoLogs(
                {snapshot.Path(), "log.txt", snapshot.Size()}, {working_, log_}, {central, "log.txt"}, options_.order,
                ui_, status_,
                [&](DurableFileWriter& out) {
                    swapLock.emplace(central, kLogLockName, FolderLock::Mode::Exclusive);
                    unlocked = !LockUsable(*swapLock, central);
                    replaced = !unlocked && !snapshot.StillAt(central);
                    if (unlocked || replaced) return false;
                    return snapshot.CopyFrom(snapshot.Size(), out, copiedTo) && out.Sync() &&
                           WriteMergeJournal(options_, out, working_, merged_);
                },
                [&] { DeleteMergeJournal(options_); });
            swapLock.reset();
            if (replaced && attempt < kMergeAttempts) continue;
            if (!merged || merged->outcome != MergeOutcome::Merged) {
                DeleteMergeJournal(options_);
                if (!unlocked) Report(" The sort did not produce a log.txt file, so will revert to old one.");
                PutBack();
                return false;
            }
            KeepLateAppends(snapshot, copiedTo, central);
            linesMoved_ += merged->read2;
            break;
        }
        // The lines are safely in log.txt; from here on they must not be merged again, only kept in the history.
        if (!RenameFile(working_, merged_)) {
            Report("Could not rename " + working_ + " to " + merged_ + ".");
            return false;  // the journal stays: the next run knows they are merged
        }
        DeleteMergeJournal(options_);
        return FinishHistory(false);
    }

    // A writer that appends without the lock may have opened the old central log before the swap and written to it
    // after: what it wrote there is added to the new log. One that was seen before gets a moment to finish.
    void KeepLateAppends(const CentralSnapshot& old, unsigned long long copiedTo, const std::string& central) {
        if (UnlockedAppendsSeen(central) && options_.settleMilliseconds > 0) {
            SleepMilliseconds(options_.settleMilliseconds);
        }
        const std::string late = old.Rest(copiedTo);
        if (!late.empty()) AppendToLog(central, late);
    }

    // Appends the merged lines to LogHist.txt and removes them from the station. The history's size before the
    // append is noted first, so an append cut short by a kill is cut off again and done once; after a run from
    // before that note, the history may already end with the lines.
    bool FinishHistory(bool mayBeDone) {
        // A station that wrote its lines with another line end (an LF alone) gets a history of CR LF lines like every
        // file of the system. Done before the append, so a run that resumes it appends the same bytes.
        if (!EndLinesWithCrLf(merged_) || !AppendToHistoryOnce(mayBeDone)) {
            Report("Could not add the tests of " + log_ + " to " + history_ + "; they will be added on the next run.");
            return false;
        }
        DeleteFile(merged_);
        DeleteFile(historyJournal_);
        return true;
    }

    bool AppendToHistoryOnce(bool mayBeDone) {
        std::string noted;
        if (mayBeDone && ReadWholeFile(historyJournal_, noted) && !noted.empty()) {
            const unsigned long long start = std::strtoull(noted.c_str(), nullptr, 10);
            const unsigned long long size = FileSizeOf(history_);
            // An interrupted append never got further than the whole file and a line end; a longer history is not
            // the one the note speaks of.
            if (size <= start + FileSizeOf(merged_) + 2) {
                if (size > start && ::truncate(ResolvePath(history_).c_str(), static_cast<off_t>(start)) != 0) {
                    return false;
                }
                return AppendFileDurably(merged_, history_);
            }
        }
        if (mayBeDone && FileEndsWithAppendOf(merged_, history_)) return true;
        return ReplaceFile(historyJournal_, std::to_string(FileSizeOf(history_)) + "\n") &&
               AppendFileDurably(merged_, history_);
    }

public:
    // The station's lines this run put into the central log (read from its log, empty lines included).
    long long LinesMoved() const { return linesMoved_; }

private:
    std::string log_, history_, working_, merged_, historyJournal_;
    long long linesMoved_ = 0;
    bool ignoreErrors_;
    const CombinerOptions& options_;
    UserInterface& ui_;
    CombinerStatus& status_;
};

// True when a NetList folder is the central folder itself (under another spelling, a link or a second mount point
// of the same file system: compared as the same directory, at this moment).
bool IsCentralFolder(const CombinerOptions& options, const std::string& stationDirectory) {
    struct stat station, central;
    return ::stat(ResolvePath(stationDirectory).c_str(), &station) == 0 &&
           ::stat(options.workDir.empty() ? "." : ResolvePath(options.workDir).c_str(), &central) == 0 &&
           station.st_dev == central.st_dev && station.st_ino == central.st_ino;
}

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
                     UserInterface& ui, CombinerStatus& status, long long* linesMoved) {
    if (linesMoved) *linesMoved = 0;
    status.ShowFileNames("log1.txt", stationLog, "log.txt");
    status.ClearCounts();
    const std::string root = stationDirectory.empty() ? FolderPrefixOf(stationLog) : stationDirectory;
    if (!StationDirectoryReachable(root)) {
        // Under /i an unreachable station is one of the errors the run was asked to ignore, not a failed merge.
        if (!ignoreErrors) ui.ShowMessageBox(root + " can not be accessed.  Please check the network connections");
        return ignoreErrors;
    }
    StationCollection collection(stationLog, stationHistory, ignoreErrors, options, ui, status);
    const bool collected = collection.Run();
    if (linesMoved) *linesMoved = collection.LinesMoved();
    return collected;
}

std::string CombinerSummary(const CombinerRunResult& result, bool twoFileMode) {
    if (twoFileMode) return "Combiner: " + CountText(result.linesMoved, "line", "lines") + " written.";
    std::string text = result.stationsMerged == 0
                           ? std::string("Combiner: no station had new tests")
                           : "Combiner: " + CountText(result.stationsMerged, "station", "stations") + " merged, " +
                                 CountText(result.linesMoved, "line", "lines") + " moved into log.txt";
    return text + (result.ok ? "." : "; some could not be merged (they stay for the next run).");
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
    if (commandLine.mixedWords) {
        // Collecting the stations is not what a line with file names asked for: nothing is merged.
        ui.ShowMessageBox(CombinerHelpText());
        result.ok = false;
        result.closeWindow = true;
        return result;
    }

    if (commandLine.twoFileMode) {
        auto file = [&](const std::string& name) {
            return MergeFile{name.empty() ? std::string() : CombinerPath(options, name), name};
        };
        const Result<MergeResult> merged = MergeTwoLogs(file(commandLine.input1), file(commandLine.input2),
                                                        file(commandLine.output), options.order, ui, status);
        if (!merged) {
            ui.ShowMessageBox(merged.Message());
            result.ok = false;
            return result;
        }
        result.ok = merged->outcome == MergeOutcome::Merged;
        result.closeWindow =
            merged->outcome == MergeOutcome::InputMissing || merged->outcome == MergeOutcome::NoOutputName;
        if (result.ok) result.linesMoved = merged->written;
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
    // Copies a killed merge left behind: no merge is writing them now, whatever their age.
    if (running.Held()) {
        for (const char* name : {"log.txt", "log1.txt", "logbak1.txt", "logbak2.txt", kMergeJournalName}) {
            RemoveTemporariesOf(CombinerPath(options, name));
        }
    }

    bool listed = false;
    std::vector<std::string> stations = ReadStationList(options.workDir, &listed);
    if (!listed) stations = options.driveRoots;
    std::vector<std::string> logs;
    for (const std::string& dir : stations) logs.push_back(listed ? StationFilePath(dir, "Log.txt") : dir + "Log.txt");
    if (const std::optional<std::string> shortage = MergeSpaceShortage(options, logs)) {
        ui.ShowMessageBox(*shortage);
        result.ok = false;
        return result;
    }

    CopyBackup(options, "logbak1.txt", "logbak2.txt", commandLine.ignoreErrors, ui);
    CopyBackup(options, "log.txt", "logbak1.txt", commandLine.ignoreErrors, ui);

    for (size_t i = 0; i < stations.size(); ++i) {
        const std::string& dir = stations[i];
        if (listed && IsCentralFolder(options, dir)) {
            // Its Log.txt is the central log itself: collecting it would copy the whole log into a history.
            if (!commandLine.ignoreErrors) {
                ui.ShowMessageBox(dir + " is the folder of the central log itself; it is not collected as a station.");
            }
            continue;
        }
        const std::string history = listed ? StationFilePath(dir, "LogHist.txt") : dir + "LogHist.txt";
        long long moved = 0;
        result.ok = MergeStationLog(logs[i], history, listed ? dir : std::string(), commandLine.ignoreErrors, options,
                                    ui, status, &moved) &&
                    result.ok;
        if (moved > 0) {
            ++result.stationsMerged;
            result.linesMoved += moved;
        }
    }
    return result;
}

bool WriteDoneMarker(const std::string& path) {
    return ReplaceFile(path, "Done \r\n\r\n");
}

}  // namespace tribolog
