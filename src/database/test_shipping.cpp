#include "database/test_shipping.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "base/file_util.h"
#include "base/text_lines.h"
#include "station/log_lock.h"
#include "station/test_queue.h"

namespace tribolog {

namespace {

constexpr size_t kBlockBytes = 16u << 20;  // about 150,000 record lines a transaction

}  // namespace

bool ShipQueue(PgConnection& db, const DatabaseSettings& settings, const TestQueue& queue, bool wait, SendCount& count,
               std::string& problem) {
    FolderLock lock = wait ? FolderLock(queue.Folder(), kTestQueueSendLockName, FolderLock::Mode::Exclusive)
                           : FolderLock::TryExclusive(queue.Folder(), kTestQueueSendLockName);
    if (!lock.Held() && !lock.Unavailable()) return true;
    // Lines added while a block is sent are taken aside in the next round.
    while (true) {
        std::vector<std::string> lines = queue.TakeAside();
        if (lines.empty()) return true;
        std::vector<std::string_view> views(lines.begin(), lines.end());
        if (!SendTestLines(db, settings.plant, settings.station, views, count, problem)) return false;
        queue.DropAside();
    }
}

bool ShipLogFile(PgConnection& db, const DatabaseSettings& settings, const std::string& path, SendCount& count,
                 std::string& problem) {
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = "the log " + path + " cannot be read";
        return false;
    }
    std::string block;
    std::string carry;  // the start of a line that continues in the next block
    bool ok = true;
    while (ok) {
        block = std::move(carry);
        carry.clear();
        const size_t start = block.size();
        block.resize(start + kBlockBytes);
        ssize_t n;
        do {
            n = ::read(fd, block.data() + start, kBlockBytes);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            problem = "the log " + path + " cannot be read";
            ok = false;
            break;
        }
        block.resize(start + static_cast<size_t>(n));
        if (n > 0) {
            const size_t lastEnd = block.rfind('\n');
            const size_t keep = lastEnd == std::string::npos ? 0 : lastEnd + 1;
            carry = block.substr(keep);
            block.resize(keep);
        }
        if (!block.empty()) ok = SendTestLines(db, settings.plant, settings.station, SplitLines(block), count, problem);
        if (n == 0) break;
    }
    ::close(fd);
    return ok;
}

}  // namespace tribolog
