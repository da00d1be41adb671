#include "reports/report_prompts.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "reports/report_request.h"
#include "station/date_formats.h"
#include "station/number_format.h"
#include "station/text_util.h"
#include "station/user_interface.h"

namespace tribolog {

namespace {

enum class Part { Month, Day, Year };

// The order of month, day and year in the locale's short date, found by formatting 12 October 1999.
std::vector<Part> LocaleDateOrder(const DateFormats& formats) {
    const std::string sample = formats.ShortDate(Date{1999, 10, 12});
    std::vector<Part> order;
    for (size_t i = 0; i < sample.size();) {
        if (!std::isdigit(static_cast<unsigned char>(sample[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < sample.size() && std::isdigit(static_cast<unsigned char>(sample[j]))) ++j;
        const std::string number = sample.substr(i, j - i);
        if (number == "10")
            order.push_back(Part::Month);
        else if (number == "12")
            order.push_back(Part::Day);
        else
            order.push_back(Part::Year);
        i = j;
    }
    if (order.size() != 3) return {Part::Month, Part::Day, Part::Year};
    return order;
}

}  // namespace

std::optional<Date> ConvertGeneralDate(std::string_view text, const DateFormats& formats, int currentYear) {
    std::vector<long> numbers;
    std::string_view t = TrimView(text);
    for (size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            long value = 0;
            size_t j = i;
            while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])) && j - i < 6) {
                value = value * 10 + (t[j] - '0');
                ++j;
            }
            if (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) return std::nullopt;
            numbers.push_back(value);
            i = j;
        } else if (c == '/' || c == '-' || c == '.' || c == ' ' || c == ',') {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (numbers.size() != 2 && numbers.size() != 3) return std::nullopt;
    long year = currentYear, month = 0, day = 0;
    const std::vector<Part> order = LocaleDateOrder(formats);
    size_t k = 0;
    for (Part part : order) {
        if (part == Part::Year && numbers.size() == 2) continue;
        const long v = numbers[k++];
        if (part == Part::Month)
            month = v;
        else if (part == Part::Day)
            day = v;
        else
            year = v < 100 ? 1900 + v : v;
    }
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > Date::DaysInMonth(static_cast<int>(year), static_cast<int>(month)))
        return std::nullopt;
    return Date{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

bool GetReportMonth(UserInterface& ui, const Date& today, ReportRequest& request) {
    const auto answer =
        ui.InputBox("Please enter the month number (1-12) for the report.", "Month of report", SignSpace(today.month));
    double value = answer ? std::nearbyint(LeadingNumber(*answer)) : 0.0;
    if (value < -32768) value = -32768;
    if (value > 32767) value = 32767;
    request.ReportMonth = static_cast<int>(value);
    return request.ReportMonth != 0;
}

bool GetReportWorkGroup(UserInterface& ui, ReportRequest& request) {
    const auto answer = ui.InputBox(
        "Please enter a work group designator of the employees to include in the "
        "report, or leave blank to include all employees.",
        "Work group designator", " ");
    request.ReportWorkGroup = answer.value_or("");
    if (request.ReportWorkGroup.empty()) return false;
    if (request.ReportWorkGroup == " ") request.ReportWorkGroup.clear();
    return true;
}

bool GetReportDate(UserInterface& ui, const DateFormats& formats, const Date& today, ReportRequest& request,
                   ReportDateField field) {
    std::optional<Date>& target = field == ReportDateField::Day     ? request.ReportDate
                                  : field == ReportDateField::Start ? request.ReportStartDate
                                                                    : request.ReportStopDate;
    const char* prompt = field == ReportDateField::Day ? "Please enter the date of the day to generate a report for "
                         : field == ReportDateField::Start ? "Please enter the starting date to generate a report for "
                                                           : "Please enter the stopping date to generate a report for ";
    target.reset();
    const auto answer = ui.InputBox(prompt, "Date", formats.ShortDate(today));
    if (!answer || answer->empty()) return false;
    auto date = ConvertGeneralDate(*answer, formats, today.year);
    if (!date) {
        ui.ShowMessageBox("Illegal date");
        return false;
    }
    // A conversion that reads day and month the other way round from the locale's format is put right.
    const auto probe = ConvertGeneralDate(formats.ShortDate(Date{1999, 10, 12}), formats, today.year);
    if (probe && probe->month == 12 && date->day < 13) std::swap(date->day, date->month);
    if (today.year - date->year > 30) date->year += 100;
    if (!date->IsValid()) {
        ui.ShowMessageBox("Illegal date");
        return false;
    }
    target = *date;
    return true;
}

bool AcceptEmployeeSelection(ReportRequest& request) {
    if (request.ReportEmployeeName.empty()) return false;
    if (request.ReportEmployeeName == " ") request.ReportEmployeeName.clear();
    return true;
}

}  // namespace tribolog
