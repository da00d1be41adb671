#pragma once
// The jobs a schedule line can run besides reports. The station shows the merge windows for them (the log merge
// modal, the names merge without waiting); DirectSchedulerJobs runs the same merges without any window.

namespace tribolog {

struct StationContext;

class SchedulerJobs {
public:
    virtual ~SchedulerJobs() = default;
    // Collects every station's log into the central log; returns when done.
    virtual void RunLogMerge() = 0;
    // Takes over the names the stations added; may return before the merge has run.
    virtual void RunNamesMerge() = 0;
    // Copies the employee file to every station of NetList.txt.
    virtual void SendNamesToStations() = 0;
};

class DirectSchedulerJobs final : public SchedulerJobs {
public:
    explicit DirectSchedulerJobs(StationContext& station) : station_(station) {}
    void RunLogMerge() override;
    void RunNamesMerge() override;
    void SendNamesToStations() override;

private:
    StationContext& station_;
};

}  // namespace tribolog
