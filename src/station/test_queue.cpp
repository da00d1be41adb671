#include "station/test_queue.h"

#include <algorithm>

#include "base/file_util.h"
#include "station/log_lock.h"

namespace tribolog {

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        pos = end + 1;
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
