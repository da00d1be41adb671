#pragma once
// The HTTP side of tribolog-web (cpp-httplib): the pages, /api/ and the built-in assets, read-only. Only GET and
// HEAD are answered; no request names a file, so none can reach outside the station folder. Access follows
// WebAccess: on the loopback address without a password only loopback clients that name this computer; otherwise
// every request carries the password (HTTP Basic, over TLS off the loopback address).

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "web/memory_arena.h"
#include "web/web_access.h"

namespace httplib {
class Server;
}

namespace tribolog {
class CompanyStore;
}

namespace tribolog::web {

class StationMonitor;
class ReportRunner;
class WebRoutes;
class WebAlerts;

class WebServer {
public:
    // With `company` the Company, Today, Employee and Stations pages read the database (the Reports page stays
    // with the folder).
    WebServer(StationMonitor& monitor, ReportRunner& reports, const WebAccess& access, CompanyStore* company = nullptr);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // The alerts the Today page shows at its top (may stay unset).
    void SetAlerts(const WebAlerts* alerts);
    // False when the certificate or key cannot be loaded.
    bool IsValid() const;
    // Binds the address and port of the access settings (port 0: any free port); the port, or -1.
    int Bind();
    // Answers requests until Stop is called (from another thread or a signal handler's thread).
    bool Run();
    // Ends Run within a moment: requests waiting for the database or for their client give up.
    void Stop();

private:
    WebAccess access_;
    std::atomic<bool> stopping_{false};
    IdleMemoryReturn memory_;
    std::unique_ptr<WebRoutes> routes_;
    std::unique_ptr<httplib::Server> server_;
    std::function<void()> widenBacklog_;
    bool tlsPolicy_ = false;  // the TLS settings were taken
};

}  // namespace tribolog::web
