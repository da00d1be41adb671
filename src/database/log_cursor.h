#pragma once
// How far the database is known to hold a log: kept beside the log (DbCursor.txt in the log's folder) as the
// offset of the end of the last line sent and a hash of the bytes before it. The log is the record and the queue
// only a faster way: a test whose queue entry was lost (a full disk, a kill between the log append and the queue
// add) is found by reading the log from the cursor on, so it costs a delay, never a test. A log that no longer
// holds those bytes there (merged away and started anew, reset, replaced) is read from its start.

#include <cstdint>
#include <string>

namespace tribolog {

inline constexpr const char* kLogCursorName = "DbCursor.txt";

struct LogCursor {
    std::uint64_t offset = 0;
    std::uint64_t tailHash = 0;  // ContentHash of up to 4 KiB before `offset`
};

// The cursor file beside the log at `logPath`.
std::string LogCursorPath(const std::string& logPath);

// Where to read the log (open as `fd`) from: the kept cursor when the log still holds what it describes, else 0.
std::uint64_t LogCursorStart(const std::string& logPath, int fd);

// The cursor for `offset` of the log open as `fd`, kept beside the log (false when it cannot be written; the lines
// after the older cursor are then read, and found in the database, again).
bool KeepLogCursor(const std::string& logPath, int fd, std::uint64_t offset);

}  // namespace tribolog
