// The employee editor without its window: fields shown and applied, Append, Insert, Modify and Delete through the
// file, and what it refuses.
#include "employees/employee_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "employees/employee_file.h"
#include "station/passwords.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/test_station.h"

namespace tribolog {
namespace {

// The tests write the file, open an editor on the station's table, act on it, and then judge the
// result from the disk through Reread, not from the table the editor works on.
class EmployeeEditorTest : public ::testing::Test, public test::TestStation {
protected:
    EmployeeEditorTest() : TestStation(DateTime{{2005, 3, 15}, {8, 0, 0}}) {
        station.config.NamesPath = dir.Path() + "NAMES.TXT";
    }
    // Call this before building the editor, which fills its fields from the loaded table. Messages
    // from the load are dropped so that ui.Texts() later holds the editor's own.
    void Names(const std::string& rows) {
        dir.Write("NAMES.TXT", NamesFileHeader() + rows);
        LoadEmployeeFile(station.config, table(), ui, clock);
        ui.shown.clear();
    }
    EmployeeTable& table() { return station.employees; }
    // Loads into a table and a user interface of its own. The station's rows and selection stay as
    // the editor left them, and no load message mixes with the ones under test.
    EmployeeTable Reread() {
        EmployeeTable t;
        test::ScriptedUserInterface quiet;
        LoadEmployeeFile(station.config, t, quiet, clock);
        return t;
    }

    test::TempDir dir;
};

TEST(EmployeeEditorFieldsTest, GroupIdBadgeAndLimits) {
    const auto formats = MakeDateFormatsFor("C");
    EmployeeRecord r = test::TestEmployee();
    r.Badge = "77";
    r.FootMin = r.FootMax = -1;  // the heels on the tester's switches
    // The row index counts from 0 and the line shown from 1, so index 4 shows as "5". The stored
    // ID "ESD-1234" is split at its dash into Grp and Id.
    EmployeeEditorFields f = EditorFieldsFor(r, 4, *formats);
    EXPECT_EQ(f.Line, "5");
    EXPECT_EQ(f.Group, "ESD");
    EXPECT_EQ(f.Id, "1234");
    EXPECT_EQ(f.WristLow, "0.75");
    EXPECT_EQ(f.WristHigh, "10");
    EXPECT_EQ(f.FootLow, "DipSw");

    const Date today{2005, 3, 15};
    // The second apply below works on the result of the first, so this copy already has the ID
    // "1234" when the group comes back.
    EmployeeRecord applied = r;
    f.Group.clear();  // Grp emptied: the Id is the number alone
    ApplyEmployeeFields(f, applied, today, *formats);
    EXPECT_EQ(applied.Id, "1234");

    f.Group = "ESD";
    // The badge takes the Id field alone, "1234", not the joined "ESD-1234".
    f.Badge.clear();  // an empty badge becomes the ID
    f.WristLow = "DipSw";
    // Next to a low limit of "DipSw", a high limit of 0 is stored as -1. For the heels, "abc" is
    // no number and becomes -1 too, but the high limit beside it keeps its 35.
    f.WristHigh = "0";
    f.FootLow = "abc";
    f.FootHigh = "35";
    ApplyEmployeeFields(f, applied, today, *formats);
    EXPECT_EQ(applied.Id, "ESD-1234");
    EXPECT_EQ(applied.Badge, "1234");
    EXPECT_FLOAT_EQ(applied.WristMin, -1);
    EXPECT_FLOAT_EQ(applied.WristMax, -1);
    EXPECT_FLOAT_EQ(applied.FootMin, -1);
    EXPECT_FLOAT_EQ(applied.FootMax, 35);
    EXPECT_TRUE(applied.UpdateFlag);

    // Empty names and ID keep what was stored; a blank record gets X, Y and Z.
    EmployeeRecord blank;
    blank.FirstName.clear();
    ApplyEmployeeFields(EmployeeEditorFields{}, blank, today, *formats);
    EXPECT_EQ(blank.FullName, "X, Y");
    EXPECT_EQ(blank.Id, "Z");
}

TEST(EmployeeEditorFieldsTest, RefusedTexts) {
    // Each case edits a fresh set of fields. The lambdas capture nothing, so they convert to the
    // plain function pointer. The last case changes nothing and expects an empty message, which
    // means accepted: empty names are not refused here but filled in by ApplyEmployeeFields.
    const struct {
        void (*edit)(EmployeeEditorFields&);
        const char* message;
    } cases[] = {
        {[](EmployeeEditorFields& f) { f.LastName = "Doe, Jr"; }, "Sorry, commas are not allowed in the Last Name."},
        {[](EmployeeEditorFields& f) { f.Badge = "12:34"; }, "Sorry, a colon is not allowed in the Badge."},
        {[](EmployeeEditorFields& f) { f.Group = "QA-2"; }, "Sorry, a dash is not allowed in the Grp."},
        {[](EmployeeEditorFields&) {}, ""},
    };
    for (const auto& c : cases) {
        EmployeeEditorFields f;
        c.edit(f);
        EXPECT_EQ(RefusedFieldsMessage(f), c.message);
    }
}

TEST_F(EmployeeEditorTest, InsertAtLineOneKeepsTheMovedRecordsAndStartsBlank) {
    // Jane's row is written in full, with a warning of 7, a password and an update flag of 1, so
    // anything carried over from the shown record into the new one would be noticed.
    Names("Doe, Jane, ESD-1, -1, -1, -1, -1, -1, -1, A, 01/01/2005, 01/01/2005, 1, 01/01/2009, " +
          std::string(372, 'A') + ", 7, secret, 1\r\nRoe, Rick, ESD-2\r\nPoe, Ed, ESD-3\r\n");
    EmployeeEditor editor(station);
    EXPECT_EQ(editor.Index(), 0);
    ui.yesNoAnswers = {false};  // keep the leave status shown
    editor.Fields().LastName = "New";
    editor.Fields().FirstName = "Nina";
    editor.Fields().Line = "1";
    editor.Insert();
    const EmployeeTable t = Reread();
    ASSERT_EQ(t.EmployeeCount(), 4);
    EXPECT_EQ(t.rows[0].FullName, "New, Nina");
    EXPECT_TRUE(t.rows[0].Password.empty());  // nothing of Jane's password or warning
    EXPECT_EQ(t.rows[0].CertWarning, 0);
    EXPECT_EQ(t.rows[1].FullName, "Doe, Jane");
    // The moved rows keep their own flags: Jane's is the 1 from the file, and Rick's short row
    // never had one.
    EXPECT_TRUE(t.rows[1].UpdateFlag);
    EXPECT_FALSE(t.rows[2].UpdateFlag);
    EXPECT_EQ(editor.Index(), 0);
}

TEST_F(EmployeeEditorTest, InsertBeyondTheLastLineGoesBeforeTheLastRecord) {
    Names("Doe, Jane, ESD-1\r\nRoe, Rick, ESD-2\r\nPoe, Ed, ESD-3\r\n");
    EmployeeEditor editor(station);
    ui.yesNoAnswers = {false};
    editor.Fields().LastName = "New";
    editor.Fields().FirstName = "Nina";
    editor.Fields().Line = "99";
    editor.Insert();
    const EmployeeTable t = Reread();
    ASSERT_EQ(t.EmployeeCount(), 4);
    EXPECT_EQ(t.rows[2].FullName, "New, Nina");
    EXPECT_EQ(t.rows[3].FullName, "Poe, Ed");
    EXPECT_EQ(editor.Index(), 2);
    EXPECT_EQ(editor.Fields().Line, "3");
    // The whole list is compared, which also fixes the order: the question about the leave status
    // first, then the note on where the record went.
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Do you want to clear the yearly leave status for this person?",
                              "There is no line 99: the new record was inserted as line 3, before the last."}));
}

TEST_F(EmployeeEditorTest, ModifyChangesTheShownEmployeeEvenAfterAnotherStationReorderedTheFile) {
    Names("Doe, Jane, ESD-1\r\nRoe, Rick, ESD-2\r\n");
    // Set before the editor is built, because the editor opens on the selected employee.
    table().SelectedEmployee = 1;
    EmployeeEditor editor(station);
    ASSERT_EQ(editor.Fields().LastName, "Roe");
    editor.Fields().Badge = "4711";
    // The disk now differs from the table in memory. Modify has to work on the rows as they are in
    // the file: Al, whom the table never held, must still be there afterwards.
    dir.Write("NAMES.TXT", NamesFileHeader() + "Adams, Al, QA-9\r\nRoe, Rick, ESD-2\r\nDoe, Jane, ESD-1\r\n");
    EXPECT_EQ(editor.Modify(), EmployeeEditor::ModifyOutcome::Applied);
    EmployeeTable t = Reread();
    EXPECT_EQ(t.rows[1].FullName, "Roe, Rick");
    EXPECT_EQ(t.rows[1].Badge, "4711");
    // A row without a badge of its own gets the part of its ID after the dash, so "QA-9" gives
    // "9". It also shows that Rick's new badge did not land on the first row.
    EXPECT_EQ(t.rows[0].Badge, "9");

    // Gone from the file: nothing is changed, and he is told.
    dir.Write("NAMES.TXT", NamesFileHeader() + "Adams, Al, QA-9\r\n");
    editor.Fields().Badge = "5";
    // The employee is looked for by name. Al now stands alone in the file and must not receive the
    // badge meant for Rick.
    EXPECT_EQ(editor.Modify(), EmployeeEditor::ModifyOutcome::NotApplied);
    EXPECT_EQ(Reread().rows[0].Badge, "9");
    EXPECT_EQ(ui.Texts().back(), "The name Roe, Rick is no longer in the employee file.  Nothing was changed.");
}

TEST_F(EmployeeEditorTest, OnlyAnExpiryDateChangeDoesNotAskAndANameChangeAsks) {
    Names("Doe, Jane, ESD-1\r\n");
    EmployeeEditor editor(station);
    // This edit stays unapplied and is still there when the first name changes below; it is the
    // name that brings up the questions.
    editor.Fields().CertExpiration = "12/31/2009";
    EXPECT_TRUE(editor.CheckUnappliedChanges());
    EXPECT_TRUE(ui.shown.empty());

    editor.Fields().FirstName = "Janet";
    ui.yesNoAnswers = {true, false};  // apply? yes; modify Jane Doe? no: the window closes
    EXPECT_FALSE(editor.CheckUnappliedChanges());
    // The second question names the stored Jane, not the typed Janet. Answering no to it leaves
    // the file as it was, although the first answer was yes.
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Apply data modifications? (The Modify button has not been "
                                                    "clicked.)",
                                                    "Do you want to modify Jane Doe"}));
    EXPECT_EQ(Reread().rows[0].FirstName, "Jane");
}

TEST_F(EmployeeEditorTest, DeletingTheOnlyRecordLeavesTheCommentsAndAnEmptyTableIsSafe) {
    Names("Doe, Jane, ESD-1\r\n");
    EmployeeEditor editor(station);
    editor.Delete();
    // Compared as a whole: the header must survive without a leftover row or blank line.
    EXPECT_EQ(dir.Read("NAMES.TXT"), NamesFileHeader());
    EXPECT_EQ(editor.Count(), 0);
    // Nothing to modify or delete now; Append still works.
    EXPECT_EQ(editor.Modify(), EmployeeEditor::ModifyOutcome::NotApplied);
    // There is no row left to index, so Delete has to return before it touches the list. Append
    // follows to show that the editor is still usable without a shown record.
    editor.Delete();
    editor.Fields().LastName = "First";
    editor.Fields().FirstName = "Fay";
    editor.Append();
    ASSERT_EQ(Reread().EmployeeCount(), 1);
    EXPECT_EQ(Reread().rows[0].FullName, "First, Fay");
}

TEST_F(EmployeeEditorTest, AppendStopsAtFiveThousandRecords) {
    std::string rows;
    // The loader itself takes 5001 rows, as the employee file tests show, so these 5000 load and
    // the refusal comes from the editor's own limit.
    for (int i = 0; i < kEditorCapacity; ++i) rows += "N" + std::to_string(i) + ", A, " + std::to_string(i) + "\r\n";
    Names(rows);
    const std::string before = dir.Read("NAMES.TXT");
    EmployeeEditor editor(station);
    editor.Fields().LastName = "One";
    editor.Fields().FirstName = "More";
    editor.Append();
    // Byte for byte the same means no save took place. A save would have written the short rows
    // out with all their fields.
    EXPECT_EQ(dir.Read("NAMES.TXT"), before);
    EXPECT_EQ(ui.Texts().back(), "The employee list is full (5000 names).  Nothing was added.");
}

}  // namespace
}  // namespace tribolog
