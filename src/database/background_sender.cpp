#include "database/background_sender.h"

#include <chrono>

#include "database/employee_change_shipping.h"
#include "station/employee_change_log.h"
#include "station/record_queue.h"

namespace tribolog {

namespace {

constexpr auto kRetryInterval = std::chrono::seconds(2);
// Also without a wake-up: lines queued by another program of the folder are sent within this time.
constexpr auto kSweepInterval = std::chrono::seconds(10);

}  // namespace

BackgroundSender::BackgroundSender(DatabaseSettings settings, RecordQueue& queue, RecordQueue* changes,
                                   std::string logPath, std::function<void(const std::string&)> notice)
    : settings_(std::move(settings)),
      queue_(queue),
      ownChanges_(changes ? nullptr : std::make_unique<RecordQueue>(queue.Folder(), kEmployeeChangeQueueFiles)),
      changes_(changes ? *changes : *ownChanges_),
      notice_(std::move(notice)),
      logPath_(std::move(logPath)),
      rejected_(queue.Folder()),
      rounds_([this] { return Round(); }, kSweepInterval, kRetryInterval) {
    queue_.SetWakeUp([this] { WakeUp(); });
    changes_.SetWakeUp([this] { WakeUp(); });
}

BackgroundSender::~BackgroundSender() {
    queue_.SetWakeUp({});
    changes_.SetWakeUp({});
}

void BackgroundSender::WakeUp() {
    rounds_.WakeUp();
}

void BackgroundSender::SetLogPath(std::string logPath) {
    {
        std::lock_guard<std::mutex> lock(pathsMutex_);
        logPath_ = std::move(logPath);
    }
    rounds_.WakeUp();
}

void BackgroundSender::SetTesterLogPath(std::string path) {
    {
        std::lock_guard<std::mutex> lock(pathsMutex_);
        testerLogPath_ = std::move(path);
    }
    rounds_.WakeUp();
}

bool BackgroundSender::Round() {
    std::string logPath;
    {
        std::lock_guard<std::mutex> lock(pathsMutex_);
        logPath = logPath_;
        settings_.testerLogPath = testerLogPath_;
    }
    SendCount count;
    Result<void> shipped = db_.Connected() ? Result<void>() : db_.Connect(settings_);
    // The log after its cursor is read every round: at the start, after a queue entry that could not be
    // written and after a failed send alike, so nothing needs to say which of them happened.
    if (shipped) shipped = ShipQueue(db_, settings_, queue_, false, rejected_, count, logPath, &delivered_);
    if (shipped) shipped = ShipEmployeeChanges(db_, settings_, changes_, false, rejected_);
    if (shipped) shipped = testerLog_.Ship(db_, settings_);
    for (const std::string& line : rejected_.TakeNotices()) {
        if (notice_) notice_(line);
    }
    if (!shipped) db_.Close();  // the next round connects afresh (a restarted server, a failover)
    return static_cast<bool>(shipped);
}

}  // namespace tribolog
