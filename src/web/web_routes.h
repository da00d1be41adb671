#pragma once
// The routes of tribolog-web, one named handler each: who may ask (CheckAccess, before any route), the Today,
// Employee, Stations and Reports pages with their /api/ forms, and the built-in assets. The server registers
// them (web_server.cpp); the handlers know nothing of sockets or threads.

#include <httplib.h>

#include <memory>
#include <string>

#include "web/login_limiter.h"
#include "web/web_access.h"

namespace tribolog::web {

class StationMonitor;
class ReportRunner;
class BasicAuthenticator;

class WebRoutes {
public:
    WebRoutes(StationMonitor& monitor, ReportRunner& reports, const WebAccess& access);
    ~WebRoutes();
    WebRoutes(const WebRoutes&) = delete;
    WebRoutes& operator=(const WebRoutes&) = delete;

    // Registers every handler below on `server`.
    void Register(httplib::Server& server);

    // Refuses writes, climbing paths, strangers and a wrong password before any route is looked at.
    httplib::Server::HandlerResponse CheckAccess(const httplib::Request& req, httplib::Response& res);
    // Fills the body of a 404 that no route answered.
    void NotFound(const httplib::Request& req, httplib::Response& res);

    void Today(const httplib::Request& req, httplib::Response& res);
    void TodayApi(const httplib::Request& req, httplib::Response& res);
    void Employee(const httplib::Request& req, httplib::Response& res);
    void EmployeeApi(const httplib::Request& req, httplib::Response& res);
    void Stations(const httplib::Request& req, httplib::Response& res);
    void StationsApi(const httplib::Request& req, httplib::Response& res);
    void Reports(const httplib::Request& req, httplib::Response& res);
    void ReportDownload(const httplib::Request& req, httplib::Response& res);
    void Asset(const httplib::Request& req, httplib::Response& res);

private:
    void AnswerToday(const httplib::Request& req, httplib::Response& res, bool json);
    void AnswerEmployee(const httplib::Request& req, httplib::Response& res, bool json);
    void AnswerStations(httplib::Response& res, bool json);
    void AnswerReport(const httplib::Request& req, httplib::Response& res, bool download);
    void Fail(const httplib::Request& req, httplib::Response& res, int status, const std::string& text) const;

    StationMonitor& monitor_;
    ReportRunner& reports_;
    WebAccess access_;
    std::unique_ptr<BasicAuthenticator> auth_;
    LoginLimiter logins_;
    std::string company_;
};

}  // namespace tribolog::web
