#pragma once
// One employee as the employee file Names.txt holds him.

#include <string>

#include "base/calendar.h"

namespace tribolog {

inline constexpr int kAttendanceLength = 372;
inline constexpr int kEmployeeCapacity = 5001;

struct EmployeeRecord {
    std::string LastName;
    std::string FirstName = "zzz";
    std::string Id;
    std::string Badge;
    float WristMin = -1;  // megohms; not greater than 0 = automatic (the tester's DIP switches)
    float WristMax = -1;
    float FootMin = -1;
    float FootMax = -1;
    int WristRequired = -1;
    int FootRequired = 0;
    std::string LeaveStatus = "E";
    Date StatusStart;
    Date StatusStop;
    std::string CertType = "1";
    Date CertExpiration;
    std::string Attendance = std::string(kAttendanceLength, 'A');
    int CertWarning = 0;
    std::string Password;  // stored password form, empty = none
    bool UpdateFlag = false;
    std::string FullName;  // LastName + ", " + FirstName

    // The text of Id before its first "-", empty when Id has no dash.
    std::string WorkGroup() const {
        auto dash = Id.find('-');
        return dash == std::string::npos ? std::string() : Id.substr(0, dash);
    }
    // The ID number: the text of Id after its first "-", or the whole Id when it has no dash.
    std::string IdNumber() const {
        auto dash = Id.find('-');
        return dash == std::string::npos ? Id : Id.substr(dash + 1);
    }
};

}  // namespace tribolog
