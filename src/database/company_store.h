#pragma once
// What tribolog-web reads of every plant from the database: the employees of one day with that day's tests, one
// employee's records, tests and changes across plants, and the stations that have sent tests. One statement per
// question (an employee's three kinds of rows three, side by side), every value a parameter, every column named.
// Text comes back as Windows-1252, as the station's files hold it; a test as a typed record.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "base/result.h"
#include "database/database_settings.h"
#include "database/pg_connection.h"
#include "station/employee_record.h"
#include "station/employee_table.h"
#include "station/log_record.h"

namespace tribolog {

// A test row: the test its log line records, typed, and the plant and station that sent it.
struct StoredTest {
    std::string plant, station;
    TestRecord record;
};

struct StoredEmployee {
    std::string plant;
    EmployeeRecord record;  // as the employee file's line reader makes it; the attendance is not mirrored
    std::vector<StoredTest> tests;
};

// A plant's employees as an employee table (its index built), shared by the requests that read it.
struct StoredPlant {
    std::string plant;
    std::shared_ptr<const EmployeeTable> employees;
};

// A test of the day that decides part of a name's day (record.name: the name as logged): it carries only the
// results of the straps it `decides`; the other straps, its ID and its readings are left out, and leave the day as it
// was. Only the name's last test carries its station.
struct StoredDayTest {
    StoredTest test;
    std::array<bool, 3> decides{};  // in kStraps order
    bool Decides(Strap strap) const { return decides[static_cast<size_t>(strap)]; }
};

// The asked plants' employees as one table, plant after plant (one plant: its own rows), kept while they do not
// change, so twenty pages at once share it instead of copying thousands of records each.
struct StoredEmployees {
    std::shared_ptr<const EmployeeTable> table;
    std::vector<std::string> rowPlant;    // the plant of each row
    std::map<std::string, int> firstRow;  // where each plant's rows begin
};

// One plant's tests of the day that decide the tally, in time order, kept while no test is added to its day.
struct StoredPlantDay {
    std::string plant;
    std::vector<StoredDayTest> tests;
    std::vector<long long> order;  // each test's place in the day, rising
};

// Every plant that has employees, in byte order; the employees of the plant asked for (all plants: empty, in the
// same order) and, in time order, the tests of the day in those plants that decide the tally: for each name
// logged, his last test (with its station) and the test of each strap's last counted result, each carrying only
// the results it decides. Applied in turn they leave each employee's day as all his tests of the day would.
struct StoredDay {
    std::vector<std::string> plants;
    std::vector<StoredPlant> asked;
    std::vector<StoredDayTest> tests;  // every asked plant's, in time order (ReadDay)
    // The same plant by plant, shared with the store (ReadDayOfPlants, and ReadDay as well).
    std::vector<std::shared_ptr<const StoredPlantDay>> days;
};

// Times come typed, read from the server as numbers: a time a log wrote (`tested_at`, `verified_at`) as the
// DateTime it wrote, local to the station and without a zone; a time the server stamped (`received_at`,
// `changed_at`) as the server's wall clock with the server's offset (its session's TimeZone), whole seconds. The
// pages show a stamped time as the server shows it, so seconds since the epoch alone would not do: they would take
// this computer's offset, which need not be the server's.

// One change of an employee's field; a NULL old value (an employee added) or new value (removed) reads as absent.
struct StoredChange {
    std::string plant, field;
    std::optional<std::string> oldValue, newValue;
    ZonedDateTime changedAt;
    std::string program, station;
};

// One name in every plant: his records (one per plant that lists him), all his tests in time order, and the
// changes of his records, newest first.
struct StoredEmployeeHistory {
    std::vector<StoredEmployee> records;
    std::vector<StoredTest> tests;
    std::vector<StoredChange> changes;
};

struct StoredStation {
    std::string plant, station;
    DateTime lastTest;  // as logged
    ZonedDateTime lastReceived;
    bool sentLastHour = false;
};

// A station's registered tester as the database knows it: its last verification and when the next is due, by the
// database server's date.
struct StoredStationTester {
    std::string plant, station, testerId;
    std::optional<DateTime> lastVerification;  // as logged, none before the first
    std::string result;                        // "PASS", "FAIL" or empty
    Date due;
    bool overdue = false;
    bool failed = false;
};
// The tester of `station` of `plant` among `testers`; nullptr when it has none.
const StoredStationTester* FindStationTester(const std::vector<StoredStationTester>& testers, const std::string& plant,
                                             const std::string& station);

// How long the server may take over one statement of a page, and how many connections the pages share.
inline constexpr std::chrono::milliseconds kCompanyStatementTimeout{10000};
inline constexpr size_t kCompanyConnections = 8;

class CompanyStore {
public:
    explicit CompanyStore(DatabaseSettings settings, size_t connections = kCompanyConnections);
    ~CompanyStore();
    CompanyStore(const CompanyStore&) = delete;
    CompanyStore& operator=(const CompanyStore&) = delete;

    // Each a failure that says why when the database cannot answer. Requests run side by side on a
    // few connections, each opened when first needed and again after the server dropped it; a statement that
    // gets no answer in time is given up with its connection.

    Result<StoredDay> ReadDay(const Date& day, const std::string& plant);
    // ReadDay without `tests`: each plant's day as the store keeps it, nothing copied.
    Result<StoredDay> ReadDayOfPlants(const Date& day, const std::string& plant);
    Result<StoredEmployeeHistory> ReadEmployee(const std::string& fullName);
    Result<std::vector<StoredStation>> ReadStations();
    Result<std::vector<StoredStationTester>> ReadStationTesters();
    // The plants a ReadDay of `plant` asked for as one table, kept while they are the same tables.
    std::shared_ptr<const StoredEmployees> Combined(const std::string& plant, const std::vector<StoredPlant>& asked);
    // Gives up every statement under way and refuses new ones: the program is stopping.
    void Stop();

    // One name's day so far: his last test and each strap's last counted result, each with its place in the day.
    struct NameDay {
        long long last = -1;
        std::string station;  // of the last test
        std::array<long long, 3> strapKey{-1, -1, -1};
        std::array<StrapStatus, 3> strapResult{};
        void Add(long long key, const std::string& stationName, const TestRecord& test);
    };

private:
    Result<PgResult> Query(const std::string& sql, const std::vector<std::string>& params);
    // A connection of the pool (opened or not yet), waiting while all are in use; null when stopping.
    std::unique_ptr<PgConnection> Take();
    // Back to the pool; null: it was closed.
    void Give(std::unique_ptr<PgConnection> db);

    struct PlantDay {
        Date day;
        long long count = 0;     // the day's tests read
        long long highest = -1;  // the highest row number among them
        std::map<std::string, NameDay> names;
        std::shared_ptr<const StoredPlantDay> events;  // made from `names` when first asked for
    };
    // The day's tests added since `plants` were read, or all of them where that does not add up.
    Result<void> ReadNewTests(const Date& day, std::map<std::string, PlantDay>& plants);
    // The employees of `plant` (empty: all) read again into the cache.
    Result<void> ReadEmployees(const std::string& plant);

    struct CachedPlant {
        std::string stamp;  // the count and the latest change of its rows when read
        std::shared_ptr<const EmployeeTable> employees;
    };
    struct CachedCombination {
        std::vector<std::shared_ptr<const EmployeeTable>> parts;  // held, so none is taken for a later one
        std::shared_ptr<const StoredEmployees> employees;
    };
    DatabaseSettings settings_;
    std::atomic<bool> stopping_{false};
    const size_t connections_;
    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    size_t taken_ = 0;
    // The employee files change seldom, tests all day: each plant's employees are kept, and read again only when
    // the day's statement finds their count or latest change different.
    std::mutex cacheMutex_;
    std::map<std::string, CachedPlant> cache_;
    std::map<std::string, CachedCombination> combined_;  // by the plant asked for
    // Each plant's day as reduced so far; a page reads only the tests added since. Held only to copy or put
    // back, never while a statement runs.
    std::mutex dayMutex_;
    std::map<std::string, PlantDay> days_;
};

}  // namespace tribolog
