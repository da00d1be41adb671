// What a save of the employee file changes, field by field, and the queue lines it leaves for the database.
#include "employees/employee_changes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/file_util.h"
#include "base/text_codec.h"
#include "employees/employee_fields.h"
#include "employees/employee_file.h"
#include "employees/employee_update.h"
#include "station/employee_change_log.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/test_station.h"

namespace tribolog {
namespace {

// Builds the text a save would write, header first and then one formatted record per CRLF line, so
// the comparison gets the form it meets on disk.
std::string NamesFile(const std::vector<EmployeeRecord>& employees) {
    std::string text = NamesFileHeader();
    for (const auto& e : employees) text += FormatEmployeeLine(e) + "\r\n";
    return text;
}

// "employee|field|old|new", with "-" for a missing value.
std::vector<std::string> Described(const std::vector<EmployeeFieldChange>& changes) {
    std::vector<std::string> out;
    for (const auto& c : changes) {
        // A missing optional is written as "-", which lets the tests tell an added field (no old
        // value) from a removed one (no new value).
        out.push_back(c.employee + "|" + kEmployeeFieldNames[c.field] + "|" + c.oldValue.value_or("-") + "|" +
                      c.newValue.value_or("-"));
    }
    return out;
}

TEST(EmployeeFileChanges, ChangedFieldsAddedAndRemovedEmployeesByName) {
    EmployeeRecord jane = test::TestEmployee("Doe", "Jane", "ESD-1"), al = test::TestEmployee("Adams", "Al", "ESD-2"),
                   jose = test::TestEmployee("G\xF3mez", "Jos\xE9", "ESD-3");
    // Rendered before Jane is edited below. The text keeps her old limit and status, so the later
    // assignments reach "after" alone.
    const std::string before = NamesFile({jane, al, jose});
    jane.WristMax = 35;
    jane.LeaveStatus = "V";
    EmployeeRecord nina = test::TestEmployee("New", "Nina", "QA-77");
    // Another order, Al untouched, José gone, Nina new.
    const std::string after = NamesFile({nina, al, jane});
    const auto changes = EmployeeFileChanges(before, after, Date{2004, 3, 15});
    const auto described = Described(changes);
    // Two changed fields for Jane, 14 for Nina and 14 for José make 30. Jane takes entries 0 and
    // 1, Nina 2 to 15 and José 16 to 29, so removed employees come last. It is an ASSERT because
    // the checks below index into the list.
    ASSERT_EQ(changes.size(), 2u + 14u + 14u);
    // Values are compared and reported in the file's own text form, so a limit of 10 reads
    // "010.00".
    EXPECT_EQ(described[0], "Doe, Jane|wrist_max|010.00|035.00");
    EXPECT_EQ(described[1], "Doe, Jane|status|E|V");
    EXPECT_EQ(described[2], "New, Nina|employee_id|-|QA-77");
    EXPECT_EQ(described[15], "New, Nina|cert_warning|-|0");
    // The record holds ó and é as the single bytes F3 and E9, while the change list gives the name
    // in UTF-8.
    EXPECT_EQ(described[16], "G\u00f3mez, Jos\u00e9|employee_id|ESD-3|-");
    EXPECT_TRUE(EmployeeFileChanges(after, after, Date{2004, 3, 15}).empty());
    // A file that did not exist: everyone is new.
    EXPECT_EQ(EmployeeFileChanges("", before, Date{2004, 3, 15}).size(), 3u * 14u);
}

// Starts from a two-person file that has gone through the real loader. No change log is attached
// here, so a test that wants queue lines sets one first.
class SavedChanges : public ::testing::Test, public test::TestStation {
protected:
    SavedChanges() : TestStation(DateTime{{2004, 3, 15}, {8, 0, 0}}) {
        station.config.NamesPath = dir.Path() + "NAMES.TXT";
        dir.Write("NAMES.TXT", NamesFile({test::TestEmployee("Doe", "Jane"), test::TestEmployee("Roe", "Rick")}));
        EXPECT_TRUE(LoadEmployeeFile(station.config, station.employees, ui, clock));
    }
    // Changes Jane's wrist limit through the file, as the station's windows do.
    void ChangeJane(float wristMax) {
        UpdateEmployee(station.config, station.employees, ui, clock, EmployeeIdentity{"Doe, Jane", 0},
                       [&](EmployeeRecord& r) { r.WristMax = wristMax; });
    }
    std::vector<QueuedEmployeeChange> Queued() {
        std::vector<QueuedEmployeeChange> out;
        for (const std::string& line : RecordQueue(dir.Path(), kEmployeeChangeQueueFiles).TakeAside()) {
            QueuedEmployeeChange queued;
            // A line that cannot be read is reported with its text but still pushed, so the size
            // check in the test counts lines, not successes.
            EXPECT_TRUE(ReadQueuedEmployeeChange(line, queued)) << line;
            out.push_back(queued);
        }
        return out;
    }

    test::TempDir dir;
};

TEST_F(SavedChanges, WithoutAChangeLogNothingIsQueued) {
    ChangeJane(20);
    EXPECT_NE(dir.Read("NAMES.TXT").find("020.00"), std::string::npos);
    EXPECT_FALSE(FileExists(dir.File(kEmployeeChangeQueueName)));
}

TEST_F(SavedChanges, EachSaveQueuesWhatItChangedWithItsProgramAndStation) {
    // The station name carries a backslash, a tab and the byte FC. Tabs separate the columns of a
    // queue line, so the name must be escaped on the way out and restored on reading, with ü then
    // in UTF-8.
    station.employees.changeLog = std::make_shared<EmployeeChangeLog>(dir.Path(), "tribolog", "Line\\2\tM\xFChle");
    ChangeJane(20);
    ChangeJane(20);  // nothing changed: nothing queued
    ChangeJane(30);
    const auto queued = Queued();
    ASSERT_EQ(queued.size(), 2u);
    for (const auto& q : queued) {
        EXPECT_EQ(q.program, "tribolog");
        EXPECT_EQ(q.station, "Line\\2\tM\u00fchle");
        EXPECT_EQ(q.change.employee, "Doe, Jane");
        EXPECT_EQ(kEmployeeFieldNames[q.change.field], std::string("wrist_max"));
        EXPECT_EQ(q.changedAt.size(), 22u) << q.changedAt;
    }
    EXPECT_EQ(queued[0].change.oldValue, "010.00");
    EXPECT_EQ(queued[0].change.newValue, "020.00");
    EXPECT_EQ(queued[1].change.oldValue, "020.00");
    EXPECT_EQ(queued[1].change.newValue, "030.00");
    // Both entries share program, station, employee and field, so a key made from those alone
    // would collide.
    EXPECT_NE(queued[0].key, queued[1].key);
}

TEST(QueuedEmployeeChange, LinesThatAreNoChangeAreRefused) {
    QueuedEmployeeChange queued;
    // A line has eight tab-separated columns, ending in field, old value and new value, and \N
    // marks a missing value. Refused here are an empty line, the field "password", a change with
    // neither value, a line of seven columns, and \N in the third column.
    for (const char* line : {"", "k\tt\tp\ts\te\tpassword\ta\tb", "k\tt\tp\ts\te\tbadge\t\\N\t\\N",
                             "k\tt\tp\ts\te\tbadge\ta", "k\tt\t\\N\ts\te\tbadge\ta\tb"}) {
        EXPECT_FALSE(ReadQueuedEmployeeChange(line, queued)) << line;
    }
    // One missing side is fine: this is how a value that did not exist before is queued.
    EXPECT_TRUE(ReadQueuedEmployeeChange("k\tt\tp\ts\te\tbadge\t\\N\tb", queued));
}

}  // namespace
}  // namespace tribolog
