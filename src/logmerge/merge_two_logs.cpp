#include "logmerge/merge_two_logs.h"

#include <string_view>

#include "base/file_util.h"
#include "base/user_interface.h"
#include "logmerge/combiner_status.h"
#include "logmerge/merge_input.h"

namespace tribolog {

namespace {

// One input and its pending line (views into the input's buffer).
struct MergeSide {
    explicit MergeSide(const MergeFile& file) : input(file.path, file.limit) {}
    MergeInput input;
    bool atEnd = false;
    bool pending = false;
    MergeLine line;
    LogKey key;
    long long read = 0;

    void Refill() {
        while (!pending && !atEnd) {
            if (!input.Next(line)) {
                atEnd = true;
                break;
            }
            ++read;
            if (line.text.empty()) continue;
            key = LogKeyOf(LogSortKey(line.text));
            pending = true;
        }
    }
};

// What the merge writes, with the lines that went out since the last write to the file held back as one block of
// an input's buffer as long as they follow each other there, each ended by its own CR LF.
class MergeOutput {
public:
    explicit MergeOutput(DurableFileWriter& out) : out_(out) {}
    // Called before `side`'s buffer moves: the block and the last line may lie in it.
    void BeforeBufferMoves(const MergeSide& side) {
        if (blockSide_ == &side) Flush();
        if (lastSide_ == &side) {
            lastCopy_.assign(last_);
            last_ = lastCopy_;
            lastSide_ = nullptr;
        }
    }
    // Whether `side`'s pending line equals the line written just before it (never so for an overlong line, nor
    // right after one).
    bool IsRepeat(const MergeSide& side) const {
        return anyWritten_ && !side.line.overlong && SameLogLine(side.line.text, last_);
    }
    void Write(MergeSide& side) {
        const MergeLine& line = side.line;
        if (line.overlong) {
            Flush();
            out_.Write(line.text);
            std::string_view piece;
            bool more = true;
            while (more) {
                more = side.input.NextPiece(piece);
                out_.Write(piece);
            }
            out_.Write("\r\n");
            anyWritten_ = false;
            lastSide_ = nullptr;
            return;
        }
        if (line.endsWithCrLf) {
            if (blockSide_ == &side && block_.data() + block_.size() == line.text.data()) {
                block_ = std::string_view(block_.data(), block_.size() + line.text.size() + 2);
            } else {
                Flush();
                blockSide_ = &side;
                block_ = std::string_view(line.text.data(), line.text.size() + 2);
            }
        } else {
            Flush();
            out_.WriteLine(line.text);
        }
        last_ = line.text;
        lastSide_ = &side;
        anyWritten_ = true;
    }
    void Flush() {
        out_.Write(block_);
        block_ = {};
        blockSide_ = nullptr;
    }

private:
    DurableFileWriter& out_;
    std::string_view block_;
    const MergeSide* blockSide_ = nullptr;
    std::string_view last_;  // the line written last: in lastSide_'s buffer, or in lastCopy_
    const MergeSide* lastSide_ = nullptr;
    std::string lastCopy_;
    bool anyWritten_ = false;
};

}  // namespace

Result<MergeResult> MergeTwoLogs(const MergeFile& input1, const MergeFile& input2, const MergeFile& output,
                                 LogMergeOrder order, UserInterface& ui, CombinerStatus& status,
                                 const BeforeCommit& beforeCommit, const BeforeAbandon& beforeAbandon) {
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

    MergeSide a(input1), b(input2);
    DurableFileWriter out(output.path);
    // Only the central merge's journal compares the output afterwards (its hash); two files merged need none.
    if (!beforeCommit) out.SkipHash();
    MergeOutput merged(out);
    a.input.BeforeBufferMoves([&] { merged.BeforeBufferMoves(a); });
    b.input.BeforeBufferMoves([&] { merged.BeforeBufferMoves(b); });
    auto write = [&](MergeSide& from) {
        merged.Write(from);
        from.pending = false;
        if (++result.written % 100 == 0) {
            status.ShowCounts(a.read, b.read, result.written);
            ui.DoEvents(1);
        }
    };
    auto drop = [&](MergeSide& from) {
        from.pending = false;
        if (!result.duplicatesRemoved) status.ShowDuplicatesRemoved();
        result.duplicatesRemoved = true;
    };

    while (!out.Failed()) {
        a.Refill();
        b.Refill();
        if (a.pending && b.pending) {
            // A line with an empty key sorts first, so even lines with three fields or fewer keep the merge moving.
            if (merged.IsRepeat(a)) {
                drop(a);
            } else if (merged.IsRepeat(b)) {
                drop(b);
            } else {
                write(LogKeyBefore(a.key, b.key, order) ? a : b);
            }
        } else if (a.pending || b.pending) {
            MergeSide& only = a.pending ? a : b;
            if (merged.IsRepeat(only)) {
                drop(only);
            } else {
                write(only);
            }
        } else {
            break;
        }
    }
    merged.Flush();

    status.ShowCounts(a.read, b.read, result.written);
    ui.DoEvents(1);
    result.read1 = a.read;
    result.read2 = b.read;
    std::string failure;
    if (a.input.Failed() || !a.input.IsOpen()) {
        failure = "Error reading " + input1.Shown();
    } else if (b.input.Failed() || !b.input.IsOpen()) {
        failure = "Error reading " + input2.Shown();
    } else if (out.Failed() || (beforeCommit && !beforeCommit(out)) || !out.Commit()) {
        failure = "Error writing " + output.Shown();
    }
    if (!failure.empty()) {
        if (beforeAbandon) beforeAbandon();
        out.Abandon();
        return Failure{failure};
    }
    return result;
}

}  // namespace tribolog
