#pragma once
// An employee's fields as a person reads them where changes of his record are shown: the field in words ("Wrist
// low limit") and its value as the employee editor shows it ("DipSw", "0.75", a date in the locale's order), and
// the one change row that records an employee's first appearance, with the values he started with.

#include <string>
#include <string_view>

#include "employees/employee_fields.h"

namespace tribolog {

class DateFormats;

// The field of the change row that records an employee's first appearance in the database.
inline constexpr const char* kEmployeeCreatedField = "created";

// The field (a column name of kEmployeeFieldNames, or kEmployeeCreatedField) in words; another text as it is.
std::string EmployeeFieldLabel(std::string_view field);
// A stored value of `field` as the editor shows it; a value that is not of the field's form, as it is.
std::string EmployeeFieldShown(std::string_view field, const std::string& value, const DateFormats& formats);

// The new value of the created row: each field as "column=value", joined by "; ".
std::string EmployeeCreatedValues(const EmployeeFieldValues& values);
// That value in words ("ID ESD-1, Badge 1, Wrist low limit DipSw, ..."); another text as it is.
std::string EmployeeCreatedValuesShown(const std::string& values, const DateFormats& formats);

}  // namespace tribolog
