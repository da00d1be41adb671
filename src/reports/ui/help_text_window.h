#pragma once
// HelpForm ("Help.txt"): HELP.TXT of the program directory in a scrolling text box, with a Close button.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace tribolog {

struct StationContext;

class HelpTextWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpTextWindow(const StationContext& station, QWidget* parent = nullptr);
    // Reads HELP.TXT into the text box; " Error opening help file" when it cannot be read.
    void LoadHelpText();
    QPlainTextEdit* TextBox() const { return textBox_; }

private:
    const StationContext& station_;
    QPushButton* closeBut_;
    QPlainTextEdit* textBox_;
};

}  // namespace tribolog
