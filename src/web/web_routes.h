#pragma once
// The routes of tribolog-web, one named handler each: who may ask (CheckAccess, before any route), the Today,
// Employee, Stations and Reports pages with their /api/ forms (from the database also the Company page and
// /api/plants), and the built-in assets. The server registers
// them (web_server.cpp); the handlers know nothing of sockets or threads.

#include <httplib.h>

#include <memory>
#include <mutex>
#include <semaphore>
#include <string>

#include "base/calendar.h"
#include "web/answer_cache.h"
#include "web/company_view.h"
#include "web/login_limiter.h"
#include "web/web_access.h"

namespace tribolog {
class CompanyStore;
}

namespace tribolog::web {

class StationMonitor;
class ReportRunner;
class BasicAuthenticator;
class WebAlerts;

inline constexpr int kCompanyPagesAtOnce = 6;

class WebRoutes {
public:
    // `company` (may be null): the pages read the database instead of the folder, "/" is the Company page.
    WebRoutes(StationMonitor& monitor, ReportRunner& reports, const WebAccess& access, CompanyStore* company = nullptr);
    ~WebRoutes();
    WebRoutes(const WebRoutes&) = delete;
    WebRoutes& operator=(const WebRoutes&) = delete;

    // The alerts the Today page shows at its top (may stay unset).
    void SetAlerts(const WebAlerts* alerts) { alerts_ = alerts; }
    // Registers every handler below on `server`.
    void Register(httplib::Server& server);
    // The server is stopping: questions to the database are given up.
    void Stop();

    // Refuses writes, climbing paths, strangers and a wrong password before any route is looked at.
    httplib::Server::HandlerResponse CheckAccess(const httplib::Request& req, httplib::Response& res);
    // Fills the body of a 404 that no route answered.
    void NotFound(const httplib::Request& req, httplib::Response& res);

    void Start(const httplib::Request& req, httplib::Response& res);
    void PlantsApi(const httplib::Request& req, httplib::Response& res);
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
    void AnswerCompany(const httplib::Request& req, httplib::Response& res, bool json);
    void AnswerCompanyToday(const httplib::Request& req, httplib::Response& res, bool json);
    void AnswerEmployee(const httplib::Request& req, httplib::Response& res, bool json);
    void AnswerStations(const httplib::Request& req, httplib::Response& res, bool json);
    // The day of the server's clock, its long date and the work group the exception report leaves out.
    struct CompanyDate {
        Date day;
        std::string label;
        std::string ignoredGroup;
    };
    CompanyDate CompanyToday();
    void AnswerReport(const httplib::Request& req, httplib::Response& res, bool download);
    void Fail(const httplib::Request& req, httplib::Response& res, int status, const std::string& text) const;
    // 503 with Retry-After and a plain message; the database's own reason (which names its host) goes only to the
    // server's standard error, once while it stays the same.
    void DatabaseUnavailable(const httplib::Request& req, httplib::Response& res, const std::string& problem);
    // 401 with the challenge that makes a browser ask for the password.
    httplib::Server::HandlerResponse AskForPassword(const httplib::Request& req, httplib::Response& res) const;

    StationMonitor& monitor_;
    CompanyStore* company_;
    ReportRunner& reports_;
    WebAccess access_;
    std::unique_ptr<BasicAuthenticator> auth_;
    LoginLimiter logins_;
    std::string companyName_;
    // The company's day pages built at once: each holds tens of megabytes while it is made, and more at once only
    // share the same cores; the others wait their turn.
    std::counting_semaphore<64> companyPages_{kCompanyPagesAtOnce};
    AnswerCache answers_;
    PlantCountsCache counts_;
    std::mutex problemMutex_;
    std::string lastProblem_;  // the database's last reason written to standard error
    const WebAlerts* alerts_ = nullptr;
};

}  // namespace tribolog::web
