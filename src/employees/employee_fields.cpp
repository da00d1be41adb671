/*
 * Converts a record to the text values of its kept columns and finds a column's position by name.
 */
#include "employees/employee_fields.h"

#include "base/number_format.h"
#include "base/text_codec.h"
#include "employees/employee_file.h"

namespace tribolog {

// The values must stand in the order of kEmployeeFieldNames, since they are matched to the names
// by position alone. A limit of 0.75 becomes 000.75, and a negative one -1.00.
EmployeeFieldValues EmployeeFieldValuesOf(const EmployeeRecord& r) {
    return {Cp1252ToVisibleUtf8(r.Id),       Cp1252ToVisibleUtf8(r.Badge),   FormatLimitValue(r.WristMin),
            FormatLimitValue(r.WristMax),    FormatLimitValue(r.FootMin),    FormatLimitValue(r.FootMax),
            std::to_string(r.WristRequired), std::to_string(r.FootRequired), Cp1252ToVisibleUtf8(r.LeaveStatus),
            FormatMdyDate(r.StatusStart),    FormatMdyDate(r.StatusStop),    Cp1252ToVisibleUtf8(r.CertType),
            FormatMdyDate(r.CertExpiration), FormatWhole(r.CertWarning)};
}

int EmployeeFieldIndex(const std::string& name) {
    for (size_t i = 0; i < kEmployeeFieldNames.size(); ++i) {
        if (name == kEmployeeFieldNames[i]) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace tribolog
