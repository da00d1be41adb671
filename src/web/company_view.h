#pragma once
// The company view's data from the database (tribolog-web --db): every plant's employees and their tests of the
// day judged by the same tally as the station folder's, one employee's tests and record changes across plants.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "database/company_store.h"
#include "station/employee_table.h"
#include "web/employee_view.h"
#include "web/today_list.h"
#include "web/today_states.h"

namespace tribolog::web {

// The employees of one plant or all, as one table shared with the store's cache, with the day's tally.
struct CompanyDay {
    std::vector<std::string> plants;  // every plant with employees
    std::shared_ptr<const StoredEmployees> employees;
    TodayTally tally;
    std::vector<std::string> rowStation;  // of each row: the station of his last test of the day

    const EmployeeTable& Table() const { return *employees->table; }
    const std::string& RowPlant(size_t row) const { return employees->rowPlant[row]; }
};

// A test of the day as the tally applies it: the results of the straps it does not decide change nothing.
LoggedTest DayTestOf(const StoredDayTest& test);

// Reads `plant` (empty: every plant) for `day` into `out`; fails when the database cannot answer.
Result<void> ReadCompanyDay(CompanyStore& store, const Date& day, const std::string& plant, CompanyDay& out);

// The Today list of a company day (`ignoredGroup` as TRIBOLOG.INI names it): not-tested people first, then the
// table's order (plant, name).
TodayList CompanyTodayList(const CompanyDay& day, const TodayFilters& filters, const std::string& ignoredGroup,
                           const std::string& dayLabel);

struct PlantCounts {
    std::string plant;
    TodayCounts counts;
};
// Each plant's counts as last made, kept with the day and employees they were made from: a plant none of whose
// tests or employees changed keeps its counts.
class PlantCountsCache {
public:
    struct Kept {
        std::shared_ptr<const StoredPlantDay> day;
        std::shared_ptr<const EmployeeTable> employees;
        Date date;
        std::string ignoredGroup;
        TodayCounts counts;
    };
    std::optional<TodayCounts> Find(const std::string& plant, const Kept& made) const;
    void Keep(const std::string& plant, Kept kept);

private:
    mutable std::mutex mutex_;
    std::map<std::string, Kept> kept_;
};

// Today's counts of every plant with employees, in name order (`ignoredGroup` as TRIBOLOG.INI names it); fails
// when the database cannot answer. With `cache` a plant that did not change is not counted again.
Result<std::vector<PlantCounts>> ReadCompanyCounts(CompanyStore& store, const Date& day,
                                                   const std::string& ignoredGroup, PlantCountsCache* cache = nullptr);

// One name across plants: the record of `plant` (empty or unknown: the first plant that lists him), his tests of
// the period from every station with their plant and station, trends over all of them, and his record's changes.
// nullopt when no plant lists him; fails when the database cannot answer.
Result<std::optional<EmployeeView>> ReadCompanyEmployee(CompanyStore& store, const std::string& fullName,
                                                        const std::string& plant, const Period& period);

}  // namespace tribolog::web
