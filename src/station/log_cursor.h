#pragma once
// How far a sender is known to have delivered a log: kept beside the log (DbCursor.txt for the database,
// MqttLogCursor.txt for the broker, in the log's folder) as the offset of the end of the last line delivered and a
// hash of the bytes before it. The log is the record and a queue only a faster way: a test whose queue entry was
// lost (a full disk, a kill between the log append and the queue add) is found by reading the log from the cursor
// on, so it costs a delay, never a test. A log that no longer holds those bytes there (merged away and started
// anew, reset, replaced) is read from its start.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tribolog {

inline constexpr const char* kLogCursorName = "DbCursor.txt";
inline constexpr const char* kMqttLogCursorName = "MqttLogCursor.txt";

struct LogCursor {
    std::uint64_t offset = 0;
    std::uint64_t tailHash = 0;  // ContentHash of up to 4 KiB before `offset`
};

// The cursor file `name` beside the log at `logPath`.
std::string LogCursorPath(const std::string& logPath, const char* name = kLogCursorName);

// Where the cursor `name` says to read the log (open as `fd`) from: its offset when the log still holds what it
// describes, else 0; nothing when no cursor is kept (none was written yet).
std::optional<std::uint64_t> KeptLogCursor(const std::string& logPath, int fd, const char* name = kLogCursorName);

// Where to read the log (open as `fd`) from: the kept cursor when the log still holds what it describes, else 0.
std::uint64_t LogCursorStart(const std::string& logPath, int fd);

// The cursor for `offset` of the log open as `fd`, kept beside the log (false when it cannot be written; the lines
// after the older cursor are then read, and delivered, again).
bool KeepLogCursor(const std::string& logPath, int fd, std::uint64_t offset, const char* name = kLogCursorName);

// Hands `each` every whole line of the log open as `fd` from `offset` on (without its CR LF; blank lines and lines
// longer than any record left out) with the offset just past its line end, until the end or until `each` gives
// false. A last line without its line end is still being written and is not given. False when the log cannot be
// read.
bool ReadLogLinesFrom(int fd, std::uint64_t offset,
                      const std::function<bool(std::string_view line, std::uint64_t end)>& each);

}  // namespace tribolog
