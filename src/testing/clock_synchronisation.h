#pragma once
// Before each test the station may set its clock from the site's server: SYNCH.BAT when installed, and the
// [clock] command of SITE.INI when NET.BAT or NET.PIF marks the station as one that takes its time from a server.

namespace tribolog {

class Launcher;
struct StationContext;

// Starts what the station's folder asks for; neither is waited for.
void SynchroniseClock(const StationContext& station, Launcher& launcher);

}  // namespace tribolog
