#pragma once
// The sorted merge of two test logs into a third, streamed: one pending line per input, so memory does not grow
// with the logs, and lines that follow each other in an input go out as one block. A line equal to the line written
// just before it is dropped; empty lines are counted and skipped.

#include <functional>
#include <string>

#include "base/file_util.h"
#include "base/result.h"
#include "logmerge/log_sort_key.h"

namespace tribolog {

class UserInterface;
class CombinerStatus;

enum class MergeOutcome {
    Merged,        // the output exists and holds every line
    InputMissing,  // "<name> not exist" was shown; the window closes
    NoOutputName,  // "No output file specified" was shown; the window closes
};

struct MergeResult {
    MergeOutcome outcome = MergeOutcome::Merged;
    long long read1 = 0, read2 = 0, written = 0;
    bool duplicatesRemoved = false;
};

struct MergeFile {
    std::string path;                                   // where the file is
    std::string display;                                // the name shown (the path when empty)
    unsigned long long limit = LineReader::kWholeFile;  // an input is read up to here
    const std::string& Shown() const { return display.empty() ? path : display; }
};

// Runs when the merged output is complete, right before it is renamed over its target; it may add to it. False
// abandons the merge (the target keeps its contents).
using BeforeCommit = std::function<bool(DurableFileWriter& output)>;
// Runs when the merge fails, before its unfinished output is removed: a record that names the output (the central
// merge's journal) must go first, or a merge killed in between would take the missing output for one renamed into
// place.
using BeforeAbandon = std::function<void()>;

// Merges input1 and input2 into output. The output is built beside its target and renamed over it only when
// complete, so a failed merge leaves no half-written output. Shows the counts every 100 written lines and lets
// the window repaint (ui.DoEvents). When reading or writing fails the output is left as it was and the failure
// says why ("Error reading <name>", "Error writing <name>"), for the caller to show.
Result<MergeResult> MergeTwoLogs(const MergeFile& input1, const MergeFile& input2, const MergeFile& output,
                                 LogMergeOrder order, UserInterface& ui, CombinerStatus& status,
                                 const BeforeCommit& beforeCommit = {}, const BeforeAbandon& beforeAbandon = {});

}  // namespace tribolog
