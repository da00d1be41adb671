/*
 * Drives a libmosquitto handle from the calling thread, without a network thread. Connect and
 * Publish start an operation and then wait in LoopUntil, which turns the network loop; the static
 * callbacks fire inside it and record the broker's answers in connectResult_, connected_ and
 * acknowledged_, which the waits test. Between calls the loop does not run, so a lost connection
 * is noticed only by a later call. Connect must come before Publish, and Drop returns the object
 * to its unconnected state.
 */
#include "mqtt/mqtt_client.h"

#include <mosquitto.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

namespace tribolog {

namespace {

constexpr const char* kOnline = "online";
constexpr const char* kOffline = "offline";

void InitLibrary() {
    // The library must be initialised before a handle is made, and once is enough however many
    // clients are constructed.
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

std::string StatusTopic(const MqttSettings& s) {
    return s.topic + "/status";
}

}  // namespace

MqttClient::MqttClient(MqttSettings settings, const std::string& role) : settings_(std::move(settings)) {
    InitLibrary();
    // A broker closes the older of two connections with the same client id; the process id keeps
    // two programs of one role apart.
    clientId_ = "tribolog-" + role + "-" + std::to_string(::getpid());
}

MqttClient::~MqttClient() {
    Disconnect();
}

void MqttClient::OnConnect(mosquitto*, void* self, int rc) {
    auto* c = static_cast<MqttClient*>(self);
    c->connectResult_ = rc;
    c->connected_ = rc == 0;
}

void MqttClient::OnDisconnect(mosquitto*, void* self, int) {
    static_cast<MqttClient*>(self)->connected_ = false;
}

void MqttClient::OnPublish(mosquitto*, void* self, int mid) {
    static_cast<MqttClient*>(self)->acknowledged_.insert(mid);
}

template <typename F>
bool MqttClient::LoopUntil(F&& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        if (mosquitto_loop(m_, 100, 1) != MOSQ_ERR_SUCCESS) {
            connected_ = false;
            // The awaited callback may have run in the very turn that failed, so the condition is
            // tested once more.
            if (!done()) return false;
        }
    }
    return true;
}

Result<void> MqttClient::Connect() {
    if (!settings_.problem.empty()) return Failure{settings_.problem};
    Drop();
    m_ = mosquitto_new(clientId_.c_str(), true, this);
    if (!m_) return Failure{"cannot start the MQTT client"};
    mosquitto_int_option(m_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(m_, OnConnect);
    mosquitto_disconnect_callback_set(m_, OnDisconnect);
    mosquitto_publish_callback_set(m_, OnPublish);
    const std::string status = StatusTopic(settings_);
    // The will travels in the CONNECT packet, so it must be set before mosquitto_connect.
    mosquitto_will_set(m_, status.c_str(), static_cast<int>(std::char_traits<char>::length(kOffline)), kOffline, 1,
                       true);
    if (!settings_.user.empty()) {
        mosquitto_username_pw_set(m_, settings_.user.c_str(),
                                  settings_.password.empty() ? nullptr : settings_.password.c_str());
    }
    if (settings_.tls) {
        // The broker's certificate is checked against the authority and its name against the host.
        const char* caFile = settings_.caFile.empty() ? nullptr : settings_.caFile.c_str();
        const int rc = mosquitto_tls_set(m_, caFile, caFile ? nullptr : "/etc/ssl/certs", nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) return Failure{std::string("MQTT TLS: ") + mosquitto_strerror(rc)};
        mosquitto_tls_opts_set(m_, 1, nullptr, nullptr);
        mosquitto_tls_insecure_set(m_, false);
    }
    // A 0 left from an earlier connection would end the wait below before the broker has answered.
    connectResult_ = -1;
    const int rc = mosquitto_connect(m_, settings_.host.c_str(), settings_.port, 30);
    if (rc != MOSQ_ERR_SUCCESS) {
        // The text is taken before Drop(), whose calls may change errno.
        const std::string why = rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno)) : mosquitto_strerror(rc);
        Drop();
        return Failure{"the MQTT broker " + settings_.host + ":" + std::to_string(settings_.port) +
                       " cannot be reached: " + why};
    }
    if (!LoopUntil([this] { return connectResult_ >= 0; }, 10000) || connectResult_ != 0) {
        // A refusal such as code 5 ends the wait at once and gives the library's text for it; -1
        // after 10 seconds gives "no answer".
        const std::string why = connectResult_ > 0 ? mosquitto_connack_string(connectResult_) : "no answer";
        Drop();
        return Failure{"the MQTT broker refused the connection: " + why};
    }
    return Publish(status, kOnline, true);
}

Result<void> MqttClient::Publish(const std::string& topic, const std::string& payload, bool retain, int timeoutMs) {
    if (!m_ || !connected_) return Failure{"not connected to the MQTT broker"};
    int mid = 0;
    const int rc =
        mosquitto_publish(m_, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1, retain);
    if (rc != MOSQ_ERR_SUCCESS) return Failure{std::string("MQTT publish: ") + mosquitto_strerror(rc)};
    if (!LoopUntil([&] { return acknowledged_.count(mid) > 0; }, timeoutMs)) {
        return Failure{"the MQTT broker did not acknowledge the message"};
    }
    acknowledged_.erase(mid);
    return {};
}

void MqttClient::Disconnect() {
    // A clean disconnect makes the broker discard the will, so "offline" has to be published
    // first.
    if (m_ && connected_) {
        (void)Publish(StatusTopic(settings_), kOffline, true, 2000);
        mosquitto_disconnect(m_);
        LoopUntil([this] { return !connected_; }, 1000);
    }
    Drop();
}

void MqttClient::Drop() {
    if (m_) mosquitto_destroy(m_);
    m_ = nullptr;
    connected_ = false;
    // A new handle numbers its messages afresh, so an id kept from the old one could pass for an
    // acknowledgement.
    acknowledged_.clear();
}

}  // namespace tribolog
