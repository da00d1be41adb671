/*
 * Prints lines of text in one of two ways, chosen once by the constructor from the pdf setting. On
 * a real printer PrintLine opens the job on first use and draws at once, with y_ moving down the
 * page. For PDF it only collects lines with their fonts; EndDocument then measures them, picks a
 * page and draws them through the same BeginJob. Callers must end a job with EndDocument, or later
 * lines join it.
 */
#include "station/ui/qt_printer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "base/text_codec.h"
#include "station/ui/fixed_pitch_font.h"

namespace tribolog {

namespace {

QString FromCp1252(const std::string& text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// Tabs as the text reports use them: to the next multiple of eight columns.
QString ExpandTabs(const QString& line) {
    if (!line.contains('\t')) return line;
    QString out;
    for (QChar c : line) {
        if (c == '\t') {
            // At least one blank, then up to the stop: "ab" and a tab give six blanks, and a tab
            // at column 8 gives eight.
            do out += ' ';
            while (out.size() % 8 != 0);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QtPrinter::QtPrinter(const SiteSettings& site) : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    if (auto folder = site.Get("printer", "pdf"); folder && !folder->empty()) {
        pdfFolder_ = QString::fromStdString(*folder);
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
}

QtPrinter::~QtPrinter() {
    // Finishes a job left open. For PDF this writes the file and can call onPdfWritten, so
    // whatever that callback uses must still exist.
    EndDocument();
}

std::optional<PrinterInfo> QtPrinter::Info() {
    PrinterInfo info;
    if (PrintsToPdf()) {
        info.deviceName = "PDF " + pdfFolder_.toStdString();
    } else {
        QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (!defaultPrinter.isNull()) info.deviceName = defaultPrinter.printerName().toStdString();
    }
    if (info.deviceName.empty()) return info;  // no usable printer: empty texts, size 0
    info.fontName = Utf8ToCp1252(fontName_.toStdString());
    info.fontSize = fontSize_;
    return info;
}

bool QtPrinter::SetFontName(const std::string& name) {
    QString family = FromCp1252(name).trimmed();
    if (family.isEmpty()) return false;
    fontName_ = family;
    return true;
}

bool QtPrinter::SetFontSize(float size) {
    // NaN and infinity are refused as well; 1000 itself passes, and a refused size leaves the old
    // one.
    if (!std::isfinite(size) || size <= 0 || size > 1000) return false;
    fontSize_ = size;
    return true;
}

bool QtPrinter::SetLandscape(bool landscape) {
    // Kept for BeginJob and WritePdfJob; a PDF job reads it when it ends, so the last setting
    // holds for the whole job.
    landscape_ = landscape;
    // Takes effect with the next job (or the next page of an open one).
    return printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait) ||
           painter_ != nullptr;
}

QString QtPrinter::NextPdfFileName() const {
    QDir folder(pdfFolder_);
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    for (int n = 1;; ++n) {
        QString candidate = folder.filePath(QString("job-%1-%2.pdf").arg(stamp).arg(n));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

bool QtPrinter::BeginJob() {
    if (PrintsToPdf()) {
        if (!QDir(pdfFolder_).exists()) return false;
        lastPdfFile_ = NextPdfFileName();
        printer_->setOutputFileName(lastPdfFile_);
    } else if (QPrinterInfo::defaultPrinter().isNull() && printer_->printerName().isEmpty()) {
        return false;
    }
    // A PDF job's page was chosen for its text (WritePdfJob).
    if (!PrintsToPdf()) printer_->setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer_.get())) return false;
    // Stored after begin succeeded, since a set painter_ means an open job to PrintLine and
    // EndDocument.
    painter_ = std::move(painter);
    y_ = 0;
    return true;
}

bool QtPrinter::PrintLine(const std::string& line) {
    const QFont font = FixedPitchFont(fontName_, fontSize_);
    if (PrintsToPdf()) {
        if (!QDir(pdfFolder_).exists()) return false;
        // The font is kept per line, so a later SetFontName or SetFontSize does not change lines
        // already taken.
        pdfLines_.push_back({ExpandTabs(FromCp1252(line)), font});
        return true;
    }
    if (!painter_ && !BeginJob()) return false;
    painter_->setFont(font);
    QFontMetricsF metrics(font, printer_.get());
    const QRectF page = printer_->pageLayout().paintRectPixels(printer_->resolution());
    const qreal height = metrics.lineSpacing();
    // The y_ > 0 test lets a line taller than the page print at the top instead of ejecting an
    // empty page first.
    if (y_ > 0 && y_ + height > page.height()) {
        if (!printer_->newPage()) return false;
        y_ = 0;
    }
    painter_->drawText(QPointF(0, y_ + metrics.ascent()), ExpandTabs(FromCp1252(line)));
    y_ += height;
    return true;
}

bool QtPrinter::EndDocument() {
    if (PrintsToPdf()) return WritePdfJob();
    if (!painter_) return true;
    bool ok = painter_->end();
    painter_.reset();
    return ok;
}

// The whole job at once: its size is known, so a short one gets a page of its own size.
bool QtPrinter::WritePdfJob() {
    // No lines means no file and still success, as when CheckPrinter ends a document after only
    // asking Info.
    if (pdfLines_.empty()) return true;
    // The member is emptied before anything can fail, so a job that cannot be written is dropped
    // rather than joined to the next.
    const std::vector<PendingLine> lines = std::move(pdfLines_);
    pdfLines_.clear();
    const qreal dpi = printer_->resolution();
    qreal width = 0;
    qreal height = 0;
    for (const PendingLine& line : lines) {
        const QFontMetricsF metrics(line.font, printer_.get());
        width = std::max(width, metrics.horizontalAdvance(line.text));
        height += metrics.lineSpacing();
    }
    const qreal marginMm = 5;
    const QPageLayout a4(QPageSize(QPageSize::A4), landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait,
                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    const QRectF a4Text = a4.paintRectPixels(static_cast<int>(dpi));
    if (height <= a4Text.height() && width <= a4Text.width()) {
        const qreal mmPerPixel = 25.4 / dpi;
        // At 1200 dpi, text of 2400 by 1200 pixels is 50.8 by 25.4 mm and gets a page of 60.8 by
        // 35.4 mm; text narrower than 20 mm is counted as 20.
        const QSizeF page(std::max(width * mmPerPixel, 20.0) + 2 * marginMm, height * mmPerPixel + 2 * marginMm);
        printer_->setPageLayout(QPageLayout(QPageSize(page, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                            QPageLayout::Portrait, QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                            QPageLayout::Millimeter));
    } else {
        printer_->setPageLayout(a4);
    }
    if (!BeginJob()) return false;
    bool ok = true;
    for (const PendingLine& line : lines) {
        painter_->setFont(line.font);
        const QFontMetricsF metrics(line.font, printer_.get());
        const QRectF page = printer_->pageLayout().paintRectPixels(printer_->resolution());
        // Half a pixel of slack absorbs rounding between millimetres and pixels, which could
        // otherwise push the last line of a fitted page to a second one.
        if (y_ > 0 && y_ + metrics.lineSpacing() > page.height() + 0.5) {
            if (!printer_->newPage()) ok = false;
            y_ = 0;
        }
        painter_->drawText(QPointF(0, y_ + metrics.ascent()), line.text);
        y_ += metrics.lineSpacing();
    }
    // The call to end stands first in the test so that it runs even after a failed newPage.
    ok = painter_->end() && ok;
    painter_.reset();
    if (ok && onPdfWritten) onPdfWritten(lastPdfFile_);
    return ok;
}

std::optional<int> QtPrinter::PrintDialog(QWidget* parent, int pdfCopies) {
    if (PrintsToPdf()) return pdfCopies;
    QPrintDialog dialog(printer_.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    int copies = std::max(1, printer_->copyCount());
    // Left at 3, a caller printing three times would get nine copies.
    printer_->setCopyCount(1);  // the caller prints the job that many times
    return copies;
}

std::optional<std::string> QtPrinter::AskFont(QWidget* parent, const std::string& fontName, float fontSize) {
    // Refused values leave the present font as the starting point; accepted ones stay set even on
    // Cancel.
    SetFontName(fontName);
    SetFontSize(fontSize);
    return FontDialog(parent);
}

std::optional<std::string> QtPrinter::FontDialog(QWidget* parent) {
    // The configured face and size, as reports are printed with them.
    const QFont current = FixedPitchFont(fontName_, fontSize_);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, current, parent, "Font");
    if (!ok || chosen.family().isEmpty()) return std::nullopt;
    // Only the family is taken over; a size picked in the dialog is ignored.
    fontName_ = chosen.family();
    return Utf8ToCp1252(fontName_.toStdString());
}

}  // namespace tribolog
