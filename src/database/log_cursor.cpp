/*
 * Stores and checks the position up to which a log has been sent, as one text line: the offset in
 * decimal, a space, the hash in hexadecimal. Reading it back gives 0, the log's start, whenever
 * the file or the log does not bear the cursor out.
 */
#include "database/log_cursor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

#include "base/content_hash.h"
#include "base/file_util.h"

namespace tribolog {

namespace {

constexpr std::uint64_t kTailBytes = 4096;

// The hash of the bytes before `offset`; false when they cannot all be read.
bool TailHash(int fd, std::uint64_t offset, std::uint64_t& hash) {
    // For offset 10000 the bytes 5904 to 9999 are hashed, for offset 100 the bytes 0 to 99.
    const std::uint64_t from = offset > kTailBytes ? offset - kTailBytes : 0;
    std::string tail(static_cast<size_t>(offset - from), '\0');
    size_t got = 0;
    while (got < tail.size()) {
        // pread leaves the descriptor's own position alone, and may give fewer bytes than asked,
        // hence the loop.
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

std::string LogCursorPath(const std::string& logPath) {
    const std::string resolved = ResolvePath(logPath);
    const size_t slash = resolved.rfind('/');
    return ResolvePath((slash == std::string::npos ? std::string() : resolved.substr(0, slash + 1)) + kLogCursorName);
}

std::uint64_t LogCursorStart(const std::string& logPath, int fd) {
    std::string text;
    if (!ReadWholeFile(LogCursorPath(logPath), text)) return 0;
    LogCursor kept;
    const char* end = text.data() + text.size();
    auto [afterOffset, e1] = std::from_chars(text.data(), end, kept.offset);
    if (e1 != std::errc() || afterOffset == end || *afterOffset != ' ') return 0;
    auto [afterHash, e2] = std::from_chars(afterOffset + 1, end, kept.tailHash, 16);
    if (e2 != std::errc()) return 0;
    struct stat st {};
    std::uint64_t hash = 0;
    // A log shorter than the offset was cut or replaced; one at least as long must still match the
    // hash.
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < kept.offset) return 0;
    if (!TailHash(fd, kept.offset, hash) || hash != kept.tailHash) return 0;
    return kept.offset;
}

bool KeepLogCursor(const std::string& logPath, int fd, std::uint64_t offset) {
    std::uint64_t hash = 0;
    if (!TailHash(fd, offset, hash)) return false;
    char text[64];
    // An offset has at most 20 digits and the hash 16, so with the space and newline 38 of the 64
    // characters are enough.
    auto [p1, e1] = std::to_chars(text, text + 32, offset);
    *p1++ = ' ';
    auto [p2, e2] = std::to_chars(p1, text + 62, hash, 16);
    *p2++ = '\n';
    if (e1 != std::errc() || e2 != std::errc()) return false;
    return ReplaceFile(LogCursorPath(logPath), std::string_view(text, static_cast<size_t>(p2 - text)));
}

}  // namespace tribolog
