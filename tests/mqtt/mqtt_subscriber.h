#pragma once
// A subscriber of the test broker, as the MES would be: a persistent session (so messages published while the
// broker restarts reach it), QoS 1, every message kept with its topic and retained flag.

#include <mosquitto.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tribolog::test {

struct MqttMessage {
    std::string topic;
    std::string payload;
    bool retained = false;
};

class MqttSubscriber {
public:
    MqttSubscriber(int port, const std::string& filter) : filter_(filter) {
        mosquitto_lib_init();
        m_ = mosquitto_new("tribolog-test-mes", false, this);
        mosquitto_connect_callback_set(m_, [](mosquitto* m, void* self, int rc) {
            if (rc == 0) mosquitto_subscribe(m, nullptr, static_cast<MqttSubscriber*>(self)->filter_.c_str(), 1);
        });
        mosquitto_subscribe_callback_set(m_, [](mosquitto*, void* self, int, int, const int*) {
            auto* s = static_cast<MqttSubscriber*>(self);
            std::lock_guard<std::mutex> lock(s->mutex_);
            s->subscribed_ = true;
            s->changed_.notify_all();
        });
        mosquitto_message_callback_set(m_, [](mosquitto*, void* self, const mosquitto_message* msg) {
            auto* s = static_cast<MqttSubscriber*>(self);
            std::lock_guard<std::mutex> lock(s->mutex_);
            s->messages_.push_back(
                {msg->topic, std::string(static_cast<const char*>(msg->payload), static_cast<size_t>(msg->payloadlen)),
                 msg->retain});
            s->changed_.notify_all();
        });
        mosquitto_reconnect_delay_set(m_, 1, 1, false);
        mosquitto_connect(m_, "127.0.0.1", port, 5);
        mosquitto_loop_start(m_);
    }
    ~MqttSubscriber() {
        mosquitto_disconnect(m_);
        mosquitto_loop_stop(m_, true);
        mosquitto_destroy(m_);
    }
    bool WaitSubscribed(int seconds = 10) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(seconds), [this] { return subscribed_; });
    }
    // Waits until `count` messages on topics ending in `suffix` arrived; gives those.
    std::vector<MqttMessage> WaitFor(const std::string& suffix, size_t count, int seconds = 30) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::vector<MqttMessage> found;
        changed_.wait_for(lock, std::chrono::seconds(seconds), [&] {
            found = On(suffix);
            return found.size() >= count;
        });
        return found;
    }
    // The same for `count` different payloads; gives them in the order they first came, each once (a QoS 1
    // message the broker delivers again comes with the same payload).
    std::vector<MqttMessage> WaitForDistinct(const std::string& suffix, size_t count, int seconds = 30) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::vector<MqttMessage> found;
        changed_.wait_for(lock, std::chrono::seconds(seconds), [&] {
            found.clear();
            for (MqttMessage& m : On(suffix)) {
                const bool seen = std::any_of(found.begin(), found.end(),
                                              [&](const MqttMessage& f) { return f.payload == m.payload; });
                if (!seen) found.push_back(std::move(m));
            }
            return found.size() >= count;
        });
        return found;
    }
    std::vector<MqttMessage> Messages(const std::string& suffix) {
        std::lock_guard<std::mutex> lock(mutex_);
        return On(suffix);
    }

private:
    std::vector<MqttMessage> On(const std::string& suffix) const {
        std::vector<MqttMessage> out;
        for (const MqttMessage& m : messages_) {
            if (m.topic.size() >= suffix.size() &&
                m.topic.compare(m.topic.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out.push_back(m);
            }
        }
        return out;
    }

    std::string filter_;
    mosquitto* m_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool subscribed_ = false;
    std::vector<MqttMessage> messages_;
};

}  // namespace tribolog::test
