#include "reports/report_catalogue.h"

#include "reports/attendance_report.h"
#include "reports/certification_report.h"
#include "reports/daily_log.h"
#include "reports/exception_report.h"
#include "reports/monthly_report.h"
#include "reports/tester_report.h"
#include "reports/vacation_report.h"

namespace tribolog {

namespace {

using I = ReportId;
using E = ReportEntry;

// In ReportId order. Prompts: month, date, range, work group, employee, year.
const ReportDefinition kReports[] = {
    {I::Monthly,
     "monthly",
     "Monthly test report",
     "REPORT",
     E::Monthly,
     {true, false, false, true, true, false},
     true,
     " Error opening report file to write",
     " Error opening report .CSV file to write",
     false,
     BuildMonthlyReport},
    {I::Daily,
     "daily",
     "Daily log",
     "DAILY",
     E::Daily,
     {false, true, false, true, false, false},
     false,
     " Error opening daily log file to write",
     " Error opening daily log .CSV file to write",
     true,
     BuildDailyLog},
    {I::Individual,
     "individual",
     "Individual log",
     "INDIV",
     E::Individual,
     {false, false, true, false, true, false},
     false,
     " Error opening daily log file to write",
     " Error opening daily log .CSV file to write",
     true,
     BuildIndividualLog},
    {I::Exceptions,
     "exceptions",
     "Exceptions",
     "EXCEPT",
     E::Exceptions,
     {false, true, false, true, true, false},
     true,
     " Error opening exception report file to write",
     " Error opening exception report .CSV file to write",
     false,
     BuildExceptionReport},
    {I::Twice,
     "twice",
     "Exceptions not tested twice",
     "EXCEPT",
     E::Exceptions,
     {false, true, false, true, true, false},
     true,
     " Error opening exception report file to write",
     " Error opening exception report .CSV file to write",
     false,
     BuildTwiceTestedReport},
    {I::Certification,
     "certification",
     "Certification expiration",
     "CERTIF",
     E::Certification,
     {false, true, false, true, true, false},
     true,
     " Error opening certification report file to write",
     " Error opening certification report .CSV file to write",
     false,
     BuildCertificationReport},
    {I::Attendance,
     "attendance",
     "Individual attendance",
     "ATTEND",
     E::Attendance,
     {false, false, false, false, true, true},
     true,
     " Error opening report file to write",
     " Error opening report .CSV file to write",
     false,
     BuildAttendanceReport},
    {I::Vacation,
     "vacation",
     "Monthly vacation",
     "VACATION",
     E::Vacation,
     {true, false, false, true, true, false},
     true,
     " Error opening vacation report file to write",
     " Error opening vacation report .CSV file to write",
     false,
     BuildVacationReport},
    {I::Tester,
     "tester",
     "Tests since last good verification",
     "TESTER",
     E::Tester,
     {false, false, false, false, false, false},
     false,
     " Error opening tester report file to write",
     " Error opening tester report .CSV file to write",
     false,
     BuildTesterReport},
};

}  // namespace

std::span<const ReportDefinition> ReportCatalogue() {
    return kReports;
}

const ReportDefinition& ReportDefinitionOf(ReportId id) {
    return ReportCatalogue()[static_cast<size_t>(id)];
}

const ReportDefinition* FindReportDefinition(std::string_view key) {
    for (const ReportDefinition& report : ReportCatalogue()) {
        if (key == report.key) return &report;
    }
    return nullptr;
}

}  // namespace tribolog
