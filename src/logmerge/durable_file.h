#pragma once
// Whole-file results and appends that survive a crash, streamed in constant memory for logs of millions of
// lines: a buffered writer that builds a temporary file beside the target and renames it over the target only
// after an fsync, a streaming copy on top of it, and an append that either adds a whole file or nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tribolog {

// Writes a new version of `target`. Nothing is visible under the target's name until Commit succeeds; without a
// Commit (or on any error) the temporary file is removed and the target keeps its old contents.
class DurableFileWriter {
public:
    explicit DurableFileWriter(const std::string& target, size_t bufferSize = 1 << 20);
    ~DurableFileWriter();
    DurableFileWriter(const DurableFileWriter&) = delete;
    DurableFileWriter& operator=(const DurableFileWriter&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_; }
    void Write(std::string_view bytes);
    // The line and a CR LF.
    void WriteLine(std::string_view line) {
        Write(line);
        Write("\r\n");
    }
    // Flushes, fsyncs and renames the temporary file over the target; false (target untouched) on any error.
    bool Commit();
    void Abandon();

private:
    bool Flush();
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool failed_ = false;
    std::vector<char> buffer_;
    size_t used_ = 0;
};

// Copies `from` over `to` through DurableFileWriter, in blocks.
bool CopyFileDurably(const std::string& from, const std::string& to);
// Appends the whole of `from` to `to` (created when missing) and fsyncs it; a file that does not end with a line
// end gets a CR LF so the next append starts a line of its own. On failure `to` is cut back to its old length.
bool AppendFileDurably(const std::string& from, const std::string& to);
// True when `to` already ends with what AppendFileDurably(from, to) would add (an interrupted run got that far).
bool FileEndsWithAppendOf(const std::string& from, const std::string& to);
// Renames `from` to `to` only when `to` does not exist; false when it does or the rename fails.
bool RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace tribolog
