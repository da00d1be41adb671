// The outbox fed from a log the program does not write (tribolog-web over a central folder): the lines that
// reach the log after publishing began, each once, also across a restart, when a merge rewrites the log in time
// order and when it is reset.
#include "mqtt/log_outbox_feed.h"

#include <gtest/gtest.h>

#include "base/calendar.h"
#include "station/record_queue.h"
#include "support/temp_dir.h"

namespace tribolog::test {
namespace {

std::string Line(int minute) {
    return "Doe, Jane, ESD-1, 01-04-2027, " + FormatHhMmSs(TimeOfDay{7, minute, 0}) +
           ", Wok, Lok, Rok, 01.25, 12.50, 10.00\r\n";
}

std::string Lines(std::initializer_list<int> minutes) {
    std::string text;
    for (int m : minutes) text += Line(m);
    return text;
}

class LogOutboxFeedTest : public ::testing::Test {
protected:
    // What the outbox received since the last call.
    std::string Queued() {
        std::string all;
        for (const std::string& line : outbox_.TakeAside()) all += line + "\r\n";
        outbox_.DropAside();
        return all;
    }
    std::string Poll(LogOutboxFeed& feed) {
        EXPECT_TRUE(feed.Poll());
        return Queued();
    }

    TempDir dir_;
    RecordQueue outbox_{dir_.Path(), kMqttQueueFiles};
};

TEST_F(LogOutboxFeedTest, NewLinesOnceAcrossRestartsMergesAndResets) {
    dir_.Write("log.txt", Lines({1, 2, 3}));
    {
        LogOutboxFeed feed(dir_.File("log.txt"), outbox_, 2027);
        EXPECT_EQ(Poll(feed), "");  // what was logged before publishing began stays unsent
        dir_.Write("log.txt", Lines({1, 2, 3, 4, 5}));
        EXPECT_EQ(Poll(feed), Lines({4, 5}));
        EXPECT_EQ(Poll(feed), "");
        // Half a line is left for the poll that finds its end.
        dir_.Write("log.txt", Lines({1, 2, 3, 4, 5}) + Line(6).substr(0, 20));
        EXPECT_EQ(Poll(feed), "");
        dir_.Write("log.txt", Lines({1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(Poll(feed), Lines({6}));
        // A merge puts a station's earlier tests among the others.
        dir_.Write("log.txt", Lines({1, 2, 10, 3, 4, 5, 6, 11}));
        EXPECT_EQ(Poll(feed), Lines({10, 11}));
    }
    {
        LogOutboxFeed restarted(dir_.File("log.txt"), outbox_, 2027);
        EXPECT_EQ(Poll(restarted), "");
        dir_.Write("log.txt", Lines({1, 2, 10, 3, 4, 5, 6, 11, 12}));
        EXPECT_EQ(Poll(restarted), Lines({12}));
    }
    {
        // Rewritten while nobody watched: only what is newer than the newest sent can be told apart.
        dir_.Write("log.txt", Lines({1, 2, 10, 9, 3, 4, 5, 6, 11, 12, 13}));
        LogOutboxFeed restarted(dir_.File("log.txt"), outbox_, 2027);
        EXPECT_EQ(Poll(restarted), Lines({13}));
        // A reset log starts again.
        dir_.Write("log.txt", "");
        EXPECT_EQ(Poll(restarted), "");
        dir_.Write("log.txt", Lines({14}));
        EXPECT_EQ(Poll(restarted), Lines({14}));
    }
}

TEST_F(LogOutboxFeedTest, ALongLogIsReadFromWhereItGrew) {
    std::string log;
    for (int i = 0; i < 300; ++i) log += Line(i % 60);  // far more than the bytes compared before the cursor
    dir_.Write("log.txt", log);
    {
        LogOutboxFeed feed(dir_.File("log.txt"), outbox_, 2027);
        EXPECT_EQ(Poll(feed), "");
        log += Lines({1, 2});
        dir_.Write("log.txt", log);
        EXPECT_EQ(Poll(feed), Lines({1, 2}));
    }
    LogOutboxFeed restarted(dir_.File("log.txt"), outbox_, 2027);
    log += Lines({3});
    dir_.Write("log.txt", log);
    EXPECT_EQ(Poll(restarted), Lines({3}));
    log += Lines({4});
    dir_.Write("log.txt", log);
    EXPECT_EQ(Poll(restarted), Lines({4}));
}

}  // namespace
}  // namespace tribolog::test
