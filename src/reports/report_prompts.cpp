/*
 * Puts questions to the user, turns each typed answer into a value and stores it in the caller's
 * ReportRequest. The request may already have been changed when a function returns false, so a
 * caller goes on only after true. Date answers run through ConvertGeneralDate, which only supplies
 * the locale's field order to ConvertDateInOrder, where the parsing is done.
 * AcceptEmployeeSelection asks nothing: it judges a name already in the request.
 */
#include "reports/report_prompts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "base/date_formats.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "reports/report_request.h"

namespace tribolog {

std::optional<Date> ConvertGeneralDate(std::string_view text, const DateFormats& formats, int currentYear) {
    return ConvertDateInOrder(text, formats.Order(), currentYear);
}

std::optional<Date> ConvertDateInOrder(std::string_view text, const std::array<DatePart, 3>& order, int currentYear) {
    std::vector<long> numbers;
    std::string_view t = TrimView(text);
    for (size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            long value = 0;
            size_t j = i;
            // Stops after six digits so the value fits the later cast to int; a seventh digit
            // refuses the whole text.
            while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])) && j - i < 6) {
                value = value * 10 + (t[j] - '0');
                ++j;
            }
            if (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) return std::nullopt;
            numbers.push_back(value);
            i = j;
        } else if (c == '/' || c == '-' || c == '.' || c == ' ' || c == ',') {
            // Separators are skipped singly, so runs and mixtures of them count as one: "3 / 15"
            // reads like "3/15".
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (numbers.size() != 2 && numbers.size() != 3) return std::nullopt;
    long year = currentYear, month = 0, day = 0;
    size_t k = 0;
    for (DatePart part : order) {
        // The year's place is passed over without taking a number. In the order year, month, day,
        // "3/15" still gives month 3 and day 15.
        if (part == DatePart::Year && numbers.size() == 2) continue;
        const long v = numbers[k++];
        if (part == DatePart::Month)
            month = v;
        else if (part == DatePart::Day)
            day = v;
        else
            year = YearFromText(static_cast<int>(v), currentYear);
    }
    // The month is checked before DaysInMonth is called with it. A 29 February typed without a
    // year is refused unless the current year is a leap year.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > Date::DaysInMonth(static_cast<int>(year), static_cast<int>(month)))
        return std::nullopt;
    return Date{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

bool GetReportMonth(UserInterface& ui, const Date& today, ReportRequest& request) {
    const auto answer =
        ui.InputBox("Please enter the month number (1-12) for the report.", "Month of report", SignSpace(today.month));
    // Cancel counts as 0. Halves go to the even number in the default rounding mode, so 2.5
    // becomes 2 and 3.5 becomes 4.
    const double value = answer ? std::nearbyint(LeadingNumber(*answer)) : 0.0;
    request.ReportMonth = std::clamp(ClampToInt(value), -32768, 32767);
    // Only 0 ends the entry; the range 1 to 12 is not tested here.
    return request.ReportMonth != 0;
}

bool GetReportYear(UserInterface& ui, const Date& today, ReportRequest& request) {
    const auto answer = ui.InputBox("Year?", "Year entry", SignSpace(today.year));
    const double number = answer ? std::nearbyint(LeadingNumber(*answer)) : 0.0;
    // The range is tested before the cast, so a number too large for an int becomes 0 and ends the
    // entry.
    request.ReportYear = number > -100000 && number < 100000 ? static_cast<int>(number) : 0;
    request.ReportMonth = request.ReportYear == 0 ? 0 : today.month;
    return request.ReportYear != 0;
}

bool GetReportWorkGroup(UserInterface& ui, ReportRequest& request) {
    const auto answer = ui.InputBox(
        "Please enter a work group designator of the employees to include in the "
        "report, or leave blank to include all employees.",
        "Work group designator", " ");
    request.ReportWorkGroup = answer.value_or("");
    // Tested before the blank is turned into an empty string, because after that step empty means
    // all work groups. Cancel arrives here as empty too.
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
    // Cleared before asking, so a cancelled or illegal answer leaves no date from an earlier
    // report.
    target.reset();
    const auto answer = ui.InputBox(prompt, "Date", formats.NumericDate(today));
    if (!answer || answer->empty()) return false;
    auto date = ConvertGeneralDate(*answer, formats, today.year);
    if (!date) {
        ui.ShowMessageBox(kIllegalDateMessage);
        return false;
    }
    target = *date;
    return true;
}

bool AcceptEmployeeSelection(ReportRequest& request) {
    // The same order as for the work group: empty has to be refused before " " becomes empty.
    if (request.ReportEmployeeName.empty()) return false;
    if (request.ReportEmployeeName == " ") request.ReportEmployeeName.clear();
    return true;
}

}  // namespace tribolog
