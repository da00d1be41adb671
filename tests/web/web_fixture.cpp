#include "web/web_fixture.h"

#include "base/file_util.h"
#include "employees/employee_file.h"
#include "station/settings_file.h"

namespace tribolog::test {

WebStation::WebStation(DateTime now) : TestStation(now) {
    std::string folder = dir.Path();
    folder.pop_back();
    ReadStationSettings(station, folder);  // no TRIBOLOG.INI: the defaults, every file in the folder
}

EmployeeRecord& WebStation::Add(const std::string& last, const std::string& first, const std::string& id, int wrist,
                                int foot) {
    EmployeeRecord r;
    r.LastName = last;
    r.FirstName = first;
    r.FullName = last + ", " + first;
    r.Id = id;
    r.WristRequired = wrist;
    r.FootRequired = foot;
    r.StatusStart = r.StatusStop = Date{2004, 1, 1};
    r.CertExpiration = Date{2010, 1, 1};
    rows.push_back(r);
    return rows.back();
}

void WebStation::SaveNames() {
    std::string text = NamesFileHeader();
    for (const EmployeeRecord& r : rows) text += FormatEmployeeLine(r) + "\r\n";
    ReplaceFile(dir.File("Names.txt"), text);
}

std::string WebStation::LogLine(const std::string& fullName, const std::string& id, const std::string& date,
                                const std::string& time, const std::string& results) {
    std::string name = fullName, ident = id;
    if (name.size() < 20) name.resize(20, ' ');
    if (ident.size() < 19) ident.resize(19, ' ');
    return name + ", " + ident + ", " + date + ", " + time + ", " + results + "\r\n";
}

void WebStation::Log(const std::string& fullName, const std::string& id, const std::string& date,
                     const std::string& time, const std::string& results) {
    AppendToFile(LogPath(), LogLine(fullName, id, date, time, results));
}

}  // namespace tribolog::test
