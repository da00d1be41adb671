#pragma once
// The jobs a schedule line can run besides reports. The station shows the merge windows for them (the log merge
// modal, the names merge without waiting); DirectSchedulerJobs runs the same merges without any window.

namespace tribolog {

struct StationContext;

class SchedulerJobs {
public:
    virtual ~SchedulerJobs() = default;
    // Each returns false when the job failed, so the notice does not claim a run that failed.
    // Collects every station's log into the central log; returns when done.
    virtual bool RunLogMerge() = 0;
    // Takes over the names the stations added; may return before the merge has run (true: no failure known).
    virtual bool RunNamesMerge() = 0;
    // Copies the employee file to every station of NetList.txt.
    virtual bool SendNamesToStations() = 0;
};

class DirectSchedulerJobs final : public SchedulerJobs {
public:
    explicit DirectSchedulerJobs(const StationContext& station) : station_(station) {}
    bool RunLogMerge() override;
    bool RunNamesMerge() override;
    bool SendNamesToStations() override;

private:
    const StationContext& station_;
};

}  // namespace tribolog
