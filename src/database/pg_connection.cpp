#include "database/pg_connection.h"

#include "base/text_util.h"
#include "database/libpq_library.h"

namespace tribolog {

namespace {

std::string ConnectionError(const pq::Functions& pq, pg_conn* conn) {
    std::string text = conn ? Trim(pq.errorMessage(conn)) : "out of memory";
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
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
    if (conn_) pq_->finish(conn_);
    conn_ = nullptr;
}

bool PgConnection::Connected() const {
    return conn_ && pq_->status(conn_) == CONNECTION_OK;
}

bool PgConnection::Connect(const DatabaseSettings& settings, std::string& problem) {
    Close();
    pq_ = pq::Library(problem);
    if (!pq_) return false;
    // The URL may be a whole connection string: expand_dbname lets its own settings stand; the password comes
    // from its file, and an unreachable server is given up after a few seconds (the queue keeps the tests).
    std::vector<const char*> keywords = {"dbname", "connect_timeout", "fallback_application_name"};
    std::vector<const char*> values = {settings.url.c_str(), "5", "tribolog"};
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
        return true;
    }
    problem = "the database cannot be reached: " + ConnectionError(*pq_, conn_);
    Close();
    return false;
}

PgResult PgConnection::Finish(pg_result* result) {
    PgResult out;
    const ExecStatusType status = result ? pq_->resultStatus(result) : PGRES_FATAL_ERROR;
    out.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!out.ok) {
        out.error = ConnectionError(*pq_, conn_);
        if (result && pq_->resultErrorMessage(result)[0]) out.error = Trim(pq_->resultErrorMessage(result));
        const char* state = result ? pq_->resultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const char* primary = result ? pq_->resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        if (state) out.sqlState = state;
        out.reason = primary ? Trim(primary) : out.error;
        for (char& c : out.reason) {
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        }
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
