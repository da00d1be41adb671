/*
 * Checks the text of a pass tag and what reaches the printer and the screen when one is printed.
 * The line rules are tested directly on a table of cases. The other tests go through the fixture's
 * Print, which runs PrintPassTag for a chosen tag type against a recording printer: type 1 reads a
 * template from the station folder, type 2 prints a built-in tag, and the other types tried print
 * nothing.
 */
#include "testing/pass_tag.h"

#include <gtest/gtest.h>

#include "base/date_formats.h"
#include "base/printer.h"
#include "station/station_config.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "testing/testing_fixtures.h"

namespace tribolog {
namespace {

class RecordingPrinter : public Printer {
public:
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, PrintJobKind>> jobNames;
    // Counts finished documents apart from the lines, so a test can tell a completed job from one
    // abandoned after a refused line.
    int documents = 0;
    bool failPrint = false;
    std::optional<PrinterInfo> Info() override { return PrinterInfo{"pdf", "Courier", 10}; }
    bool SetFontName(const std::string&) override { return true; }
    bool SetFontSize(float) override { return true; }
    bool SetLandscape(bool) override { return true; }
    void NameJob(const std::string& name, PrintJobKind kind) override { jobNames.emplace_back(name, kind); }
    bool PrintLine(const std::string& line) override {
        if (failPrint) return false;
        lines.push_back(line);
        return true;
    }
    bool EndDocument() override {
        ++documents;
        return true;
    }
};

TEST(FillTagLine, Placeholders) {
    // One placeholder is filled per line, the date before the name, and only at its first
    // occurrence. Spaces at the start and just before the placeholder are dropped, while the text
    // after it is kept: "  TAG ---name--- END" gives "TAGJane Doe END". A tab is not trimmed, and
    // a line without a placeholder keeps its spaces.
    struct Case {
        const char* line;
        const char* printed;
    } cases[] = {
        {"  TAG ---name--- END", "TAGJane Doe END"},
        {"Tested ---date---", "Tested07:58:12 1/15/2004"},
        {"---date--- ---name---", "07:58:12 1/15/2004 ---name---"},
        {"---name--- ---date---", "---name---07:58:12 1/15/2004"},
        {"  plain line  ", "  plain line  "},
        {"---name------name---", "Jane Doe---name---"},
        {"\tTAG ---name---", "\tTAGJane Doe"},
    };
    for (const auto& c : cases) EXPECT_EQ(FillTagLine(c.line, "07:58:12 1/15/2004", "Jane Doe"), c.printed) << c.line;
    EXPECT_TRUE(IsTagCommentLine("; comment ---name---"));
    // A semicolon makes the line a comment wherever it stands, not just at the start.
    EXPECT_TRUE(IsTagCommentLine("text;"));
    EXPECT_FALSE(IsTagCommentLine("text"));
}

class PassTagTest : public ::testing::Test {
protected:
    void Print(int tagType) {
        config.TagType = tagType;
        config.AppDir = dir.Path();
        PrintPassTag(config, test::MakeEmployee(-1, -1, -1, -1, -1, -1), {{2004, 1, 15}, {7, 58, 12}}, *formats,
                     &printer, ui);
    }
    test::TempDir dir;
    test::ScriptedUserInterface ui;
    RecordingPrinter printer;
    StationConfig config;
    std::unique_ptr<DateFormats> formats = MakeDateFormatsFor("C");
};

TEST_F(PassTagTest, TemplateSkipsCommentsAndFillsPlaceholders) {
    // The file name is in lower case, so this also covers finding the template in another letter
    // case. The first line holds a placeholder but is dropped as a comment.
    dir.Write("zebra.txt", "; Zebra S600 tag ---name---\r\n^XA\r\n  TAG ---name--- END\r\n ---date---\r\n^XZ\r\n");
    Print(1);
    std::vector<std::string> expected = {"^XA", "TAGJane Doe END", "07:58:12 1/15/2004", "^XZ"};
    EXPECT_EQ(printer.lines, expected);
    EXPECT_EQ(printer.documents, 1);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(PassTagTest, MissingTemplateIsReported) {
    Print(1);
    EXPECT_TRUE(printer.lines.empty());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Error opening file" + dir.File("ZEBRA.TXT"));
    EXPECT_EQ(ui.shown[0].seconds, 2);
}

TEST_F(PassTagTest, PrinterFailureIsReported) {
    dir.Write("ZEBRA.TXT", "line\r\n");
    printer.failPrint = true;
    Print(1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Error printing to Zebra printer");
    // After a refused line the document is not ended.
    EXPECT_EQ(printer.documents, 0);
}

TEST_F(PassTagTest, GenericTag) {
    Print(2);
    // No template is written here, as this tag needs none. The two empty strings are printed lines
    // and count as part of the tag.
    std::vector<std::string> expected = {"ESD FOOTWEAR TEST", "   PASS", "07:58:12 1/15/2004", "Jane Doe", "", ""};
    EXPECT_EQ(printer.lines, expected);
    EXPECT_EQ(printer.documents, 1);
    // The job is named after the person as the employee file writes him, and is a tag (a page of its own size).
    ASSERT_EQ(printer.jobNames.size(), 1u);
    EXPECT_EQ(printer.jobNames[0].first, "Pass tag Doe, Jane");
    EXPECT_EQ(printer.jobNames[0].second, PrintJobKind::Tag);
}

TEST_F(PassTagTest, OtherTagTypesTouchNoPrinter) {
    for (int type : {0, 3, -1}) Print(type);
    EXPECT_TRUE(printer.lines.empty());
    EXPECT_EQ(printer.documents, 0);
}

}  // namespace
}  // namespace tribolog
