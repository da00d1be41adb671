#pragma once
// tribolog-web answers each request on whichever of its many worker threads is free. With the C library's
// default of up to eight allocation arenas per core, twenty pages at once spread their megabytes over as many
// arenas, each keeping what it once held; with one arena for all, they queue on its lock. So the arenas are
// capped at a few, and what the heap holds free is given back to the system once the requests have paused.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tribolog::web {

inline constexpr int kMaxMemoryArenas = 8;
inline constexpr int kMappedBlockBytes = 256 * 1024;

// Call once at start, before the worker threads run.
void LimitMemoryArenas();

// Gives the heap's free memory back (malloc_trim) when no request has run for kIdleBeforeTrim, once a pause.
class IdleMemoryReturn {
public:
    static constexpr std::chrono::milliseconds kIdleBeforeTrim{1000};
    IdleMemoryReturn();
    ~IdleMemoryReturn();
    IdleMemoryReturn(const IdleMemoryReturn&) = delete;
    IdleMemoryReturn& operator=(const IdleMemoryReturn&) = delete;

    // Around each request.
    void Begin();
    void End();

private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    int busy_ = 0;
    bool trimmed_ = true;  // nothing ran since the last trim
    bool stop_ = false;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    std::thread thread_;
};

}  // namespace tribolog::web
