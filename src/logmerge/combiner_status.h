#pragma once
// What the log merge shows while it runs: the three file names, the live line counts and the duplicate notice.
// The Combiner window shows them in its labels; without a window they go to the terminal. Every method has an
// empty default, so a caller that wants nothing shown passes the base class.

#include <string>

namespace tribolog {

class CombinerStatus {
public:
    virtual ~CombinerStatus() = default;
    // Input file 1, input file 2 and the output file.
    virtual void ShowFileNames(const std::string& input1, const std::string& input2, const std::string& output) {}
    // "Processing..." in the three count fields.
    virtual void ShowProcessing() {}
    // The count fields at the start of a station.
    virtual void ClearCounts() {}
    virtual void ShowCounts(long long read1, long long read2, long long written) {}
    // "*** Duplicate lines were removed ***" becomes visible.
    virtual void ShowDuplicatesRemoved() {}
};

}  // namespace tribolog
