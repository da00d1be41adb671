#pragma once
// How tribolog-web serves one connection, whoever is at the other end: the request head is read by this code,
// not by the HTTP library, under limits that hold before anything else (the password check included): at most
// kMaxHeadBytes and kMaxHeaderLines, all of it within kHeadSeconds however slowly it trickles in, and at most
// kMaxConnectionsPerClient connections of one address at a time. Only a head within the limits goes on to the
// library's request handling, which reads any body and writes the answer through the same guarded stream.

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace tribolog::web {

inline constexpr size_t kMaxHeadBytes = 32 * 1024;
inline constexpr size_t kMaxHeaderLines = 100;
inline constexpr int kHeadSeconds = 10;
// A whole request, body included, and the writing of its answer.
inline constexpr int kRequestSeconds = 60;
inline constexpr int kMaxConnectionsPerClient = 16;
inline constexpr int kMaxRequestsPerConnection = 100;

// The open connections of each client address; a connection past the cap is turned away at once.
class ClientConnections {
public:
    bool Enter(const std::string& address);
    void Leave(const std::string& address);

private:
    std::mutex mutex_;
    std::map<std::string, int> open_;
};

// The library's request handling for one request on `stream`: false ends the connection; `closed` set when the
// request asked for that.
using ProcessRequest = std::function<bool(httplib::Stream& stream, bool closeConnection, bool& closed)>;

// Serves the connection `sock` (TLS when `tls` is not null) and closes it; gives up reading and writing within a
// quarter of a second once `stopping` is set.
void ServeGuardedConnection(int sock, SSL_CTX* tls, ClientConnections& clients, const ProcessRequest& process,
                            const std::atomic<bool>& stopping);

// The numeric address of the other end of a socket, "" when unknown.
std::string PeerAddress(int sock);

}  // namespace tribolog::web
