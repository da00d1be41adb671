#pragma once
// Answers of the company's day kept by what they show: twenty coordinators looking at the same plant between two
// of its tests get the same page, so it is made once. An answer is kept under its request's key with the version
// of the list it was made from (a hash of everything it shows), and only given for that version.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tribolog::web {

class AnswerCache {
public:
    static constexpr size_t kMaxBytes = 64 * 1024 * 1024;

    // The answer kept for `key` when it was made from `version`; null otherwise.
    std::shared_ptr<const std::string> Find(const std::string& key, uint64_t version);
    void Keep(const std::string& key, uint64_t version, std::shared_ptr<const std::string> answer);

private:
    struct Kept {
        uint64_t version = 0;
        std::shared_ptr<const std::string> answer;
    };
    std::mutex mutex_;
    std::map<std::string, Kept> kept_;
    size_t bytes_ = 0;
};

}  // namespace tribolog::web
