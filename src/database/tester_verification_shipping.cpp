/*
 * Copies the tester's verification lines, and which tester the station uses now, into the database
 * in a single transaction. The station's tester is written first, then each line that parses
 * becomes one insert, and a failure on the way rolls all of it back. The shipper wraps this for
 * repeated calls: it compares the file's stamp with the one of the last successful send and
 * returns early when they match.
 */
#include "database/tester_verification_shipping.h"

#include "base/calendar.h"
#include "base/file_util.h"
#include "base/number_format.h"
#include "base/text_codec.h"
#include "database/pg_connection.h"
#include "testing/tester_register.h"

namespace tribolog {

namespace {

// The station's tester as the company view shows it; a station that registers none any more is forgotten.
PgResult RecordStationTester(PgConnection& db, const DatabaseSettings& settings) {
    // An empty tester ID deletes the station's row. Otherwise the row is inserted or, when plant
    // and station have one, overwritten, so a station has one tester at a time.
    if (settings.testerId.empty()) {
        return db.Exec("DELETE FROM tribolog_store.station_testers WHERE plant = $1 AND station = $2",
                       {Cp1252ToUtf8(settings.plant), Cp1252ToUtf8(settings.station)});
    }
    return db.Exec(
        "INSERT INTO tribolog_store.station_testers (plant, station, tester_id, verify_every_days) VALUES ($1, $2, "
        "$3, $4::integer) ON CONFLICT (plant, station) DO UPDATE SET tester_id = EXCLUDED.tester_id, "
        "verify_every_days = EXCLUDED.verify_every_days, updated_at = now()",
        {Cp1252ToUtf8(settings.plant), Cp1252ToUtf8(settings.station), Cp1252ToUtf8(settings.testerId),
         FormatWhole(settings.testerVerifyEveryDays)});
}

}  // namespace

Result<long> ShipTesterLog(PgConnection& db, const DatabaseSettings& settings, const std::string& path) {
    // Ends the transaction and turns the database's error into the failure text. The error is read
    // from the step that failed, not from the ROLLBACK.
    auto fail = [&](const PgResult& result) -> Result<long> {
        db.Exec("ROLLBACK");
        return Failure{"the tester's verifications cannot be sent to the database: " + result.error};
    };
    long sent = 0;
    PgResult step = db.Exec("BEGIN");
    if (!step.ok) return fail(step);
    if (!(step = RecordStationTester(db, settings)).ok) return fail(step);
    const std::string resolved = ResolvePath(path);
    LineReader reader(resolved);
    // Only a file that exists but does not open is a failure. A missing one skips the loop, and
    // the station's tester is still committed with 0 rows sent.
    if (FileExists(resolved) && !reader.IsOpen()) {
        db.Exec("ROLLBACK");
        return Failure{"the tester's verifications cannot be read from " + path};
    }
    std::string_view line;
    while (reader.IsOpen() && reader.Next(line)) {
        auto v = ParseTesterVerification(line);
        // Lines that do not parse as a verification are passed over without ending the send.
        if (!v) continue;
        std::string checks;
        // Joins the points into one text, "; " between them: jack, megohms, expected verdict,
        // measured value, verdict and PASS or FAIL for each.
        for (const PointCheck& p : v->points) {
            if (!checks.empty()) checks += "; ";
            checks += std::string(JackName(p.point.jack)) + " " + p.point.megohmsText + " " +
                      VerdictName(p.point.expected) + " " + p.measured + " " + p.verdict + " " +
                      (p.passed ? "PASS" : "FAIL");
        }
        // The plant comes from the settings, but station and tester come from the line itself, so
        // an old line keeps the tester it was written for.
        step = db.Exec(
            "INSERT INTO tribolog_store.tester_verification_rows (plant, station, tester_id, verified_at, verified_by, "
            "passed, points, point_checks, note, line) VALUES ($1, $2, $3, $4::timestamp, $5, $6::boolean, "
            "$7::integer, $8, $9, $10) ON CONFLICT DO NOTHING",
            {Cp1252ToUtf8(settings.plant), Cp1252ToUtf8(v->station), Cp1252ToUtf8(v->testerId),
             FormatIsoDateTime(v->at), Cp1252ToUtf8(v->by), v->passed ? "true" : "false",
             FormatWhole(static_cast<long>(v->points.size())), Cp1252ToUtf8(checks), Cp1252ToUtf8(v->note),
             Cp1252ToUtf8(line)});
        if (!step.ok) return fail(step);
        // A line skipped by ON CONFLICT affects 0 rows, so `sent` counts only rows added.
        sent += step.affected;
    }
    // A read error also ends the loop, so it must be told from the end of the file before COMMIT;
    // otherwise part of the file would be committed as a success.
    if (reader.Failed()) {
        db.Exec("ROLLBACK");
        return Failure{"the tester's verifications cannot be read from " + path};
    }
    step = db.Exec("COMMIT");
    if (!step.ok) return fail(step);
    return sent;
}

Result<void> TesterLogShipper::Ship(PgConnection& db, const DatabaseSettings& settings) {
    if (settings.testerLogPath.empty()) return {};
    // The stamp is taken before the file is read: a line added during the send changes the file's
    // stamp, and the next call sends again. A missing file has the stamp "none", so it too is
    // handled once and not on every call.
    const std::string stamp = FileStamp(ResolvePath(settings.testerLogPath)).value_or("none");
    if (sentStamp_ == stamp) return {};
    if (const Result<long> sent = ShipTesterLog(db, settings, settings.testerLogPath); !sent)
        return Failure{sent.Message()};
    // Set only after a successful send, so a failed one is tried again on the next call.
    sentStamp_ = stamp;
    return {};
}

}  // namespace tribolog
