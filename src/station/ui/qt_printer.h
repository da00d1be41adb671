#pragma once
// Printer over QPrinter and QPainter: lines of text top to bottom in the set font, a new page when the next line
// does not fit. The default CUPS printer, or with SITE.INI [printer] pdf=FOLDER a new PDF file in that folder for
// every job (job-<date>-<time>-<n>.pdf, never overwriting one). A job is laid out when it ends, under its name (the
// CUPS job name, the PDF title): a document on sheets of paper ([printer] paper=, A4 for PDF files; the printer's
// own paper on CUPS), a tag on a page just the size of its text, or [printer] tag_media= on the printer
// [printer] tag_printer= names.

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/printer.h"
#include "station/site_settings.h"
#include "station/ui/printer_dialogs.h"

class QWidget;

namespace tribolog {

class QtPrinter final : public Printer, public PrinterDialogs {
public:
    explicit QtPrinter(const SiteSettings& site);
    ~QtPrinter() override;

    std::optional<PrinterInfo> Info() override;
    bool SetFontName(const std::string& name) override;
    bool SetFontSize(float size) override;
    bool SetLandscape(bool landscape) override;
    void NameJob(const std::string& name, PrintJobKind kind) override;
    bool PrintLine(const std::string& line) override;
    bool EndDocument() override;

    // The print dialog for the next job: the number of copies, nullopt on Cancel. The caller prints the job that
    // many times. Printing to PDF files shows no dialog and answers `pdfCopies`.
    std::optional<int> PrintDialog(QWidget* parent, int pdfCopies = 1);
    // The font dialog: a font name the printer takes (also set as the printer font), nullopt on Cancel.
    std::optional<std::string> FontDialog(QWidget* parent);

    std::optional<int> AskCopies(QWidget* parent) override { return PrintDialog(parent); }
    std::optional<std::string> AskFont(QWidget* parent, const std::string& fontName, float fontSize) override;

    bool PrintsToPdf() const { return !pdfFolder_.isEmpty(); }
    // The file of the last PDF job (empty before the first one).
    QString LastPdfFile() const { return lastPdfFile_; }
    // Told the file of every PDF job written, so the station can say where it went.
    std::function<void(const QString& file)> onPdfWritten;

private:
    bool BeginJob(QPrinter& target);
    QString NextPdfFileName() const;
    bool WriteJob();
    QPrinter& TargetOf(PrintJobKind kind);
    void LayOutPage(QPrinter& target, qreal textWidth, qreal textHeight);

    struct PendingLine {
        QString text;
        QFont font;
    };
    std::vector<PendingLine> lines_;  // the open job
    QString jobName_ = "Tribolog";
    PrintJobKind jobKind_ = PrintJobKind::Document;
    QString pdfFolder_;
    QString lastPdfFile_;
    std::optional<QPageSize> paper_;     // [printer] paper=
    std::optional<QPageSize> tagMedia_;  // [printer] tag_media=
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPrinter> tagPrinter_;  // [printer] tag_printer= (CUPS only)
    std::unique_ptr<QPainter> painter_;     // set while a job is open
    QString fontName_ = "Courier";
    float fontSize_ = 10;
    bool landscape_ = false;
};

// A paper or media size as SITE.INI writes it: a name ("A4", "Letter", "A6") or width x height in millimetres or
// inches ("62x100mm", "4x6in"); nullopt for anything else.
std::optional<QPageSize> PageSizeFromSetting(const std::string& text);

}  // namespace tribolog
