// db init / ship / import / sync-names / status: the plant's tests and employees in PostgreSQL, for the central
// folder's cron jobs and for loading history. Every command needs [database] in SITE.INI.
#include <string>

#include "base/file_util.h"
#include "cli_command.h"
#include "database/database_settings.h"
#include "database/employee_change_shipping.h"
#include "database/employee_sync.h"
#include "database/pg_connection.h"
#include "database/schema_migrations.h"
#include "database/test_shipping.h"
#include "database/tester_verification_shipping.h"
#include "employees/employee_file.h"
#include "station/employee_change_log.h"
#include "station/test_queue.h"
#include "testing/tester_register.h"

namespace tribolog::cli {

namespace {

// The program named on the change rows of db sync-names: changes found in the file that no program queued.
constexpr const char* kHandEditProgram = "outside Tribolog (found by tribolog-cli db sync-names)";

// The settings and an open connection, or the reason shown and kFailed.
struct DbSession {
    DatabaseSettings settings;
    PgConnection db;
    int status = kDone;
};

bool Open(CliInvocation& inv, DbSession& session, bool connect = true) {
    session.settings = LoadDatabaseSettings(inv.station.site, inv.station.config.AppDir);
    std::string problem = session.settings.problem;
    if (problem.empty() && connect) session.db.Connect(session.settings, problem);
    if (problem.empty()) return true;
    inv.station.ui.ShowMessageBox(problem);
    session.status = kFailed;
    return false;
}

int DbInit(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("db init takes no arguments");
    DbSession session;
    if (!Open(inv, session)) return session.status;
    std::string problem;
    const int version = MigrateSchema(session.db, problem);
    if (version < 0) {
        inv.station.ui.ShowMessageBox(problem);
        return kFailed;
    }
    inv.PrintLine("SchemaVersion=" + std::to_string(version));
    return kDone;
}

int DbShip(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("db ship takes no arguments");
    DbSession session;
    if (!Open(inv, session)) return session.status;
    TestQueue queue(inv.station.config.AppDir);
    SendCount count;
    std::string problem;
    bool ok = ShipQueue(session.db, session.settings, queue, true, count, problem) &&
              ShipEmployeeChanges(session.db, session.settings,
                                  TestQueue(inv.station.config.AppDir, kEmployeeChangeQueueFiles), true, problem);
    const std::string& log = inv.station.config.LogPath;
    if (ok && FileExists(ResolvePath(log))) ok = ShipLogFile(session.db, session.settings, log, count, problem);
    long verifications = 0;
    if (ok) ok = ShipTesterLog(session.db, session.settings, TesterLogPath(inv.station.config), verifications, problem);
    if (ok) return kDone;
    inv.station.ui.ShowMessageBox(problem);
    return kFailed;
}

int DbImport(CliInvocation& inv) {
    const std::vector<std::string> files = inv.Positionals({});
    if (files.empty()) return UsageError("db import needs at least one log file");
    DbSession session;
    if (!Open(inv, session)) return session.status;
    // Logs of other stations and of the central folder: which tester measured them is not known here.
    session.settings.testerId.clear();
    SendCount count;
    for (const std::string& file : files) {
        std::string problem;
        if (!ShipLogFile(session.db, session.settings, file, count, problem)) {
            inv.station.ui.ShowMessageBox(problem);
            return kFailed;
        }
    }
    inv.PrintLine("Imported=" + std::to_string(count.sent) + " Skipped=" + std::to_string(count.skipped));
    return kDone;
}

int DbSyncNames(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("db sync-names takes no arguments");
    DbSession session;
    if (!Open(inv, session, false)) return session.status;
    StationContext& station = inv.station;
    // A file that cannot be read whole is never mirrored: the database would lose the employees not read.
    if (!LoadEmployeeFile(station.config, station.employees, station.ui, station.clock)) return kFailed;
    std::string problem;
    if (!session.db.Connect(session.settings, problem)) {
        station.ui.ShowMessageBox(problem);
        return kFailed;
    }
    // The changes the programs queued go first, each named after its program; what differs after them was changed
    // outside the programs.
    if (!ShipEmployeeChanges(session.db, session.settings, TestQueue(station.config.AppDir, kEmployeeChangeQueueFiles),
                             true, problem)) {
        station.ui.ShowMessageBox(problem);
        return kFailed;
    }
    const long changed = SyncEmployees(session.db, session.settings, station.employees, kHandEditProgram, problem);
    if (changed < 0) {
        station.ui.ShowMessageBox(problem);
        return kFailed;
    }
    inv.PrintLine("Changed=" + std::to_string(changed));
    return kDone;
}

int DbStatus(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("db status takes no arguments");
    DbSession session;
    if (!Open(inv, session, false)) return session.status;
    inv.PrintLine("Url=" + session.settings.url);
    std::string problem;
    int version = -1;
    if (session.db.Connect(session.settings, problem)) version = SchemaVersion(session.db);
    inv.PrintLine("SchemaVersion=" + (version < 0 ? std::string() : std::to_string(version)));
    inv.PrintLine("Queued=" + std::to_string(TestQueue(inv.station.config.AppDir).Count()));
    if (problem.empty()) return kDone;
    inv.station.ui.ShowMessageBox(problem);
    return kFailed;
}

}  // namespace

TRIBOLOG_CLI_COMMAND("db init", "db init", DbInit);
TRIBOLOG_CLI_COMMAND("db ship", "db ship", DbShip);
TRIBOLOG_CLI_COMMAND("db import", "db import FILE...", DbImport);
TRIBOLOG_CLI_COMMAND("db sync-names", "db sync-names", DbSyncNames);
TRIBOLOG_CLI_COMMAND("db status", "db status", DbStatus);

}  // namespace tribolog::cli
