/*
 * Passes lines on to a file writer, or gathers them in kept_ and moves that buffer to a temporary
 * file whenever it reaches 4 MiB. AppendTo later copies the file and then the buffer, which keeps
 * the lines in written order. A failed spill stays recorded in failed_, so AppendTo can report it
 * long after the WriteLine that met it.
 */
#include "base/part_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tribolog {

namespace {

// An unnamed file: nothing is left behind however the program ends.
int OpenUnnamedFile(const std::string& folder) {
    if (!folder.empty()) {
        // Not every file system supports O_TMPFILE; a refusal falls through to tmpfile below.
        const int fd = ::open(ResolvePath(folder).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
    }
    std::FILE* f = std::tmpfile();
    if (!f) return -1;
    // fclose closes the stream's own descriptor, so the duplicate is what keeps the file open.
    const int fd = ::dup(::fileno(f));
    std::fclose(f);
    return fd;
}

}  // namespace

PartOutput::~PartOutput() {
    if (spill_ >= 0) ::close(spill_);
}

PartOutput::PartOutput(PartOutput&& other) noexcept
    : direct_(other.direct_),
      folder_(std::move(other.folder_)),
      kept_(std::move(other.kept_)),
      spill_(other.spill_),
      failed_(other.failed_) {
    // Ownership moves here; otherwise both destructors would close the same descriptor.
    other.spill_ = -1;
}

void PartOutput::WriteLine(std::string_view line) {
    if (direct_) {
        direct_->WriteLine(line);
        return;
    }
    kept_.append(line);
    kept_.append("\r\n");
    if (kept_.size() >= kKeptInMemory) Spill();
}

void PartOutput::Spill() {
    if (failed_) return;
    if (spill_ < 0) spill_ = OpenUnnamedFile(folder_);
    failed_ = spill_ < 0 || !WriteAll(spill_, kept_);
    kept_.clear();
}

bool PartOutput::AppendTo(DurableFileWriter& result) {
    if (direct_) return !result.Failed();
    if (spill_ >= 0) {
        // The tail still in memory joins the file first, so one rewind and copy brings everything
        // over in order.
        Spill();
        if (failed_ || ::lseek(spill_, 0, SEEK_SET) != 0 || !result.WriteFrom(spill_)) return false;
        ::close(spill_);
        spill_ = -1;
    }
    result.Write(kept_);
    kept_.clear();
    return !failed_ && !result.Failed();
}

bool PartOutput::AppendTo(std::string& result) {
    if (direct_) return false;  // its lines went into a file
    if (spill_ >= 0) {
        Spill();
        if (failed_ || ::lseek(spill_, 0, SEEK_SET) != 0) return false;
        char block[1 << 16];
        ssize_t n;
        while ((n = ::read(spill_, block, sizeof block)) != 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            result.append(block, static_cast<size_t>(n));
        }
        ::close(spill_);
        spill_ = -1;
    }
    result += kept_;
    kept_.clear();
    return !failed_;
}

}  // namespace tribolog
