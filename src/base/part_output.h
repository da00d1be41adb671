#pragma once
// Lines a reader of one part of a file makes while the parts before it are still being read (see line_parts.h).
// The first part writes straight into the result; a later one keeps its lines in memory and, past a few
// megabytes, in an unnamed temporary file beside the result, so memory stays small however much a part makes.
// The parts are added to the result in order when all are read.

#include <string>
#include <string_view>

#include "base/file_util.h"

namespace tribolog {

class PartOutput {
public:
    // Lines go straight into `result`.
    explicit PartOutput(DurableFileWriter& result) : direct_(&result) {}
    // Lines are kept; a temporary file, when needed, goes into `folder` (or the system's temporary folder).
    explicit PartOutput(std::string folder) : folder_(std::move(folder)) {}
    ~PartOutput();
    PartOutput(const PartOutput&) = delete;
    PartOutput& operator=(const PartOutput&) = delete;
    PartOutput(PartOutput&& other) noexcept;

    // The line and a CR LF.
    void WriteLine(std::string_view line);
    // Adds the kept lines to `result`; false when they could not all be kept or added.
    bool AppendTo(DurableFileWriter& result);
    // The same for a result kept in memory.
    bool AppendTo(std::string& result);

private:
    void Spill();
    static constexpr size_t kKeptInMemory = 4 << 20;
    DurableFileWriter* direct_ = nullptr;
    std::string folder_;
    std::string kept_;
    int spill_ = -1;
    bool failed_ = false;
};

}  // namespace tribolog
