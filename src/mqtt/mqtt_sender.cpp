#include "mqtt/mqtt_sender.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "base/clock.h"
#include "base/file_util.h"
#include "mqtt/mqtt_client.h"
#include "mqtt/test_event.h"
#include "station/log_cursor.h"
#include "station/record_queue.h"

namespace tribolog {

namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(2000);
constexpr const char* kRejectedName = "MqttRejected.txt";
// Lines published from the log are remembered this long for the outbox entry that may still follow (one a writer).
constexpr size_t kFromLogKept = 1024;

// Publishes one log line as its event; a line that is no test record goes to MqttRejected.txt and counts as done.
Result<void> PublishLine(MqttClient& client, const std::string& topic, std::string_view line, const std::string& folder,
                         int currentYear) {
    const MqttSettings& s = client.Settings();
    const auto event = TestEventJson(line, s.plant, s.station, currentYear);
    if (!event) {
        AppendToFile(folder + kRejectedName, std::string(line) + "\tno test record\r\n");
        return {};
    }
    return client.Publish(topic, *event, false);
}

// The log's lines after its cursor that the outbox did not bring. Without a cursor publishing starts at the log's
// end: what was logged before it was set up is not sent.
Result<void> PublishLogAfterCursor(MqttClient& client, const std::string& topic, OutboxLog& log,
                                   const std::string& folder, int currentYear) {
    const int fd = ::open(ResolvePath(log.path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // No log yet: publishing starts at its beginning (a cursor at 0 reads nothing of a descriptor).
        if (!FileExists(LogCursorPath(log.path, kMqttLogCursorName))) {
            KeepLogCursor(log.path, -1, 0, kMqttLogCursorName);
        }
        log.delivered.clear();
        return {};
    }
    const Failure unreadable{"the log " + log.path + " cannot be read"};
    if (fd < 0) return unreadable;
    Result<void> published;
    if (const auto kept = KeptLogCursor(log.path, fd, kMqttLogCursorName); !kept) {
        struct stat st {};
        if (::fstat(fd, &st) == 0)
            KeepLogCursor(log.path, fd, static_cast<std::uint64_t>(st.st_size), kMqttLogCursorName);
    } else {
        std::uint64_t cursor = *kept;
        const bool read = ReadLogLinesFrom(fd, *kept, [&](std::string_view line, std::uint64_t end) {
            std::string text(line);
            if (!log.delivered.count(text)) {
                published = PublishLine(client, topic, line, folder, currentYear);
                if (!published) return false;
                if (log.fromLog.insert(text).second) log.fromLogOrder.push_back(std::move(text));
                if (log.fromLogOrder.size() > kFromLogKept) {
                    log.fromLog.erase(log.fromLogOrder.front());
                    log.fromLogOrder.pop_front();
                }
            }
            cursor = end;
            return true;
        });
        if (!read) published = unreadable;
        // Also after a failure: what the broker acknowledged is not published again.
        if (cursor != *kept) KeepLogCursor(log.path, fd, cursor, kMqttLogCursorName);
    }
    ::close(fd);
    if (published) log.delivered.clear();
    return published;
}

}  // namespace

Result<void> PublishQueue(MqttClient& client, const RecordQueue& queue, int currentYear, OutboxLog* log) {
    Result<void> published;
    const std::string topic = client.Settings().topic + "/tests";
    const bool readLog = log && !log->path.empty();
    auto publish = [&](const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (log && log->fromLog.erase(lines[i])) continue;  // published from the log already
            published = PublishLine(client, topic, lines[i], queue.Folder(), currentYear);
            if (!published) return i;
            if (readLog) log->delivered.insert(lines[i]);
        }
        return lines.size();
    };
    const bool drained = readLog ? queue.DrainInPart(false, publish,
                                                     [&] {
                                                         published = PublishLogAfterCursor(client, topic, *log,
                                                                                           queue.Folder(), currentYear);
                                                         return published.Ok();
                                                     })
                                 : queue.DrainInPart(false, publish);
    if (!drained) return Failure{published.Message()};
    return {};
}

MqttSender::MqttSender(MqttSettings settings, RecordQueue& queue, const std::string& role,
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

void MqttSender::SetLogPath(std::string logPath) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        logPath_ = std::move(logPath);
    }
    WakeUp();
}

bool MqttSender::Round() {
    if (beforeRound_) beforeRound_();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.path = logPath_;
    }
    Result<void> published = client_->Connected() ? Result<void>() : client_->Connect();
    if (published) published = PublishQueue(*client_, queue_, SystemClock().Today().year, &log_);
    if (!published) client_->Drop();  // the next round connects afresh (a restarted broker)
    return published.Ok();
}

}  // namespace tribolog
