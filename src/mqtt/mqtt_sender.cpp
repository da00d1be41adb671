#include "mqtt/mqtt_sender.h"

#include <chrono>

#include "base/clock.h"
#include "base/file_util.h"
#include "mqtt/mqtt_client.h"
#include "mqtt/test_event.h"
#include "station/test_queue.h"

namespace tribolog {

namespace {
constexpr auto kRetryInterval = std::chrono::seconds(2);
constexpr const char* kRejectedName = "MqttRejected.txt";
}  // namespace

bool PublishQueue(MqttClient& client, const TestQueue& queue, int currentYear, std::string& problem) {
    const MqttSettings& s = client.Settings();
    const std::string topic = s.topic + "/tests";
    return queue.DrainInPart(false, [&](const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto event = TestEventJson(lines[i], s.plant, s.station, currentYear);
            if (!event) {
                AppendToFile(queue.Folder() + kRejectedName, lines[i] + "\tno test record\r\n");
                continue;
            }
            if (auto sent = client.Publish(topic, *event, false); !sent) {
                problem = sent.Message();
                return i;
            }
        }
        return lines.size();
    });
}

MqttSender::MqttSender(MqttSettings settings, TestQueue& queue, const std::string& role,
                       std::function<void()> beforeRound, int sweepMs)
    : settings_(std::move(settings)),
      queue_(queue),
      role_(role),
      beforeRound_(std::move(beforeRound)),
      sweepMs_(sweepMs) {
    queue_.SetWakeUp([this] { WakeUp(); });
    thread_ = std::thread([this] { Run(); });
}

MqttSender::~MqttSender() {
    queue_.SetWakeUp({});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void MqttSender::WakeUp() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

std::string MqttSender::LastProblem() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return problem_;
}

void MqttSender::Run() {
    MqttClient client(settings_, role_);
    SystemClock clock;
    bool failed = false;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            const auto wait = failed ? std::chrono::milliseconds(kRetryInterval) : std::chrono::milliseconds(sweepMs_);
            wake_.wait_for(lock, wait, [this] { return woken_ || stop_; });
            if (stop_) break;
            woken_ = false;
        }
        if (beforeRound_) beforeRound_();
        std::string problem;
        bool ok = client.Connected();
        if (!ok) {
            auto connected = client.Connect();
            ok = connected.Ok();
            problem = connected.Message();
        }
        ok = ok && PublishQueue(client, queue_, clock.Today().year, problem);
        if (!ok) client.Drop();  // the next round connects afresh (a restarted broker)
        failed = !ok;
        std::lock_guard<std::mutex> lock(mutex_);
        problem_ = problem;
    }
    client.Disconnect();
}

}  // namespace tribolog
