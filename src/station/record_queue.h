#pragma once
// A queue of record lines in the station folder, the database's (kTestQueueFiles) or the MQTT outbox
// (kMqttQueueFiles); for the database's: every test record line appended to the log is also appended here,
// on disk (fsync) before the append returns, and stays until a sender has it safely in the database. A sender
// takes the whole queue aside under a lock (a new queue starts with the next test), sends the lines it took
// aside and only then deletes them; a sender killed halfway leaves them aside, and the next one sends them again,
// which the database ignores for tests it holds. Without [database] in SITE.INI no queue is kept. The programs'
// changes to employee records wait the same way in a queue of their own (employee_change_log.h).

#include <functional>
#include <string>
#include <vector>

namespace tribolog {

inline constexpr const char* kTestQueueName = "DbQueue.txt";
inline constexpr const char* kTestQueueAsideName = "DbQueue.sending";
// Held while a line is added or the queue is taken aside.
inline constexpr const char* kTestQueueLockName = ".tribolog-dbqueue.lock";
// Held for a whole send, so two senders of one folder never delete each other's lines.
inline constexpr const char* kTestQueueSendLockName = ".tribolog-dbsend.lock";

// The files of one queue of the folder.
struct QueueFiles {
    const char* queue;
    const char* aside;
    const char* lock;
    const char* sendLock;
};
inline constexpr QueueFiles kTestQueueFiles = {kTestQueueName, kTestQueueAsideName, kTestQueueLockName,
                                               kTestQueueSendLockName};
// The MQTT outbox: every logged test waits here until the broker has acknowledged it (mqtt/mqtt_sender.h).
inline constexpr QueueFiles kMqttQueueFiles = {"MqttQueue.txt", "MqttQueue.sending", ".tribolog-mqttqueue.lock",
                                               ".tribolog-mqttsend.lock"};

// No record or change line is longer; a longer one (a block of NUL bytes without line ends) is passed over.
inline constexpr size_t kLongestQueueLine = 1u << 20;

class RecordQueue {
public:
    // `folder` ends with "/".
    explicit RecordQueue(std::string folder, QueueFiles files = kTestQueueFiles)
        : folder_(std::move(folder)), files_(files) {}

    // Adds lines (each with its line end) at once and wakes the sender; false when they could not be put on disk.
    // The lines start on a line of their own even when a writer killed in its write left the queue without its
    // last line end: the fragment stays a line by itself, which no reader takes for a record.
    bool Add(const std::string& lines);
    // Called after each Add, from the thread that added (the sender's wake-up).
    void SetWakeUp(std::function<void()> wakeUp) { wakeUp_ = std::move(wakeUp); }

    // The lines set aside by an earlier sender, or else the queue taken aside now; empty when nothing waits.
    // Only a holder of the send lock may call it.
    std::vector<std::string> TakeAside() const;
    // Deletes the lines taken aside, once they are in the database.
    void DropAside() const;
    // Under the send lock, hands `send` what waits, a batch at a time (at most a few megabytes of lines, a line
    // longer than kLongestQueueLine and a last line without its line end passed over), deleting what it took once
    // all of it was sent: until nothing waits or `send` fails (false, the lines stay). Then, still under the lock,
    // `afterwards` runs when given (its result is the result). With `wait` it waits for another sender of the
    // folder to finish; without, it does nothing (true) while another one sends.
    bool Drain(bool wait, const std::function<bool(const std::vector<std::string>&)>& send,
               const std::function<bool()>& afterwards = {}) const;
    // The same for a sender that delivers line by line (a broker acknowledging each message): `send` gives how
    // many lines from the batch's start were delivered. When that is not all, the lines delivered (of this batch and
    // of the batches before it) are removed from the lines aside, which are rewritten whole; the rest wait for the
    // next round, and the result is false. So a line that was delivered is not sent again. `afterwards` as for Drain.
    bool DrainInPart(bool wait, const std::function<size_t(const std::vector<std::string>&)>& send,
                     const std::function<bool()>& afterwards = {}) const;
    // Tests waiting: the queue and the lines aside.
    size_t Count() const;
    const std::string& Folder() const { return folder_; }
    const QueueFiles& Files() const { return files_; }

private:
    // Renames the queue to the lines aside, under the queue's lock; false when there is no queue to take.
    bool MoveQueueAside() const;
    // Drain, telling `asideDropped` each time the lines aside were all sent and deleted.
    bool DrainFiles(bool wait, const std::function<bool(const std::vector<std::string>&)>& send,
                    const std::function<bool()>& afterwards, const std::function<void()>& asideDropped) const;

    std::string folder_;
    QueueFiles files_;
    std::function<void()> wakeUp_;
};

}  // namespace tribolog
