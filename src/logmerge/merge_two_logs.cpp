#include "logmerge/merge_two_logs.h"

#include <string_view>

#include "base/file_util.h"
#include "base/user_interface.h"
#include "logmerge/combiner_status.h"
#include "logmerge/durable_file.h"

namespace tribolog {

namespace {

// One input: its reader and its pending line (a view into the reader's buffer, valid until the next read).
struct MergeInput {
    // A line too long for the reader's buffer still goes through whole: the merge never cuts a byte away.
    explicit MergeInput(const MergeFile& file) : reader(file.path, file.limit) { reader.KeepLongLines(); }
    LineReader reader;
    bool atEnd = false;
    bool pending = false;
    std::string_view line;
    LogKey key;
    long long read = 0;

    void Refill() {
        while (!pending && !atEnd) {
            if (!reader.Next(line)) {
                atEnd = true;
                break;
            }
            ++read;
            if (line.empty()) continue;
            key = LogKeyOf(LogSortKey(line));
            pending = true;
        }
    }
};

}  // namespace

MergeResult MergeTwoLogs(const MergeFile& input1, const MergeFile& input2, const MergeFile& output, LogMergeOrder order,
                         UserInterface& ui, CombinerStatus& status, const BeforeCommit& beforeCommit) {
    MergeResult result;
    status.ShowFileNames(input1.Shown(), input2.Shown(), output.Shown());
    status.ShowProcessing();
    ui.DoEvents(1);

    for (const MergeFile* input : {&input1, &input2}) {
        if (!FileExists(input->path)) {
            ui.ShowMessageBox(input->Shown() + " not exist");
            result.outcome = MergeOutcome::InputMissing;
            return result;
        }
    }
    if (output.path.empty()) {
        ui.ShowMessageBox("No output file specified");
        result.outcome = MergeOutcome::NoOutputName;
        return result;
    }

    MergeInput a(input1), b(input2);
    DurableFileWriter out(output.path);
    std::string lastWritten;
    bool anyWritten = false;
    auto isRepeat = [&](const MergeInput& from) {
        return anyWritten && !from.reader.LineContinues() && from.line == lastWritten;
    };
    auto write = [&](MergeInput& from) {
        out.Write(from.line);
        // The rest of an overlong line follows its first piece; no line is ever dropped as a repeat of it.
        const bool overlong = from.reader.LineContinues();
        while (from.reader.LineContinues() && from.reader.Next(from.line)) out.Write(from.line);
        out.Write("\r\n");
        if (overlong) {
            lastWritten.clear();
            anyWritten = false;
        } else {
            lastWritten.assign(from.line);
            anyWritten = true;
        }
        from.pending = false;
        if (++result.written % 100 == 0) {
            status.ShowCounts(a.read, b.read, result.written);
            ui.DoEvents(1);
        }
    };
    auto drop = [&](MergeInput& from) {
        from.pending = false;
        if (!result.duplicatesRemoved) status.ShowDuplicatesRemoved();
        result.duplicatesRemoved = true;
    };

    while (!out.Failed()) {
        a.Refill();
        b.Refill();
        if (a.pending && b.pending) {
            // A line with an empty key sorts first, so even lines with three fields or fewer keep the merge moving.
            if (isRepeat(a)) {
                drop(a);
            } else if (isRepeat(b)) {
                drop(b);
            } else {
                write(LogKeyBefore(a.key, b.key, order) ? a : b);
            }
        } else if (a.pending || b.pending) {
            MergeInput& only = a.pending ? a : b;
            if (isRepeat(only)) {
                drop(only);
            } else {
                write(only);
            }
        } else {
            break;
        }
    }

    status.ShowCounts(a.read, b.read, result.written);
    ui.DoEvents(1);
    result.read1 = a.read;
    result.read2 = b.read;
    if (a.reader.Failed() || !a.reader.IsOpen()) {
        result.outcome = MergeOutcome::Failed;
        result.failure = "Error reading " + input1.Shown();
    } else if (b.reader.Failed() || !b.reader.IsOpen()) {
        result.outcome = MergeOutcome::Failed;
        result.failure = "Error reading " + input2.Shown();
    } else if (out.Failed() || (beforeCommit && !beforeCommit(out)) || !out.Commit()) {
        result.outcome = MergeOutcome::Failed;
        result.failure = "Error writing " + output.Shown();
    }
    if (result.outcome == MergeOutcome::Failed) out.Abandon();
    return result;
}

}  // namespace tribolog
