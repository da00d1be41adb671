// tribolog-web under the load a careless or hostile network puts on it, all on loopback: floods of request
// headers, clients that send a byte now and then, many connections from one address and many reports at once.
// What is checked is that the other requests are answered at all meanwhile, and that the server's memory comes
// back near where it started; never how fast anything is.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "station/passwords.h"
#include "web/guarded_connection.h"
#include "web/web_fixture.h"

namespace tribolog::web {
namespace {

using test::StartedWeb;
using test::WebStation;

// Under AddressSanitizer freed memory waits in a quarantine, so the resident size says nothing of what the server
// keeps; the memory is then not compared.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kMemoryComparable = false;
#else
constexpr bool kMemoryComparable = true;
#endif

// A connection to the server from the loopback address `from` ("127.0.0.7"), -1 when none could be made. Each
// slow or flooding client comes from an address of its own, as they would on a network.
int Connect(int port, const std::string& from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Send(int fd, const std::string& text) {
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// The status line the server has sent on `fd`, waiting at most `milliseconds`; "" when none came.
std::string StatusLine(int fd, int milliseconds) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (got.find("\r\n") == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got.substr(0, got.find("\r\n"));
}

// Everything the server sends on `fd` until it closes the connection, waiting at most `milliseconds` in all.
std::string Answer(int fd, int milliseconds) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

// The status of GET `path` from 127.0.0.1; -1 when no answer came before the client gave up after `seconds`.
int Status(int port, const std::string& path, httplib::Headers* headers = nullptr, int seconds = 60) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(seconds);
    client.set_read_timeout(seconds);
    auto res = client.Get(path.c_str());
    if (!res) return -1;
    if (headers) *headers = res->headers;
    return res->status;
}

// Today's date as the log writes it (tribolog-web runs on the system clock).
std::string TodayInLog() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &local);
    return text;
}

// A station of `people` employees with `tests` tests today, served by tribolog-web on a free port.
struct Plant {
    Plant(int people, int tests, const std::string& siteIni = "") {
        for (int i = 0; i < people; ++i) fx.Add("Person" + std::to_string(i), "Pat", "ID-" + std::to_string(i));
        fx.SaveNames();
        std::string log;
        const std::string day = TodayInLog();
        for (int i = 0; i < tests; ++i) {
            const int who = i % people;
            char time[16];
            std::snprintf(time, sizeof time, "%02d:%02d:%02d", i / 3600 % 24, i / 60 % 60, i % 60);
            log += WebStation::LogLine("Person" + std::to_string(who) + ", Pat", "ID-" + std::to_string(who), day, time,
                                       "Wok, Lok, Rok, 01.25, 12.50, 10.00");
        }
        fx.dir.Write("LOG.TXT", log);
        if (!siteIni.empty()) fx.dir.Write("SITE.INI", siteIni);
        web = std::make_unique<StartedWeb>(std::vector<std::string>{"--dir", fx.dir.Path(), "--port", "0"}, "", fx.dir);
        port = web->ServingPort();
    }
    WebStation fx;
    std::unique_ptr<StartedWeb> web;
    int port = -1;
};

TEST(WebLoad, HeaderFloodsAreCutOffBeforeThePasswordAndTheMemoryStaysDown) {
    Plant plant(20, 20, "[web]\r\npassword=" + HashPassword("s3cret") + "\r\n");
    ASSERT_GT(plant.port, 0);
    ASSERT_EQ(Status(plant.port, "/api/today"), 401);
    const long before = plant.web->ResidentKib();

    // Eight clients each try to send 16 MB of headers without a password.
    const std::string line = "X-Filler: " + std::string(1000, 'a') + "\r\n";
    std::vector<std::thread> floods;
    std::atomic<int> refused{0};
    for (int c = 0; c < 8; ++c) {
        floods.emplace_back([&, c] {
            const int fd = Connect(plant.port, "127.0.0." + std::to_string(10 + c));
            if (fd < 0) return;
            bool sending = Send(fd, "GET /api/today HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            for (int i = 0; sending && i < 16 * 1024; ++i) sending = Send(fd, line);
            if (StatusLine(fd, 10000) == "HTTP/1.1 431 Request Header Fields Too Large") ++refused;
            ::close(fd);
        });
    }
    for (auto& t : floods) t.join();
    EXPECT_EQ(refused, 8);

    // Many small headers are as much too many as a few large ones.
    std::string many = "GET /api/today HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 150; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
    const int fd = Connect(plant.port, "127.0.0.30");
    ASSERT_GE(fd, 0);
    Send(fd, many + "\r\n");
    EXPECT_EQ(StatusLine(fd, 10000), "HTTP/1.1 431 Request Header Fields Too Large");
    ::close(fd);

    EXPECT_EQ(Status(plant.port, "/api/today"), 401);  // still answering, still asking for the password
    const long after = plant.web->ResidentKib();
    if (kMemoryComparable) {
        EXPECT_LT(after, before + 24 * 1024) << before << " KiB before, " << after << " KiB after";
    }
}

TEST(WebLoad, SlowClientsAndCrowdsFromOneAddressDoNotHoldUpTheOthers) {
    Plant plant(20, 20);
    ASSERT_GT(plant.port, 0);

    // Twelve clients that would send their head a byte a second for half a minute, more clients than there are
    // cores or than the library's own pool has workers.
    std::atomic<int> cutOff{0};
    std::vector<std::thread> slow;
    for (int c = 0; c < 12; ++c) {
        slow.emplace_back([&, c] {
            const int fd = Connect(plant.port, "127.0.0." + std::to_string(40 + c));
            if (fd < 0) return;
            Send(fd, "GET /api/today HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
            for (int i = 0; i < 30; ++i) {
                const std::string status = StatusLine(fd, 1000);
                if (!status.empty()) {
                    if (status == "HTTP/1.1 408 Request Timeout") ++cutOff;
                    break;
                }
                if (!Send(fd, "x")) break;
            }
            ::close(fd);
        });
    }
    // Each of these gives up long before the slow clients would have finished sending.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Status(plant.port, "/api/today", nullptr, 15), 200) << "request " << i;

    // Connections from one address that send nothing: one more than a client may hold is turned away.
    std::vector<int> crowd;
    for (int i = 0; i <= kMaxConnectionsPerClient; ++i) crowd.push_back(Connect(plant.port, "127.0.0.60"));
    int turnedAway = 0;
    for (int fd : crowd) turnedAway += StatusLine(fd, 3000) == "HTTP/1.1 503 Service Unavailable";
    EXPECT_EQ(turnedAway, 1);
    EXPECT_EQ(Status(plant.port, "/api/today", nullptr, 15), 200);
    for (int fd : crowd) ::close(fd);

    // The slow clients are cut off after a while, whatever they keep sending.
    for (auto& t : slow) t.join();
    EXPECT_EQ(cutOff, 12);
}

TEST(WebLoad, ManyReportsAtOnceWaitInLineOrAreToldToComeBack) {
    Plant plant(500, 100000);
    ASSERT_GT(plant.port, 0);
    ASSERT_EQ(Status(plant.port, "/api/today"), 200);
    const long before = plant.web->ResidentKib();

    std::atomic<int> made{0}, later{0}, other{0}, running{20};
    std::vector<std::thread> reports;
    // Twenty people ask for a report at the same moment, each from a computer of his own.
    for (int i = 0; i < 20; ++i) {
        reports.emplace_back([&, i] {
            const int fd = Connect(plant.port, "127.0.0." + std::to_string(100 + i));
            std::string answer;
            if (fd >= 0 &&
                Send(fd, "GET /reports?kind=daily HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) {
                answer = Answer(fd, 120000);
            }
            if (fd >= 0) ::close(fd);
            const std::string status = answer.substr(0, answer.find("\r\n"));
            if (status == "HTTP/1.1 200 OK") {
                ++made;
            } else if (status == "HTTP/1.1 503 Service Unavailable" &&
                       answer.find("\r\nRetry-After: ") != std::string::npos) {
                ++later;
            } else {
                ++other;
            }
            --running;
        });
    }
    int todays = 0;
    for (int i = 0; i < 600 && running > 0; ++i, ++todays) {
        const int status = Status(plant.port, "/api/today");
        EXPECT_EQ(status, 200) << "while " << running << " reports were open";
        if (status != 200) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (auto& t : reports) t.join();
    EXPECT_GE(made, 1);
    EXPECT_EQ(made + later, 20);
    EXPECT_EQ(other, 0);
    const long after = plant.web->ResidentKib();
    if (kMemoryComparable) {
        EXPECT_LT(after, before + 64 * 1024)
            << before << " KiB before, " << after << " KiB after, " << todays << " Today answers meanwhile";
    }
}

}  // namespace
}  // namespace tribolog::web
