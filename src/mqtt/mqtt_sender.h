#pragma once
// The publisher of a folder's MQTT outbox (station/record_queue.h, kMqttQueueFiles): a thread of its own that
// publishes each waiting test on TOPIC/tests at QoS 1, in order, removing each line once the broker acknowledged
// it, woken by each new test and retrying every 2 s while the broker cannot be reached. Nothing of it runs on the
// thread that logs the tests. With a feed (log_outbox_feed.h) it first queues what reached the log. Given the log
// the outbox is fed from (the station's), each round then publishes the log's lines after its cursor
// (MqttLogCursor.txt beside the log, station/log_cursor.h) that the outbox did not bring: a test whose outbox entry
// was lost (a full disk, a kill between the log append and the outbox add) still arrives, once.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include "base/result.h"
#include "base/round_thread.h"
#include "mqtt/mqtt_settings.h"

namespace tribolog {

class RecordQueue;
class MqttClient;

// What a sender knows of the log its outbox is fed from, between rounds.
struct OutboxLog {
    std::string path;                           // empty: the log is not read
    std::unordered_set<std::string> delivered;  // published from the outbox since the log was last read
    // Published from the log; an outbox entry still being written when the log was read brings them again later.
    std::unordered_set<std::string> fromLog;
    std::deque<std::string> fromLogOrder;  // the same, oldest first, so that the set stays small
};

class MqttSender {
public:
    // `queue` must outlive the sender; its wake-up is set to it. `beforeRound` (may be empty) runs on the sender's
    // thread before each round; `sweepMs` is the longest wait between rounds.
    MqttSender(MqttSettings settings, RecordQueue& queue, const std::string& role,
               std::function<void()> beforeRound = {}, int sweepMs = 10000);
    // Says "offline" on TOPIC/status and stops.
    ~MqttSender();
    MqttSender(const MqttSender&) = delete;
    MqttSender& operator=(const MqttSender&) = delete;

    void WakeUp() { rounds_->WakeUp(); }
    // The log the outbox is fed from, once the program knows it (after reading its settings).
    void SetLogPath(std::string logPath);

private:
    bool Round();

    RecordQueue& queue_;
    std::function<void()> beforeRound_;
    std::unique_ptr<MqttClient> client_;  // used on the sender's thread only
    std::mutex mutex_;                    // guards logPath_
    std::string logPath_;
    OutboxLog log_;                        // used on the sender's thread only
    std::unique_ptr<RoundThread> rounds_;  // last: it stops first
};

// Publishes what `queue` holds through `client` until it is empty, or the broker fails (a failure that says why;
// the lines not acknowledged wait). Lines that are no test record go to MqttRejected.txt. With `log` and
// its path, still under the send lock, then the log's lines after its cursor that neither the outbox brought nor
// were published from the log before, and the cursor moves on.
Result<void> PublishQueue(MqttClient& client, const RecordQueue& queue, int currentYear, OutboxLog* log = nullptr);

}  // namespace tribolog
