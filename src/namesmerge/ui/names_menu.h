#pragma once
// The station program's entries into the employee file maintenance and the names merge. The caller has passed
// the administrator gate (CheckPassWord) before each menu entry.

#include <string>

class QWidget;

namespace tribolog {

struct StationContext;
class NamesMergeWindow;

// "Sort user information Names.txt file": the sort (it asks first), then the employee file is reloaded. Returns
// what was done for the status line (empty when it was not done).
std::string SortNamesMenu(StationContext& station, QWidget* parent);
// "Add new names entered from test stations": the names merge window, modal; then the employee file is reloaded.
void GetNamesMenu(StationContext& station, QWidget* parent);
// "Send user information to test stations": asks, then copies Names.txt to every station of NetList.txt. Returns
// what was done for the status line (empty when it was not asked for or there is no NetList.txt).
std::string SendNamesMenu(const StationContext& station, QWidget* parent);
// The scheduler's GetNames task: the names merge window, modeless; returns at once. The window deletes itself
// when it closes.
NamesMergeWindow* ShowNamesWindowModeless(const StationContext& station, QWidget* parent);

}  // namespace tribolog
