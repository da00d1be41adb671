#pragma once
// ConFigReaderForm (reader settings), "Configure key board wedge and RS232 readers": which characters of a typed or
// wedge-read entry are used, the reader port and the proximity readers' bit counts.

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tribolog {

struct StationConfig;
class UserInterface;

class ReaderSettingsWindow : public QDialog {
    Q_OBJECT
public:
    ReaderSettingsWindow(StationConfig& config, UserInterface& ui, QWidget* parent = nullptr);

private:
    // "middle" enables the skip frame; "all" also clears and disables the count.
    void OptionChanged();
    void Ok();

    StationConfig& config_;
    UserInterface& ui_;
    QRadioButton* allCharsOption_;
    QRadioButton* firstCharsOption_;
    QRadioButton* middleCharsOption_;
    QRadioButton* lastCharsOption_;
    QLineEdit* useCharsEdit_;
    QGroupBox* skipFrame_;
    QRadioButton* skipFirstOption_;
    QRadioButton* skipLastOption_;
    QLineEdit* skipCharsEdit_;
    QLineEdit* readerPortEdit_;
    QLineEdit* proxSkipBitsEdit_;
    QLineEdit* proxUseBitsEdit_;
};

}  // namespace tribolog
