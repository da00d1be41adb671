// names rewrite: the employee file read and written back as the station writes it, which also turns passwords
// left in clear text by earlier versions into their hashed form.
#include "cli_command.h"
#include "employees/employee_file.h"

namespace tribolog::cli {

namespace {

int NamesRewrite(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("names rewrite takes no arguments");
    StationContext& station = inv.station;
    // A file that cannot be read is never replaced by what little was read of it.
    if (!LoadEmployeeFile(station.config, station.employees, station.ui, station.clock)) return kFailed;
    if (!SaveEmployeeFile(station.config, station.employees, station.ui)) return kFailed;
    return inv.FailureShown() ? kFailed : kDone;
}

}  // namespace

TRIBOLOG_CLI_COMMAND("names rewrite", "names rewrite", NamesRewrite);

}  // namespace tribolog::cli
