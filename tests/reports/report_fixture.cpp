/*
 * Takes a report test from a request to text it can check. Make runs the report against the
 * station, and the files it leaves are cut into lines or compared with reference bytes. Station
 * and request outlive a run, so a second Make sees what the first left set.
 */
#include "reports/report_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "employees/employee_file.h"
#include "reports/report_files.h"
#include "reports/report_prompts.h"
#include "reports/report_text.h"

namespace tribolog::test {

bool ReportFixture::Make(ReportId id) {
    const ReportDefinition& report = ReportDefinitionOf(id);
    if (id == ReportId::Attendance && !GetReportYear(station.ui, station.clock.Today(), request)) return false;
    if (report.readsEmployees)
        ReloadEmployeeFileIfChanged(station.config, station.employees, station.ui, station.clock);
    BusyPointer busy(station.ui);
    const SavedReport saved =
        MakeReportFiles(report, {station.config, station.employees, station.formats, station.clock.Now()}, request);
    // The pointer is restored before the messages, so no box appears under the busy pointer; a
    // failed run still shows its messages.
    busy.Restore();
    for (const ReportMessage& message : saved.messages) station.ui.ShowMessageBox(message.text, "", message.icon);
    return saved.worked;
}

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A closing CR LF adds no empty line: "a\r\nb\r\n" gives two lines, and an empty text gives
    // none.
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF: " << text.substr(start);
            lines.push_back(text.substr(start));
            break;
        }
        EXPECT_EQ(text.substr(start, end - start).find('\n'), std::string::npos);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string ReferenceFile(const std::string& name) {
    std::ifstream in(std::string(TRIBOLOG_TEST_DATA) + "/reports/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing reference file " << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace tribolog::test
