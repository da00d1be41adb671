#include "database/pg_connection.h"

#include <poll.h>

#include <cerrno>

#include "base/text_util.h"
#include "database/libpq_library.h"

namespace tribolog {

namespace {

// How much longer than the server's statement timeout a bounded statement waits for its answer.
constexpr std::chrono::milliseconds kAnswerMargin{2000};

// libpq's text as one line for stderr: each line end, with the tab and blanks that indent the line after it,
// becomes one blank.
std::string OneLine(std::string_view message) {
    std::string text;
    bool joining = false;
    for (char c : TrimView(message)) {
        if (c == '\n' || c == '\r' || c == '\t') {
            while (!text.empty() && text.back() == ' ') text.pop_back();
            text += ' ';
            joining = true;
        } else if (!(joining && c == ' ')) {
            text += c;
            joining = false;
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string ConnectionError(const pq::Functions& pq, pg_conn* conn) {
    return conn ? OneLine(pq.errorMessage(conn)) : "out of memory";
}

}  // namespace

bool RefusedForItsValues(const PgResult& result) {
    if (result.ok || result.sqlState.size() != 5) return false;
    const std::string_view group = std::string_view(result.sqlState).substr(0, 2);
    // 22 data exception, 23 integrity constraint, 54 program limit (an index row too large), P0 a trigger's
    // RAISE.
    return group == "22" || group == "23" || group == "54" || group == "P0";
}

PgConnection::~PgConnection() {
    Close();
}

void PgConnection::Close() {
    // A connection that failed to open still has an object to free, so the test is on conn_, not
    // on Connected().
    if (conn_) pq_->finish(conn_);
    conn_ = nullptr;
}

bool PgConnection::Connected() const {
    return conn_ && pq_->status(conn_) == CONNECTION_OK;
}

Result<void> PgConnection::Connect(const DatabaseSettings& settings) {
    return Connect(settings, std::chrono::milliseconds(0));
}

Result<void> PgConnection::Connect(const DatabaseSettings& settings, std::chrono::milliseconds statementTimeout) {
    Close();
    answerWait_ = std::chrono::milliseconds(0);
    const Result<const pq::Functions*> library = pq::Library();
    if (!library) {
        pq_ = nullptr;
        return Failure{library.Message()};
    }
    pq_ = library.Value();
    // The URL may be a whole connection string, expanded from dbname=: what it sets itself overrides the
    // defaults before it (an unreachable server is given up after a few seconds, the queue keeps the tests); the
    // password comes from its file, after it.
    const std::string options = "-c statement_timeout=" + std::to_string(statementTimeout.count());
    std::vector<const char*> keywords = {"connect_timeout", "fallback_application_name"};
    std::vector<const char*> values = {"5", "tribolog"};
    if (statementTimeout.count() > 0) {
        keywords.push_back("options");
        values.push_back(options.c_str());
    }
    keywords.push_back("dbname");
    values.push_back(settings.url.c_str());
    if (!settings.password.empty()) {
        keywords.push_back("password");
        values.push_back(settings.password.c_str());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = pq_->connectdbParams(keywords.data(), values.data(), 1);
    if (Connected()) {
        // Names travel as UTF-8 whatever the server's or the client's locale.
        pq_->setClientEncoding(conn_, "UTF8");
        if (statementTimeout.count() > 0) {
            // The timeout the server applies (the URL may set its own); none set means the one asked for.
            answerWait_ = statementTimeout + kAnswerMargin;
            const std::atomic<bool> never{false};
            PgResult set = ExecBounded(
                "SELECT (extract(epoch FROM current_setting('statement_timeout')::interval) * 1000)::bigint", {},
                never);
            if (!set.ok || set.rows.empty()) {
                Close();
                return Failure{"the database cannot answer: " + set.error};
            }
            const long long serverMs = std::stoll(set.rows[0][0]);
            answerWait_ = std::chrono::milliseconds(serverMs > 0 ? serverMs : statementTimeout.count()) + kAnswerMargin;
        }
        return {};
    }
    const std::string reason = ConnectionError(*pq_, conn_);
    Close();
    return Failure{"the database cannot be reached: " + reason};
}

PgResult PgConnection::Finish(pg_result* result) {
    PgResult out;
    const ExecStatusType status = result ? pq_->resultStatus(result) : PGRES_FATAL_ERROR;
    out.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!out.ok) {
        out.error = ConnectionError(*pq_, conn_);
        if (result && pq_->resultErrorMessage(result)[0]) out.error = OneLine(pq_->resultErrorMessage(result));
        const char* state = result ? pq_->resultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const char* primary = result ? pq_->resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        if (state) out.sqlState = state;
        out.reason = primary ? OneLine(primary) : out.error;
    }
    if (result && status == PGRES_TUPLES_OK) {
        const int rows = pq_->ntuples(result), columns = pq_->nfields(result);
        out.rows.reserve(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < columns; ++c) row.emplace_back(pq_->getvalue(result, r, c));
            out.rows.push_back(std::move(row));
        }
    }
    if (result && out.ok) {
        const char* affected = pq_->cmdTuples(result);
        out.affected = affected && *affected ? std::stol(affected) : 0;
    }
    if (result) pq_->clear(result);
    return out;
}

PgResult PgConnection::Exec(const std::string& sql, const std::vector<std::string>& params) {
    if (!conn_) return {false, "not connected", {}, 0, {}, {}};
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& p : params) {
        // libpq takes a text parameter up to its first NUL: the value would be stored cut short.
        if (p.find('\0') != std::string::npos) {
            const char* text = "a value holds a NUL byte";
            return {false, text, {}, 0, "22021", text};
        }
        values.push_back(p.c_str());
        lengths.push_back(static_cast<int>(p.size()));
    }
    return Finish(pq_->execParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                  lengths.data(), nullptr, 0));
}

PgResult PgConnection::ExecBounded(const std::string& sql, const std::vector<std::string>& params,
                                   const std::atomic<bool>& stop) {
    if (!conn_) return {false, "not connected", {}, 0, {}, {}};
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& p : params) {
        values.push_back(p.c_str());
        lengths.push_back(static_cast<int>(p.size()));
    }
    if (pq_->sendQueryParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                             lengths.data(), nullptr, 0) != 1) {
        return Finish(nullptr);
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + answerWait_;
    PgResult out{true, {}, {}, 0, {}, {}};
    for (;;) {
        while (pq_->isBusy(conn_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (stop || (answerWait_.count() > 0 && left.count() <= 0)) {
                // A server that does not answer is left: nothing more is sent on this connection.
                const std::string why =
                    stop ? "the program is stopping"
                         : "the database did not answer within " + std::to_string(answerWait_.count() / 1000) + " s";
                Close();
                PgResult given;
                given.error = why;
                given.gaveUp = true;
                return given;
            }
            // Looked at four times a second, so a stop is seen at once.
            pollfd p{pq_->socket(conn_), POLLIN, 0};
            const long slice = answerWait_.count() > 0 ? std::min<long>(left.count(), 250) : 250;
            if (::poll(&p, 1, static_cast<int>(slice)) < 0 && errno != EINTR) return Finish(nullptr);
            if (pq_->consumeInput(conn_) != 1) return Finish(nullptr);
        }
        pg_result* result = pq_->getResult(conn_);
        if (!result) break;
        PgResult part = Finish(result);
        // The first error stands; otherwise the last statement's rows.
        if (out.ok) out = std::move(part);
    }
    return out;
}

PgResult PgConnection::ExecScript(const std::string& sql) {
    if (!conn_) return {false, "not connected", {}, 0, {}, {}};
    return Finish(pq_->exec(conn_, sql.c_str()));
}

PgResult PgConnection::CopyIn(const std::string& copySql, std::string_view data) {
    if (!conn_) return {false, "not connected", {}, 0, {}, {}};
    pg_result* start = pq_->exec(conn_, copySql.c_str());
    if (!start || pq_->resultStatus(start) != PGRES_COPY_IN) return Finish(start);
    pq_->clear(start);
    constexpr size_t kBlock = 1 << 20;
    bool sent = true;
    for (size_t pos = 0; sent && pos < data.size(); pos += kBlock) {
        const size_t size = std::min(kBlock, data.size() - pos);
        sent = pq_->putCopyData(conn_, data.data() + pos, static_cast<int>(size)) == 1;
    }
    if (pq_->putCopyEnd(conn_, sent ? nullptr : "the rows could not be sent") != 1) {
        return {false, ConnectionError(*pq_, conn_), {}, 0, {}, {}};
    }
    PgResult last{true, {}, {}, 0, {}, {}};
    while (pg_result* result = pq_->getResult(conn_)) {
        PgResult part = Finish(result);
        if (!part.ok) last = part;
    }
    return last;
}

}  // namespace tribolog
