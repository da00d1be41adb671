#include "database/libpq_library.h"

#include <dlfcn.h>

#include <mutex>

namespace tribolog::pq {

namespace {

struct Loaded {
    Functions functions{};
    bool ok = false;
    std::string problem;
};

template <typename F>
bool Find(void* handle, const char* name, F& function, std::string& missing) {
    function = reinterpret_cast<F>(::dlsym(handle, name));
    if (!function && missing.empty()) missing = name;
    return function != nullptr;
}

Loaded LoadLibrary() {
    Loaded loaded;
    // The run-time name of the library the program was built against; it stays loaded until the program ends.
    void* handle = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        loaded.problem = std::string("the PostgreSQL client library (libpq.so.5) cannot be loaded: ") +
                         (reason ? reason : "not found");
        return loaded;
    }
    Functions& f = loaded.functions;
    std::string missing;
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
    if (!missing.empty()) {
        loaded.problem = "the PostgreSQL client library (libpq.so.5) is too old: it lacks " + missing;
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

}  // namespace

const Functions* Library(std::string& problem) {
    static const Loaded loaded = LoadLibrary();  // thread-safe once
    if (!loaded.ok) {
        problem = loaded.problem;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace tribolog::pq
