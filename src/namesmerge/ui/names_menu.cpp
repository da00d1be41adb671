/*
 * Runs the sort, merge and send of the employee file for the station program. The sort and the
 * modal merge end by loading the file again into station.employees, while the send and the
 * modeless window take a const station and reload nothing. Both ways of opening the merge window
 * take their folder and change log from OptionsFor.
 */
#include "namesmerge/ui/names_menu.h"

#include "employees/employee_file.h"
#include "employees/employee_maintenance.h"
#include "namesmerge/ui/names_merge_window.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

NamesMergeOptions OptionsFor(const StationContext& station) {
    NamesMergeOptions options;
    options.workDir = station.config.AppDir;
    options.changeLog = station.employees.changeLog;  // named after the station program
    return options;
}

}  // namespace

std::string SortNamesMenu(StationContext& station, QWidget* parent) {
    const SortedEmployees sorted = SortEmployeeFile(station.config, station.employees, station.ui);
    // Done even when the sort was not.
    LoadEmployeeFile(station.config, station.employees, station.ui, station.clock);
    return sorted ? SortSummary(sorted) : std::string();
}

void GetNamesMenu(StationContext& station, QWidget* parent) {
    {
        NamesMergeWindow form(NamesMergeWindow::Variant::Station, station.ui, OptionsFor(station), parent);
        form.exec();
    }
    // Reached only after exec() has returned and the form is destroyed, so the table is read once
    // the window has closed.
    LoadEmployeeFile(station.config, station.employees, station.ui, station.clock);
}

std::string SendNamesMenu(const StationContext& station, QWidget* parent) {
    if (!station.ui.AskYesNo("Are you sure you want to send the user information in the server Names.txt file to all "
                             "the test stations?")) {
        return {};
    }
    const SentEmployees sent = DistributeEmployeeFile(station.config.AppDir, station.ui);
    if (!sent.Attempted()) return {};
    return SendSummary(sent);
}

NamesMergeWindow* ShowNamesWindowModeless(const StationContext& station, QWidget* parent) {
    // The window keeps a reference to station.ui, which must outlive it; the returned pointer
    // dangles once the window has closed.
    auto* form = new NamesMergeWindow(NamesMergeWindow::Variant::Station, station.ui, OptionsFor(station), parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setModal(false);
    form->show();
    return form;
}

}  // namespace tribolog
