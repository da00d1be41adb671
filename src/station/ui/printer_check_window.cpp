/*
 * Asks the printer for its device and font while a small window shows, and reports failure by
 * message box and return value.
 */
#include "station/ui/printer_check_window.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "base/printer.h"
#include "base/user_interface.h"

namespace tribolog {

PrinterCheckWindow::PrinterCheckWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("PrinterCheckForm");
    setWindowTitle("Check printer and printer driver");
    auto* label = new QLabel(
        "Checking printer.  If there is a problem, please make sure that a printer and printer driver are installed.",
        this);
    label->setObjectName("PrinterCheckLabel");
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    setMinimumWidth(400);
}

bool CheckPrinter(Printer& printer, UserInterface& ui, QWidget* parent) {
    PrinterCheckWindow form(parent);
    form.show();
    // No event loop runs here, so pending events are handled now; otherwise the window might not
    // be painted before Info is asked.
    QApplication::processEvents();
    auto info = printer.Info();
    // An engaged result is not enough: QtPrinter answers empty texts and size 0 when it has no
    // printer.
    bool usable = info && !info->deviceName.empty() && !info->fontName.empty() && info->fontSize != 0;
    form.hide();
    if (usable) {
        printer.EndDocument();
    } else {
        ui.ShowMessageBox(kPrinterProblemText);
    }
    return usable;
}

}  // namespace tribolog
