#pragma once
// For a program that does not write the log itself (tribolog-web over a central folder): the lines that reach the
// folder's log are put into the outbox. A cursor beside the queue (MqttCursor.txt: the log's length read, a hash
// of the bytes before it, and the newest test moment queued) tells on the next poll, also after a restart, where
// the new lines begin. When the log was replaced (a merge rewrites it in time order, a reset empties it), the lines
// of the new log that the old one did not hold are queued; after a restart, when the lines read before are not
// known any more, those newer than the newest queued. The first poll of a folder without a cursor starts at the
// log's end: the tests logged before publishing was set up are not sent.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "base/calendar.h"
#include "base/result.h"

namespace tribolog {

class RecordQueue;

inline constexpr const char* kMqttCursorName = "MqttCursor.txt";

class LogOutboxFeed {
public:
    LogOutboxFeed(std::string logPath, RecordQueue& queue, int currentYear);
    // Queues what reached the log since the last poll.
    Result<void> Poll();

private:
    bool LoadCursor();
    bool SaveCursor() const;

    std::string logPath_;
    RecordQueue& queue_;
    int currentYear_;
    bool started_ = false;
    uint64_t offset_ = 0;
    uint64_t tailHash_ = 0;
    std::optional<DateTime> newest_;
    bool seenKnown_ = false;             // seen_ holds every line of the log up to offset_
    std::unordered_set<uint64_t> seen_;  // hashes of the lines read
};

}  // namespace tribolog
