/*
 * Follows a log and copies its new lines to a queue. A Poll compares the hash of the bytes just
 * before the stored offset with the saved one. A match means the log has only grown, and the lines
 * after the offset are new; a mismatch or a shorter file means it was replaced, and new lines are
 * then picked by hash or by test time. The first Poll loads the cursor, or creates one at the
 * log's end without queuing anything. The cursor is saved last, after the lines have gone to the
 * queue.
 */
#include "mqtt/log_outbox_feed.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <functional>
#include <string_view>

#include "base/file_util.h"
#include "base/text_util.h"
#include "station/log_record_fields.h"
#include "station/record_queue.h"

namespace tribolog {

namespace {

constexpr size_t kTailBytes = 4096;

// Bytes [from, end of file) of `path`, and the file's size; false when it cannot be read (a missing file is empty).
bool ReadFrom(const std::string& path, uint64_t from, std::string& bytes, uint64_t& size) {
    bytes.clear();
    size = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing log counts as read, with size 0; to Poll it then looks like a log that was
    // emptied.
    if (fd < 0) return errno == ENOENT;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    size = ok ? static_cast<uint64_t>(info.st_size) : 0;
    if (ok && size > from) {
        bytes.resize(static_cast<size_t>(size - from));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(from + done));
            // pread may give fewer bytes than asked, so the loop goes on from `done`; 0 means the
            // file became shorter since fstat, and the read fails.
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

uint64_t HashOf(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

// The hash of the bytes just before `offset` of `text`.
uint64_t TailHash(std::string_view text, uint64_t offset) {
    // Offset 10000 hashes bytes 5904 to 9999, offset 100 hashes bytes 0 to 99. `text` must reach
    // at least to `offset`, or fewer bytes would be hashed.
    const size_t from = offset > kTailBytes ? static_cast<size_t>(offset - kTailBytes) : 0;
    return HashOf(text.substr(from, static_cast<size_t>(offset) - from));
}

// Gives nothing when the fields, the date or the time cannot be parsed; Poll can still queue such
// a line, but it does not move newest_.
std::optional<DateTime> MomentOf(std::string_view line, int currentYear) {
    TestRecordFields f;
    if (!ReadTestRecordFields(line, f)) return std::nullopt;
    const auto date = ParseDateText(f.Date, currentYear);
    const auto time = ParseTimeText(f.Time);
    if (!date || !time) return std::nullopt;
    return DateTime{*date, *time};
}

// Calls `each` for every complete line of text[from, end) (without its line end); gives the end of the last one.
template <typename F>
uint64_t ForEachLine(std::string_view text, uint64_t from, F&& each) {
    size_t pos = static_cast<size_t>(from);
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        // A line without its newline may still be in the middle of being written, so it is left
        // for a later call: "A\r\nB\r\nC" calls `each` for A and B and returns 6.
        if (nl == std::string_view::npos) break;
        std::string_view line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) each(line);
        pos = nl + 1;
    }
    return pos;
}

}  // namespace

LogOutboxFeed::LogOutboxFeed(std::string logPath, RecordQueue& queue, int currentYear)
    : logPath_(std::move(logPath)), queue_(queue), currentYear_(currentYear) {}

bool LogOutboxFeed::LoadCursor() {
    std::string text;
    if (!ReadWholeFile(queue_.Folder() + kMqttCursorName, text)) return false;
    text = text.substr(0, text.find_first_of("\r\n"));
    // offset, tail hash, MM/DD/YYYY HH:MM:SS of the newest line queued (or nothing)
    const auto fields = SplitCommas(text);
    if (fields.size() < 3) return false;
    auto number = [](std::string_view t, uint64_t& out) {
        t = TrimView(t);
        return std::from_chars(t.data(), t.data() + t.size(), out).ec == std::errc();
    };
    if (!number(fields[0], offset_) || !number(fields[1], tailHash_)) return false;
    const std::string_view moment = TrimView(fields[2]);
    const size_t blank = moment.find(' ');
    if (blank != std::string_view::npos) {
        const auto date = ParseDateText(moment.substr(0, blank), currentYear_);
        const auto time = ParseTimeText(moment.substr(blank + 1));
        if (date && time) newest_ = DateTime{*date, *time};
    }
    return true;
}

bool LogOutboxFeed::SaveCursor() const {
    std::string text = std::to_string(offset_) + "," + std::to_string(tailHash_) + ",";
    if (newest_) text += FormatMmDdYyyy(newest_->date) + " " + FormatHhMmSs(newest_->time);
    return ReplaceFile(queue_.Folder() + kMqttCursorName, text + "\r\n");
}

Result<void> LogOutboxFeed::Poll() {
    const std::string path = ResolvePath(logPath_);
    const Failure unreadable{" Error opening " + logPath_ + " to read"};
    std::string text;
    uint64_t size = 0;
    if (!started_) {
        started_ = true;
        if (!LoadCursor()) {
            if (!ReadFrom(path, 0, text, size)) return unreadable;
            // The lines are remembered but not queued, so that after a later replacement of the
            // log they can be told from new ones.
            offset_ = ForEachLine(text, 0, [&](std::string_view line) { seen_.insert(HashOf(line)); });
            seenKnown_ = true;
            tailHash_ = TailHash(text, offset_);
            if (!SaveCursor()) return Failure{"cannot write " + queue_.Folder() + kMqttCursorName};
            return {};
        }
    }
    std::string lines;
    auto queue = [&](std::string_view line) {
        lines.append(line).append("\r\n");
        if (auto m = MomentOf(line, currentYear_); m && (!newest_ || *m > *newest_)) newest_ = m;
    };
    // Only the bytes from just before the cursor are read while the log merely grows.
    const uint64_t from = offset_ > kTailBytes ? offset_ - kTailBytes : 0;
    if (!ReadFrom(path, from, text, size)) return unreadable;
    // `text` begins at `from`, so the cursor lies at offset_ - from in it: with offset_ 10000 that
    // is 4096, and the bytes hashed are again 5904 to 9999, as when the cursor was set.
    const bool sameLog = size >= offset_ && TailHash(text, offset_ - from) == tailHash_;
    if (sameLog && (seenKnown_ || from == 0)) {
        const uint64_t start = offset_ - from;
        const uint64_t end = ForEachLine(text, start, [&](std::string_view line) {
            seen_.insert(HashOf(line));
            queue(line);
        });
        if (from == 0) seenKnown_ = true;
        offset_ = from + end;
        tailHash_ = TailHash(text, end);
    } else {
        if (from > 0 && !ReadFrom(path, 0, text, size)) return unreadable;
        if (sameLog) {
            // The log as it was, with the lines before the cursor not yet known (after a restart).
            const uint64_t end = ForEachLine(text, 0, [&](std::string_view line) {
                // `line` is a view into `text`, so its address gives its position: with offset_ 6,
                // lines starting at 0 and 3 are old and one starting at 6 is queued.
                const bool old = text.data() + offset_ > line.data();
                seen_.insert(HashOf(line));
                if (!old) queue(line);
            });
            offset_ = end;
        } else {
            // Replaced: what the old log did not hold is new; without the old lines, what is newer than the newest
            // queued.
            const std::optional<DateTime> newestBefore = newest_;
            // queue() raises newest_ during the loop, so the comparison uses the copy: with 08:00
            // before, lines of 10:00 and then 09:00 are both queued, while against newest_ the
            // second would be dropped. seen_ likewise stays that of the old log until the loop
            // ends.
            std::unordered_set<uint64_t> now;
            offset_ = ForEachLine(text, 0, [&](std::string_view line) {
                const uint64_t h = HashOf(line);
                now.insert(h);
                if (seenKnown_) {
                    if (!seen_.count(h)) queue(line);
                } else if (auto m = MomentOf(line, currentYear_); m && (!newestBefore || *m > *newestBefore)) {
                    queue(line);
                }
            });
            seen_ = std::move(now);
        }
        seenKnown_ = true;
        tailHash_ = TailHash(text, offset_);
    }
    // The lines go out before the cursor is saved, so a program killed between the two reads them
    // again after a restart instead of skipping them.
    if (!lines.empty() && !queue_.Add(lines)) return Failure{"cannot write the MQTT outbox"};
    if (!SaveCursor()) return Failure{"cannot write " + queue_.Folder() + kMqttCursorName};
    return {};
}

}  // namespace tribolog
