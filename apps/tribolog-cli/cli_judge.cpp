// judge: one tester reading judged for one employee, as the test window would judge it, with the log line it
// leaves (and, with --log, appends).
#include "cli_command.h"
#include "database/database_settings.h"
#include "employees/employee_file.h"
#include "mqtt/mqtt_settings.h"
#include "station/record_queue.h"
#include "testing/log_record_writer.h"
#include "testing/reading_evaluation.h"
#include "testing/tester_signal.h"

namespace tribolog::cli {

namespace {

std::string Hex2(unsigned char byte) {
    static const char* digits = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15]};
}

int Judge(CliInvocation& inv) {
    auto employeeName = inv.Option("employee");
    std::vector<std::string> words = inv.Positionals({"employee"});
    if (!employeeName) return UsageError("judge needs --employee \"Last, First\"");
    if (words.empty()) return UsageError("judge needs the reading text");
    // An unquoted reading arrives split at its blanks; each blank of a reading is a single one.
    std::string reading;
    for (const auto& w : words) reading += (reading.empty() ? "" : " ") + w;

    StationContext& station = inv.station;
    if (!LoadEmployeeFile(station.config, station.employees, station.ui, station.clock)) return kFailed;
    const EmployeeRecord* employee = nullptr;
    for (const EmployeeRecord& row : station.employees.rows) {
        if (row.FullName == *employeeName) {
            employee = &row;
            break;
        }
    }
    if (employee == nullptr) return UsageError("no employee named \"" + *employeeName + "\"");

    TestResult r = EvaluateTesterReading(reading, *employee, station.config);
    std::string resultCode = r.ComFail ? "none" : Hex2(ResultCodeFor(r.WristStat, r.LeftStat, r.RightStat).code);
    DateTime now = station.clock.Now();
    std::string logLine = FormatTestRecord(*employee, now, r);

    inv.PrintLine("WristStat=" + r.WristStat);
    inv.PrintLine("LeftStat=" + r.LeftStat);
    inv.PrintLine("RightStat=" + r.RightStat);
    inv.PrintLine("ResultState=" + std::to_string(r.ResultState));
    inv.PrintLine("FailureBits=" + std::to_string(r.FailureBits));
    inv.PrintLine("ResultCode=" + resultCode);
    inv.PrintLine("Title=" + r.Title);
    inv.PrintLine("Text=" + r.Text);
    inv.PrintLine("Wrist=" + r.WristResult);
    inv.PrintLine("Left=" + r.LeftResult);
    inv.PrintLine("Right=" + r.RightResult);
    inv.PrintLine("WristLow=" + r.WristLowField);
    inv.PrintLine("WristHigh=" + r.WristHighField);
    inv.PrintLine("FootLow=" + r.FootLowField);
    inv.PrintLine("FootHigh=" + r.FootHighField);
    inv.PrintLine("AlsoGood=" + r.AlsoGood);
    inv.PrintLine("LogLine=" + logLine);

    if (inv.Flag("log")) {
        TestLogWriter writer;
        // With [database] the record also waits in the folder's queue, for the station's sender or db ship.
        RecordQueue queue(station.config.AppDir);
        if (LoadDatabaseSettings(station.site, station.config.AppDir).configured) writer.SetQueue(&queue);
        // With [mqtt] it waits in the MQTT outbox too, for the station's or tribolog-web's publisher.
        RecordQueue outbox(station.config.AppDir, kMqttQueueFiles);
        if (LoadMqttSettings(station.site, station.config.AppDir).configured) writer.SetEventQueue(&outbox);
        if (!writer.Append(station.config.LogPath, logLine, station.ui)) return kFailed;
    }
    return inv.FailureShown() ? kFailed : kDone;
}

}  // namespace

TRIBOLOG_CLI_COMMAND("judge", "judge --employee \"Last, First\" [--log] READING", Judge);

}  // namespace tribolog::cli
