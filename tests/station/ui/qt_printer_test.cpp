// The real QtPrinter writing PDF jobs, read back with pdftotext / pdfinfo.
#include "station/ui/qt_printer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>

#include "base/text_codec.h"
#include "support/cups_server.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Prints through the real printer class and judges the result by what outside tools read from the
// PDF. RunTool collects a command's output, and the helpers after it pick out text, page count,
// size and title. Most tests set up a printer from settings text, print lines, end the document
// and inspect the file it names; the CUPS test inspects the documents its own server received. A
// missing tool or an unreadable file gives empty output, so the helpers return zeros or empty text
// and the checks fail on those.
std::string RunTool(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

// The text of the PDF with runs of blanks as one blank (the layout of glyphs, not the blanks, is in a PDF).
std::string PdfText(const QString& file) {
    std::string text = RunTool("pdftotext -layout '" + file.toStdString() + "' - 2>/dev/null");
    std::string collapsed;
    for (char c : text) {
        // Only blanks are collapsed. Line ends and form feeds stay, because the tests search for
        // them.
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        collapsed += c;
    }
    return collapsed;
}

int PdfPages(const QString& file) {
    std::string info = RunTool("pdfinfo '" + file.toStdString() + "' 2>/dev/null");
    auto at = info.find("Pages:");
    // Skips the six characters of the label; atoi passes over the blanks that follow. A result of
    // 0 means that no count was found.
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// The first page's size in points and the document's title, as pdfinfo reads them.
struct PdfPage {
    double width = 0, height = 0;
    std::string title;
};
PdfPage PageOf(const QString& file) {
    const std::string info = RunTool("pdfinfo '" + file.toStdString() + "' 2>/dev/null");
    PdfPage page;
    if (auto at = info.find("Page size:"); at != std::string::npos) {
        // A blank in the format matches any run of blanks, so the column padding of pdfinfo does
        // not matter. Without the line, both sizes stay 0.
        std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &page.width, &page.height);
    }
    if (auto at = info.find("Title:"); at != std::string::npos) {
        const size_t start = info.find_first_not_of(' ', at + 6);
        page.title = info.substr(start, info.find('\n', start) - start);
    }
    return page;
}

// dir is declared before site because the settings text contains its path.
struct QtPrinterTest : ::testing::Test {
    test::TempDir dir;
    SiteSettings site = SiteSettings::FromText("[printer]\npdf=" + dir.Path() + "\n");
};

TEST_F(QtPrinterTest, JobBecomesAPdfWithTheLinesInOrder) {
    QtPrinter printer(site);
    auto info = printer.Info();
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->deviceName.empty());
    EXPECT_FALSE(info->fontName.empty());
    EXPECT_GT(info->fontSize, 0);

    ASSERT_TRUE(printer.SetFontName("Courier"));
    ASSERT_TRUE(printer.SetFontSize(7.5f));
    ASSERT_TRUE(printer.PrintLine("ESD Protection Test Results"));
    ASSERT_TRUE(printer.PrintLine("Operator's Name  M\xfcller, Anna"));
    ASSERT_TRUE(printer.PrintLine(""));
    ASSERT_TRUE(printer.PrintLine("Wrist:\tOK"));
    ASSERT_TRUE(printer.EndDocument());

    QString file = printer.LastPdfFile();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(file.startsWith(QString::fromStdString(dir.Path()) + "job-"));
    std::string text = PdfText(file);
    auto first = text.find("ESD Protection Test Results");
    // The name goes in as one code page byte and comes back as two bytes of UTF-8, which shows
    // that the printer converts the text.
    auto second = text.find("Operator's Name M\xc3\xbcller, Anna");
    // A tab must still leave a gap in the PDF; PdfText then reduces that gap to one blank.
    auto third = text.find("Wrist: OK");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(third, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(PdfPages(file), 1);
}

TEST_F(QtPrinterTest, LongJobBreaksPagesAndEveryJobGetsItsOwnFile) {
    QtPrinter printer(site);
    printer.SetFontSize(12);
    // At 12 points, 150 lines need at least 1800 points, more than two A4 sheets of 842 points
    // even without margins.
    for (int i = 1; i <= 150; ++i) ASSERT_TRUE(printer.PrintLine("Line " + std::to_string(i)));
    ASSERT_TRUE(printer.EndDocument());
    QString firstJob = printer.LastPdfFile();
    EXPECT_GE(PdfPages(firstJob), 2);
    std::string text = PdfText(firstJob);
    EXPECT_NE(text.find("Line 1\n"), std::string::npos);
    EXPECT_NE(text.find("Line 150"), std::string::npos);
    EXPECT_NE(text.find('\f'), text.rfind('\f'));  // more than one page break

    // The orientation is changed between two jobs of the same printer and has to take effect with
    // the next one, without touching the first file.
    ASSERT_TRUE(printer.SetLandscape(true));
    ASSERT_TRUE(printer.PrintLine("Second job"));
    ASSERT_TRUE(printer.EndDocument());
    EXPECT_NE(printer.LastPdfFile(), firstJob);
    EXPECT_TRUE(QFile::exists(firstJob));
    std::string info = RunTool("pdfinfo '" + printer.LastPdfFile().toStdString() + "'");
    double width = 0, height = 0;
    auto at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2);
    EXPECT_GT(width, height);
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList({"*.pdf"}).size(), 2);
}

// A job carries its name; a tag gets a page of its own size (or the media SITE.INI names), a document, however
// short, a sheet of paper (A4 unless SITE.INI names another).
TEST_F(QtPrinterTest, JobsAreNamedAndTagsAndDocumentsGetTheirOwnPages) {
    struct Case {
        const char* settings;
        PrintJobKind kind;
        const char* name;
        double width, height;  // points; 0: a tag's own size, smaller than half an A4 sheet
    } cases[] = {
        {"", PrintJobKind::Tag, "Pass tag Chen, Li", 0, 0},
        {"", PrintJobKind::Document, "REPORT.TXT", 595, 842},
        {"paper=Letter\n", PrintJobKind::Document, "REPORT.TXT", 612, 792},
        {"tag_media=62x100mm\n", PrintJobKind::Tag, "Pass tag M\xfcller, Anna", 175.7, 283.5},
        {"tag_media=4x6in\npaper=a4\n", PrintJobKind::Tag, "Pass tag Chen, Li", 288, 432},
    };
    for (const Case& c : cases) {
        QtPrinter printer(SiteSettings::FromText("[printer]\npdf=" + dir.Path() + "\n" + c.settings));
        printer.NameJob(c.name, c.kind);
        ASSERT_TRUE(printer.PrintLine("ESD FOOTWEAR TEST"));
        ASSERT_TRUE(printer.PrintLine("   PASS"));
        ASSERT_TRUE(printer.EndDocument());
        const PdfPage page = PageOf(printer.LastPdfFile());
        EXPECT_EQ(page.title, Cp1252ToUtf8(c.name)) << c.settings;
        if (c.width == 0) {
            // Rules out the 0 of an unreadable file, which the height check below would let pass.
            EXPECT_GT(page.width, 0) << c.settings;
            EXPECT_LT(page.height, 842 / 2) << c.settings;
        } else {
            EXPECT_NEAR(page.width, c.width, 1) << c.name << " " << c.settings;
            EXPECT_NEAR(page.height, c.height, 1) << c.name << " " << c.settings;
        }
        // The next job, not named, is a document again.
        ASSERT_TRUE(printer.PrintLine("Line"));
        ASSERT_TRUE(printer.EndDocument());
        // Name and kind last for one job only. The limit of 600 lies between the largest tag of
        // these rows, 432 high, and the shortest sheet, Letter with 792.
        EXPECT_EQ(PageOf(printer.LastPdfFile()).title, "Tribolog");
        EXPECT_GT(PageOf(printer.LastPdfFile()).height, 600) << c.settings;
    }
}

// Names are accepted in either letter case and measures with or without blanks, as in 2.5x1in,
// which is 63.5 by 25.4 mm. Refused are an empty text, the name A9, a measure without a unit and
// one with a zero side.
TEST(PageSizeFromSetting, NamesAndMeasures) {
    struct Case {
        const char* text;
        double widthMm, heightMm;  // 0: refused
    } cases[] = {
        {"A4", 210, 297},           {"letter", 215.9, 279.4}, {"A6", 105, 148}, {"62x100mm", 62, 100},
        {"4 x 6 in", 101.6, 152.4}, {"2.5x1in", 63.5, 25.4},  {"", 0, 0},       {"A9", 0, 0},
        {"62x100", 0, 0},           {"0x5mm", 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<QPageSize> size = PageSizeFromSetting(c.text);
        // A width of 0 in the table marks a refusal, so this one comparison covers both outcomes.
        ASSERT_EQ(size.has_value(), c.widthMm > 0) << c.text;
        if (!size) continue;
        EXPECT_NEAR(size->size(QPageSize::Millimeter).width(), c.widthMm, 0.5) << c.text;
        EXPECT_NEAR(size->size(QPageSize::Millimeter).height(), c.heightMm, 0.5) << c.text;
    }
}

TEST_F(QtPrinterTest, EndingWithoutAJobIsHarmlessAndBadValuesAreRefused) {
    QtPrinter printer(site);
    // With no line printed there is no open job: ending succeeds and leaves no file name behind.
    EXPECT_TRUE(printer.EndDocument());
    EXPECT_TRUE(printer.LastPdfFile().isEmpty());
    EXPECT_FALSE(printer.SetFontName("  "));
    EXPECT_FALSE(printer.SetFontSize(0));
    EXPECT_FALSE(printer.SetFontSize(-3));
    // With PDF output the call returns at once with its second argument, 1 if left out; nothing
    // here answers a dialog.
    EXPECT_EQ(printer.PrintDialog(nullptr), 1);
    EXPECT_EQ(printer.PrintDialog(nullptr, 3), 3);
}

// On CUPS (a server of the test's own): each job carries its name as the job-name, a pass tag goes to the tag
// printer of SITE.INI on a page of its own size, or to the default printer, still tag-sized, without one; a report
// goes to the default printer on its paper.
TEST(QtPrinterCups, JobsAreNamedAndTagsGetTheirOwnPrinterAndPage) {
    if (!test::CupsServer::Installed()) GTEST_SKIP() << "cupsd is not installed (scripts/install-deps.sh installs it)";
    // Reports serves as the default printer, which is where the untagged settings further down
    // expect their job.
    test::CupsServer cups({"Reports", "Tags"});
    ASSERT_EQ(cups.Problem(), "");
    {
        QtPrinter printer(SiteSettings::FromText("[printer]\ntag_printer=Tags\n"));
        printer.NameJob("Pass tag Chen, Li", PrintJobKind::Tag);
        ASSERT_TRUE(printer.PrintLine("ESD FOOTWEAR TEST"));
        ASSERT_TRUE(printer.PrintLine("   PASS"));
        ASSERT_TRUE(printer.EndDocument());
        printer.NameJob("REPORT.TXT", PrintJobKind::Document);
        ASSERT_TRUE(printer.PrintLine("Monthly report"));
        ASSERT_TRUE(printer.EndDocument());
    }
    // No tag printer and no PDF folder are set, so the tag goes to the default printer but has to
    // keep its tag size.
    QtPrinter plain(SiteSettings::FromText(""));
    plain.NameJob("Pass tag M\xfcller, Anna", PrintJobKind::Tag);
    ASSERT_TRUE(plain.PrintLine("ESD FOOTWEAR TEST"));
    ASSERT_TRUE(plain.EndDocument());

    const std::vector<test::CupsServer::Job> jobs = cups.Jobs(3);
    ASSERT_EQ(jobs.size(), 3u);
    struct Expected {
        const char* name;
        const char* printer;
        bool tagSized;
    } expected[] = {{"Pass tag Chen, Li", "Tags", true},
                    {"REPORT.TXT", "Reports", false},
                    {"Pass tag M\xc3\xbcller, Anna", "Reports", true}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(jobs[i].name, expected[i].name);
        EXPECT_EQ(jobs[i].printer, expected[i].printer) << expected[i].name;
        const PdfPage page = PageOf(QString::fromStdString(jobs[i].document));
        // Must come before the size check: an unreadable document has height 0 and would pass as a
        // tag.
        ASSERT_GT(page.height, 0) << expected[i].name;
        if (expected[i].tagSized) {
            EXPECT_LT(page.height, 842 / 2) << expected[i].name;
        } else {
            EXPECT_GT(page.height, 700) << expected[i].name;  // a sheet: A4 or Letter, as the printer has it
        }
    }
}

TEST(QtPrinterPdf, MissingFolderFailsTheJob) {
    QtPrinter printer(SiteSettings::FromText("[printer]\npdf=/nonexistent-tribolog-folder\n"));
    EXPECT_FALSE(printer.PrintLine("x"));
    // The job already failed at its first line, so nothing is open and ending counts as success. A
    // caller has to watch the result of PrintLine to notice the failure.
    EXPECT_TRUE(printer.EndDocument());
}

}  // namespace
}  // namespace tribolog
