#pragma once
// A long file read by several threads at once. The file is cut into parts right after an LF, where every reader
// from the start of the file would begin a new line too, and each part gets its own LineReader; a caller keeps one
// result per part and combines them in part order, so the outcome is the one a single reader would reach.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/file_util.h"

namespace tribolog {

struct LinePart {
    unsigned long long offset = 0;
    unsigned long long limit = LineReader::kWholeFile;  // the last part reads on to the end, as a lone reader would
};

// How finely files are cut: parts of at least `minimumBytes`, at most `maximumParts` of them. The defaults use
// every core on a large file and leave small files whole; tests cut small files to prove the parts join up.
struct LinePartSizes {
    unsigned long long minimumBytes = 8ULL << 20;
    unsigned maximumParts = 0;  // 0: one per core
};
void SetLinePartSizes(const LinePartSizes& sizes);

// The parts of the file; nullopt when it cannot be opened. An empty or small file is one part.
std::optional<std::vector<LinePart>> CutIntoLineParts(const std::string& path);

// Reads every part at once, `read(part, reader)` on a thread of its own for all but the first, and returns when
// all are done. A reader that could not open the file is not open (LineReader::IsOpen).
void ReadLineParts(const std::string& path, const std::vector<LinePart>& parts,
                   const std::function<void(size_t part, LineReader& reader)>& read);

}  // namespace tribolog
