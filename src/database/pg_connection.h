#pragma once
// One connection to the PostgreSQL server over libpq. Statements carry their values as parameters, never inside
// the SQL text; bulk rows go through COPY.

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "database/database_settings.h"

struct pg_conn;
struct pg_result;

namespace tribolog::pq {
struct Functions;
}

namespace tribolog {

// The result of one statement: its rows as text (a NULL reads as empty), or the server's error.
struct PgResult {
    bool ok = false;
    std::string error;
    std::vector<std::vector<std::string>> rows;
    long affected = 0;     // rows inserted, updated or deleted
    std::string sqlState;  // the server's error code; empty when the connection failed or nothing was sent
    std::string reason;    // the server's primary message alone (one line), for a refused row
    bool gaveUp = false;   // ExecBounded had no answer in time (or was stopped) and closed the connection
};

// Whether the server refused the statement for the values it was given (a value it cannot take, a key or check
// it breaks, a row over a limit, a trigger's refusal), as opposed to a lost connection, a busy or full server or a
// wrong schema: rows refused so are set aside, the others are tried again later.
bool RefusedForItsValues(const PgResult& result);

class PgConnection {
public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Connects with the settings' URL and password (waiting at most a few seconds for the server); a failure
    // says why, and never holds the password.
    Result<void> Connect(const DatabaseSettings& settings);
    // The same, for a program that must answer its own users while the server may hang: the server ends each
    // statement after `statementTimeout` (unless the URL sets its own statement_timeout in options=), and
    // ExecBounded waits for an answer that long and two seconds more.
    Result<void> Connect(const DatabaseSettings& settings, std::chrono::milliseconds statementTimeout);
    bool Connected() const;
    void Close();

    // One statement with its parameters as text ($1, $2, ...). A parameter holding a NUL byte (which text in the
    // database cannot hold) is refused like a value the server refuses, never cut short at it.
    PgResult Exec(const std::string& sql, const std::vector<std::string>& params = {});
    // One statement as Exec runs it, but given up (the connection closed, the reason in the result's error) when no
    // answer came within the wait of the connection's statement timeout, or as soon as `stop` is set.
    PgResult ExecBounded(const std::string& sql, const std::vector<std::string>& params, const std::atomic<bool>& stop);
    // Several statements without parameters: the program's own schema scripts, never text from outside.
    PgResult ExecScript(const std::string& sql);
    // Runs `copySql` (a COPY ... FROM STDIN) and streams `data` (COPY text format) to it.
    PgResult CopyIn(const std::string& copySql, std::string_view data);

private:
    PgResult Finish(pg_result* result);
    pg_conn* conn_ = nullptr;
    std::chrono::milliseconds answerWait_{0};  // of ExecBounded; set by a Connect with a statement timeout
    const pq::Functions* pq_ = nullptr;        // set by Connect, before conn_
};

}  // namespace tribolog
