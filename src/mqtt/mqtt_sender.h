#pragma once
// The publisher of a folder's MQTT outbox (station/test_queue.h, kMqttQueueFiles): a thread of its own that
// publishes each waiting test on TOPIC/tests at QoS 1, in order, removing each line once the broker acknowledged
// it, woken by each new test and retrying every 2 s while the broker cannot be reached. Nothing of it runs on the
// thread that logs the tests. With a feed (log_outbox_feed.h) it first queues what reached the log.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "mqtt/mqtt_settings.h"

namespace tribolog {

class TestQueue;

class MqttSender {
public:
    // `queue` must outlive the sender; its wake-up is set to it. `beforeRound` (may be empty) runs on the sender's
    // thread before each round; `sweepMs` is the longest wait between rounds.
    MqttSender(MqttSettings settings, TestQueue& queue, const std::string& role, std::function<void()> beforeRound = {},
               int sweepMs = 10000);
    // Says "offline" on TOPIC/status and stops.
    ~MqttSender();
    MqttSender(const MqttSender&) = delete;
    MqttSender& operator=(const MqttSender&) = delete;

    void WakeUp();
    // The reason of the last failed round; empty after a good one.
    std::string LastProblem() const;

private:
    void Run();

    MqttSettings settings_;
    TestQueue& queue_;
    std::string role_;
    std::function<void()> beforeRound_;
    int sweepMs_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = true;  // the first round sends what waited from before the start
    bool stop_ = false;
    std::string problem_;
    std::thread thread_;
};

// Publishes what `queue` holds through `client` until it is empty (true) or the broker fails (false, the reason in
// `problem`; the lines not acknowledged wait). Lines that are no test record go to MqttRejected.txt.
class MqttClient;
bool PublishQueue(MqttClient& client, const TestQueue& queue, int currentYear, std::string& problem);

}  // namespace tribolog
