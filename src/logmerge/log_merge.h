#pragma once
// The Combiner's run: either the merge of two given logs into a third, or the collection of every station's
// Log.txt into the central log.txt of the working directory, with the station's lines moved into its LogHist.txt
// and two generations of backups (logbak1.txt, logbak2.txt) of the central log.
//
// A station's Log.txt is never read in place: it is first renamed to a private working name, so a test appended
// meanwhile starts a new Log.txt, and the working file goes away only after its lines are on disk (fsync) in both
// log.txt and LogHist.txt. A working file left by an interrupted run is collected by the next run. When a copy,
// rename or append fails, the station's lines stay where they were.

#include <string>
#include <vector>

#include "logmerge/combiner_command_line.h"
#include "logmerge/log_sort_key.h"

namespace tribolog {

class UserInterface;
class CombinerStatus;

// The station's Log.txt while it is being merged into log.txt.
inline constexpr const char* kWorkingLogName = "LogMerging.txt";
// The station's lines once they are in log.txt, until they are in LogHist.txt as well.
inline constexpr const char* kMergedLogName = "LogMerged.txt";

struct CombinerOptions {
    // Where log.txt, log1.txt, the backups, NetList.txt and the done marker live, and what relative names on the
    // command line are relative to: empty for the current directory, else ending with "/".
    std::string workDir;
    LogMergeOrder order = LogMergeOrder::YearThenKey;
    // The stations collected when there is no NetList.txt: the mount points of the four shared drives.
    std::vector<std::string> driveRoots = {"/mnt/i/", "/mnt/j/", "/mnt/k/", "/mnt/l/"};
    // Pause after renaming a station's log, so a write the station had already begun lands before it is read.
    int settleMilliseconds = 100;
};

struct CombinerRunResult {
    bool closeWindow = false;  // help answered, or an input missing: the window closes at once
    std::string doneMarker;    // the file the OK button writes (relative to workDir)
    bool ok = true;            // false when something could not be merged
    int stationsMerged = 0;    // station mode: stations whose new tests went into the central log
    long long linesMoved = 0;  // station mode: those tests (lines); two-file mode: the lines written
};

// What a run did, for the station's status line: "Combiner: 2 stations merged, 14 lines moved into log.txt".
std::string CombinerSummary(const CombinerRunResult& result, bool twoFileMode);

// The whole run for a parsed command line (help is shown in an OK box and closes the window).
CombinerRunResult RunCombiner(const CombinerCommandLine& commandLine, const CombinerOptions& options, UserInterface& ui,
                              CombinerStatus& status);

// Collects one station: its log `stationLog`, its history `stationHistory`, and its NetList line (empty when
// collecting a drive root). False when its lines could not be merged this time (they stay for the next run).
// `linesMoved`, when given, gets the number of the station's lines that went into the central log.
bool MergeStationLog(const std::string& stationLog, const std::string& stationHistory,
                     const std::string& stationDirectory, bool ignoreErrors, const CombinerOptions& options,
                     UserInterface& ui, CombinerStatus& status, long long* linesMoved = nullptr);

// The OK button's done marker: "Done " and an empty line.
bool WriteDoneMarker(const std::string& path);

}  // namespace tribolog

namespace tribolog {
// `name` relative to options.workDir (an absolute name stays as it is).
std::string CombinerPath(const CombinerOptions& options, const std::string& name);
}  // namespace tribolog
