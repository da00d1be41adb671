/*
 * Begin counts every admitted attempt as a failure in advance, and Succeeded takes that back, so
 * checks still running already weigh on the limits. One mutex guards all the counters.
 */
#include "web/login_limiter.h"

#include <algorithm>

namespace tribolog::web {

namespace {
constexpr size_t kMaxKeys = 4096;
constexpr auto kWindow = std::chrono::seconds(kLoginWindowSeconds);
}  // namespace

// A window runs from its first attempt and does not slide. A full table drops its oldest window to
// make room, which bounds memory however many names are tried.
LoginLimiter::Window& LoginLimiter::Current(std::map<std::string, Window>& table, const std::string& key,
                                            Clock::time_point now) {
    auto it = table.find(key);
    if (it != table.end() && now >= it->second.start + kWindow) {
        table.erase(it);
        it = table.end();
    }
    if (it == table.end()) {
        if (table.size() >= kMaxKeys) {
            table.erase(std::min_element(table.begin(), table.end(),
                                         [](const auto& a, const auto& b) { return a.second.start < b.second.start; }));
        }
        it = table.emplace(key, Window{0, now, now}).first;
    }
    return it->second;
}

long LoginLimiter::Remaining(const Window& w, Clock::time_point now) const {
    // At least 1, because a `retryAfter` of 0 means admitted and the cast cuts fractions off.
    return std::max<long>(1, std::chrono::duration_cast<std::chrono::seconds>(w.start + kWindow - now).count());
}

LoginLimiter::Attempt LoginLimiter::Begin(const std::string& address, const std::string& user, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    Attempt attempt{0, address, user};
    if (now >= overall_.start + kWindow) overall_ = Window{0, now, now};
    if (now - second_ >= std::chrono::seconds(1)) {
        second_ = now;
        checksThisSecond_ = 0;
    }
    Window& byAddress = Current(addresses_, address, now);
    Window& byUser = Current(users_, user, now);
    if (overall_.failed >= kMaxFailedLoginsOverall) attempt.retryAfter = Remaining(overall_, now);
    if (byUser.failed >= kMaxFailedLoginsPerUser)
        attempt.retryAfter = std::max(attempt.retryAfter, Remaining(byUser, now));
    if (checksThisSecond_ >= kMaxChecksPerSecond) attempt.retryAfter = std::max(attempt.retryAfter, 1L);
    // The fifth attempt at second 0 sets `nextCheck` to 10; one at second 4 is told 1 + 6 = 7, and
    // one at 10 is admitted and moves the turn to 20.
    if (byAddress.failed >= kMaxFailedLogins && now < byAddress.nextCheck) {
        attempt.retryAfter =
            std::max<long>(attempt.retryAfter,
                           1 + std::chrono::duration_cast<std::chrono::seconds>(byAddress.nextCheck - now).count());
    }
    if (!attempt.Admitted()) return attempt;
    // From the attempt that fills the address's window on, its next attempt waits its turn.
    if (++byAddress.failed >= kMaxFailedLogins)
        byAddress.nextCheck = now + std::chrono::seconds(kOverLimitCheckSeconds);
    ++byUser.failed;
    ++overall_.failed;
    ++checksThisSecond_;
    return attempt;
}

void LoginLimiter::Succeeded(const Attempt& attempt) {
    if (!attempt.Admitted()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    addresses_.erase(attempt.address);
    // The window may have expired or been dropped since Begin, so the count is tested before it is
    // lowered and cannot go negative.
    if (auto it = users_.find(attempt.user); it != users_.end() && it->second.failed > 0) --it->second.failed;
    if (overall_.failed > 0) --overall_.failed;
}

}  // namespace tribolog::web
