#include "station/test_queue.h"

#include <algorithm>

#include "base/file_util.h"
#include "base/text_lines.h"
#include "station/log_lock.h"

namespace tribolog {

namespace {

// The queue's record lines, without CR LF; blank lines are no tests.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(text)) {
        // The CR goes before the test for emptiness, so a line holding nothing but CR is dropped
        // as blank.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(line);
    }
    return lines;
}

}  // namespace

bool TestQueue::Add(const std::string& lines) {
    bool ok;
    {
        FolderLock lock(folder_, files_.lock, FolderLock::Mode::Exclusive);
        const std::string path = folder_ + files_.queue;
        // Asked before the append, which creates the file; afterwards a new queue could not be
        // told from an old one.
        const bool created = !FileExists(path);
        ok = AppendToFile(path, lines) && SyncFile(path);
        if (created) SyncFile(folder_);  // the new file's name survives a power loss too
    }
    // Called after the lock's scope has ended, so a sender woken at once does not find the lock
    // still held by this call.
    if (wakeUp_) wakeUp_();
    return ok;
}

std::vector<std::string> TestQueue::TakeAside() const {
    const std::string aside = folder_ + files_.aside;
    // Lines left by an earlier sender go first. Renaming the queue onto them would replace them
    // before they were delivered.
    if (!FileExists(aside)) {
        FolderLock lock(folder_, files_.lock, FolderLock::Mode::Exclusive);
        const std::string queue = folder_ + files_.queue;
        if (!FileExists(queue) || !RenameFile(queue, aside)) return {};
        SyncFile(folder_);
    }
    std::string text;
    ReadWholeFile(aside, text);
    return Lines(text);
}

void TestQueue::DropAside() const {
    if (DeleteFile(folder_ + files_.aside)) SyncFile(folder_);
}

bool TestQueue::Drain(bool wait, const std::function<bool(const std::vector<std::string>&)>& send) const {
    FolderLock lock = wait ? FolderLock(folder_, files_.sendLock, FolderLock::Mode::Exclusive)
                           : FolderLock::TryExclusive(folder_, files_.sendLock);
    if (!lock.Held() && !lock.Unavailable()) return true;
    // Lines added while a batch is sent are taken aside in the next round.
    while (true) {
        std::vector<std::string> lines = TakeAside();
        if (lines.empty()) return true;
        // Returning before DropAside keeps the batch on disk, and the next Drain starts with it.
        if (!send(lines)) return false;
        DropAside();
    }
}

bool TestQueue::DrainInPart(bool wait, const std::function<size_t(const std::vector<std::string>&)>& send) const {
    return Drain(wait, [&](const std::vector<std::string>& lines) {
        const size_t done = std::min(send(lines), lines.size());
        if (done == lines.size()) return true;
        if (done > 0) {
            // Under the send lock: the lines aside become those not yet delivered.
            std::string rest;
            for (size_t i = done; i < lines.size(); ++i) rest += lines[i] + "\r\n";
            ReplaceFile(folder_ + files_.aside, rest);
        }
        return false;
    });
}

size_t TestQueue::Count() const {
    // Under the lock the queue is taken aside with, so a line is never counted in both files.
    FolderLock lock(folder_, files_.lock, FolderLock::Mode::Shared);
    size_t count = 0;
    for (const char* name : {files_.queue, files_.aside}) {
        std::string text;
        if (ReadWholeFile(folder_ + name, text)) count += Lines(text).size();
    }
    return count;
}

}  // namespace tribolog
