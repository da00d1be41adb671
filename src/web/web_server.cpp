#include "web/web_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include "web/guarded_connection.h"
#include "web/memory_arena.h"
#include "web/tls_policy.h"
#include "web/web_routes.h"

namespace tribolog::web {

namespace {

// Connections wait for a worker in the library's queue; most of a worker's time is spent waiting for a client,
// so there are many more of them than cores.
constexpr size_t kWorkers = 64;
constexpr int kListenBacklog = 128;

// The library's server with each connection served through ServeGuardedConnection.
template <class Base>
class GuardedServer final : public Base {
public:
    template <class... Args>
    explicit GuardedServer(const std::atomic<bool>& stopping, IdleMemoryReturn& memory, Args&&... args)
        : Base(std::forward<Args>(args)...), stopping_(stopping), memory_(memory) {
        this->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
        this->set_keep_alive_timeout(kHeadSeconds);
        // A page goes out as its head and then its body; without this the body waits for the client's delayed
        // acknowledgement of the head (40 ms on Linux) on every kept-alive connection.
        this->set_tcp_nodelay(true);
    }
    // The library listens with a backlog of 5: a few clients that connect at once would be turned away.
    void WidenBacklog() { ::listen(this->svr_sock_, kListenBacklog); }

private:
    bool process_and_close_socket(socket_t sock) override {
        SSL_CTX* tls = nullptr;
        if constexpr (std::is_same_v<Base, httplib::SSLServer>) tls = this->ssl_context();
        ServeGuardedConnection(
            sock, tls, clients_,
            [this](httplib::Stream& stream, bool close, bool& closed) {
                memory_.Begin();
                const bool kept = this->process_request(stream, close, closed, nullptr);
                memory_.End();
                return kept;
            },
            stopping_);
        return true;
    }
    ClientConnections clients_;
    const std::atomic<bool>& stopping_;
    IdleMemoryReturn& memory_;
};

}  // namespace

WebServer::WebServer(StationMonitor& monitor, ReportRunner& reports, const WebAccess& access, CompanyStore* company)
    : access_(access), routes_(std::make_unique<WebRoutes>(monitor, reports, access, company)) {
    if (access.Tls()) {
        auto tls = std::make_unique<GuardedServer<httplib::SSLServer>>(stopping_, memory_, access.certificate.c_str(),
                                                                       access.key.c_str());
        tlsPolicy_ = ApplyTlsPolicy(tls->ssl_context());
        widenBacklog_ = [server = tls.get()] { server->WidenBacklog(); };
        server_ = std::move(tls);
    } else {
        auto plain = std::make_unique<GuardedServer<httplib::Server>>(stopping_, memory_);
        widenBacklog_ = [server = plain.get()] { server->WidenBacklog(); };
        server_ = std::move(plain);
    }
    routes_->Register(*server_);
}

WebServer::~WebServer() = default;

void WebServer::SetAlerts(const WebAlerts* alerts) {
    routes_->SetAlerts(alerts);
}

bool WebServer::IsValid() const {
    return server_->is_valid() && (!access_.Tls() || tlsPolicy_);
}

int WebServer::Bind() {
    int port = -1;
    if (access_.port == 0) {
        port = server_->bind_to_any_port(access_.address);
    } else if (server_->bind_to_port(access_.address, access_.port)) {
        port = access_.port;
    }
    if (port >= 0) widenBacklog_();
    return port;
}

bool WebServer::Run() {
    return server_->listen_after_bind();
}

void WebServer::Stop() {
    // Statements waiting for the database and connections waiting for their clients give up at once.
    stopping_ = true;
    routes_->Stop();
    server_->stop();
}

}  // namespace tribolog::web
