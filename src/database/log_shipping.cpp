#include "database/log_shipping.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <string_view>
#include <vector>

#include "base/file_util.h"
#include "base/text_lines.h"
#include "database/rejected_lines.h"
#include "station/log_cursor.h"
#include "station/record_queue.h"

namespace tribolog {

namespace {

constexpr size_t kBlockBytes = 16u << 20;  // about 150,000 record lines a transaction

// How a log is read: from its start or its cursor, which lines it leaves out, whether an unfinished last line
// counts.
struct LogReading {
    bool fromCursor = false;
    const DeliveredLines* delivered = nullptr;  // lines sent already
    bool wholeLinesOnly = false;                // a last line without its line end is still being written
    bool keepCursor = false;
};

// A block of whole lines made into rows, and the log's offset after it.
struct MadeBlock {
    std::future<TestBatch> batch;
    std::uint64_t end = 0;
};

TestBatch MakeBlockBatch(const DatabaseSettings& settings, std::string block, const DeliveredLines* delivered) {
    if (!delivered || delivered->empty()) {
        return MakeTestBatch(settings.plant, settings.station, std::move(block), settings.testerId,
                             NoTestLines::SetAside);
    }
    // Only a read of whole lines leaves lines out (the sender's), so each of these ends with its line end.
    std::vector<std::string_view> lines;
    for (std::string_view line : SplitLines(block)) {
        std::string_view bare = line;
        if (!bare.empty() && bare.back() == '\r') bare.remove_suffix(1);
        if (!delivered->count(std::string(bare))) lines.push_back(line);
    }
    TestBatch batch = MakeTestBatch(settings.plant, settings.station, lines, settings.testerId, NoTestLines::SetAside);
    batch.KeepText(std::move(block));
    return batch;
}

Result<void> ShipLog(PgConnection& db, const DatabaseSettings& settings, const std::string& path,
                     const LogReading& reading, RejectedLines& rejected, SendCount& count) {
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failure{"the log " + path + " cannot be read"};
    std::uint64_t position = reading.fromCursor ? LogCursorStart(path, fd) : 0;
    if (position > 0 && ::lseek(fd, static_cast<off_t>(position), SEEK_SET) < 0) position = 0;
    const std::uint64_t start = position;
    bool skipping = false;  // inside a line longer than any record, up to its end
    if (position > 0) {
        // A cursor left inside a line too long for a record: the rest of it is passed over too.
        char before = '\n';
        skipping = ::pread(fd, &before, 1, static_cast<off_t>(position - 1)) == 1 && before != '\n';
    }
    // The next block is read and made into rows on a second thread while the server takes the one before.
    MadeBlock next;
    Result<void> shipped;
    std::string carry;  // the start of a line that continues in the next block
    bool ok = true, end = false;
    std::uint64_t sentUpTo = start;
    while (ok && (!end || next.batch.valid())) {
        MadeBlock made;
        if (!end) {
            std::string block = std::move(carry);
            carry.clear();
            const size_t kept = block.size();
            block.resize(kept + kBlockBytes);
            ssize_t n;
            do {
                n = ::read(fd, block.data() + kept, kBlockBytes);
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                shipped = Failure{"the log " + path + " cannot be read"};
                ok = false;
                break;
            }
            position += static_cast<std::uint64_t>(n);
            block.resize(kept + static_cast<size_t>(n));
            end = n == 0;
            if (skipping) {
                const size_t lineEnd = block.find('\n');
                block.erase(0, lineEnd == std::string::npos ? block.size() : lineEnd + 1);
                skipping = lineEnd == std::string::npos;
            }
            if (!end || reading.wholeLinesOnly) {
                const size_t lastEnd = block.rfind('\n');
                const size_t keep = lastEnd == std::string::npos ? 0 : lastEnd + 1;
                carry = block.substr(keep);
                block.resize(keep);
                if (carry.size() > kLongestQueueLine) {
                    // No test is this long: its start is set aside and the rest passed over up to its end.
                    rejected.Keep(std::string_view(carry).substr(0, LineReader::kMaxLineLength),
                                  "not a test line: longer than any test line", RejectedLines::By::Reader);
                    ++count.rejected;
                    carry.clear();
                    skipping = true;
                }
            }
            // Past a line being passed over the cursor may stand inside it; it is passed over from there again.
            made.end = position - carry.size();
            if (end && !reading.wholeLinesOnly) {
                // A last line without its line end is sent as it stands, but the cursor stays before it: the
                // station's sender reads it again once it is whole.
                const size_t lastEnd = block.rfind('\n');
                made.end -= block.size() - (lastEnd == std::string::npos ? 0 : lastEnd + 1);
            }
            made.batch = std::async(std::launch::async, [&settings, &reading, block = std::move(block)]() mutable {
                return MakeBlockBatch(settings, std::move(block), reading.delivered);
            });
        }
        if (next.batch.valid()) {
            shipped = SendTestBatch(db, settings.plant, next.batch.get(), rejected, count);
            ok = shipped.Ok();
            if (ok) sentUpTo = next.end;
        }
        next = std::move(made);
    }
    if (next.batch.valid()) next.batch.wait();
    if (ok && reading.keepCursor && sentUpTo != start) KeepLogCursor(path, fd, sentUpTo);
    ::close(fd);
    return shipped;
}

}  // namespace

Result<void> ShipQueue(PgConnection& db, const DatabaseSettings& settings, const RecordQueue& queue, bool wait,
                       RejectedLines& rejected, SendCount& count, const std::string& logPath,
                       DeliveredLines* delivered) {
    Result<void> shipped;  // why the queue stopped draining
    auto send = [&](const std::vector<std::string>& lines) {
        std::vector<std::string_view> views(lines.begin(), lines.end());
        shipped = SendTestLines(db, settings.plant, settings.station, views, rejected, count, settings.testerId);
        if (!shipped) return false;
        // Kept only for the read of the log that follows.
        if (delivered && !logPath.empty()) delivered->insert(lines.begin(), lines.end());
        return true;
    };
    if (logPath.empty() || !delivered) return queue.Drain(wait, send) ? Result<void>() : shipped;
    const bool drained = queue.Drain(wait, send, [&] {
        if (!FileExists(ResolvePath(logPath))) {
            delivered->clear();
            return true;
        }
        LogReading reading;
        reading.fromCursor = true;
        reading.delivered = delivered;
        reading.wholeLinesOnly = true;
        reading.keepCursor = true;
        shipped = ShipLog(db, settings, logPath, reading, rejected, count);
        if (!shipped) return false;
        delivered->clear();
        return true;
    });
    return drained ? Result<void>() : shipped;
}

Result<void> ShipLogFile(PgConnection& db, const DatabaseSettings& settings, const std::string& path,
                         RejectedLines& rejected, SendCount& count, bool keepCursor) {
    LogReading reading;
    reading.keepCursor = keepCursor;
    return ShipLog(db, settings, path, reading, rejected, count);
}

}  // namespace tribolog
