// db init / ship / import / sync-names / status / verify: the plant's tests and employees in PostgreSQL, for the
// central folder's cron jobs, for loading history and for the auditor. Every command needs [database] in SITE.INI.
#include <string>

#include "base/file_util.h"
#include "base/text_codec.h"
#include "cli_command.h"
#include "database/database_settings.h"
#include "database/employee_change_shipping.h"
#include "database/employee_sync.h"
#include "database/log_shipping.h"
#include "database/log_verification.h"
#include "database/pg_connection.h"
#include "database/reader_role.h"
#include "database/rejected_lines.h"
#include "database/schema_migrations.h"
#include "database/tester_verification_shipping.h"
#include "employees/employee_file.h"
#include "station/employee_change_log.h"
#include "station/record_queue.h"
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

// Each line the server refused in this run, once, on stderr.
void ShowRefused(CliInvocation& inv, const RejectedLines& rejected) {
    for (const std::string& notice : rejected.Notices()) inv.station.ui.ShowMessageBox(Utf8ToCp1252(notice));
}

bool Open(CliInvocation& inv, DbSession& session, bool connect = true) {
    session.settings = LoadDatabaseSettings(inv.station.site, inv.station.config.AppDir);
    std::string problem = session.settings.problem;
    if (problem.empty() && connect) problem = session.db.Connect(session.settings).Message();
    if (problem.empty()) return true;
    inv.station.ui.ShowMessageBox(problem);
    session.status = kFailed;
    return false;
}

int DbInit(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("db init takes no arguments");
    DbSession session;
    if (!Open(inv, session)) return session.status;
    const Result<int> version = MigrateSchema(session.db);
    if (!version) {
        inv.station.ui.ShowMessageBox(version.Message());
        return kFailed;
    }
    inv.PrintLine("SchemaVersion=" + std::to_string(*version));
    // The reporting role is a matter of the database's administrator where this login may not make roles: said,
    // and the schema stays usable without it.
    const Result<std::string> reader = GrantReaderRole(session.db);
    if (!reader) {
        inv.station.ui.ShowMessageBox(reader.Message());
        return kFailed;
    }
    if (!reader->empty()) inv.station.ui.ShowMessageBox(*reader);
    return kDone;
}

int DbShip(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("db ship takes no arguments");
    DbSession session;
    if (!Open(inv, session)) return session.status;
    RecordQueue queue(inv.station.config.AppDir);
    RejectedLines rejected(inv.station.config.AppDir);
    SendCount count;
    Result<void> shipped = ShipQueue(session.db, session.settings, queue, true, rejected, count);
    if (shipped) {
        shipped =
            ShipEmployeeChanges(session.db, session.settings,
                                RecordQueue(inv.station.config.AppDir, kEmployeeChangeQueueFiles), true, rejected);
    }
    const std::string& log = inv.station.config.LogPath;
    if (shipped && FileExists(ResolvePath(log)))
        shipped = ShipLogFile(session.db, session.settings, log, rejected, count, true);
    if (shipped) {
        const Result<long> verified = ShipTesterLog(session.db, session.settings, TesterLogPath(inv.station.config));
        if (!verified) shipped = Failure{verified.Message()};
    }
    ShowRefused(inv, rejected);
    if (!shipped) {
        inv.station.ui.ShowMessageBox(shipped.Message());
        return kFailed;
    }
    // Refused lines are kept in DbRejected.txt and counted; the others are in, so the delivery did its work.
    inv.PrintLine("Shipped=" + std::to_string(count.sent) + " Rejected=" + std::to_string(rejected.Kept()));
    return kDone;
}

int DbImport(CliInvocation& inv) {
    const std::vector<std::string> files = inv.Positionals({});
    if (files.empty()) return UsageError("db import needs at least one log file");
    DbSession session;
    if (!Open(inv, session)) return session.status;
    // Logs of other stations and of the central folder: which tester measured them is not known here.
    session.settings.testerId.clear();
    SendCount count;
    RejectedLines rejected(inv.station.config.AppDir);
    for (const std::string& file : files) {
        const Result<void> imported = ShipLogFile(session.db, session.settings, file, rejected, count);
        ShowRefused(inv, rejected);
        if (!imported) {
            inv.station.ui.ShowMessageBox(imported.Message());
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
    if (const auto connected = session.db.Connect(session.settings); !connected) {
        station.ui.ShowMessageBox(connected.Message());
        return kFailed;
    }
    // The changes the programs queued go first, each named after its program; what differs after them was changed
    // outside the programs.
    RejectedLines rejected(station.config.AppDir);
    const Result<void> shipped = ShipEmployeeChanges(
        session.db, session.settings, RecordQueue(station.config.AppDir, kEmployeeChangeQueueFiles), true, rejected);
    ShowRefused(inv, rejected);
    if (!shipped) {
        station.ui.ShowMessageBox(shipped.Message());
        return kFailed;
    }
    std::vector<std::string> refused;
    const Result<long> changed =
        SyncEmployees(session.db, session.settings, station.employees, kHandEditProgram, refused);
    if (!changed) {
        station.ui.ShowMessageBox(changed.Message());
        return kFailed;
    }
    // An employee the database refused is left out and said; the others are mirrored all the same.
    for (const std::string& line : refused) station.ui.ShowMessageBox(Utf8ToCp1252(line));
    inv.PrintLine("Changed=" + std::to_string(*changed));
    return refused.empty() ? kDone : kFailed;
}

int DbStatus(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("db status takes no arguments");
    DbSession session;
    if (!Open(inv, session, false)) return session.status;
    inv.PrintLine("Url=" + session.settings.url);
    const Result<void> connected = session.db.Connect(session.settings);
    const std::string& problem = connected.Message();
    int version = -1;
    if (connected) version = SchemaVersion(session.db);
    inv.PrintLine("SchemaVersion=" + (version < 0 ? std::string() : std::to_string(version)));
    inv.PrintLine("Queued=" + std::to_string(RecordQueue(inv.station.config.AppDir).Count()));
    inv.PrintLine("Rejected=" + std::to_string(RejectedLines::Count(inv.station.config.AppDir)));
    if (problem.empty()) return kDone;
    inv.station.ui.ShowMessageBox(problem);
    return kFailed;
}

int DbVerify(CliInvocation& inv) {
    std::vector<std::string> files = inv.Positionals({});
    if (files.empty()) files.push_back(inv.station.config.LogPath);
    DbSession session;
    if (!Open(inv, session)) return session.status;
    const Result<long> differences =
        VerifyLogFiles(session.db, session.settings, files, [&](const std::string& line) { inv.PrintLine(line); });
    if (!differences) {
        inv.station.ui.ShowMessageBox(differences.Message());
        return kFailed;
    }
    inv.PrintLine("Differences=" + std::to_string(*differences));
    return *differences > 0 ? kFailed : kDone;
}

}  // namespace

TRIBOLOG_CLI_COMMAND("db init", "db init", DbInit);
TRIBOLOG_CLI_COMMAND("db ship", "db ship", DbShip);
TRIBOLOG_CLI_COMMAND("db import", "db import FILE...", DbImport);
TRIBOLOG_CLI_COMMAND("db sync-names", "db sync-names", DbSyncNames);
TRIBOLOG_CLI_COMMAND("db status", "db status", DbStatus);
TRIBOLOG_CLI_COMMAND("db verify", "db verify [FILE...]", DbVerify);

}  // namespace tribolog::cli
