#pragma once
// Answers of the company's day kept by what they show: twenty coordinators looking at the same plant between two
// of its tests get the same page, so it is made once. An answer is kept under its request's key with the version
// of the list it was made from (a hash of each employee's day) and the employee records it was made from (held,
// so a record read again is never taken for the old one), and only given for both.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tribolog::web {

class AnswerCache {
public:
    static constexpr size_t kMaxBytes = 64 * 1024 * 1024;

    // The answer kept for `key` when it was made from `version` and `records`; null otherwise.
    std::shared_ptr<const std::string> Find(const std::string& key, uint64_t version,
                                            const std::shared_ptr<const void>& records);
    void Keep(const std::string& key, uint64_t version, std::shared_ptr<const void> records,
              std::shared_ptr<const std::string> answer);

private:
    struct Kept {
        uint64_t version = 0;
        std::shared_ptr<const void> records;
        std::shared_ptr<const std::string> answer;
    };
    std::mutex mutex_;
    std::map<std::string, Kept> kept_;
    size_t bytes_ = 0;
};

}  // namespace tribolog::web
