/*
 * Shows a text read-only in a fixed-pitch font, with search, zoom and two ways to print it. One
 * window serves one report after another: the caller puts the macro name into the shared request,
 * calls ShowReportWindow and then sets job name, fonts and text, since showing the window resets
 * some of these. The Print button takes the selection or the whole text and sends it line by line,
 * once per copy. Closing clears the macro name and emits closed, which WaitWhileModalUnder waits
 * for.
 */
#include "reports/ui/report_view_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "base/file_util.h"
#include "base/launcher.h"
#include "base/number_format.h"
#include "base/printer.h"
#include "base/text_codec.h"
#include "reports/report_request.h"
#include "station/station_context.h"
#include "station/ui/fixed_pitch_font.h"
#include "station/ui/form_helpers.h"

namespace tribolog {

ReportViewWindow::ReportViewWindow(const StationContext& station, ReportRequest& request, Printer* printer,
                                   Launcher* launcher, CopiesDialog copies, QWidget* parent)
    : QWidget(parent, kOwnedWindowFlags | Qt::WindowMaximizeButtonHint),
      station_(station),
      request_(request),
      printer_(printer),
      launcher_(launcher),
      copies_(std::move(copies)) {
    setObjectName("DispForm");
    setWindowTitle("Monthly Report");
    closeBut_ = new QPushButton("Close", this);
    closeBut_->setObjectName("CloseBut");
    closeBut_->setDefault(true);
    printBut_ = new QPushButton("Print", this);
    printBut_->setObjectName("PrintBut");
    printViaMacroBut_ = new QPushButton("Print via macro", this);
    printViaMacroBut_->setObjectName("PrintViaMacroBut");
    textBox_ = new QPlainTextEdit(this);
    textBox_->setObjectName("TextBox");
    textBox_->setReadOnly(true);
    // Without wrapping, long lines stay whole and the columns of a report stay in line.
    textBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    textBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(closeBut_);
    buttons->addWidget(printBut_);
    buttons->addWidget(printViaMacroBut_);
    buttons->addStretch();
    findText_ = new QLineEdit(this);
    findText_->setObjectName("FindText");
    findText_->setPlaceholderText("Find (Ctrl+F)");
    findText_->setClearButtonEnabled(true);
    findText_->setMaximumWidth(260);
    buttons->addWidget(findText_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(textBox_);  // fills the window below the buttons when it is resized
    resize(900, 600);

    connect(closeBut_, &QPushButton::clicked, this, &QWidget::close);
    connect(printBut_, &QPushButton::clicked, this, &ReportViewWindow::PrintBut_Click);
    connect(printViaMacroBut_, &QPushButton::clicked, this, &ReportViewWindow::PrintViaMacroBut_Click);
    // "Print via macro" is the cancel button: Escape presses it while it is shown, and closes the window otherwise.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] {
        if (printViaMacroBut_->isVisible()) {
            printViaMacroBut_->click();
        } else {
            close();
        }
    });
    new QShortcut(QKeySequence::Find, this, [this] {
        findText_->setFocus();
        findText_->selectAll();
    });
    connect(findText_, &QLineEdit::returnPressed, this, &ReportViewWindow::FindText_ReturnPressed);
    // On many keyboards plus is Shift and "=", so Ctrl+= zooms in as well.
    for (const QKeySequence& key : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)}) {
        new QShortcut(key, this, [this] { textBox_->zoomIn(1); });
    }
    new QShortcut(QKeySequence::ZoomOut, this, [this] { textBox_->zoomOut(1); });
}

// The next place the text is found after the cursor, from the top again after the last.
void ReportViewWindow::FindText_ReturnPressed() {
    const QString text = findText_->text();
    if (text.isEmpty()) return;
    // find selects the match and leaves the cursor behind it, so pressing Return again goes on
    // from there. The beep comes only when the search from the top finds nothing either.
    if (!textBox_->find(text)) {
        textBox_->moveCursor(QTextCursor::Start);
        if (!textBox_->find(text)) QApplication::beep();
    }
}

void ReportViewWindow::Load() {
    const StationConfig& config = station_.config;
    // The button needs both a macro name and its file in the program directory; with an empty name
    // the path would be the directory itself.
    const bool macro = !request_.ViewerMacroName.empty() && FileExists(config.AppDir + request_.ViewerMacroName);
    printViaMacroBut_->setVisible(macro);
    if (!printer_) return;
    if (!printer_->SetFontName(config.PrinterFontName)) {
        const auto info = printer_->Info();
        station_.ui.ShowMessageBox(config.PrinterFontName +
                                       " not accepted as a font name.  Try Courier or Courier New.  Will now use " +
                                       (info ? info->fontName : std::string()),
                                   "", BoxIcon::Warning);
    }
    if (!printer_->SetFontSize(config.PrinterFontSize)) {
        station_.ui.ShowMessageBox(SignSpaceSingle(config.PrinterFontSize) + " not accepted as a font size", "",
                                   BoxIcon::Warning);
    }
}

void ReportViewWindow::ShowReportWindow(const QString& caption) {
    // Load sets the printer back to the configured font and size, so it runs when the window is
    // being opened; a window already on view just has its macro button brought up to date.
    if (!isVisible())
        Load();
    else
        printViaMacroBut_->setVisible(!request_.ViewerMacroName.empty() &&
                                      FileExists(station_.config.AppDir + request_.ViewerMacroName));
    setWindowTitle(caption);
    // The caption is the default job name; SetPrintJobName must come after this call to replace
    // it.
    printJobName_ = Utf8ToCp1252(caption.toStdString());
    show();
    raise();
}

void ReportViewWindow::SetText(const QString& text) {
    textBox_->setPlainText(text);
    // The window is reused for every report: what was searched for in the last one means nothing in this one.
    if (findText_->hasFocus()) textBox_->setFocus();
    findText_->clear();
}

void ReportViewWindow::SetTextFont(const std::string& name, float size) {
    textBox_->setFont(FixedPitchFont(QString::fromStdString(Cp1252ToUtf8(name)), size));
}

bool ReportViewWindow::ShowTextFile(const std::string& path, const QString& caption) {
    std::string text;
    // Read first: a file that cannot be read leaves the window as it was, never an old text under a new caption.
    if (!ReadWholeFile(ResolvePath(path), text)) return false;
    const StationConfig& config = station_.config;
    request_.ViewerMacroName = "Help.bat";
    ShowReportWindow(caption);
    SetPrintJobName(FileNameOf(path));
    // Both sizes come from the configured one: with 10, the window uses 11 and the printer 12. The
    // printer's size must follow ShowReportWindow, whose Load may just have set it to 10.
    SetTextFont(config.PrinterFontName, config.PrinterFontSize + 1);
    if (printer_) printer_->SetFontSize(config.PrinterFontSize + 2);
    SetText(QString::fromStdString(Cp1252ToUtf8(text)));
    return true;
}

void ReportViewWindow::closeEvent(QCloseEvent* event) {
    // The macro name lasts for one showing; the next caller has to set its own before it opens the
    // window.
    request_.ViewerMacroName.clear();
    QWidget::closeEvent(event);
    emit closed();
}

void ReportViewWindow::WaitWhileModalUnder() {
    if (QApplication::activeModalWidget() == nullptr || QApplication::activeModalWidget() == this) return;
    // While a modal dialog is open, Qt blocks input to this window, so it has to become modal
    // itself. Qt applies a new modality only when a window is shown, hence hide and show. Since
    // hide does not run closeEvent, the macro name is kept.
    hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // Keeps the caller here until closeEvent emits closed; the window is hidden by then and can be
    // made non-modal again.
    QEventLoop loop;
    connect(this, &ReportViewWindow::closed, &loop, &QEventLoop::quit);
    loop.exec();
    setWindowModality(Qt::NonModal);
}

void ReportViewWindow::PrintBut_Click() {
    QString text = textBox_->textCursor().selectedText();
    // With nothing selected, the user is told how to print a part, and the whole text is then
    // printed.
    if (text.isEmpty()) {
        station_.ui.ShowMessageBox(
            "To only print a portion of this file, select the portion to be printed and click the Print button.");
        text = textBox_->toPlainText();
    }
    if (!printer_ || !copies_) return;
    const auto copies = copies_(this);
    if (!copies || *copies < 1) return;
    // A selection separates its lines with U+2029.
    text.replace(QChar(0x2029), QChar('\n'));
    const QStringList lines = text.split('\n');
    const std::string caption = Utf8ToCp1252(windowTitle().toStdString());
    for (int copy = 0; copy < *copies; ++copy) {
        printer_->NameJob(printJobName_, PrintJobKind::Document);
        // Each copy is a document of its own: two blank lines, the caption, a blank line, the text
        // and a final blank line.
        bool ok = printer_->PrintLine("") && printer_->PrintLine("") && printer_->PrintLine(caption) &&
                  printer_->PrintLine("");
        for (const QString& line : lines) {
            if (!ok) break;
            QString l = line;
            if (l.endsWith('\r')) l.chop(1);
            ok = printer_->PrintLine(Utf8ToCp1252(l.toStdString()));
        }
        ok = ok && printer_->PrintLine("");
        // EndDocument stands first so that it also runs after a failed line; the other way round,
        // || would skip it and leave the document open.
        if (!printer_->EndDocument() || !ok) return;  // printer errors end printing silently
    }
}

void ReportViewWindow::PrintViaMacroBut_Click() {
    if (launcher_ && !request_.ViewerMacroName.empty())
        launcher_->StartBatchFile(station_.config.AppDir + request_.ViewerMacroName);  // errors are ignored
}

}  // namespace tribolog
