#pragma once
// The printer check at start-up: a small window says what is being checked while the default printer is asked for
// its device, font name and font size. A printer that cannot answer gets one message box; start-up goes on anyway.

#include <QDialog>

namespace tribolog {

class Printer;
class UserInterface;

inline constexpr const char* kPrinterProblemText =
    "Printer problem - Make sure a printer is selected and has the proper driver";

class PrinterCheckWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrinterCheckWindow(QWidget* parent = nullptr);
};

// Shows the check window while asking the printer, then closes it. False when the problem box was shown.
bool CheckPrinter(Printer& printer, UserInterface& ui, QWidget* parent = nullptr);

}  // namespace tribolog
