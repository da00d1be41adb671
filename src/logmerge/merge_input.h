#pragma once
// One input of the log merge, read in large blocks and cut into lines the way LineReader (with KeepLongLines) cuts
// them: a line ends at CR LF, LF or a CR alone, a last line without an end counts, and a line of kMaxLineLength
// bytes or more is given as its first kMaxLineLength bytes with the rest in further pieces. Unlike LineReader it
// tells whether a line ended with exactly CR LF right behind it in the buffer: then the line and the two bytes after
// it are what the merge writes, and consecutive such lines lie back to back, so a run of them goes out as one block.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/file_util.h"

namespace tribolog {

struct MergeLine {
    std::string_view text;  // without its line end; for an overlong line its first piece
    bool endsWithCrLf = false;
    bool overlong = false;  // the rest follows through MergeInput::NextPiece
};

class MergeInput {
public:
    static constexpr size_t kMaxLineLength = LineReader::kMaxLineLength;
    // The buffer holds at least one longest line and one read beyond it, and is large enough that most runs written
    // as one block are larger than the output's own buffer (they then go to the file without another copy).
    static constexpr size_t kBufferSize = 2 * kMaxLineLength + LineReader::kReadPiece;

    // Reads the first `limit` bytes of the file.
    MergeInput(const std::string& path, unsigned long long limit);
    ~MergeInput();
    MergeInput(const MergeInput&) = delete;
    MergeInput& operator=(const MergeInput&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_; }
    // Called right before the bytes in the buffer move (every view into it becomes invalid then).
    void BeforeBufferMoves(std::function<void()> hook) { beforeMove_ = std::move(hook); }
    // The next line; false at the end of the input or on a read error. Views stay valid until the next call or
    // until the buffer moves.
    bool Next(MergeLine& line);
    // The next piece of the overlong line just given: true while more pieces follow, false with its last (possibly
    // empty) piece.
    bool NextPiece(std::string_view& piece);

private:
    bool Fill();
    int fd_ = -1;
    bool failed_ = false;
    bool eof_ = false;
    unsigned long long left_;
    std::unique_ptr<char[]> buffer_;
    size_t begin_ = 0;  // the first byte not yet given
    size_t end_ = 0;    // the end of what was read
    bool inLongLine_ = false;
    std::function<void()> beforeMove_;
};

}  // namespace tribolog
