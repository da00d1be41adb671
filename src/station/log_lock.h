#pragma once
// The lock that keeps a test log and its merge from missing each other. Every test record is appended under the
// shared lock of the log's folder; the log merge takes it exclusively for the moments it takes a station's Log.txt
// aside or puts the merged central log in place, so no append can fall between its read and its rename. The lock
// is an open-file-description lock (fcntl F_OFD_SETLKW) on a small file in the folder: it works on NFS and SMB
// mounts, across processes and between two parts of one process, and a killed holder releases it.

#include <string>

namespace tribolog {

// The lock file of the folder a log lives in.
inline constexpr const char* kLogLockName = ".tribolog-log.lock";
// The lock a whole log merge holds, so two merges never run in one folder at once.
inline constexpr const char* kMergeRunLockName = ".tribolog-merge.lock";
// Left in a log's folder by an append that could not take the lock: a writer the lock does not hold back.
inline constexpr const char* kUnlockedAppendMarkerName = ".tribolog-unlocked-appends";

class FolderLock {
public:
    enum class Mode { Shared, Exclusive };

    // Locks the file `name` in the folder of `pathInFolder` (a file path; a path ending with "/" is the folder),
    // waiting for it. Not held when the lock file cannot be opened (a read-only folder, another user's lock file
    // for the exclusive lock): callers decide whether to go on without it.
    FolderLock(const std::string& pathInFolder, const char* name, Mode mode);
    // Tries once, without waiting: Held() is false when another holder has it.
    static FolderLock TryExclusive(const std::string& pathInFolder, const char* name);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return held_; }
    // True when the lock file could not be opened at all (no locking is possible in that folder).
    bool Unavailable() const { return fd_ < 0; }
    // True when the held lock really keeps a second holder out; false on a mount that grants every lock (cifs with
    // nobrl, NFS with nolock or local_lock), where it protects nothing.
    bool Excludes() const;

private:
    FolderLock() = default;
    bool Lock(Mode mode, bool wait);
    int fd_ = -1;
    bool held_ = false;
};

// One test record line appended to the log at `path` (any letter case) under the shared lock of its folder; the
// record that creates the log takes the exclusive lock.
bool AppendToLog(const std::string& path, const std::string& line);
// True when a record was once appended in that folder without the lock (kUnlockedAppendMarkerName).
bool UnlockedAppendsSeen(const std::string& pathInFolder);

}  // namespace tribolog
