#include "mqtt/mqtt_sender.h"

#include <chrono>

#include "base/clock.h"
#include "base/file_util.h"
#include "mqtt/mqtt_client.h"
#include "mqtt/test_event.h"
#include "station/test_queue.h"

namespace tribolog {

namespace {
constexpr auto kRetryInterval = std::chrono::milliseconds(2000);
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
    : queue_(queue),
      beforeRound_(std::move(beforeRound)),
      client_(std::make_unique<MqttClient>(std::move(settings), role)) {
    rounds_ = std::make_unique<RoundThread>([this] { return Round(); }, std::chrono::milliseconds(sweepMs),
                                            kRetryInterval, [this] { client_->Disconnect(); });
    queue_.SetWakeUp([this] { WakeUp(); });
}

MqttSender::~MqttSender() {
    queue_.SetWakeUp({});
    rounds_.reset();
}

std::string MqttSender::LastProblem() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return problem_;
}

bool MqttSender::Round() {
    if (beforeRound_) beforeRound_();
    std::string problem;
    bool ok = client_->Connected();
    if (!ok) {
        auto connected = client_->Connect();
        ok = connected.Ok();
        problem = connected.Message();
    }
    ok = ok && PublishQueue(*client_, queue_, SystemClock().Today().year, problem);
    if (!ok) client_->Drop();  // the next round connects afresh (a restarted broker)
    std::lock_guard<std::mutex> lock(mutex_);
    problem_ = problem;
    return ok;
}

}  // namespace tribolog
