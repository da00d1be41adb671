/*
 * Counts failed logins per address in a window that opens at the first failure and is not extended
 * by later ones. Expired entries are dropped when their address is next looked up, and the mutex
 * guards the shared map.
 */
#include "web/login_limiter.h"

#include <algorithm>

namespace tribolog::web {

namespace {
constexpr size_t kMaxClients = 4096;
constexpr auto kWindow = std::chrono::seconds(kLoginWindowSeconds);
}  // namespace

long LoginLimiter::BlockedFor(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = clients_.find(address);
    if (it == clients_.end()) return 0;
    const auto end = it->second.windowStart + kWindow;
    if (now >= end) {
        clients_.erase(it);
        return 0;
    }
    if (it->second.failed < kMaxFailedLogins) return 0;
    // The cast drops fractions: with 0.4 seconds left it gives 0, which would mean not blocked,
    // hence the minimum of 1.
    return std::max<long>(1, std::chrono::duration_cast<std::chrono::seconds>(end - now).count());
}

void LoginLimiter::Failed(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = clients_.find(address);
    if (it != clients_.end() && now >= it->second.windowStart + kWindow) {
        clients_.erase(it);
        it = clients_.end();
    }
    if (it == clients_.end()) {
        // Only an address without an entry can get here, so known clients keep counting when the
        // table is full.
        if (clients_.size() >= kMaxClients) {
            auto oldest = std::min_element(clients_.begin(), clients_.end(), [](const auto& a, const auto& b) {
                return a.second.windowStart < b.second.windowStart;
            });
            clients_.erase(oldest);
        }
        it = clients_.emplace(address, Attempts{0, now}).first;
    }
    ++it->second.failed;
}

void LoginLimiter::Succeeded(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    clients_.erase(address);
}

}  // namespace tribolog::web
