#pragma once
// The report entries of the station's Reports menu, in the menu's order, made from the catalogue's rows: each
// report's entry (after its print entry, where it has one), and the entire log, which nothing builds, after the
// monthly report. The menu bar is built from this list and ReportMenus runs each entry.

#include <span>

#include "reports/report_catalogue.h"

namespace tribolog {

enum class ReportMenuAction {
    Show,     // the report's prompts, the report made into its files, its file in the report window
    Print,    // the same prompts and report, then its file printed
    ShowLog,  // the entire log in the report window
};

struct ReportMenuEntry {
    ReportMenuItem item;
    ReportMenuAction action;
    const ReportDefinition* report;  // nullptr for the entire log
};

// The entire log's entry.
inline constexpr ReportMenuItem kEntireLogMenuItem = {"View or Print Entire &Log", "mnuViewLog"};

std::span<const ReportMenuEntry> ReportMenuEntries();

}  // namespace tribolog
