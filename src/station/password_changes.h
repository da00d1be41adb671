#pragma once
// The password items of the Setup menu: changing the administrator password, changing the employee password
// that lets employees edit their own sick and vacation time, and locking the administrator again. Every prompt
// leaves its entry in EnteredPassword, as the administrator gate reads it.

namespace tribolog {

struct StationContext;

// "Change main administrator Password": the old password unless unlocked, then the new one twice; the settings
// file is written when both entries agree.
void ChangeAdministratorPassword(StationContext& station);
// "Change employee Password": the administrator password unless unlocked, then the new VacationPassword twice.
// The administrator stays unlocked afterwards.
void ChangeEmployeePassword(StationContext& station);
// "Use main administrator Password": forgets the entered password, so the administrator is locked at once.
void UseAdministratorPassword(StationContext& station);

}  // namespace tribolog
