/*
 * Keeps a reader's place in a growing log as a byte offset plus a hash of the bytes just before
 * it, stored in a small file in the log's folder. KeptLogCursor accepts a stored offset only while
 * the log still holds those same bytes there, so a log that was cut or rewritten is read from the
 * start. ReadLogLinesFrom passes on complete lines with the offset after each, which is the value
 * KeepLogCursor can store.
 */
#include "station/log_cursor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "base/content_hash.h"
#include "base/file_util.h"
#include "station/record_queue.h"

namespace tribolog {

namespace {

constexpr std::uint64_t kTailBytes = 4096;
constexpr size_t kReadPiece = 1u << 20;

// The hash of the bytes before `offset`; false when they cannot all be read.
bool TailHash(int fd, std::uint64_t offset, std::uint64_t& hash) {
    // Offset 10000 hashes bytes 5904 to 9999; offset 100 hashes the 100 bytes there are, and
    // offset 0 hashes nothing and succeeds.
    const std::uint64_t from = offset > kTailBytes ? offset - kTailBytes : 0;
    std::string tail(static_cast<size_t>(offset - from), '\0');
    size_t got = 0;
    while (got < tail.size()) {
        const ssize_t n = ::pread(fd, tail.data() + got, tail.size() - got, static_cast<off_t>(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    ContentHash content;
    content.Add(tail);
    hash = content.Value();
    return true;
}

}  // namespace

std::string LogCursorPath(const std::string& logPath, const char* name) {
    return ResolvePath(FolderPrefixOf(ResolvePath(logPath)) + name);
}

// No value means the cursor file could not be read; 0 means it was read but is malformed or no
// longer fits the log.
std::optional<std::uint64_t> KeptLogCursor(const std::string& logPath, int fd, const char* name) {
    std::string text;
    if (!ReadWholeFile(LogCursorPath(logPath, name), text)) return std::nullopt;
    LogCursor kept;
    const char* end = text.data() + text.size();
    auto [afterOffset, e1] = std::from_chars(text.data(), end, kept.offset);
    if (e1 != std::errc() || afterOffset == end || *afterOffset != ' ') return 0;
    auto [afterHash, e2] = std::from_chars(afterOffset + 1, end, kept.tailHash, 16);
    if (e2 != std::errc()) return 0;
    struct stat st {};
    std::uint64_t hash = 0;
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < kept.offset) return 0;
    if (!TailHash(fd, kept.offset, hash) || hash != kept.tailHash) return 0;
    return kept.offset;
}

std::uint64_t LogCursorStart(const std::string& logPath, int fd) {
    return KeptLogCursor(logPath, fd).value_or(0);
}

bool KeepLogCursor(const std::string& logPath, int fd, std::uint64_t offset, const char* name) {
    std::uint64_t hash = 0;
    if (!TailHash(fd, offset, hash)) return false;
    char text[64];
    // Offset in decimal, a blank, hash in hexadecimal: at most 20 and 16 digits, so both fit.
    auto [p1, e1] = std::to_chars(text, text + 32, offset);
    *p1++ = ' ';
    auto [p2, e2] = std::to_chars(p1, text + 62, hash, 16);
    *p2++ = '\n';
    if (e1 != std::errc() || e2 != std::errc()) return false;
    return ReplaceFile(LogCursorPath(logPath, name), std::string_view(text, static_cast<size_t>(p2 - text)));
}

// False only on a read error; reaching the end and `each` declining to go on both give true. A
// last line without its newline is not passed on, so a later call can read it whole.
bool ReadLogLinesFrom(int fd, std::uint64_t offset,
                      const std::function<bool(std::string_view line, std::uint64_t end)>& each) {
    std::string buffer;               // the start of a line that continues in the next piece
    std::uint64_t bufferAt = offset;  // where `buffer` begins in the log
    bool skipping = false;            // inside a line longer than any record, up to its end
    std::string piece(kReadPiece, '\0');
    while (true) {
        const ssize_t n = ::pread(fd, piece.data(), piece.size(), static_cast<off_t>(bufferAt + buffer.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        buffer.append(piece, 0, static_cast<size_t>(n));
        size_t pos = 0;
        for (size_t nl; (nl = buffer.find('\n', pos)) != std::string::npos; pos = nl + 1) {
            std::string_view line(buffer.data() + pos, nl - pos);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const bool wanted = !skipping && !line.empty() && line.size() <= kLongestQueueLine;
            skipping = false;
            if (wanted && !each(line, bufferAt + nl + 1)) return true;
        }
        // With bufferAt 100 and "ab\ncd" in the buffer, the line "ab" ends at 103; "cd" stays, and
        // the next read is at 105.
        bufferAt += pos;
        buffer.erase(0, pos);
        // Dropping the bytes keeps memory bounded; bufferAt must move past them or they would be
        // read again.
        if (buffer.size() > kLongestQueueLine) {
            bufferAt += buffer.size();
            buffer.clear();
            skipping = true;
        }
    }
}

}  // namespace tribolog
