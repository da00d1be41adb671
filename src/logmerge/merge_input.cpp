/*
 * Reads a file front to back through one fixed buffer and cuts it into lines without copying them:
 * the views handed out point into that buffer. The bytes from begin_ to end_ are read but not yet
 * given. Next and NextPiece advance begin_, while Fill appends at end_, first moving the unread
 * bytes to the front when room runs short. After an overlong line, inLongLine_ stays set until
 * NextPiece reaches that line's end.
 */
#include "logmerge/merge_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/byte_search.h"

namespace tribolog {

MergeInput::MergeInput(const std::string& path, unsigned long long limit)
    : left_(limit), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
    // A failed open leaves Failed() false and Next without lines, so a caller must also test
    // IsOpen() to tell it from an empty file.
    fd_ = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

MergeInput::~MergeInput() {
    if (fd_ >= 0) ::close(fd_);
}

bool MergeInput::Fill() {
    if (eof_ || fd_ < 0) return false;
    if (kBufferSize - end_ < LineReader::kReadPiece && begin_ > 0) {
        // The hook has to run before the memmove: the merge's output may still hold a block of
        // these bytes and writes it out here.
        if (beforeMove_) beforeMove_();
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    for (;;) {
        // Read in pieces the processor's cache holds, so the lines are scanned while they are still in it.
        const size_t room = static_cast<size_t>(
            std::min<unsigned long long>(std::min(kBufferSize - end_, LineReader::kReadPiece), left_));
        if (room == 0) {
            eof_ = true;  // the limit is reached
            return false;
        }
        const ssize_t n = ::read(fd_, buffer_.get() + end_, room);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Bytes read before an error are still given as lines, so failed_ is what tells a
            // cut-off input from a complete one.
            failed_ = n < 0;
            eof_ = true;
            return false;
        }
        end_ += static_cast<size_t>(n);
        left_ -= static_cast<unsigned long long>(n);
        return true;
    }
}

bool MergeInput::Next(MergeLine& line) {
    if (fd_ < 0) return false;
    std::string_view rest;
    while (inLongLine_ && NextPiece(rest)) {
        // the rest of an overlong line nobody took
    }
    size_t scanned = 0;  // bytes after begin_ known to hold no line break
    for (;;) {
        const char* data = buffer_.get();
        const char* brk = FindLineBreak(data + begin_ + scanned, data + end_);
        const size_t pos = static_cast<size_t>(brk - data);
        // A line of exactly kMaxLineLength bytes counts as overlong too; NextPiece then ends it
        // with an empty piece.
        if (pos - begin_ >= kMaxLineLength || (brk == data + end_ && end_ - begin_ >= kMaxLineLength)) {
            line = {std::string_view(data + begin_, kMaxLineLength), false, true};
            begin_ += kMaxLineLength;
            inLongLine_ = true;
            return true;
        }
        if (brk != data + end_) {
            if (*brk == '\r' && pos + 1 == end_ && !eof_) {
                // Whether an LF follows decides where the next line starts: read on.
                scanned = pos - begin_;
                // If nothing more comes, eof_ is now set and the next pass takes the CR alone as
                // the line end. `scanned` counts from begin_, so it holds even when Fill moves the
                // bytes.
                Fill();
                continue;
            }
            const bool crLf = *brk == '\r' && pos + 1 < end_ && data[pos + 1] == '\n';
            line = {std::string_view(data + begin_, pos - begin_), crLf, false};
            // With begin_ 0, "AB\r\nC" has pos 2 and goes on at 4, "AB\nC" at 3.
            begin_ = pos + (crLf ? 2 : 1);
            return true;
        }
        scanned = end_ - begin_;
        if (!Fill()) {
            if (begin_ == end_) return false;
            line = {std::string_view(data + begin_, end_ - begin_), false, false};  // a last line without an end
            begin_ = end_;
            return true;
        }
    }
}

bool MergeInput::NextPiece(std::string_view& piece) {
    for (;;) {
        const char* data = buffer_.get();
        const char* brk = FindLineBreak(data + begin_, data + end_);
        if (brk != data + end_) {
            const size_t pos = static_cast<size_t>(brk - data);
            if (*brk == '\r' && pos + 1 == end_ && !eof_) {
                // The text before the CR goes out first and the CR stays unread until the byte
                // after it is known.
                if (pos > begin_) {
                    piece = std::string_view(data + begin_, pos - begin_);
                    begin_ = pos;
                    return true;
                }
                Fill();
                continue;
            }
            piece = std::string_view(data + begin_, pos - begin_);
            begin_ = pos + (*brk == '\r' && pos + 1 < end_ && data[pos + 1] == '\n' ? 2 : 1);
            inLongLine_ = false;
            return false;
        }
        if (begin_ < end_) {
            piece = std::string_view(data + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
        if (!Fill()) {
            piece = std::string_view();
            inLongLine_ = false;
            return false;
        }
    }
}

}  // namespace tribolog
