/*
 * Shares the indexes out through one atomic counter and joins the threads before returning, which
 * keeps the locals they capture by reference alive.
 */
#include "base/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tribolog {

void ForEachSideBySide(size_t count, size_t width, const std::function<void(size_t)>& work) {
    const size_t threads = std::min(width, count);
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i) work(i);
        return;
    }
    std::atomic<size_t> next{0};
    std::vector<std::thread> running;
    for (size_t t = 0; t < threads; ++t) {
        running.emplace_back([&] {
            // next++ gives each index to one thread; a value of count or more ends that thread.
            for (size_t i = next++; i < count; i = next++) work(i);
        });
    }
    for (std::thread& t : running) t.join();
}

}  // namespace tribolog
