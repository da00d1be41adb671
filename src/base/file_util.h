#pragma once
// File operations every subsystem shares. Paths are byte strings; names are matched without regard to letter
// case through ResolvePath, the one lookup the system uses.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/content_hash.h"

namespace tribolog {

class BackgroundWriteback;
class UserInterface;

// The existing file or folder whose name matches `path` without regard to letter case, folder by folder; where
// nothing matches, the path as given (so a new file gets the spelling the system uses).
std::string ResolvePath(const std::string& path);

// The process's working directory ("." when it cannot be read).
std::string CurrentDirectory();
bool FileExists(const std::string& path);
// The last part of a path ("/srv/reports/REPORT.TXT" -> "REPORT.TXT").
std::string FileNameOf(const std::string& path);
// The folder part of `path` with its closing "/" ("" for a bare name), to which a file name is appended.
std::string FolderPrefixOf(const std::string& path);
bool DirectoryExists(const std::string& path);
// Reads the whole file; false when it cannot be opened or read. `opened`, when given, tells the two apart.
bool ReadWholeFile(const std::string& path, std::string& contents, bool* opened = nullptr);
// Replaces the file's contents without ever leaving a truncated file: writes a temporary file in the same
// directory, flushes it to disk and renames it over the target (through DurableFileWriter).
bool ReplaceFile(const std::string& path, std::string_view contents);
// Writes all of `data` to the open file, resuming after interruptions and short writes.
bool WriteAll(int fd, std::string_view data);
// Appends `bytes` in one write to a file opened for appending, so lines of two writers never interleave. An append
// that fails leaves the file as it was (a partial write is cut off again) and errno says why (ENOSPC: disk full).
bool AppendToFile(const std::string& path, std::string_view bytes);
// Copies in blocks through DurableFileWriter, so the target is whole or untouched, in constant memory.
bool CopyFile(const std::string& from, const std::string& to);
bool RenameFile(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& path);
// Flushes a file's data to disk.
bool SyncFile(const std::string& path);
// The last-modified date and time as text ("YYYY-MM-DD HH:MM:SS.nnnnnnnnn"); nullopt when there is no file.
std::optional<std::string> FileStamp(const std::string& path);
// Names (not paths) of the entries of a directory; empty when it cannot be read.
std::vector<std::string> ListDirectory(const std::string& path);

// Runs `attempt` up to `attempts` times; between failures lets pending events run `eventRounds` times and sleeps a
// little, so a file another station holds open has time to come free while the window stays alive.
template <typename F>
bool RetryWithEvents(UserInterface* ui, int attempts, int eventRounds, F&& attempt);

// The one way a whole file is rewritten: a new version is built in a temporary file beside the target and renamed
// over it only after an fsync, so a crash leaves the old file or the new one, never a truncated one. Streams in
// constant memory for logs of millions of lines. Without a Commit (or on any error) the temporary file is removed
// and the target keeps its old contents.
class DurableFileWriter {
public:
    // A symbolic link is followed: the file it points to is rewritten. The new file keeps the old one's permissions
    // and, where allowed, its owner; `mode` (when not negative) sets the permissions instead (a copy takes its
    // source's). Temporary files of rewrites killed long ago in the same folder are removed.
    explicit DurableFileWriter(const std::string& target, size_t bufferSize = 1 << 20, int mode = -1);
    ~DurableFileWriter();
    DurableFileWriter(const DurableFileWriter&) = delete;
    DurableFileWriter& operator=(const DurableFileWriter&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_; }
    // No ContentHash of the bytes is kept (WrittenHash gives nullopt): for a file nobody compares afterwards.
    void SkipHash() { hashKnown_ = false; }
    void Write(std::string_view bytes);
    // The line and a CR LF.
    void WriteLine(std::string_view line) {
        Write(line);
        Write("\r\n");
    }
    // Writes the rest of the open file `fd` (from its current offset), copied inside the kernel where it can be.
    bool WriteFrom(int fd);
    // Flushes and fsyncs what was written so far (a Commit then has little left to sync).
    bool Sync();
    // Flushes and sets everything written so far on its way to disk without waiting for it, so the fsync of this
    // file's Commit finds it done or under way while another file is being committed. A long file is sent on its
    // way every few megabytes anyway, by a thread of its own (background_writeback.h).
    void StartWriteback();
    // Flushes, fsyncs and renames the temporary file over the target; false (target untouched) on any error.
    bool Commit();
    const std::string& TempPath() const { return temp_; }
    // The bytes written so far and their ContentHash (nullopt when some were copied inside the kernel, unseen).
    unsigned long long Size() const { return written_ + used_; }
    std::optional<std::uint64_t> WrittenHash() const;
    void Abandon();

private:
    bool Flush();
    // Hands what was written to the writeback thread: every few megabytes, or with `all` whatever there is.
    void SendWritten(bool all);
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool failed_ = false;
    std::vector<char> buffer_;
    size_t used_ = 0;
    unsigned long long written_ = 0;        // bytes handed to the file
    unsigned long long writebackFrom_ = 0;  // the first byte not yet sent on its way to disk
    ContentHash hash_;                      // of the bytes handed to the file
    bool hashKnown_ = true;
    std::unique_ptr<BackgroundWriteback> writeback_;  // started once the file is long
};

// Streams the lines of a file in large blocks, without their ends: CR LF, LF, or a CR alone. A last line without an
// end counts. A line longer than kMaxLineLength gives its first kMaxLineLength bytes and the rest is skipped (or, with
// KeepLongLines, the rest in further pieces), so a damaged file never grows the buffer. With `limit`, only the first
// `limit` bytes of the file are read.
class LineReader {
public:
    static constexpr size_t kMaxLineLength = 1 << 20;
    static constexpr size_t kReadPiece = 128 << 10;
    static constexpr unsigned long long kWholeFile = ~0ULL;
    explicit LineReader(const std::string& path, unsigned long long limit = kWholeFile);
    // Reads from byte `offset` on of a file that stays open elsewhere, with positioned reads, so the readers of the
    // parts of one file share its descriptor and all read the file that was cut (see line_parts.h), whatever is
    // renamed over its name meanwhile. The descriptor is not closed.
    LineReader(int sharedFd, unsigned long long offset, unsigned long long limit);
    // Such a reader goes on with another part of its file, keeping its buffer: a thread that reads many parts
    // allocates it once.
    void ReadPart(unsigned long long offset, unsigned long long limit);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    // The next line; the view stays valid until the next call. False at the end of the file or on a read error.
    bool Next(std::string_view& line);
    bool Failed() const { return failed_; }
    // An overlong line is then given whole, in pieces of kMaxLineLength bytes: LineContinues() is true after every
    // piece but its last. For a program that must carry every byte through (the log merge).
    void KeepLongLines() { keepLongLines_ = true; }
    bool LineContinues() const { return continues_; }

private:
    bool Fill();
    int fd_ = -1;
    bool ownsFd_ = true;
    std::optional<unsigned long long> position_;  // where the next positioned read starts (a shared descriptor)
    unsigned long long left_ = kWholeFile;        // bytes still to read
    bool eof_ = false;
    bool failed_ = false;
    bool skipLf_ = false;    // the last line ended with a CR at the end of the buffer: an LF after it belongs to it
    bool skipping_ = false;  // in the rest of an overlong line
    bool keepLongLines_ = false;
    bool continues_ = false;          // the line just given is a piece of an overlong line and more of it follows
    std::unique_ptr<char[]> buffer_;  // kMaxLineLength bytes, left uninitialised: every byte used is read first
    size_t begin_ = 0;
    size_t end_ = 0;
};

// Removes every temporary file a rewrite of `target` left behind, whatever its age: for a file only one program
// rewrites, while it holds that program's lock (so no rewrite of it is under way).
void RemoveTemporariesOf(const std::string& target);

void SleepMilliseconds(int ms);

}  // namespace tribolog

#include "base/user_interface.h"

namespace tribolog {
template <typename F>
bool RetryWithEvents(UserInterface* ui, int attempts, int eventRounds, F&& attempt) {
    for (int i = 0; i < attempts; ++i) {
        if (attempt()) return true;
        if (i + 1 < attempts) {
            if (ui) ui->DoEvents(eventRounds);
            SleepMilliseconds(20);
        }
    }
    return false;
}
}  // namespace tribolog
