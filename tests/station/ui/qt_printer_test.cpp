// The real QtPrinter writing PDF jobs, read back with pdftotext / pdfinfo.
#include "station/ui/qt_printer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>

#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Jobs are printed as PDF files into a temporary folder and read back with command line tools,
// whose standard output is collected as a string. The fixture directs the printer to that folder
// through the site settings. A job has to be ended before its file is examined. A tool that yields
// nothing gives an empty text, which counts as 0 pages and fails the text searches.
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
        // Only blanks are merged. Line ends and form feeds stay, and the page break check below
        // needs them.
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        collapsed += c;
    }
    return collapsed;
}

int PdfPages(const QString& file) {
    std::string info = RunTool("pdfinfo '" + file.toStdString() + "' 2>/dev/null");
    auto at = info.find("Pages:");
    // "Pages:" has six characters, so the number is read from just behind the colon and atoi skips
    // the blanks: "Pages:   2" gives 2.
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// The folder must stay declared before the settings, because members are initialised in that order
// and the settings use its path.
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
    // The name goes in as one code page byte, \xfc, and is expected back below as the UTF-8 pair
    // \xc3\xbc. The double blank comes back as one.
    ASSERT_TRUE(printer.PrintLine("Operator's Name  M\xfcller, Anna"));
    ASSERT_TRUE(printer.PrintLine(""));
    ASSERT_TRUE(printer.PrintLine("Wrist:\tOK"));
    ASSERT_TRUE(printer.EndDocument());

    QString file = printer.LastPdfFile();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(file.startsWith(QString::fromStdString(dir.Path()) + "job-"));
    std::string text = PdfText(file);
    auto first = text.find("ESD Protection Test Results");
    auto second = text.find("Operator's Name M\xc3\xbcller, Anna");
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
    for (int i = 1; i <= 150; ++i) ASSERT_TRUE(printer.PrintLine("Line " + std::to_string(i)));
    ASSERT_TRUE(printer.EndDocument());
    QString firstJob = printer.LastPdfFile();
    EXPECT_GE(PdfPages(firstJob), 2);
    std::string text = PdfText(firstJob);
    EXPECT_NE(text.find("Line 1\n"), std::string::npos);
    EXPECT_NE(text.find("Line 150"), std::string::npos);
    // With no form feed both searches give npos, and with one they give the same place, so
    // equality means fewer than two.
    EXPECT_NE(text.find('\f'), text.rfind('\f'));  // more than one page break

    ASSERT_TRUE(printer.SetLandscape(true));
    ASSERT_TRUE(printer.PrintLine("Second job"));
    ASSERT_TRUE(printer.EndDocument());
    EXPECT_NE(printer.LastPdfFile(), firstJob);
    EXPECT_TRUE(QFile::exists(firstJob));
    std::string info = RunTool("pdfinfo '" + printer.LastPdfFile().toStdString() + "'");
    double width = 0, height = 0;
    auto at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos);
    // Both numbers must be read for the result 2. A blank in the format matches a run of blanks of
    // any length.
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2);
    EXPECT_GT(width, height);
    // Exactly two files: the second job neither replaced the first nor left an extra one.
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList({"*.pdf"}).size(), 2);
}

TEST_F(QtPrinterTest, EndingWithoutAJobIsHarmlessAndBadValuesAreRefused) {
    QtPrinter printer(site);
    EXPECT_TRUE(printer.EndDocument());
    EXPECT_TRUE(printer.LastPdfFile().isEmpty());
    EXPECT_FALSE(printer.SetFontName("  "));
    EXPECT_FALSE(printer.SetFontSize(0));
    EXPECT_FALSE(printer.SetFontSize(-3));
    // The number passed in comes back, and 1 when none is passed.
    EXPECT_EQ(printer.PrintDialog(nullptr), 1);
    EXPECT_EQ(printer.PrintDialog(nullptr, 3), 3);
}

TEST(QtPrinterPdf, MissingFolderFailsTheJob) {
    QtPrinter printer(SiteSettings::FromText("[printer]\npdf=/nonexistent-tribolog-folder\n"));
    // The missing folder shows at the first printed line. Ending afterwards succeeds, just as it
    // does when no job was begun.
    EXPECT_FALSE(printer.PrintLine("x"));
    EXPECT_TRUE(printer.EndDocument());
}

}  // namespace
}  // namespace tribolog
