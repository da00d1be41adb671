// Every logged test to a real Mosquitto broker on loopback: each test appended through the log writer reaches the
// MES subscriber as JSON on TOPIC/tests, in order and once, while the broker is stopped and started again and when
// its outbox entry was lost; the retained TOPIC/status says online, and offline when the publisher stops.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/calendar.h"
#include "base/file_util.h"
#include "mqtt/mqtt_client.h"
#include "mqtt/mqtt_sender.h"
#include "mqtt/mqtt_settings.h"
#include "mqtt/test_event.h"
#include "mqtt_subscriber.h"
#include "station/log_cursor.h"
#include "station/log_lock.h"
#include "station/record_queue.h"
#include "support/mosquitto_broker.h"
#include "support/run_program.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "testing/log_record_writer.h"

namespace tribolog::test {
namespace {

std::string Line(int i) {
    const std::string time = FormatHhMmSs(TimeOfDay::FromSeconds(7 * 3600 + i));
    return "Doe, Jane, ESD-1, 01-04-2027, " + time + ", Wok, Lok, Rok, 01.25, 12.50, 10.00";
}

// Waits up to 10 s for the outbox to be empty.
bool Emptied(const RecordQueue& outbox) {
    for (int i = 0; i < 500 && outbox.Count() > 0; ++i) SleepMilliseconds(20);
    return outbox.Count() == 0;
}

// How many tests the station's publisher sent, as the broker logged them.
size_t PublishedTests(const MosquittoBroker& broker) {
    const std::string log = broker.Log();
    size_t published = 0;
    for (std::string_view rest = log; !rest.empty();) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        published += line.find("Received PUBLISH from tribolog-station") != std::string_view::npos &&
                     line.find("'tribolog/North/LINE-1/tests'") != std::string_view::npos;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return published;
}

MqttSettings Settings(const MosquittoBroker& broker, const TempDir& dir) {
    return LoadMqttSettings(SiteSettings::FromText("[mqtt]\nurl=" + broker.Url() +
                                                   "\ntopic=tribolog/North/LINE-1\n[database]\nplant=North\n"),
                            dir.Path());
}

TEST(MqttOutboxTest, EveryTestArrivesInOrderOnceOverABrokerRestart) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.Running()) << "mosquitto is needed for the MQTT tests";
    MqttSubscriber mes(broker.Port(), "tribolog/North/LINE-1/#");
    ASSERT_TRUE(mes.WaitSubscribed());

    TempDir dir;
    const MqttSettings settings = Settings(broker, dir);
    ASSERT_EQ(settings.problem, "");
    RecordQueue outbox(dir.Path(), kMqttQueueFiles);
    TestLogWriter writer;
    writer.SetEventQueue(&outbox);
    ScriptedUserInterface ui;
    int logged = 0;
    auto logTests = [&](int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(writer.Append(dir.File("Log.txt"), Line(logged++), ui));
    };
    {
        MqttSender sender(settings, outbox, "station", {}, 500);
        logTests(5);
        ASSERT_EQ(mes.WaitFor("/tests", 5).size(), 5u);
        broker.Stop();
        logTests(10);  // queued while the broker is down
        EXPECT_GE(outbox.Count(), 1u);
        ASSERT_TRUE(broker.Start());
        logTests(5);
        // The last line leaves the outbox when its acknowledgement is in, which may come after the MES has it.
        EXPECT_TRUE(Emptied(outbox));
        ASSERT_EQ(mes.WaitForDistinct("/tests", 20).size(), 20u);
    }
    // The publisher sent each test once, in order: the broker saw 20 of them.
    EXPECT_EQ(PublishedTests(broker), 20u) << broker.Log();
    // The MES got every one in order. A message it held when the broker went down may come again (QoS 1 from the
    // broker to it); it tells them by "line", as a receiver of QoS 1 does.
    const auto tests = mes.WaitForDistinct("/tests", 20);
    ASSERT_EQ(tests.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(nlohmann::json::parse(tests[static_cast<size_t>(i)].payload)["line"], Line(i)) << i;
    }
    const auto first = nlohmann::json::parse(tests[0].payload);
    EXPECT_EQ(first["plant"], "North");
    EXPECT_EQ(first["employee"], "Doe, Jane");
    EXPECT_EQ(first["id"], "ESD-1");
    EXPECT_EQ(first["wrist"], "Wok");
    EXPECT_EQ(first["left_heel_megohms"], 12.5);
    EXPECT_EQ(first["passed"], true);
    EXPECT_EQ(std::string(first["time"]).substr(0, 19), "2027-01-04T07:00:00");
    // Online while publishing, offline (retained) once it stopped.
    const auto status = mes.WaitFor("/status", 1);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.front().payload, "online");
    const auto statusAfter = mes.WaitFor("/status", 100, 2);
    EXPECT_EQ(statusAfter.back().payload, "offline");
    // The log holds every test too.
    std::string testLog;
    ASSERT_TRUE(ReadWholeFile(dir.File("Log.txt"), testLog));
    EXPECT_EQ(std::count(testLog.begin(), testLog.end(), '\n'), 20);
}

// The log is the record: tests whose outbox entry was lost (the outbox could not be written, the writer was killed
// between the log append and the outbox add) are found in the log after the sender's cursor and published, each
// once, in order; those the outbox brought are not published again from the log.
TEST(MqttOutboxTest, TestsTheOutboxLostArriveFromTheLogOnce) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.Running());
    MqttSubscriber mes(broker.Port(), "tribolog/North/LINE-1/#");
    ASSERT_TRUE(mes.WaitSubscribed());
    TempDir dir;
    const MqttSettings settings = Settings(broker, dir);
    const std::string logPath = dir.File("Log.txt");
    RecordQueue outbox(dir.Path(), kMqttQueueFiles);
    TestLogWriter writer;
    writer.SetEventQueue(&outbox);
    ScriptedUserInterface ui;
    int logged = 0;
    auto logTests = [&](int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(writer.Append(logPath, Line(logged++), ui));
    };
    // What a writer killed after its log append leaves: the line in the log, none in the outbox.
    auto logOnly = [&](int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(AppendToLog(logPath, Line(logged++) + "\r\n"));
    };
    auto arrived = [&](int n) {
        return mes.WaitForDistinct("/tests", static_cast<size_t>(n)).size() == static_cast<size_t>(n);
    };
    // Logged before publishing was set up: not published.
    ASSERT_TRUE(ReplaceFile(logPath, Line(500) + "\r\n" + Line(501) + "\r\n"));
    {
        MqttSender sender(settings, outbox, "station", {}, 500);
        sender.SetLogPath(logPath);
        for (int i = 0; i < 500 && !FileExists(dir.File(kMqttLogCursorName)); ++i) SleepMilliseconds(20);
        ASSERT_TRUE(FileExists(dir.File(kMqttLogCursorName)));
        logTests(3);
        ASSERT_TRUE(arrived(3));
        // The outbox cannot be written: its name leads into a folder that is gone.
        ASSERT_EQ(::symlink(dir.File("gone/MqttQueue.txt").c_str(), dir.File("MqttQueue.txt").c_str()), 0);
        ASSERT_FALSE(outbox.Add(Line(99) + "\r\n"));
        logTests(4);
        ASSERT_TRUE(arrived(7));
        ::unlink(dir.File("MqttQueue.txt").c_str());
        logOnly(1);  // found by the next round without a wake-up
        ASSERT_TRUE(arrived(8));
        logTests(2);
        ASSERT_TRUE(arrived(10));
        EXPECT_TRUE(Emptied(outbox));
    }
    // Killed between the log append and the outbox add while no sender ran: the next start publishes them.
    logOnly(2);
    {
        MqttSender restarted(settings, outbox, "station", {}, 500);
        restarted.SetLogPath(logPath);
        ASSERT_TRUE(arrived(12));
        logTests(1);
        ASSERT_TRUE(arrived(13));
        EXPECT_TRUE(Emptied(outbox));
    }
    const auto tests = mes.WaitForDistinct("/tests", 13, 1);
    ASSERT_EQ(tests.size(), 13u);
    for (size_t i = 0; i < tests.size(); ++i) {
        EXPECT_EQ(nlohmann::json::parse(tests[i].payload)["line"], Line(static_cast<int>(i))) << i;
    }
    EXPECT_EQ(PublishedTests(broker), 13u) << broker.Log();
}

TEST(MqttOutboxTest, AWaitingTestReachesASubscriberThatComesLaterAsTheRetainedStatus) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.Running());
    TempDir dir;
    RecordQueue outbox(dir.Path(), kMqttQueueFiles);
    {
        MqttSender sender(Settings(broker, dir), outbox, "station", {}, 500);
        ASSERT_TRUE(outbox.Add(Line(0) + "\r\n"));
        EXPECT_TRUE(Emptied(outbox));
        MqttSubscriber late(broker.Port(), "tribolog/North/LINE-1/status");
        const auto status = late.WaitFor("/status", 1);
        ASSERT_EQ(status.size(), 1u);
        EXPECT_TRUE(status[0].retained);
        EXPECT_EQ(status[0].payload, "online");
    }
}

TEST(MqttOutboxTest, ATestLoggedByTheCommandWaitsInTheOutbox) {
    TempDir dir;
    dir.Write("SITE.INI", "[mqtt]\nurl=mqtt://127.0.0.1:1\n");
    dir.Write("Names.txt",
              "# comment\r\n# example\r\nDoe, Jane, ESD-1, .75, 10, .75, 35, -1, -1, A, 01/01/2004, 01/01/2004, 1, "
              "03/05/2030\r\n");
    const RunResult r = RunCli(dir, {"judge", "--employee", "Doe, Jane", "--log",
                                     "W=01.25M=OK, L=03.40M=OK, R=02.10M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M"});
    std::string log, outbox;
    ASSERT_TRUE(ReadWholeFile(dir.File("Log.txt"), log)) << r.err;
    ASSERT_TRUE(ReadWholeFile(dir.File("MqttQueue.txt"), outbox)) << r.err;
    EXPECT_EQ(outbox, log);
}

// mqtts:// checks the broker's certificate against the authority and its name against the address.
TEST(MqttOutboxTest, TlsChecksTheBrokersCertificateAndName) {
    MosquittoBroker::Options tls;
    tls.tls = true;
    MosquittoBroker broker(tls);
    ASSERT_TRUE(broker.Running());
    TempDir dir;
    const std::string port = std::to_string(broker.Port());
    const struct {
        std::string ini;
        bool connects;
    } cases[] = {
        {"url=mqtts://localhost:" + port + "\nca_file=" + broker.CertFile(), true},
        {"url=mqtts://localhost:" + port, false},                                     // an authority nobody trusts
        {"url=mqtts://127.0.0.1:" + port + "\nca_file=" + broker.CertFile(), false},  // not the certificate's name
        {"url=mqtt://localhost:" + port, false},                                      // no TLS spoken
    };
    for (const auto& c : cases) {
        MqttSettings s = LoadMqttSettings(SiteSettings::FromText("[mqtt]\ntopic=t\n" + c.ini), dir.Path());
        ASSERT_EQ(s.problem, "") << c.ini;
        MqttClient client(s, "test");
        const Result<void> connected = client.Connect();
        EXPECT_EQ(connected.Ok(), c.connects) << c.ini << ": " << connected.Message();
        if (connected) {
            EXPECT_TRUE(client.Publish("t/tests", "{}", false));
        }
    }
}

TEST(MqttOutboxTest, SignsOnWithTheUserAndThePasswordFile) {
    MosquittoBroker::Options users;
    users.user = "esd-line3";
    users.password = "s3cret";
    MosquittoBroker broker(users);
    ASSERT_TRUE(broker.Running());
    TempDir dir;
    for (const auto& [password, connects] : {std::pair{"s3cret", true}, std::pair{"wrong", false}}) {
        dir.Write("mqtt.pw", std::string(password) + "\n");
        ::chmod(dir.File("mqtt.pw").c_str(), 0600);
        MqttSettings s = LoadMqttSettings(
            SiteSettings::FromText("[mqtt]\nurl=" + broker.Url() + "\nuser=esd-line3\npassword_file=mqtt.pw\n"),
            dir.Path());
        ASSERT_EQ(s.problem, "");
        MqttClient client(s, "test");
        const Result<void> connected = client.Connect();
        EXPECT_EQ(connected.Ok(), connects) << password << ": " << connected.Message();
    }
    // A password file others may read is refused before anything is sent.
    ::chmod(dir.File("mqtt.pw").c_str(), 0644);
    EXPECT_EQ(LoadMqttSettings(SiteSettings::FromText("[mqtt]\nurl=" + broker.Url() + "\npassword_file=mqtt.pw\n"),
                               dir.Path())
                  .problem,
              "the MQTT password file " + dir.File("mqtt.pw") + " may be read by other users (chmod 600 it)");
}

TEST(TestEventTest, FieldsOfALine) {
    const struct {
        const char* line;
        bool passed;
        const char* wristMegohms;
    } cases[] = {
        {"Doe, Jane, ESD-1, 01-04-2027, 07:00:00, Wok, Lok, Rok, 01.25, 12.50, 10.00", true, "1.25"},
        {"Doe, Jane, ESD-1, 01-04-2027, 07:00:00, Wok, Llo, Rok, 01.25, 00.50, 10.00", false, "1.25"},
        {"Doe, Jane, ESD-1, 01-04-2027, 07:00:00, W- , Lok, Rok,  *, 12.50, 10.00", true, "null"},
        {"Doe, Jane, ESD-1, 01-04-2027, 07:00:00, ComFail,  *,  *,  *,  *,  *,  *", false, "null"},
    };
    for (const auto& c : cases) {
        const auto json = TestEventJson(c.line, "North", "LINE-1", 2027);
        ASSERT_TRUE(json) << c.line;
        const auto event = nlohmann::json::parse(*json);
        EXPECT_EQ(event["passed"], c.passed) << c.line;
        EXPECT_EQ(event["wrist_megohms"].dump(), c.wristMegohms) << c.line;
        EXPECT_EQ(event["station"], "LINE-1");
    }
    EXPECT_FALSE(TestEventJson("*, header line", "North", "LINE-1", 2027));
}

TEST(MqttSettingsTest, UrlsTopicsAndRefusals) {
    TempDir dir;
    const struct {
        const char* ini;
        const char* host;
        int port;
        bool tls;
        const char* topic;
        const char* problem;
    } cases[] = {
        {"url=mqtt://127.0.0.1:1884", "127.0.0.1", 1884, false, "tribolog/North/LINE-1", ""},
        {"url=mqtts://mes.example.com", "mes.example.com", 8883, true, "tribolog/North/LINE-1", ""},
        {"url=mqtts://mes.example.com:9999\ntopic=plant/esd/", "mes.example.com", 9999, true, "plant/esd", ""},
        {"url=mqtt://mes.example.com", "mes.example.com", 1883, false, "",
         "a broker that is not on this computer is used only over TLS: write [mqtt] url=mqtts://mes.example.com"},
        {"url=mqtt://u:p@localhost", "", 1883, false, "",
         "the broker address ([mqtt] url= in SITE.INI) must not hold a user name or password; give them as user= "
         "and password_file="},
        {"url=http://localhost", "", 1883, false, "",
         "[mqtt] url= in SITE.INI must be mqtt://HOST:PORT or mqtts://HOST:PORT"},
        {"url=mqtt://localhost\ntopic=a/#", "localhost", 1883, false, "a/#",
         "[mqtt] topic= in SITE.INI may not hold + or #"},
    };
    for (const auto& c : cases) {
        const MqttSettings s = LoadMqttSettings(
            SiteSettings::FromText(std::string("[database]\nplant=North\nstation=LINE-1\n[mqtt]\n") + c.ini),
            dir.Path());
        EXPECT_EQ(s.problem, c.problem) << c.ini;
        EXPECT_EQ(s.host, c.host) << c.ini;
        EXPECT_EQ(s.port, c.port) << c.ini;
        EXPECT_EQ(s.tls, c.tls) << c.ini;
        if (s.problem.empty()) {
            EXPECT_EQ(s.topic, c.topic) << c.ini;
        }
    }
    EXPECT_FALSE(LoadMqttSettings(SiteSettings::FromText("[mail]\n"), dir.Path()).configured);
}

}  // namespace
}  // namespace tribolog::test
