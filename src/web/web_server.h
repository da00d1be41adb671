#pragma once
// The HTTP side of tribolog-web (cpp-httplib): the pages, /api/ and the built-in assets, read-only. Only GET and
// HEAD are answered; no request names a file, so none can reach outside the station folder. Access follows
// WebAccess: on the loopback address without a password only loopback clients that name this computer; otherwise
// every request carries the password (HTTP Basic, over TLS off the loopback address).

#include <memory>
#include <string>

#include "web/web_access.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tribolog::web {

class StationMonitor;
class ReportRunner;
class BasicAuthenticator;

class WebServer {
public:
    WebServer(StationMonitor& monitor, ReportRunner& reports, const WebAccess& access);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // False when the certificate or key cannot be loaded.
    bool IsValid() const;
    // Binds the address and port of the access settings (port 0: any free port); the port, or -1.
    int Bind();
    // Answers requests until Stop is called (from another thread or a signal handler's thread).
    bool Run();
    void Stop();

private:
    // The routes: each page and its /api/ twin have one handler; `json` (or `download`) tells them apart.
    void Route();
    // Before any route: only GET and HEAD, no climbing path, and the access rule (password or this computer).
    bool Refused(const httplib::Request& req, httplib::Response& res);
    void Today(const httplib::Request& req, httplib::Response& res, bool json);
    void Employee(const httplib::Request& req, httplib::Response& res, bool json);
    void Stations(const httplib::Request& req, httplib::Response& res, bool json);
    void Report(const httplib::Request& req, httplib::Response& res, bool download);
    static void Asset(const httplib::Request& req, httplib::Response& res);

    StationMonitor& monitor_;
    ReportRunner& reports_;
    WebAccess access_;
    std::unique_ptr<BasicAuthenticator> auth_;
    std::unique_ptr<httplib::Server> server_;
    std::string company_;  // the station's company name, in the title of every page
};

}  // namespace tribolog::web
