#pragma once
// What tribolog-web reads of every plant from the database: the employees of one day with that day's tests, one
// employee's records, tests and changes across plants, and the stations that have sent tests. One statement per
// question, every value a parameter. Text comes back as Windows-1252, as the station's files hold it.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "database/database_settings.h"
#include "database/pg_connection.h"
#include "station/employee_record.h"
#include "station/employee_table.h"

namespace tribolog {

// A test row with its fields as the log line wrote them.
struct StoredTest {
    std::string plant, station;
    std::string date;  // "MM-DD-YYYY"
    std::string time;  // "HH:MM:SS"
    std::string wristResult, leftResult, rightResult;
    std::string wristReading, leftReading, rightReading;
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

// A test of the day under the name it was logged with.
struct StoredDayTest {
    std::string employee;
    StoredTest test;
};

// Every plant that has employees; the employees of the plant asked for (all plants: empty) and, in time order, the
// tests of the day in those plants that decide the tally: for each name logged, his last test (with its station)
// and the test of each strap's last counted result, each carrying only the results it decides. Applied in turn
// they leave each employee's day as all his tests of the day would.
struct StoredDay {
    std::vector<std::string> plants;
    std::vector<StoredPlant> asked;
    std::vector<StoredDayTest> tests;
};

// One change of an employee's field; a NULL old value (an employee added) or new value (removed) reads as absent.
struct StoredChange {
    std::string plant, field;
    std::optional<std::string> oldValue, newValue;
    std::string changedAt;  // ISO 8601 with the offset: "YYYY-MM-DDTHH:MM:SS+hh:mm"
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
    std::string lastTest;      // "YYYY-MM-DD HH:MM:SS" as logged
    std::string lastReceived;  // ISO 8601 with the offset: "YYYY-MM-DDTHH:MM:SS+hh:mm"; "" when none
    bool sentLastHour = false;
};

// A station's registered tester as the database knows it: its last verification and when the next is due, by the
// database server's date.
struct StoredStationTester {
    std::string plant, station, testerId;
    std::string lastVerification;  // "YYYY-MM-DD HH:MM:SS" as logged, empty when none
    std::string result;            // "PASS", "FAIL" or empty
    std::string due;               // "YYYY-MM-DD"
    bool overdue = false;
    bool failed = false;
};

class CompanyStore {
public:
    explicit CompanyStore(DatabaseSettings settings);

    // Each nullopt with the reason in `problem` when the database cannot answer. One connection serves every
    // request in turn; a lost one is opened again by the next question.
    std::optional<StoredDay> ReadDay(const Date& day, const std::string& plant, std::string& problem);
    std::optional<StoredEmployeeHistory> ReadEmployee(const std::string& fullName, std::string& problem);
    std::optional<std::vector<StoredStation>> ReadStations(std::string& problem);
    std::optional<std::vector<StoredStationTester>> ReadStationTesters(std::string& problem);

    // One name's day so far: his last test and each strap's last counted result, each with its place in the day.
    struct NameDay {
        long long last = -1;
        std::string station;  // of the last test
        long long strapKey[3] = {-1, -1, -1};
        std::string strapResult[3];
        void Add(long long key, const std::string& stationName, const std::string& wrist, const std::string& left,
                 const std::string& right);
    };

private:
    std::optional<PgResult> Query(const std::string& sql, const std::vector<std::string>& params, std::string& problem);
    struct PlantDay {
        Date day;
        long long count = 0;     // the day's tests read
        long long highest = -1;  // the highest row number among them
        std::map<std::string, NameDay> names;
    };
    // The day's tests of `plants` added since they were read, or all of them where that does not add up.
    bool ReadNewTests(const Date& day, const std::vector<std::string>& plants, std::string& problem);
    // The employees of `plant` (empty: all) read again into the cache.
    bool ReadEmployees(const std::string& plant, std::string& problem);

    struct CachedPlant {
        std::string stamp;  // the count and the latest change of its rows when read
        std::shared_ptr<const EmployeeTable> employees;
    };
    DatabaseSettings settings_;
    std::mutex mutex_;  // the connection
    PgConnection db_;
    // The employee files change seldom, tests all day: each plant's employees are kept, and read again only when
    // the day's statement finds their count or latest change different.
    std::mutex cacheMutex_;
    std::map<std::string, CachedPlant> cache_;
    // Each plant's day as reduced so far; a page reads only the tests added since.
    std::mutex dayMutex_;
    std::map<std::string, PlantDay> days_;
};

}  // namespace tribolog
