#pragma once
// Every test of the log in memory, grouped by the name it was logged under (letter case ignored, as the reports
// match names), in file order. Fed line by line by the log follower; cleared when the log starts over.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/date_text_cache.h"
#include "web/compact_log_record.h"

namespace tribolog::web {

class TestHistory {
public:
    explicit TestHistory(int currentYear) : dates_(currentYear) {}

    // Reads one log line; returns the person it belongs to, or -1 for a line that is no test record.
    int Add(std::string_view line);
    void Clear();

    // The person logged under this full name ("Doe, Jane", any letter case); -1 when the log never names him.
    int FindPerson(std::string_view fullName) const;
    int PersonCount() const { return static_cast<int>(tests_.size()); }
    // The key of a person: his full name in upper case.
    const std::string& PersonKey(int person) const { return keys_[static_cast<size_t>(person)]; }
    const std::vector<LoggedTest>& Tests(int person) const { return tests_[static_cast<size_t>(person)]; }
    uint32_t RecordCount() const { return next_; }
    // The sequence number of the first record dated after `date`, where a report of that day stops reading;
    // RecordCount() when there is none yet.
    uint32_t StopSequence(int32_t date) const;

private:
    DateTextCache dates_;
    std::unordered_map<std::string, int> persons_;
    std::vector<std::string> keys_;
    std::vector<std::vector<LoggedTest>> tests_;
    // Each time a record is dated later than every record before it: that date and the record's sequence number.
    std::vector<std::pair<int32_t, uint32_t>> newDates_;
    uint32_t next_ = 0;
    std::string key_;  // reused for every line
};

}  // namespace tribolog::web
