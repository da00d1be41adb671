#pragma once
// Where a report's text goes as it is made: straight into the rewrite of its report file (the menus, the
// scheduler, the CLI), or into memory (the web). A log report of a year writes hundreds of megabytes: going to
// the file, it never holds them in memory.

#include <string>
#include <string_view>

#include "base/file_util.h"

namespace tribolog {

class ReportSink {
public:
    // Into memory (Text()).
    ReportSink() = default;
    // Into `file`.
    explicit ReportSink(DurableFileWriter& file) : file_(&file) {}
    ReportSink(const ReportSink&) = delete;
    ReportSink& operator=(const ReportSink&) = delete;

    void Write(std::string_view text) {
        if (file_) {
            file_->Write(text);
        } else {
            text_.append(text);
        }
    }

    // Something could not be written: the text is not whole.
    bool Failed() const { return file_ && file_->Failed(); }
    // What went into memory.
    std::string& Text() { return text_; }

private:
    DurableFileWriter* file_ = nullptr;
    std::string text_;
};

}  // namespace tribolog
