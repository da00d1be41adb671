#pragma once
// A station for report tests: settings pointing into a temporary folder, a fixed clock, US date formats, a
// scripted user and an employee table filled in memory.

#include <memory>
#include <string>

#include "base/clock.h"
#include "base/date_formats.h"
#include "reports/report_catalogue.h"
#include "reports/report_request.h"
#include "station/employee_record.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/test_station.h"

namespace tribolog::test {

struct ReportFixture : TestStation {
    explicit ReportFixture(DateTime now = {{2004, 3, 15}, {14, 5, 9}}, const std::string& locale = "C")
        : TestStation(now, locale) {
        station.config.AppDir = dir.Path();
        station.config.ReportTxtDir = dir.Path();
        station.config.ReportCsvDir = dir.Path();
        station.config.LogPath = dir.File("LOG.TXT");
        station.config.NamesPath = dir.File("NAMES.TXT");  // absent: the in-memory table stays
        request.ReportEmployeeIndex = -1;
    }

    // Adds a row; `wrist`/`foot` are the required flags (-1 true, 0 false).
    EmployeeRecord& Add(const std::string& last, const std::string& first, const std::string& id, int wrist = -1,
                        int foot = -1) {
        EmployeeRecord r = test::TestEmployee(last, first, id);
        r.WristRequired = wrist;
        r.FootRequired = foot;
        r.CertExpiration = Date{2010, 1, 1};
        station.employees.rows.push_back(r);
        return station.employees.rows.back();
    }

    // A log line as the station writes it (without its CR LF).
    static std::string LogLine(const std::string& fullName, const std::string& id, const std::string& date,
                               const std::string& time, const std::string& results) {
        std::string name = fullName, ident = id;
        if (name.size() < 20) name.resize(20, ' ');
        if (ident.size() < 19) ident.resize(19, ' ');
        return name + ", " + ident + ", " + date + ", " + time + ", " + results;
    }

    // Runs a report as the Reports menu does once its prompts are answered (the attendance report's "Year?" is
    // asked here): under the busy pointer into its files, then its messages; false when it did not work.
    bool Make(ReportId id);

    void WriteLog(const std::string& text) { dir.Write("LOG.TXT", text); }
    std::string Txt(const std::string& name) { return dir.Read(name + ".TXT"); }
    std::string Csv(const std::string& name) { return dir.Read(name + ".CSV"); }

    TempDir dir;
    ReportRequest request;
};

// Lines of a CR LF text, without their ends; fails the test on a line without CR LF.
std::vector<std::string> CrLfLines(const std::string& text);
// The contents of a reference file under tests/data/reports/.
std::string ReferenceFile(const std::string& name);

}  // namespace tribolog::test
