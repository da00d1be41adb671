#include "station/record_queue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/file_util.h"
#include "base/text_lines.h"
#include "station/log_lock.h"

namespace tribolog {

namespace {

constexpr size_t kBatchBytes = 4u << 20;

// The queue's whole lines in `text`, without CR LF; blank lines are no tests, and a last line without its line end
// is the fragment of a writer killed in its write.
void AddLines(std::string_view text, std::vector<std::string>& lines) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) return;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.size() <= kLongestQueueLine) lines.emplace_back(line);
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    AddLines(text, lines);
    return lines;
}

// Whether the file at `path` is missing, empty or ends with a line end.
bool EndsWithLineEnd(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat st {};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) last = '\n';
    ::close(fd);
    return last == '\n';
}

// Hands the whole lines of the file at `path` to `take` in batches of a few megabytes; false when `take` failed.
bool ReadLinesInBatches(const std::string& path, const std::function<bool(const std::vector<std::string>&)>& take) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    std::string buffer;
    bool skipping = false;  // inside a line longer than any record, up to its end
    bool ok = true;
    std::vector<char> block(kBatchBytes);
    while (ok) {
        ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::string_view data(block.data(), static_cast<size_t>(n));
        if (skipping) {
            const size_t end = data.find('\n');
            if (end == std::string_view::npos) continue;
            data.remove_prefix(end + 1);
            skipping = false;
        }
        buffer.append(data);
        const size_t lastEnd = buffer.rfind('\n');
        std::vector<std::string> lines;
        if (lastEnd != std::string::npos) {
            AddLines(std::string_view(buffer).substr(0, lastEnd + 1), lines);
            buffer.erase(0, lastEnd + 1);
        }
        if (buffer.size() > kLongestQueueLine) {
            buffer.clear();
            skipping = true;
        }
        if (!lines.empty()) ok = take(lines);
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool RecordQueue::Add(const std::string& lines) {
    bool ok;
    {
        FolderLock lock(folder_, files_.lock, FolderLock::Mode::Exclusive);
        const std::string path = folder_ + files_.queue;
        const bool created = !FileExists(path);
        ok = AppendToFile(path, EndsWithLineEnd(path) ? lines : "\r\n" + lines) && SyncFile(path);
        if (created) SyncFile(folder_);  // the new file's name survives a power loss too
    }
    if (wakeUp_) wakeUp_();
    return ok;
}

bool RecordQueue::MoveQueueAside() const {
    FolderLock lock(folder_, files_.lock, FolderLock::Mode::Exclusive);
    const std::string queue = folder_ + files_.queue;
    if (!FileExists(queue) || !RenameFile(queue, folder_ + files_.aside)) return false;
    SyncFile(folder_);
    return true;
}

std::vector<std::string> RecordQueue::TakeAside() const {
    const std::string aside = folder_ + files_.aside;
    if (!FileExists(aside) && !MoveQueueAside()) return {};
    std::string text;
    ReadWholeFile(aside, text);
    return Lines(text);
}

void RecordQueue::DropAside() const {
    if (DeleteFile(folder_ + files_.aside)) SyncFile(folder_);
}

bool RecordQueue::Drain(bool wait, const std::function<bool(const std::vector<std::string>&)>& send,
                        const std::function<bool()>& afterwards) const {
    return DrainFiles(wait, send, afterwards, {});
}

bool RecordQueue::DrainFiles(bool wait, const std::function<bool(const std::vector<std::string>&)>& send,
                             const std::function<bool()>& afterwards, const std::function<void()>& asideDropped) const {
    FolderLock lock = wait ? FolderLock(folder_, files_.sendLock, FolderLock::Mode::Exclusive)
                           : FolderLock::TryExclusive(folder_, files_.sendLock);
    if (!lock.Held() && !lock.Unavailable()) return true;
    // Lines added while a batch is sent are taken aside in the next round.
    const std::string aside = folder_ + files_.aside;
    while (true) {
        if (!FileExists(aside) && !MoveQueueAside()) break;
        if (!ReadLinesInBatches(aside, send)) return false;
        DropAside();
        if (asideDropped) asideDropped();
    }
    return afterwards ? afterwards() : true;
}

bool RecordQueue::DrainInPart(bool wait, const std::function<size_t(const std::vector<std::string>&)>& send,
                              const std::function<bool()>& afterwards) const {
    size_t delivered = 0;  // lines of the file aside, from its start, that are through
    return DrainFiles(
        wait,
        [&](const std::vector<std::string>& lines) {
            const size_t done = std::min(send(lines), lines.size());
            delivered += done;
            if (done == lines.size()) return true;
            if (delivered > 0) {
                // Still under the send lock: the file aside keeps what was not delivered, read as the batches were.
                const std::string aside = folder_ + files_.aside;
                std::string rest;
                size_t seen = 0;
                ReadLinesInBatches(aside, [&](const std::vector<std::string>& batch) {
                    for (const std::string& line : batch) {
                        if (seen++ >= delivered) rest += line + "\r\n";
                    }
                    return true;
                });
                ReplaceFile(aside, rest);
            }
            return false;
        },
        afterwards, [&] { delivered = 0; });  // the next file aside (tests added meanwhile) counts from its start
}

size_t RecordQueue::Count() const {
    // Under the lock the queue is taken aside with, so a line is never counted in both files; read in batches, so a
    // queue damaged into a long run without line ends is counted in constant memory.
    FolderLock lock(folder_, files_.lock, FolderLock::Mode::Shared);
    size_t count = 0;
    for (const char* name : {files_.queue, files_.aside}) {
        ReadLinesInBatches(folder_ + name, [&](const std::vector<std::string>& lines) {
            count += lines.size();
            return true;
        });
    }
    return count;
}

}  // namespace tribolog
