/*
 * Flattens the report catalogue into one menu list on the first call and returns a view of that
 * same list on every later call.
 */
#include "reports/report_menu_entries.h"

#include <vector>

namespace tribolog {

std::span<const ReportMenuEntry> ReportMenuEntries() {
    // Static because the returned span only points into this vector and must outlive the call.
    static const std::vector<ReportMenuEntry> entries = [] {
        std::vector<ReportMenuEntry> list;
        for (const ReportDefinition& report : ReportCatalogue()) {
            if (report.printMenu.caption) list.push_back({report.printMenu, ReportMenuAction::Print, &report});
            list.push_back({report.menu, ReportMenuAction::Show, &report});
            // Where the station's users have always found it.
            if (report.id == ReportId::Monthly)
                list.push_back({kEntireLogMenuItem, ReportMenuAction::ShowLog, nullptr});
        }
        return list;
    }();
    return entries;
}

}  // namespace tribolog
