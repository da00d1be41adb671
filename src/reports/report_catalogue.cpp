/*
 * Binds each report to its key, menu entry, prompts, output file base, error texts and build
 * function in one constant table, and gives read access to that table. Callers take the whole
 * list, pick a row by its id or search for one by its key; the row's build pointer then leads to
 * the code that writes the report. Lookup by id goes by position alone, so a new report needs its
 * row at the place its ReportId value gives. A field a row leaves out takes its default, as with
 * the tester report, which names no prompts. Nothing here changes at run time, so there is no
 * setup to call first.
 */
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

using P = ReportPrompt;

// The text file's message comes first, the .CSV file's second. The monthly and attendance rows
// share this pair. BuildMonthlyReport returns the first text itself for a month without a name, so
// a change of wording has to be made in both places.
constexpr ReportWriteErrors kReportFileErrors = {" Error opening report file to write",
                                                 " Error opening report .CSV file to write"};
// Shared by the daily and individual logs, the two rows that also set emptyTextWhenCsvFails.
constexpr ReportWriteErrors kDailyLogErrors = {" Error opening daily log file to write",
                                               " Error opening daily log .CSV file to write"};
// Shared by both exception reports, which also have the same file base, EXCEPT, so a message does
// not tell which of the two was being written.
constexpr ReportWriteErrors kExceptionErrors = {" Error opening exception report file to write",
                                                " Error opening exception report .CSV file to write"};
// Both exception reports are shown as one.
constexpr ReportView kExceptionsView = {.caption = "ISO-9000 ESD Protection Exceptions Test Report",
                                        .macroName = "Except.bat"};

// In ReportId order, which is the Reports menu's.
constexpr ReportDefinition kReports[] = {
    {.id = ReportId::Monthly,
     .key = "monthly",
     .title = "Monthly test report",
     .menu = {"View or Print &Monthly", "mnuDisplayReport"},
     .printMenu = {"&Print Monthly", "mnuPrintReport"},
     .fileBase = "REPORT",
     .view = {.caption = "ISO-9000 ESD Protection Monthly Test Report", .macroName = "Report.bat", .landscape = true},
     .scheduleKeyword = "Monthly",
     .prompts = {P::Month, P::WorkGroup, P::Employee},
     .readsEmployees = true,
     .writeErrors = kReportFileErrors,
     .build = BuildMonthlyReport},
    {.id = ReportId::Daily,
     .key = "daily",
     .title = "Daily log",
     .menu = {"View or Print &Daily Log", "mnuDaily"},
     .fileBase = "DAILY",
     .view = {.caption = "ISO-9000 ESD Protection Daily Log Report   ",
              .stamped = true,
              .macroName = "LogRep.bat",
              .header = ReportHeader::Records},
     .scheduleKeyword = "DailyLog",
     .prompts = {P::Day, P::WorkGroup},
     .writeErrors = kDailyLogErrors,
     .emptyTextWhenCsvFails = true,
     .build = BuildDailyLog},
    {.id = ReportId::Individual,
     .key = "individual",
     .title = "Individual log",
     .menu = {"View or Print &Individual Log", "mnuIndividualLog"},
     .fileBase = "INDIV",
     .view = {.caption = "ISO-9000 ESD Protection Individual Log Report   ",
              .stamped = true,
              .macroName = "Indiv.bat",
              .header = ReportHeader::Records},
     .prompts = {P::Start, P::Stop, P::LoggedName},
     .writeErrors = kDailyLogErrors,
     .emptyTextWhenCsvFails = true,
     .build = BuildIndividualLog},
    {.id = ReportId::Exceptions,
     .key = "exceptions",
     .title = "Exceptions",
     .menu = {"View or Print &Exceptions", "mnuExceptions"},
     .fileBase = "EXCEPT",
     .view = kExceptionsView,
     .scheduleKeyword = "Exception",
     .prompts = {P::Day, P::WorkGroup, P::Employee, P::ExceptionWindow},
     .readsEmployees = true,
     .writeErrors = kExceptionErrors,
     .build = BuildExceptionReport},
    {.id = ReportId::Twice,
     .key = "twice",
     .title = "Exceptions not tested twice",
     .menu = {"View or Print ExceptionsNotTestedTwice", "mnuExceptions2"},
     .fileBase = "EXCEPT",
     .view = kExceptionsView,
     .scheduleKeyword = "2Exception",
     .prompts = {P::Today, P::WorkGroup, P::Employee, P::ExceptionWindow},
     .readsEmployees = true,
     .writeErrors = kExceptionErrors,
     .build = BuildTwiceTestedReport},
    {.id = ReportId::Certification,
     .key = "certification",
     .title = "Certification expiration",
     .menu = {"View or Print &Certification Expiration", "mnuCertification"},
     .fileBase = "CERTIF",
     .view = {.caption = "ISO-9000 ESD Protection Certification Expiration Report", .macroName = "Certif.bat"},
     .scheduleKeyword = "Certificate",
     .prompts = {P::Day, P::WorkGroup, P::Employee},
     .readsEmployees = true,
     .writeErrors = {" Error opening certification report file to write",
                     " Error opening certification report .CSV file to write"},
     .build = BuildCertificationReport},
    {.id = ReportId::Attendance,
     .key = "attendance",
     .title = "Individual attendance",
     .menu = {"View or Print Individual &Attendance", "mnuAttendance"},
     .fileBase = "ATTEND",
     .view = {.caption = "ISO-9000 ESD Attendance Report   ", .stamped = true, .macroName = "Attend.bat"},
     .prompts = {P::AttendanceEmployee, P::Year},
     .readsEmployees = true,
     .writeErrors = kReportFileErrors,
     .build = BuildAttendanceReport},
    {.id = ReportId::Vacation,
     .key = "vacation",
     .title = "Monthly vacation",
     .menu = {"View or Print Monthly &Vacation", "mnuVacation"},
     .fileBase = "VACATION",
     .view = {.caption = "ISO-9000 ESD Protection Monthly Vacation", .macroName = "Vacation.bat"},
     .scheduleKeyword = "Vacation",
     .prompts = {P::Month, P::WorkGroup, P::Employee},
     .readsEmployees = true,
     .writeErrors = {" Error opening vacation report file to write",
                     " Error opening vacation report .CSV file to write"},
     .build = BuildVacationReport},
    {.id = ReportId::Tester,
     .key = "tester",
     .title = "Tests since last good verification",
     .menu = {"View or Print &Tests since last good verification", "mnuTesterReport"},
     .fileBase = "TESTER",
     .view = {.caption = "ISO-9000 ESD Protection Tests Since Last Good Verification   ",
              .stamped = true,
              .macroName = "Tester.bat"},
     .writeErrors = {" Error opening tester report file to write", " Error opening tester report .CSV file to write"},
     .build = BuildTesterReport},
};

}  // namespace

// The span views the static table without copying it and takes its length from the array, so a row
// added there is included with no count to update. It stays valid for the life of the program.
std::span<const ReportDefinition> ReportCatalogue() {
    return kReports;
}

// The id's numeric value is used directly as the row index: Twice is the fifth row, so its value
// has to be 4. Rows and enumerators must therefore be moved together, or a caller silently gets
// another report's definition. The index is not range-checked, so the id must be one that has a
// row.
const ReportDefinition& ReportDefinitionOf(ReportId id) {
    return ReportCatalogue()[static_cast<size_t>(id)];
}

// Finds a row by its exact, case-sensitive key: "twice" passes four rows and returns the fifth,
// while "Twice" finds none. The pointer refers to the static table, so the caller must not free it
// and may keep it.
const ReportDefinition* FindReportDefinition(std::string_view key) {
    for (const ReportDefinition& report : ReportCatalogue()) {
        // The first match wins, so two rows with the same key would leave the later one
        // unreachable from here; keys have to stay unique.
        if (key == report.key) return &report;
    }
    // An unknown or empty key ends here, as every row has a non-empty key; callers must test for
    // null before using the result.
    return nullptr;
}

}  // namespace tribolog
