#pragma once
// A thread that makes rounds of some work: at once, whenever woken, and otherwise every `sweep`, or every `retry`
// after a round that failed; `atEnd` runs on it after the last round. Destroying it finishes a round under way and
// stops. The senders of the folder's queues are built on it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tribolog {

class RoundThread {
public:
    // `round` returns false when it failed.
    RoundThread(std::function<bool()> round, std::chrono::milliseconds sweep, std::chrono::milliseconds retry,
                std::function<void()> atEnd = {});
    ~RoundThread();
    RoundThread(const RoundThread&) = delete;
    RoundThread& operator=(const RoundThread&) = delete;

    void WakeUp();

private:
    std::function<bool()> round_;
    std::function<void()> atEnd_;
    std::chrono::milliseconds sweep_, retry_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = true;  // the first round runs at once
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace tribolog
