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
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(line);
    }
    return lines;
}

}  // namespace

bool TestQueue::Add(const std::string& line) {
    bool ok;
    {
        FolderLock lock(folder_, kTestQueueLockName, FolderLock::Mode::Exclusive);
        const std::string path = folder_ + kTestQueueName;
        const bool created = !FileExists(path);
        ok = AppendToFile(path, line) && SyncFile(path);
        if (created) SyncFile(folder_);  // the new file's name survives a power loss too
    }
    if (wakeUp_) wakeUp_();
    return ok;
}

std::vector<std::string> TestQueue::TakeAside() const {
    const std::string aside = folder_ + kTestQueueAsideName;
    if (!FileExists(aside)) {
        FolderLock lock(folder_, kTestQueueLockName, FolderLock::Mode::Exclusive);
        const std::string queue = folder_ + kTestQueueName;
        if (!FileExists(queue) || !RenameFile(queue, aside)) return {};
        SyncFile(folder_);
    }
    std::string text;
    ReadWholeFile(aside, text);
    return Lines(text);
}

void TestQueue::DropAside() const {
    if (DeleteFile(folder_ + kTestQueueAsideName)) SyncFile(folder_);
}

size_t TestQueue::Count() const {
    size_t count = 0;
    for (const char* name : {kTestQueueName, kTestQueueAsideName}) {
        std::string text;
        if (ReadWholeFile(folder_ + name, text)) count += Lines(text).size();
    }
    return count;
}

}  // namespace tribolog
