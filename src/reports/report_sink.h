#pragma once
// Where a report's text goes as it is made: straight into the rewrite of its report file (the menus, the
// scheduler, the CLI), or into memory (the web). A log report of a year writes hundreds of megabytes: going to
// the file, it never holds them in memory.

#include <string>
#include <string_view>

#include "base/file_util.h"
#include "base/part_output.h"

namespace tribolog {

class ReportSink {
public:
    // Into memory (Text()).
    ReportSink() = default;
    // Into `file`; the lines of a log's later parts wait beside it in `partFolder` (see PartOutput).
    ReportSink(DurableFileWriter& file, std::string partFolder) : file_(&file), folder_(std::move(partFolder)) {}
    ReportSink(const ReportSink&) = delete;
    ReportSink& operator=(const ReportSink&) = delete;

    void Write(std::string_view text) {
        if (file_) {
            file_->Write(text);
        } else {
            text_.append(text);
        }
    }

    // A log read in parts: the first part writes through to the file, the others keep their lines until Add.
    PartOutput FirstPart() { return file_ ? PartOutput(*file_) : PartOutput(folder_); }
    PartOutput LaterPart() { return PartOutput(folder_); }
    // Adds a part's lines after those before it.
    void Add(PartOutput& part) {
        if (!(file_ ? part.AppendTo(*file_) : part.AppendTo(text_))) failed_ = true;
    }

    // Something could not be written or kept: the text is not whole.
    bool Failed() const { return failed_ || (file_ && file_->Failed()); }
    // What went into memory.
    std::string& Text() { return text_; }

private:
    DurableFileWriter* file_ = nullptr;
    std::string folder_;
    std::string text_;
    bool failed_ = false;
};

}  // namespace tribolog
