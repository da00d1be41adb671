/*
 * Collects lines of text and prints them as one job. PrintLine only queues a line with the font of
 * that moment; EndDocument hands the queue to WriteJob, which measures it, chooses the page, opens
 * a painter on the target printer and draws. NameJob belongs before the first PrintLine, since the
 * kind it sets picks the printer and the page layout. Name and kind fall back to their defaults
 * after every job, while font and orientation stay until they are set again. A PDF folder in the
 * settings turns all jobs into files and leaves the tag printer unused.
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
#include <QRegularExpression>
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
            // A tab adds at least one space: after "ab" it adds six, and at column 8 it goes on to
            // column 16.
            do out += ' ';
            while (out.size() % 8 != 0);
        } else {
            out += c;
        }
    }
    return out;
}

// An empty value counts as not set, so a bare "paper=" keeps the default.
std::optional<std::string> Setting(const SiteSettings& site, const char* key) {
    auto value = site.Get("printer", key);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

}  // namespace

// Tries a measured size first, then the known names. The names ignore case but the units do not:
// "4x6in" is read, "4x6IN" is nullopt.
std::optional<QPageSize> PageSizeFromSetting(const std::string& text) {
    const QString value = QString::fromStdString(text).trimmed();
    static const QRegularExpression measured(R"(^([0-9]+(?:\.[0-9]+)?)\s*[xX]\s*([0-9]+(?:\.[0-9]+)?)\s*(mm|in)$)");
    if (const QRegularExpressionMatch m = measured.match(value); m.hasMatch()) {
        const QSizeF size(m.captured(1).toDouble(), m.captured(2).toDouble());
        // The pattern lets "0x100mm" through; a page without area is refused here.
        if (size.width() <= 0 || size.height() <= 0) return std::nullopt;
        // ExactMatch keeps a custom size as written instead of swapping it for a standard size
        // close to it.
        return QPageSize(size, m.captured(3) == "mm" ? QPageSize::Millimeter : QPageSize::Inch, QString(),
                         QPageSize::ExactMatch);
    }
    for (const QPageSize::PageSizeId id :
         {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::A6, QPageSize::Letter, QPageSize::Legal,
          QPageSize::Tabloid, QPageSize::Executive}) {
        if (QPageSize::key(id).compare(value, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(id).compare(value, Qt::CaseInsensitive) == 0) {
            return QPageSize(id);
        }
    }
    return std::nullopt;
}

QtPrinter::QtPrinter(const SiteSettings& site) : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    if (auto folder = Setting(site, "pdf")) {
        pdfFolder_ = QString::fromStdString(*folder);
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    if (auto paper = Setting(site, "paper")) paper_ = PageSizeFromSetting(*paper);
    if (auto media = Setting(site, "tag_media")) tagMedia_ = PageSizeFromSetting(*media);
    // Needs pdfFolder_ to be set already, because PrintsToPdf reads it.
    if (auto name = Setting(site, "tag_printer"); name && !PrintsToPdf()) {
        tagPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        tagPrinter_->setPrinterName(QString::fromStdString(*name));
    }
}

// Lines still queued are printed now, so onPdfWritten may be called from here and what it captures
// must still exist.
QtPrinter::~QtPrinter() {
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
    // The finite test is needed for NaN, which would pass both comparisons.
    if (!std::isfinite(size) || size <= 0 || size > 1000) return false;
    fontSize_ = size;
    return true;
}

bool QtPrinter::SetLandscape(bool landscape) {
    // Takes effect when the job is laid out.
    landscape_ = landscape;
    return true;
}

// Two jobs within the same second get the endings -1 and -2.
QString QtPrinter::NextPdfFileName() const {
    QDir folder(pdfFolder_);
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    for (int n = 1;; ++n) {
        QString candidate = folder.filePath(QString("job-%1-%2.pdf").arg(stamp).arg(n));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

bool QtPrinter::BeginJob(QPrinter& target) {
    if (PrintsToPdf()) {
        if (!QDir(pdfFolder_).exists()) return false;
        lastPdfFile_ = NextPdfFileName();
        target.setOutputFileName(lastPdfFile_);
    } else if (QPrinterInfo::defaultPrinter().isNull() && target.printerName().isEmpty()) {
        return false;
    }
    target.setDocName(jobName_);
    // painter_ is set only once begin has succeeded, so a failed start leaves no half-open job
    // behind.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&target)) return false;
    painter_ = std::move(painter);
    return true;
}

void QtPrinter::NameJob(const std::string& name, PrintJobKind kind) {
    jobName_ = FromCp1252(name);
    jobKind_ = kind;
}

bool QtPrinter::PrintLine(const std::string& line) {
    if (PrintsToPdf() && !QDir(pdfFolder_).exists()) return false;
    // The printer is looked up only for the first line of a job; later lines are queued without
    // asking again.
    if (!PrintsToPdf() && lines_.empty() && QPrinterInfo::defaultPrinter().isNull() &&
        TargetOf(jobKind_).printerName().isEmpty()) {
        return false;
    }
    lines_.push_back({ExpandTabs(FromCp1252(line)), FixedPitchFont(fontName_, fontSize_)});
    return true;
}

bool QtPrinter::EndDocument() {
    // WriteJob reads the name and kind, so it runs before the reset. The reset also follows a
    // failed job, so a tag's kind cannot carry over to the next document.
    const bool ok = WriteJob();
    jobName_ = "Tribolog";
    jobKind_ = PrintJobKind::Document;
    return ok;
}

QPrinter& QtPrinter::TargetOf(PrintJobKind kind) {
    return kind == PrintJobKind::Tag && tagPrinter_ ? *tagPrinter_ : *printer_;
}

// A tag gets its media or a page of its text's size; a document the paper asked for (PDF files: A4 by default),
// else the printer's own.
void QtPrinter::LayOutPage(QPrinter& target, qreal textWidth, qreal textHeight) {
    const QPageLayout::Orientation orientation = landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (jobKind_ == PrintJobKind::Tag) {
        const qreal marginMm = 5;
        // At 300 dpi a text of 600 by 300 pixels measures 50.8 by 25.4 mm and gets a page of 60.8
        // by 35.4 mm. Text narrower than 20 mm still gets a page 30 mm wide.
        const qreal mmPerPixel = 25.4 / target.resolution();
        const QPageSize fitted(
            QSizeF(std::max(textWidth * mmPerPixel, 20.0) + 2 * marginMm, textHeight * mmPerPixel + 2 * marginMm),
            QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        const QMarginsF margins = tagMedia_ ? QMarginsF(2, 2, 2, 2) : QMarginsF(marginMm, marginMm, marginMm, marginMm);
        // Tags are laid out in portrait whatever SetLandscape was given.
        target.setPageLayout(
            QPageLayout(tagMedia_ ? *tagMedia_ : fitted, QPageLayout::Portrait, margins, QPageLayout::Millimeter));
        return;
    }
    if (paper_ || PrintsToPdf()) {
        target.setPageLayout(QPageLayout(paper_ ? *paper_ : QPageSize(QPageSize::A4), orientation,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    } else {
        // With no paper configured only the orientation is set, which leaves the printer's own
        // paper size alone.
        target.setPageOrientation(orientation);
    }
}

// The whole job at once: its size is known before its page is chosen.
bool QtPrinter::WriteJob() {
    // An empty job prints no page and counts as success, so EndDocument may be called at any time.
    if (lines_.empty()) return true;
    // The queue is emptied before anything can fail, so the lines of a failed job do not turn up
    // in the next one.
    const std::vector<PendingLine> lines = std::move(lines_);
    lines_.clear();
    QPrinter& target = TargetOf(jobKind_);
    qreal width = 0;
    qreal height = 0;
    for (const PendingLine& line : lines) {
        // Measured against the target, so widths and heights are in its pixels and not the
        // screen's.
        const QFontMetricsF metrics(line.font, &target);
        width = std::max(width, metrics.horizontalAdvance(line.text));
        height += metrics.lineSpacing();
    }
    LayOutPage(target, width, height);
    if (!BeginJob(target)) return false;
    bool ok = true;
    qreal y = 0;  // top of the next line, in device pixels
    for (const PendingLine& line : lines) {
        painter_->setFont(line.font);
        const QFontMetricsF metrics(line.font, &target);
        const QRectF page = target.pageLayout().paintRectPixels(target.resolution());
        if (y > 0 && y + metrics.lineSpacing() > page.height() + 0.5) {
            if (!target.newPage()) ok = false;
            y = 0;
        }
        // drawText places the baseline, so the ascent is added to the top of the line.
        painter_->drawText(QPointF(0, y + metrics.ascent()), line.text);
        y += metrics.lineSpacing();
    }
    // end() stands first so that it runs even when a page has already failed.
    ok = painter_->end() && ok;
    painter_.reset();
    if (ok && PrintsToPdf() && onPdfWritten) onPdfWritten(lastPdfFile_);
    return ok;
}

std::optional<int> QtPrinter::PrintDialog(QWidget* parent, int pdfCopies) {
    if (PrintsToPdf()) return pdfCopies;
    QPrintDialog dialog(printer_.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    int copies = std::max(1, printer_->copyCount());
    // Left at 3, the printer would multiply the caller's three jobs into nine copies.
    printer_->setCopyCount(1);  // the caller prints the job that many times
    return copies;
}

std::optional<std::string> QtPrinter::AskFont(QWidget* parent, const std::string& fontName, float fontSize) {
    // Face and size stay set on the printer even when the dialog is cancelled; a blank name or
    // unusable size is refused and the current one kept.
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
    // Only the family is taken over; a size or style picked in the dialog is dropped.
    fontName_ = chosen.family();
    return Utf8ToCp1252(fontName_.toStdString());
}

}  // namespace tribolog
