#pragma once
// The PostgreSQL client library, loaded when a program first needs the database. A report, a merge or a station
// without a database never meets it, and so starts without libpq and the twenty-odd libraries it brings in (its TLS,
// Kerberos and LDAP), which took a command most of its start-up time.

#include <libpq-fe.h>

#include <string>

#include "base/result.h"

namespace tribolog::pq {

// The library's functions this program calls.
struct Functions {
    decltype(&::PQconnectdbParams) connectdbParams;
    decltype(&::PQstatus) status;
    decltype(&::PQfinish) finish;
    decltype(&::PQerrorMessage) errorMessage;
    decltype(&::PQsetClientEncoding) setClientEncoding;
    decltype(&::PQexec) exec;
    decltype(&::PQexecParams) execParams;
    decltype(&::PQresultStatus) resultStatus;
    decltype(&::PQresultErrorMessage) resultErrorMessage;
    decltype(&::PQresultErrorField) resultErrorField;
    decltype(&::PQntuples) ntuples;
    decltype(&::PQnfields) nfields;
    decltype(&::PQgetvalue) getvalue;
    decltype(&::PQcmdTuples) cmdTuples;
    decltype(&::PQclear) clear;
    decltype(&::PQputCopyData) putCopyData;
    decltype(&::PQputCopyEnd) putCopyEnd;
    decltype(&::PQgetResult) getResult;
    decltype(&::PQconninfoParse) conninfoParse;
    decltype(&::PQconninfoFree) conninfoFree;
    decltype(&::PQfreemem) freemem;
    decltype(&::PQsendQueryParams) sendQueryParams;
    decltype(&::PQsocket) socket;
    decltype(&::PQconsumeInput) consumeInput;
    decltype(&::PQisBusy) isBusy;
};

// The functions, loading the library on the first call (once, for every thread); a failure says why it cannot
// be loaded.
Result<const Functions*> Library();

}  // namespace tribolog::pq
