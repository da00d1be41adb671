/*
 * Moves test lines into the database from two sources, the station's queue and a whole log file.
 * The queue path hands each drained group of lines to one send, whose result goes back to the
 * queue. The file path cuts the log into blocks that end on a line end and works on two at once:
 * one is made into rows on a second thread while the batch before it is sent on the calling
 * thread, so the connection stays with one thread and batches go out in file order.
 */
#include "database/test_shipping.h"

#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <string_view>
#include <vector>

#include "base/file_util.h"
#include "base/text_lines.h"
#include "station/test_queue.h"

namespace tribolog {

namespace {

constexpr size_t kBlockBytes = 16u << 20;  // about 150,000 record lines a transaction

}  // namespace

bool ShipQueue(PgConnection& db, const DatabaseSettings& settings, const TestQueue& queue, bool wait, SendCount& count,
               std::string& problem) {
    // Views into `lines` hold only while the callback runs, so the send has to finish inside it.
    return queue.Drain(wait, [&](const std::vector<std::string>& lines) {
        std::vector<std::string_view> views(lines.begin(), lines.end());
        return SendTestLines(db, settings.plant, settings.station, views, count, problem, settings.testerId);
    });
}

bool ShipLogFile(PgConnection& db, const DatabaseSettings& settings, const std::string& path, SendCount& count,
                 std::string& problem) {
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = "the log " + path + " cannot be read";
        return false;
    }
    // The next block is read and made into rows on a second thread while the server takes the one before.
    std::future<TestBatch> next;
    std::string carry;  // the start of a line that continues in the next block
    bool ok = true, end = false;
    // Once the file has ended, one more pass may be needed to send the batch still in `next`.
    while (ok && (!end || next.valid())) {
        std::future<TestBatch> made;
        if (!end) {
            std::string block = std::move(carry);
            // A moved-from string has no defined content, and the last pass does not assign
            // `carry` again.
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
            end = n == 0;
            if (!end) {
                const size_t lastEnd = block.rfind('\n');
                // Cuts after the last line end: "ab\ncd" gives keep = 3, so "ab\n" is sent and
                // "cd" waits in `carry`. A block without a line end is carried whole. At the end
                // of the file nothing is cut, so a last line without a line end is still sent.
                const size_t keep = lastEnd == std::string::npos ? 0 : lastEnd + 1;
                carry = block.substr(keep);
                block.resize(keep);
            }
            if (!block.empty()) {
                // The task owns `block`, which the line views point into. `settings` is only
                // referenced, which holds because a future from std::async waits for its task when
                // it is destroyed, also when the loop stops early.
                made = std::async(std::launch::async, [&settings, block = std::move(block)] {
                    return MakeTestBatch(settings.plant, settings.station, SplitLines(block), settings.testerId);
                });
            }
        }
        if (next.valid()) ok = SendTestBatch(db, settings.plant, next.get(), count, problem);
        next = std::move(made);
    }
    ::close(fd);
    return ok;
}

}  // namespace tribolog
