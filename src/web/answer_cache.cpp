/*
 * Keeps finished answers in memory under one mutex and hands them out as shared pointers, so an
 * answer dropped here lives on for a caller still sending it.
 */
#include "web/answer_cache.h"

namespace tribolog::web {

std::shared_ptr<const std::string> AnswerCache::Find(const std::string& key, uint64_t version,
                                                     const std::shared_ptr<const void>& records) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = kept_.find(key);
    if (it == kept_.end() || it->second.version != version || it->second.records != records) return nullptr;
    return it->second.answer;
}

void AnswerCache::Keep(const std::string& key, uint64_t version, std::shared_ptr<const void> records,
                       std::shared_ptr<const std::string> answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = kept_.find(key);
    if (it != kept_.end()) {
        // The replaced answer leaves the count before the bound is checked, or it would be counted
        // twice.
        bytes_ -= it->second.answer->size();
        kept_.erase(it);
    }
    // Bounded: when full, everything goes and the answers asked for again come back first.
    if (bytes_ + answer->size() > kMaxBytes) {
        kept_.clear();
        bytes_ = 0;
    }
    // The size must be added before the next line moves `answer` away.
    bytes_ += answer->size();
    kept_[key] = {version, std::move(records), std::move(answer)};
}

}  // namespace tribolog::web
