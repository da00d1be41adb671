#pragma once
// One connection to the broker through libmosquitto, used from one thread: connect with the last will
// TOPIC/status "offline" (retained), say "online" there (retained), publish at QoS 1 and wait for the broker's
// acknowledgement, and at the end say "offline" and disconnect cleanly.

#include <set>
#include <string>

#include "base/result.h"
#include "mqtt/mqtt_settings.h"

struct mosquitto;

namespace tribolog {

class MqttClient {
public:
    // `role` tells the publishers of one station apart in the broker's client id ("station", "web").
    MqttClient(MqttSettings settings, const std::string& role);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    Result<void> Connect();
    bool Connected() const { return connected_; }
    // Publishes `payload` (UTF-8) at QoS 1 and waits until the broker acknowledges it (at most `timeoutMs`).
    Result<void> Publish(const std::string& topic, const std::string& payload, bool retain, int timeoutMs = 10000);
    // Says "offline" and disconnects; the will is then not sent.
    void Disconnect();
    // Drops the connection without a word (after a failure), so the next Connect starts afresh.
    void Drop();
    const MqttSettings& Settings() const { return settings_; }

private:
    static void OnConnect(mosquitto*, void* self, int rc);
    static void OnDisconnect(mosquitto*, void* self, int rc);
    static void OnPublish(mosquitto*, void* self, int mid);
    // Runs the network loop until `done` or the time is up.
    template <typename F>
    bool LoopUntil(F&& done, int timeoutMs);

    MqttSettings settings_;
    std::string clientId_;
    mosquitto* m_ = nullptr;
    bool connected_ = false;
    int connectResult_ = -1;  // the CONNACK's code, -1 while none came
    std::set<int> acknowledged_;
};

}  // namespace tribolog
