#pragma once
// Appends that survive a crash, for moving a station's log into its history: an append that either adds a whole
// file or nothing, the check whether an interrupted run already got that far, and a rename that never replaces.
// Whole-file results go through DurableFileWriter and CopyFile of base/file_util.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tribolog {

// Appends the whole of `from` to `to` (created when missing) and fsyncs it; a file that does not end with a line
// end gets a CR LF so the next append starts a line of its own. On failure `to` is cut back to its old length.
bool AppendFileDurably(const std::string& from, const std::string& to);
// Rewrites the file (through DurableFileWriter) so that every line ends with CR LF, as the files of the system do:
// an LF or a CR alone becomes CR LF. A file whose lines all end so is left as it is. False when it cannot be read
// or rewritten (then it is unchanged).
bool EndLinesWithCrLf(const std::string& path);
// True when `to` already ends with what AppendFileDurably(from, to) would add (an interrupted run got that far).
bool FileEndsWithAppendOf(const std::string& from, const std::string& to);
// Renames `from` to `to` only when `to` does not exist; false when it does or the rename fails.
bool RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace tribolog
