/*
 * Serves one accepted connection from first byte to close: it counts the client in, does the TLS
 * handshake if there is one, then alternates between reading a request head and handing the stream
 * to the library callback. GuardedStream holds the read-ahead buffer and the current deadline,
 * which ReadHead and StartRequest set and every read, write and wait obeys. The socket's short
 * timeouts must be set before any of this, because they turn a blocking call into a regular look
 * at the deadline and the stop flag.
 */
#include "web/guarded_connection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace tribolog::web {

namespace {

using Clock = std::chrono::steady_clock;

// Each blocking read or write gives up after this long, so the deadlines below are checked this often.
constexpr int kPollMilliseconds = 250;

// Asks for the numeric form, so no name lookup can delay the connection. When the lookup fails
// `ip` keeps what the caller put in it, and an address neither IPv4 nor IPv6 leaves `port` alone.
void AddressAndPort(const sockaddr_storage& addr, socklen_t size, std::string& ip, int& port) {
    char host[NI_MAXHOST] = "";
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&addr), size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) ==
        0) {
        ip = host;
    }
    if (addr.ss_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in*>(&addr)->sin_port);
    if (addr.ss_family == AF_INET6) port = ntohs(reinterpret_cast<const sockaddr_in6*>(&addr)->sin6_port);
}

// With these timeouts a silent peer makes recv and send fail with EAGAIN, and OpenSSL report
// WANT_READ or WANT_WRITE, after 250 ms. The loops below take that as a cue to check Open() again;
// without it one blocked call could outlast any deadline.
void SetTimeouts(int sock) {
    timeval tv{0, kPollMilliseconds * 1000};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Closed means there is nobody to answer, or nothing was asked; TimedOut means part of a head had
// arrived when reading failed or time ran out, so the client is told.
enum class Head { Complete, Closed, TimedOut, TooLarge };

// A connection's bytes, plain or TLS, read ahead into a buffer of its own; every read and write gives up at the
// deadline of the request it belongs to.
class GuardedStream final : public httplib::Stream {
public:
    GuardedStream(int sock, SSL* ssl, const std::atomic<bool>& stopping)
        : sock_(sock), ssl_(ssl), stopping_(stopping) {}

    // Reads until the head of the next request is in the buffer, within the limits.
    Head ReadHead() {
        // Drops what the previous request consumed but keeps bytes already read beyond it, which
        // may be the start of the next head.
        in_.erase(0, pos_);
        pos_ = 0;
        size_t scanned = 0, lineStart = 0, lines = 0;
        deadline_ = Clock::now() + std::chrono::seconds(kHeadSeconds);
        for (;;) {
            for (; scanned < in_.size(); ++scanned) {
                if (in_[scanned] != '\n') continue;
                // The line's length without its CR: for "Host: a\r\n" the LF is at 8 and the line
                // starts at 0, so 8 - 0 - 1 = 7. The first test keeps the CR lookup from reaching
                // back into the line before.
                const size_t length = scanned - lineStart - (scanned > lineStart && in_[scanned - 1] == '\r' ? 1 : 0);
                lineStart = scanned + 1;
                // An empty line ends the head; empty lines before the request line are passed over.
                if (length == 0 && lines > 0) {
                    // The scan only looked at the bytes; the library reads the same head again
                    // from the start of the buffer.
                    pos_ = 0;
                    // The size is checked here too, since the last chunk may carry the buffer past
                    // the limit and end the head at once.
                    return scanned + 1 > kMaxHeadBytes ? Head::TooLarge : Head::Complete;
                }
                // The extra one is the request line: 1 + 100 lines pass, and the 102nd is refused.
                if (length > 0 && ++lines > kMaxHeaderLines + 1) return Head::TooLarge;
            }
            if (in_.size() > kMaxHeadBytes) return Head::TooLarge;
            char chunk[4096];
            const ssize_t n = RawRead(chunk, sizeof chunk);
            if (n == 0) return Head::Closed;
            // A kept-alive connection that stays idle until the deadline is closed silently,
            // without a 408 for a request never begun.
            if (n < 0) return in_.empty() ? Head::Closed : Head::TimedOut;
            in_.append(chunk, static_cast<size_t>(n));
        }
    }
    // From now on the request, body and answer, has kRequestSeconds.
    void StartRequest() { deadline_ = Clock::now() + std::chrono::seconds(kRequestSeconds); }

    // Bytes OpenSSL has already decrypted no longer show on the socket, so poll alone could wait
    // for data that is already here.
    bool is_readable() const override { return pos_ < in_.size() || (ssl_ && SSL_pending(ssl_) > 0) || Wait(POLLIN); }
    bool is_writable() const override { return Wait(POLLOUT); }
    ssize_t read(char* ptr, size_t size) override {
        // Buffered bytes go out first, to keep the stream in order. A read may return fewer than
        // asked; the caller comes back for the rest.
        if (pos_ < in_.size()) {
            const size_t n = std::min(size, in_.size() - pos_);
            std::memcpy(ptr, in_.data() + pos_, n);
            pos_ += n;
            return static_cast<ssize_t>(n);
        }
        return RawRead(ptr, size);
    }
    ssize_t write(const char* ptr, size_t size) override {
        while (Open()) {
            if (ssl_) {
                // A retry passes the same pointer and length, as OpenSSL requires after WANT_READ
                // or WANT_WRITE. The cap keeps the size within an int.
                const int n = SSL_write(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
                if (n > 0) return n;
                const int e = SSL_get_error(ssl_, n);
                if (e != SSL_ERROR_WANT_WRITE && e != SSL_ERROR_WANT_READ) return -1;
            } else {
                // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
                // SIGPIPE that would end the process.
                const ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
                if (n >= 0) return n;
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
            }
        }
        return -1;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t size = sizeof addr;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &size) == 0) AddressAndPort(addr, size, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t size = sizeof addr;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &size) == 0) AddressAndPort(addr, size, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    // Within the request's deadline, and the server is not stopping.
    bool Open() const { return !stopping_ && Clock::now() < deadline_; }
    // Waits in slices, so a stop is noticed early: with 600 ms left it polls for 250, 250 and
    // about 100 ms.
    bool Wait(short events) const {
        while (Open()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
            pollfd p{sock_, events, 0};
            const int r = ::poll(&p, 1, static_cast<int>(std::min<long>(left, kPollMilliseconds)));
            if (r > 0) return true;
            if (r < 0 && errno != EINTR) return false;
        }
        return false;
    }
    // One read from the connection: the bytes read, 0 when the other end closed, -1 at the deadline or an error.
    ssize_t RawRead(char* ptr, size_t size) {
        while (Open()) {
            if (ssl_) {
                const int n = SSL_read(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
                if (n > 0) return n;
                const int e = SSL_get_error(ssl_, n);
                // The peer's orderly TLS close, reported as 0 just as recv reports the end of a
                // plain connection.
                if (e == SSL_ERROR_ZERO_RETURN) return 0;
                if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) return -1;
            } else {
                const ssize_t n = ::recv(sock_, ptr, size, 0);
                if (n >= 0) return n;
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
            }
        }
        return -1;
    }

    int sock_;
    SSL* ssl_;
    const std::atomic<bool>& stopping_;
    std::string in_;
    size_t pos_ = 0;
    // Already past at construction: reads and writes fail until ReadHead or StartRequest sets a
    // deadline.
    Clock::time_point deadline_ = Clock::now();
};

// A refusal the library never sees: status line, no body, and the connection closes.
void Refuse(GuardedStream& stream, const char* status, const char* extra = "") {
    // Needs a new deadline: after a 408 the head's has run out, and a fresh stream has none, so
    // the write would give up at once.
    stream.StartRequest();
    const std::string answer =
        std::string("HTTP/1.1 ") + status + "\r\n" + extra + "Content-Length: 0\r\nConnection: close\r\n\r\n";
    stream.write(answer.data(), answer.size());
}

// The TLS handshake, bounded like a request head.
SSL* AcceptTls(int sock, SSL_CTX* ctx, const std::atomic<bool>& stopping) {
    // The caller owns the returned SSL. Freeing it on failure leaves the socket open, since
    // SSL_set_fd does not hand over the descriptor.
    SSL* ssl = SSL_new(ctx);
    if (!ssl) return nullptr;
    SSL_set_fd(ssl, sock);
    const auto deadline = Clock::now() + std::chrono::seconds(kHeadSeconds);
    while (!stopping && Clock::now() < deadline) {
        const int r = SSL_accept(ssl);
        if (r == 1) return ssl;
        const int e = SSL_get_error(ssl, r);
        if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) break;
    }
    SSL_free(ssl);
    return nullptr;
}

}  // namespace

bool ClientConnections::Enter(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    int& open = open_[address];
    // Checked and counted under one lock, so simultaneous connections cannot both take the
    // sixteenth place.
    if (open >= kMaxConnectionsPerClient) return false;
    ++open;
    return true;
}

void ClientConnections::Leave(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = open_.find(address);
    // An address leaves the map with its last connection, so the map holds only clients connected
    // now.
    if (it != open_.end() && --it->second <= 0) open_.erase(it);
}

std::string PeerAddress(int sock) {
    sockaddr_storage addr{};
    socklen_t size = sizeof addr;
    std::string ip;
    int port = 0;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &size) == 0) AddressAndPort(addr, size, ip, port);
    return ip;
}

void ServeGuardedConnection(int sock, SSL_CTX* tls, ClientConnections& clients, const ProcessRequest& process,
                            const std::atomic<bool>& stopping) {
    SetTimeouts(sock);
    // Kept for Leave, which must name the same key as Enter; asked again after a disconnect, the
    // socket might no longer give an address.
    const std::string client = PeerAddress(sock);
    if (!clients.Enter(client)) {
        // Over TLS not even the handshake is spent on it.
        if (!tls) {
            GuardedStream stream(sock, nullptr, stopping);
            Refuse(stream, "503 Service Unavailable", "Retry-After: 5\r\n");
        }
    } else {
        SSL* ssl = tls ? AcceptTls(sock, tls, stopping) : nullptr;
        if (!tls || ssl) {
            GuardedStream stream(sock, ssl, stopping);
            // On the last turn `left == 1` asks the library to close, so the client learns that
            // its hundredth answer is the final one.
            for (int left = kMaxRequestsPerConnection; left > 0 && !stopping; --left) {
                const Head head = stream.ReadHead();
                if (head == Head::TooLarge) {
                    Refuse(stream, "431 Request Header Fields Too Large");
                    break;
                }
                if (head == Head::TimedOut) Refuse(stream, "408 Request Timeout");
                if (head != Head::Complete) break;
                stream.StartRequest();
                bool closed = false;
                if (!process(stream, left == 1, closed) || closed) break;
            }
        }
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        // Only reached after a successful Enter; a refused connection took no place and must not
        // give one back.
        clients.Leave(client);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

}  // namespace tribolog::web
