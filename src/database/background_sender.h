#pragma once
// The station's sender: a thread of its own that empties the folder's test queue and its queue of employee changes
// into the database, woken by each new test or change and retrying every few seconds while the server cannot be
// reached. Nothing of it runs on the thread
// that adds the tests, so a test never waits for the database.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/round_thread.h"
#include "database/database_settings.h"
#include "database/log_shipping.h"
#include "database/pg_connection.h"
#include "database/rejected_lines.h"
#include "database/tester_verification_shipping.h"

namespace tribolog {

class RecordQueue;

class BackgroundSender {
public:
    // Starts sending what `queue` holds, and the employee changes of its folder (`changes`, the program's change
    // queue when it has one); both must outlive the sender. Their wake-ups are set to this sender. With `logPath`
    // (the folder's log) each round also sends the log's lines after its cursor that the queue did not bring, so a
    // test whose queue entry was lost (a full disk, a kill between the log and the queue) still arrives.
    // `notice` (called on the sender's thread) is told once of each line the server refused.
    BackgroundSender(DatabaseSettings settings, RecordQueue& queue, RecordQueue* changes = nullptr,
                     std::string logPath = {}, std::function<void(const std::string&)> notice = {});
    // Stops the thread (a send under way is finished or given up first).
    ~BackgroundSender();
    BackgroundSender(const BackgroundSender&) = delete;
    BackgroundSender& operator=(const BackgroundSender&) = delete;

    void WakeUp();
    // The folder's log, once the program knows it (after reading its settings).
    void SetLogPath(std::string logPath);
    // Sends the tester's verifications of this file beside the tests from now on (the log folder is known once
    // the station has read its settings).
    void SetTesterLogPath(std::string path);

private:
    // One round on the sender's thread; false when something could not be sent.
    bool Round();

    DatabaseSettings settings_;
    RecordQueue& queue_;
    std::unique_ptr<RecordQueue> ownChanges_;  // the folder's change queue when the program keeps none
    RecordQueue& changes_;
    std::function<void(const std::string&)> notice_;
    std::mutex pathsMutex_;  // the paths below are set by the program's thread
    std::string logPath_;
    std::string testerLogPath_;
    // Used by the rounds only.
    PgConnection db_;
    RejectedLines rejected_;
    DeliveredLines delivered_;  // kept over a failed round: the log after the cursor is read again
    TesterLogShipper testerLog_;
    RoundThread rounds_;  // last: its thread starts once everything above is made, and stops first
};

}  // namespace tribolog
