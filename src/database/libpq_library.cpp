/*
 * Opens libpq at run time and looks up each function by name into one table of typed pointers. The
 * table is handed out only when every lookup succeeded, so callers need not check single pointers
 * for null.
 */
#include "database/libpq_library.h"

#include <dlfcn.h>

#include <mutex>

namespace tribolog::pq {

namespace {

// F is deduced from the table's member, which has its type from libpq-fe.h. Only the first missing
// name is kept: if PQsocket and PQisBusy are both absent, the message names PQsocket.
template <typename F>
bool Find(void* handle, const char* name, F& function, std::string& missing) {
    function = reinterpret_cast<F>(::dlsym(handle, name));
    if (!function && missing.empty()) missing = name;
    return function != nullptr;
}

Result<Functions> LoadLibrary() {
    // The run-time name of the library the program was built against; it stays loaded until the program ends.
    void* handle = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its text once read, so it is called a single time and its result kept; it
        // may be null.
        const char* reason = ::dlerror();
        return Failure{std::string("the PostgreSQL client library (libpq.so.5) cannot be loaded: ") +
                       (reason ? reason : "not found")};
    }
    Functions f{};
    std::string missing;
    // dlsym knows no types, so a name paired with the wrong member still compiles. A function
    // added to Functions needs its line here too, or its pointer stays null without an error.
    Find(handle, "PQconnectdbParams", f.connectdbParams, missing);
    Find(handle, "PQstatus", f.status, missing);
    Find(handle, "PQfinish", f.finish, missing);
    Find(handle, "PQerrorMessage", f.errorMessage, missing);
    Find(handle, "PQsetClientEncoding", f.setClientEncoding, missing);
    Find(handle, "PQexec", f.exec, missing);
    Find(handle, "PQexecParams", f.execParams, missing);
    Find(handle, "PQresultStatus", f.resultStatus, missing);
    Find(handle, "PQresultErrorMessage", f.resultErrorMessage, missing);
    Find(handle, "PQresultErrorField", f.resultErrorField, missing);
    Find(handle, "PQntuples", f.ntuples, missing);
    Find(handle, "PQnfields", f.nfields, missing);
    Find(handle, "PQgetvalue", f.getvalue, missing);
    Find(handle, "PQcmdTuples", f.cmdTuples, missing);
    Find(handle, "PQclear", f.clear, missing);
    Find(handle, "PQputCopyData", f.putCopyData, missing);
    Find(handle, "PQputCopyEnd", f.putCopyEnd, missing);
    Find(handle, "PQgetResult", f.getResult, missing);
    Find(handle, "PQconninfoParse", f.conninfoParse, missing);
    Find(handle, "PQconninfoFree", f.conninfoFree, missing);
    Find(handle, "PQfreemem", f.freemem, missing);
    Find(handle, "PQsendQueryParams", f.sendQueryParams, missing);
    Find(handle, "PQsocket", f.socket, missing);
    Find(handle, "PQconsumeInput", f.consumeInput, missing);
    Find(handle, "PQisBusy", f.isBusy, missing);
    if (!missing.empty()) return Failure{"the PostgreSQL client library (libpq.so.5) is too old: it lacks " + missing};
    return f;
}

}  // namespace

Result<const Functions*> Library() {
    // A failure is kept as well: later calls return the same message without trying to load again.
    // The pointer given out refers to this static.
    static const Result<Functions> loaded = LoadLibrary();  // thread-safe once
    if (!loaded) return Failure{loaded.Message()};
    return &loaded.Value();
}

}  // namespace tribolog::pq
