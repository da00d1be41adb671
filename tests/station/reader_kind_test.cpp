/*
 * Checks the conversions between settings numbers and the reader kinds and identification modes,
 * the yes/no questions asked of them, and the table rows behind the kinds. One test runs a range
 * of numbers through both enums and compares the answers with plain conditions on the number; the
 * other looks up the row of each listed kind and compares its fields. The tests share no state and
 * can run in any order.
 */
#include "station/reader_kind.h"

#include <gtest/gtest.h>

#include "station/identification_mode.h"

namespace tribolog {
namespace {

// The rows and predicates against the rules they replace, numbers that name no kind or mode included (a
// hand-edited settings file keeps them).
TEST(ReaderKindTest, PredicatesFollowTheNumbersOfTheSettingsFile) {
    // The range runs past both ends of the tables, so negative numbers and numbers too high are
    // both covered.
    for (int n = -3; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const ReaderKind kind = ReaderKindFromNumber(n);
        EXPECT_EQ(ReaderKindNumber(kind), n);
        EXPECT_EQ(FindReaderKind(kind) != nullptr, n >= 0 && n <= 5);
        EXPECT_EQ(UsesReaderPort(kind), n >= 2 && n <= 5);
        EXPECT_EQ(TypesIntoEntry(kind), n == 0 || n == 1);
        // These two differ below zero: -1 counts as having a badge reader but does not prompt for
        // a scan, while 9 does both.
        EXPECT_EQ(HasBadgeReader(kind), n != 0);
        EXPECT_EQ(PromptsToScanBadge(kind), n > 0);
        // Unknown kinds fall back to 0 and unknown modes, below, to 4: the number 7 gives kind 0
        // and mode 4.
        EXPECT_EQ(ReaderKindNumber(KnownReaderKindOrKeyboard(kind)), n >= 0 && n <= 5 ? n : 0);

        const IdentificationMode mode = IdentificationModeFromNumber(n);
        EXPECT_EQ(IsTypingMode(mode), n >= 1 && n <= 4);
        EXPECT_EQ(IdentificationModeNumber(KnownIdentificationMode(mode)), n >= 0 && n <= 4 ? n : 4);
    }
    // Each row has to sit at the index equal to its number, so inserting or reordering rows breaks
    // this.
    for (size_t i = 0; i < kReaderKinds.size(); ++i) EXPECT_EQ(ReaderKindNumber(kReaderKinds[i].kind), int(i));
    for (size_t i = 0; i < kIdentificationModes.size(); ++i)
        EXPECT_EQ(IdentificationModeNumber(kIdentificationModes[i].mode), int(i));
}

// What sets the reader-port kinds apart: the burst kinds (3 and 5) and the one that keeps null bytes (5).
TEST(ReaderKindTest, BurstTimerAndNullBytesPerKind) {
    struct Case {
        ReaderKind kind;
        int burstMs;
        bool readsOnReceive;
        bool discardNulls;
        ReaderDecoder decoder;
    } cases[] = {
        {ReaderKind::Keyboard, 0, true, true, ReaderDecoder::None},
        {ReaderKind::Wedge, 0, true, true, ReaderDecoder::None},
        {ReaderKind::HidProx, 0, true, true, ReaderDecoder::HexLine},
        {ReaderKind::CasiRusco, 200, true, true, ReaderDecoder::BitPerByte},
        {ReaderKind::GeneralRs232, 0, true, true, ReaderDecoder::TextLine},
        {ReaderKind::HidRw400, 100, false, false, ReaderDecoder::ByteValues},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ReaderKindNumber(c.kind));
        const ReaderKindRow* row = FindReaderKind(c.kind);
        // Ends the test on a missing row, before the null pointer is read below.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->burstMs, c.burstMs);
        EXPECT_EQ(row->readsOnReceive, c.readsOnReceive);
        EXPECT_EQ(row->discardNulls, c.discardNulls);
        EXPECT_EQ(row->decoder, c.decoder);
    }
}

}  // namespace
}  // namespace tribolog
