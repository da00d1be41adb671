#include "database/background_sender.h"

#include <chrono>

#include "database/employee_change_shipping.h"
#include "database/pg_connection.h"
#include "database/rejected_lines.h"
#include "database/test_shipping.h"
#include "database/tester_verification_shipping.h"
#include "station/employee_change_log.h"
#include "station/test_queue.h"

namespace tribolog {

namespace {

constexpr auto kRetryInterval = std::chrono::seconds(2);
// Also without a wake-up: lines queued by another program of the folder are sent within this time.
constexpr auto kSweepInterval = std::chrono::seconds(10);

}  // namespace

BackgroundSender::BackgroundSender(DatabaseSettings settings, TestQueue& queue, TestQueue* changes, std::string logPath,
                                   std::function<void(const std::string&)> notice)
    : settings_(std::move(settings)),
      queue_(queue),
      ownChanges_(changes ? nullptr : std::make_unique<TestQueue>(queue.Folder(), kEmployeeChangeQueueFiles)),
      changes_(changes ? *changes : *ownChanges_),
      logPath_(std::move(logPath)),
      notice_(std::move(notice)) {
    queue_.SetWakeUp([this] { WakeUp(); });
    changes_.SetWakeUp([this] { WakeUp(); });
    thread_ = std::thread([this] { Run(); });
}

BackgroundSender::~BackgroundSender() {
    queue_.SetWakeUp({});
    changes_.SetWakeUp({});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundSender::WakeUp() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void BackgroundSender::SetLogPath(std::string logPath) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        logPath_ = std::move(logPath);
        woken_ = true;
    }
    wake_.notify_all();
}

void BackgroundSender::SetTesterLogPath(std::string path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        testerLogPath_ = std::move(path);
        woken_ = true;
    }
    wake_.notify_all();
}

void BackgroundSender::Run() {
    PgConnection db;
    RejectedLines rejected(queue_.Folder());
    DeliveredLines delivered;  // kept over a failed round: the log after the cursor is read again
    std::string logPath;
    TesterLogShipper testerLog;
    bool failed = false;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, failed ? kRetryInterval : kSweepInterval, [this] { return woken_ || stop_; });
            if (stop_) return;
            woken_ = false;
            logPath = logPath_;
            settings_.testerLogPath = testerLogPath_;
        }
        SendCount count;
        Result<void> shipped = db.Connected() ? Result<void>() : db.Connect(settings_);
        // The log after its cursor is read every round: at the start, after a queue entry that could not be
        // written and after a failed send alike, so nothing needs to say which of them happened.
        if (shipped) shipped = ShipQueue(db, settings_, queue_, false, rejected, count, logPath, &delivered);
        if (shipped) shipped = ShipEmployeeChanges(db, settings_, changes_, false, rejected);
        if (shipped) shipped = testerLog.Ship(db, settings_);
        for (const std::string& line : rejected.TakeNotices()) {
            if (notice_) notice_(line);
        }
        if (!shipped) db.Close();  // the next round connects afresh (a restarted server, a failover)
        failed = !shipped;
    }
}

}  // namespace tribolog
