#pragma once
// One employee as most tests need him: his name in both forms, an ID, the usual limits (.75 to 10 megohms at the
// wrist, .75 to 35 at the heels), both straps required and a certificate valid until 2030. A test sets on the
// returned record what its case is about.

#include <string>

#include "station/employee_record.h"

namespace tribolog::test {

inline EmployeeRecord TestEmployee(const std::string& last = "Doe", const std::string& first = "Jane",
                                   const std::string& id = "ESD-1234") {
    EmployeeRecord e;
    e.LastName = last;
    e.FirstName = first;
    e.FullName = last + ", " + first;
    e.Id = id;
    e.WristMin = 0.75f;
    e.WristMax = 10;
    e.FootMin = 0.75f;
    e.FootMax = 35;
    e.WristRequired = -1;
    e.FootRequired = -1;
    e.CertExpiration = {2030, 1, 1};
    return e;
}

}  // namespace tribolog::test
