#pragma once
// The dialogs that go with the station's printer: how many copies of a job, and the printer font. Windows that ask
// these are given the dialogs rather than guessing the kind of printer; without them a job is printed once and the
// font comes from Qt's own font dialog.

#include <optional>
#include <string>

class QWidget;

namespace tribolog {

class PrinterDialogs {
public:
    virtual ~PrinterDialogs() = default;
    // The number of copies of the next job, nullopt on Cancel.
    virtual std::optional<int> AskCopies(QWidget* parent) = 0;
    // The font dialog starting from `fontName` at `fontSize`: a font name the printer takes, nullopt on Cancel.
    virtual std::optional<std::string> AskFont(QWidget* parent, const std::string& fontName, float fontSize) = 0;
};

}  // namespace tribolog
