// A sender that gets part of what waits through (a broker acknowledging message by message): what was delivered
// leaves the queue, whatever batch it was in, and the rest waits in order for the next round; nothing is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "station/record_queue.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

std::string Line(int i) {
    // About 100 bytes, so 100,000 lines make several batches.
    return "Doe, Jane, ESD-" + std::to_string(i) + ", 01-04-2027, 07:00:00, Wok, Lok, Rok, 01.25, 12.50, 10.00" +
           std::string(30, ' ');
}

TEST(RecordQueueInPart, WhatWasDeliveredLeavesWhateverItsBatch) {
    test::TempDir dir;
    RecordQueue queue(dir.Path(), kMqttQueueFiles);
    constexpr int kLines = 100000;
    std::string text;
    for (int i = 0; i < kLines; ++i) text += Line(i) + "\r\n";
    ASSERT_TRUE(queue.Add(text));

    // The first round gets 60,123 lines through (past the first batch), then the broker goes away.
    for (const int through : {60123, 0, 17}) {
        int delivered = 0;
        const int before = static_cast<int>(queue.Count());
        const int first = kLines - before;
        EXPECT_FALSE(queue.DrainInPart(false, [&](const std::vector<std::string>& lines) {
            size_t n = 0;
            while (n < lines.size() && delivered < through) {
                EXPECT_EQ(lines[n], Line(first + delivered));
                ++n;
                ++delivered;
            }
            return n;
        }));
        EXPECT_EQ(static_cast<int>(queue.Count()), before - through) << through;
    }
    // The next round sends the rest, from where it stopped.
    int next = 60123 + 17;
    EXPECT_TRUE(queue.DrainInPart(false, [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) EXPECT_EQ(line, Line(next++));
        return lines.size();
    }));
    EXPECT_EQ(next, kLines);
    EXPECT_EQ(queue.Count(), 0u);
}

// Tests logged while the lines aside were sent are taken aside next in the same round; when the broker goes away
// inside those, only what it acknowledged of them leaves.
TEST(RecordQueueInPart, APartOfTheLinesAddedDuringTheRoundLeaves) {
    test::TempDir dir;
    RecordQueue queue(dir.Path(), kMqttQueueFiles);
    auto add = [&](int from, int to) {
        std::string text;
        for (int i = from; i < to; ++i) text += Line(i) + "\r\n";
        ASSERT_TRUE(queue.Add(text));
    };
    add(0, 10);
    std::vector<std::string> sent;
    EXPECT_FALSE(queue.DrainInPart(false, [&](const std::vector<std::string>& lines) {
        if (sent.empty()) add(10, 20);  // logged while the first ten are published
        const size_t n = sent.size() < 10 ? lines.size() : 3;
        sent.insert(sent.end(), lines.begin(), lines.begin() + static_cast<long>(n));
        return n;
    }));
    ASSERT_EQ(sent.size(), 13u);
    EXPECT_EQ(queue.Count(), 7u);
    std::vector<std::string> rest;
    EXPECT_TRUE(queue.DrainInPart(false, [&](const std::vector<std::string>& lines) {
        rest.insert(rest.end(), lines.begin(), lines.end());
        return lines.size();
    }));
    ASSERT_EQ(rest.size(), 7u);
    EXPECT_EQ(rest.front(), Line(13));
}

}  // namespace
}  // namespace tribolog
