#pragma once
// The station program's entries into the log merge. The caller has passed the administrator gate
// (CheckPassWord) before the menu entry.

#include <string>

class QWidget;

namespace tribolog {

struct CombinerRunResult;
struct StationContext;

// "Run &Combiner": asks "Run Combiner to combine and sort all the log.txt files?" and on Yes runs the merge.
// Returns what was done for the status line (empty when it was not run).
std::string RunCombinerMenu(const StationContext& station, QWidget* parent);
// The merge in the modal LogMergeWindow (also the scheduler's Combiner task): collects every station silently in
// the program directory and returns when the window has closed: false when the merge failed.
// `run`, when given, gets what the merge did.
bool RunCombinerWindow(const StationContext& station, QWidget* parent, CombinerRunResult* run = nullptr);

}  // namespace tribolog
