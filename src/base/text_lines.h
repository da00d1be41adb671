#pragma once
// Texts read whole, cut into lines: at their line feeds (journals, the database queue), or at every line end as
// LineReader cuts a file.

#include <string>
#include <string_view>
#include <vector>

#include "base/byte_search.h"
#include "base/file_util.h"

namespace tribolog {

// The lines of `text` without their LF (a CR before it stays); a last line without LF counts, an empty text has none.
inline std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// The lines of a text read whole as LineReader gives the lines of a file (an LF, a CR LF or a CR alone ends a line;
// a last line without an end counts), but with no limit on a line's length: for a file that is written back from
// what was read (the employee file), where a line left out would be a row lost.
class TextLineCutter {
public:
    explicit TextLineCutter(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const char* begin = text_.data() + pos_;
        const char* end = text_.data() + text_.size();
        const char* brk = FindLineBreak(begin, end);
        line = std::string_view(begin, static_cast<size_t>(brk - begin));
        pos_ = static_cast<size_t>(brk - text_.data());
        if (brk != end) pos_ += *brk == '\r' && brk + 1 < end && brk[1] == '\n' ? 2 : 1;
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// A file read whole and given line by line as TextLineCutter cuts it, for the employee files, which are written back
// from what was read. IsOpen and Failed as LineReader's.
class WholeFileLines {
public:
    explicit WholeFileLines(const std::string& path) : read_(ReadWholeFile(path, contents_, &opened_)) {}
    WholeFileLines(const WholeFileLines&) = delete;
    WholeFileLines& operator=(const WholeFileLines&) = delete;
    bool IsOpen() const { return opened_; }
    bool Failed() const { return opened_ && !read_; }
    bool Next(std::string_view& line) { return read_ && lines_.Next(line); }

private:
    std::string contents_;
    bool opened_ = false;
    bool read_;
    TextLineCutter lines_{contents_};
};

}  // namespace tribolog
