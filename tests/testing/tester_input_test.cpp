#include "testing/tester_input.h"

#include <gtest/gtest.h>

namespace tribolog {
namespace {

const std::string kGood = "W=01.25M=OK, L=03.40M=OK, R=02.10M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M";

// ReadingWanted can be set first because Reset leaves it as it is.
TesterInput Armed() {
    TesterInput in;
    in.ReadingWanted = true;
    in.Reset();
    return in;
}

TEST(TesterInput, ReadingInThreePiecesIsJudgedOnceAtTheLastCharacter) {
    TesterInput in = Armed();
    FrameStep a = in.Receive(kGood.substr(0, 30));
    EXPECT_EQ(a.answer, FrameAnswer::NeedMore);
    EXPECT_TRUE(a.startReadingTimer);
    EXPECT_TRUE(a.restartLeaveTimer);
    FrameStep b = in.Receive(kGood.substr(30, 30));
    EXPECT_EQ(b.answer, FrameAnswer::NeedMore);
    EXPECT_FALSE(b.startReadingTimer);  // the 2 seconds run from the first character
    // The last 11 characters bring the total from 60 to the full 71.
    FrameStep c = in.Receive(kGood.substr(60));
    EXPECT_EQ(c.answer, FrameAnswer::Valid);
    EXPECT_EQ(c.text, kGood);
    EXPECT_TRUE(in.ReadingBusy());
    // Further characters while the evaluation runs are not judged, and do not keep the window open.
    FrameStep d = in.Receive("W=");
    EXPECT_EQ(d.answer, FrameAnswer::NeedMore);
    EXPECT_FALSE(d.restartLeaveTimer);
    // The reading timer running out meanwhile starts nothing either.
    EXPECT_EQ(in.TimedOut().answer, FrameAnswer::Ignored);
}

TEST(TesterInput, NoiseBeforeAReadingIsDropped) {
    TesterInput in = Armed();
    // None of these four characters begins a reading, so the buffer stays empty and the collector
    // still waits for a start.
    FrameStep noise = in.Receive("\x13zz~");
    EXPECT_EQ(noise.answer, FrameAnswer::Ignored);
    EXPECT_TRUE(in.Text().empty());
    EXPECT_TRUE(in.AwaitingFirstChars());
    EXPECT_EQ(in.Receive(kGood).answer, FrameAnswer::Valid);
}

TEST(TesterInput, ShortReadingIsACommunicationsFailureWhenTheTimerRunsOut) {
    TesterInput in = Armed();
    EXPECT_EQ(in.Receive(kGood.substr(0, 50)).answer, FrameAnswer::NeedMore);
    FrameStep t = in.TimedOut();
    EXPECT_EQ(t.answer, FrameAnswer::Invalid);
    EXPECT_EQ(t.text, kGood.substr(0, 50));
    EXPECT_TRUE(in.ReadingBusy());
}

TEST(TesterInput, MalformedCompleteReadingIsInvalid) {
    TesterInput in = Armed();
    std::string bad = kGood;
    // Replaces the = before the wrist verdict. The length is still 71, so the text is judged at
    // once and not when the timer runs out.
    bad[8] = 'X';
    EXPECT_EQ(in.Receive(bad).answer, FrameAnswer::Invalid);
}

TEST(TesterInput, NothingIsCollectedWhileNoReadingIsWanted) {
    TesterInput in;
    in.Reset();
    EXPECT_EQ(in.Receive(kGood).answer, FrameAnswer::Ignored);
    EXPECT_TRUE(in.Text().empty());
}

TEST(TesterInput, ResetRearmsForTheNextReading) {
    TesterInput in = Armed();
    in.Receive(kGood.substr(0, 10));
    // Leaves both the busy and the timed-out flag for Reset to clear.
    in.TimedOut();
    in.Reset();
    EXPECT_FALSE(in.ReadingBusy());
    EXPECT_FALSE(in.ReadingTimedOut());
    EXPECT_TRUE(in.AwaitingFirstChars());
    EXPECT_TRUE(in.Text().empty());
    EXPECT_EQ(in.Receive(kGood).answer, FrameAnswer::Valid);
}

// The station re-armed while a reading was under way and discarded its start: whatever of its rest arrives, in
// whatever pieces, never starts a reading (its one other "W" stands in "M<W<").
TEST(TesterInput, TheRestOfADiscardedReadingIsNeverTakenForOne) {
    for (size_t cut = 1; cut < kGood.size(); ++cut) {
        for (size_t piece : {size_t(1), size_t(5), kGood.size()}) {
            TesterInput in = Armed();
            for (size_t at = cut; at < kGood.size(); at += piece) {
                const FrameStep step = in.Receive(kGood.substr(at, piece));
                ASSERT_NE(step.answer, FrameAnswer::Valid) << "cut " << cut << " piece " << piece;
                ASSERT_NE(step.answer, FrameAnswer::Invalid) << "cut " << cut << " piece " << piece;
                // No 2-second timer either: it would judge what it holds as a communications failure.
                ASSERT_FALSE(step.startReadingTimer) << "cut " << cut << " piece " << piece;
            }
            EXPECT_TRUE(in.Text().empty()) << "cut " << cut << " piece " << piece << ": " << in.Text();
        }
    }
    // A reading whose "W" and "=" come in two pieces is still one.
    TesterInput in = Armed();
    EXPECT_EQ(in.Receive("W").answer, FrameAnswer::NeedMore);
    EXPECT_EQ(in.Receive(kGood.substr(1)).answer, FrameAnswer::Valid);
}

}  // namespace
}  // namespace tribolog
