/*
 * Turns stored field names and values into the words people read. The first test takes single
 * fields through a table of stored and shown texts. The second goes the whole way for a new
 * employee: a record becomes one list of names and values, and that list is then taken apart and
 * shown with the same labels. The date formats are made for the "C" locale, so the expected dates
 * do not depend on the machine.
 */
#include "employees/employee_field_display.h"

#include <gtest/gtest.h>

#include "base/date_formats.h"
#include "support/test_employee.h"

namespace tribolog {
namespace {

// Where the web shows changes of a record: each field in words, each value as the employee editor shows it.
TEST(EmployeeFieldDisplay, FieldsInWordsAndValuesAsTheEditorShowsThem) {
    const auto formats = MakeDateFormatsFor("C");
    struct Case {
        const char *field, *stored, *label, *shown;
    };
    // The limits lose their padding, "010.00" to "10", and -1 becomes "DipSw"; for the two
    // required flags -1 means yes and 0 no. A field name that is not known comes back unchanged,
    // and so does its value.
    for (const Case& c : std::vector<Case>{{"wrist_min", "-1.00", "Wrist low limit", "DipSw"},
                                           {"wrist_max", "010.00", "Wrist high limit", "10"},
                                           {"foot_min", "000.75", "Heel low limit", "0.75"},
                                           {"foot_required", "-1", "Heel straps required", "Yes"},
                                           {"wrist_required", "0", "Wrist strap required", "No"},
                                           {"cert_expiration", "01/01/2030", "Certificate expires", "1/1/2030"},
                                           {"employee_id", "ESD-1", "ID", "ESD-1"},
                                           {"cert_warning", "30", "Certificate warning (days)", "30"},
                                           {"something_else", "x", "something_else", "x"}}) {
        EXPECT_EQ(EmployeeFieldLabel(c.field), c.label) << c.field;
        EXPECT_EQ(EmployeeFieldShown(c.field, c.stored, *formats), c.shown) << c.field;
    }
    EXPECT_EQ(EmployeeFieldLabel(kEmployeeCreatedField), "Created");
}

TEST(EmployeeFieldDisplay, TheCreatedRowListsTheValuesHeStartedWith) {
    const auto formats = MakeDateFormatsFor("C");
    EmployeeRecord jane = test::TestEmployee("Doe", "Jane", "ESD-1");
    jane.Badge = "77";
    const std::string values = EmployeeCreatedValues(EmployeeFieldValuesOf(jane));
    // rfind with position 0 can match at the very start and nowhere else, so this tests a prefix.
    EXPECT_EQ(values.rfind("employee_id=ESD-1; badge=77; wrist_min=", 0), 0u) << values;
    const std::string shown = EmployeeCreatedValuesShown(values, *formats);
    EXPECT_EQ(shown.rfind("ID ESD-1, Badge 77, Wrist low limit 0.75, Wrist high limit 10, Heel low limit 0.75, "
                          "Heel high limit 35, Wrist strap required Yes, Heel straps required Yes",
                          0),
              0u)
        << shown;
    EXPECT_NE(shown.find("Certificate expires 1/1/2030"), std::string::npos) << shown;
    // Text that does not have the form of a list is shown as it stands, not dropped.
    EXPECT_EQ(EmployeeCreatedValuesShown("not a list", *formats), "not a list");
}

}  // namespace
}  // namespace tribolog
