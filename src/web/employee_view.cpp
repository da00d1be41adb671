/*
 * Works out the period to show and gathers one person's record, tests and trends from the station
 * folder's monitor. ReadPeriod makes the Period from typed text, and MakeEmployeeView filters the
 * tests by such a period.
 */
#include "web/employee_view.h"

#include "base/text_util.h"
#include "web/station_monitor.h"

namespace tribolog::web {

Result<Period> ReadPeriod(const std::string& fromText, const std::string& toText, const Date& today) {
    Period p{today.AddDays(-(kDefaultPeriodDays - 1)), today};
    if (!Trim(toText).empty()) {
        auto to = ParseExactDateText(Trim(toText), today.year);
        if (!to) {
            return Failure{"The end of the period is not a date month/day/year."};
        }
        p.to = *to;
        // An end given alone moves the start with it, both ends counting: a length of 10 days
        // ending on the 20th starts on the 11th. A typed start is read afterwards and replaces
        // this one.
        p.from = p.to.AddDays(-(kDefaultPeriodDays - 1));
    }
    if (!Trim(fromText).empty()) {
        auto from = ParseExactDateText(Trim(fromText), today.year);
        if (!from) {
            return Failure{"The start of the period is not a date month/day/year."};
        }
        p.from = *from;
    }
    if (p.to < p.from) {
        return Failure{"The period ends before it starts."};
    }
    return p;
}

std::optional<EmployeeView> MakeEmployeeView(const StationMonitor& monitor, const std::string& fullName,
                                             const Period& period) {
    const EmployeeTable& table = monitor.Station().employees;
    const int row = table.index.FindFullName(table.rows, fullName);
    if (row < 0) return std::nullopt;
    EmployeeView view;
    view.employee = table.rows[static_cast<size_t>(row)];
    view.period = period;
    const int person = monitor.History().FindPerson(view.employee.FullName);
    // An employee without a person in the history still gets a view, just with no tests and no
    // trends.
    if (person >= 0) {
        const std::vector<LoggedTest>& all = monitor.History().Tests(person);
        const long from = period.from.Serial(), to = period.to.Serial();
        for (const LoggedTest& t : all) {
            if (t.date >= from && t.date <= to) view.tests.push_back({t, {}, {}});
        }
        // Trends are taken from all his tests, whatever the period.
        view.trends = RisingTrends(all, view.employee);
    }
    return view;
}

}  // namespace tribolog::web
