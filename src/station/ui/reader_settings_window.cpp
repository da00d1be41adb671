/*
 * Edits the reader settings through a ReaderEdits copy instead of touching the live settings
 * directly. The constructor fills the widgets from ReaderEditsFrom; Ok gathers them into a fresh
 * ReaderEdits, puts it to CheckReaderEdits and passes it to ApplyReaderEdits once no refusal comes
 * back. In between, OptionChanged keeps the count edit and the skip frame in step with the chosen
 * option. Counts and bit numbers stay text in this window, crossing through ToQt on the way in and
 * FromQt on the way out.
 */
#include "station/ui/reader_settings_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/user_interface.h"
#include "station/settings_edits.h"
#include "station/station_config.h"
#include "station/ui/form_helpers.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

using namespace forms;

ReaderSettingsWindow::ReaderSettingsWindow(StationConfig& config, UserInterface& ui, QWidget* parent)
    : QDialog(parent), config_(config), ui_(ui) {
    setObjectName("ConFigReaderForm");
    setWindowTitle("Configure key board wedge and RS232 readers");
    const ReaderEdits e = ReaderEditsFrom(config);

    auto* wedgeFrame = new QGroupBox("Keyboard wedge and General RS232 reader parameters", this);
    allCharsOption_ = forms::Option("OptionAll", "all", wedgeFrame);
    firstCharsOption_ = forms::Option("OptionFirst", "first", wedgeFrame);
    middleCharsOption_ = forms::Option("OptionMiddle", "middle", wedgeFrame);
    lastCharsOption_ = forms::Option("OptionLast", "last", wedgeFrame);
    // The group makes these four exclusive among themselves. The two skip options stay outside it,
    // so a skip side can be chosen together with "middle".
    auto* useGroup = new QButtonGroup(this);
    for (QRadioButton* b : {allCharsOption_, firstCharsOption_, middleCharsOption_, lastCharsOption_})
        useGroup->addButton(b);
    useCharsEdit_ = Edit("UseLastCharsTextBox", ToQt(e.UseChars), wedgeFrame);
    skipFrame_ = Named(new QGroupBox("skip", wedgeFrame), "SkipFrame");
    skipFirstOption_ = forms::Option("SkipOptionFirst", "first", skipFrame_);
    skipLastOption_ = forms::Option("SkipOptionLast", "last", skipFrame_);
    skipCharsEdit_ = Edit("SkipCharsTextBox", ToQt(e.SkipChars), skipFrame_);
    auto* skipLayout = new QHBoxLayout(skipFrame_);
    skipLayout->addWidget(skipFirstOption_);
    skipLayout->addWidget(skipLastOption_);
    skipLayout->addWidget(skipCharsEdit_);
    auto* wedgeLayout = new QHBoxLayout(wedgeFrame);
    for (QRadioButton* b : {allCharsOption_, firstCharsOption_, middleCharsOption_, lastCharsOption_})
        wedgeLayout->addWidget(b);
    wedgeLayout->addWidget(useCharsEdit_);
    wedgeLayout->addWidget(skipFrame_);

    (e.SkipLast ? skipLastOption_ : skipFirstOption_)->setChecked(true);
    switch (e.Option) {
        case ReaderCharsOption::All:
            allCharsOption_->setChecked(true);
            break;
        case ReaderCharsOption::First:
            firstCharsOption_->setChecked(true);
            break;
        case ReaderCharsOption::Middle:
            middleCharsOption_->setChecked(true);
            break;
        case ReaderCharsOption::Last:
            lastCharsOption_->setChecked(true);
            break;
    }

    readerPortEdit_ = Edit("ProxComPortTextBox", ToQt(e.ProxComPort), this);
    auto* proxFrame = new QGroupBox("HID and Casi-Rusco reader parameters", this);
    proxSkipBitsEdit_ = Edit("ProxSkipCharsTextBox", ToQt(e.ProxSkipBits), proxFrame);
    proxUseBitsEdit_ = Edit("ProxUseMiddleCharsTextBox", ToQt(e.ProxUseMiddleBits), proxFrame);
    auto* proxLayout = new QGridLayout(proxFrame);
    proxLayout->addWidget(new QLabel("Skip first", proxFrame), 0, 0);
    proxLayout->addWidget(proxSkipBitsEdit_, 0, 1);
    proxLayout->addWidget(new QLabel("bits", proxFrame), 0, 2);
    proxLayout->addWidget(new QLabel("Use middle", proxFrame), 1, 0);
    proxLayout->addWidget(proxUseBitsEdit_, 1, 1);
    proxLayout->addWidget(new QLabel("bits", proxFrame), 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wedgeFrame);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel("Comm Port for all HID, Cassi Rusco, and general RS232 readers:", this));
    portRow->addWidget(readerPortEdit_);
    layout->addLayout(portRow);
    layout->addWidget(proxFrame);
    layout->addWidget(forms::OkCancelRow(this, &ReaderSettingsWindow::Ok));

    // The options were checked before their signals were connected, so the enabled states are set
    // by hand once. Without this call the skip frame would open enabled even for "all", "first" or
    // "last".
    OptionChanged();
    // A change of option emits toggled twice, off for the old button and on for the new one.
    // Reacting to "on" alone runs OptionChanged once per change.
    for (QRadioButton* b : {allCharsOption_, firstCharsOption_, middleCharsOption_, lastCharsOption_})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) OptionChanged();
        });
}

// The earlier count is not remembered: with "5" entered under "last", choosing "all" writes "0",
// and going back to "last" enables the edit with "0" still in it.
void ReaderSettingsWindow::OptionChanged() {
    // Disabling the group box disables the options and the edit inside it but keeps their
    // contents, which Ok still reads.
    skipFrame_->setEnabled(middleCharsOption_->isChecked());
    if (allCharsOption_->isChecked()) {
        useCharsEdit_->setText("0");
        useCharsEdit_->setEnabled(false);
    } else {
        useCharsEdit_->setEnabled(true);
    }
}

void ReaderSettingsWindow::Ok() {
    ReaderEdits e;
    // "all" is the fallback of this chain, taken when none of the other three is checked.
    e.Option = firstCharsOption_->isChecked()    ? ReaderCharsOption::First
               : middleCharsOption_->isChecked() ? ReaderCharsOption::Middle
               : lastCharsOption_->isChecked()   ? ReaderCharsOption::Last
                                                 : ReaderCharsOption::All;
    e.UseChars = FromQt(useCharsEdit_->text());
    e.SkipChars = FromQt(skipCharsEdit_->text());
    e.SkipLast = skipLastOption_->isChecked();
    e.ProxComPort = FromQt(readerPortEdit_->text());
    e.ProxSkipBits = FromQt(proxSkipBitsEdit_->text());
    e.ProxUseMiddleBits = FromQt(proxUseBitsEdit_->text());
    // An empty string means the edits were accepted. Any other text is shown, and the return comes
    // before the apply step, so a refused entry leaves the settings as they were.
    if (std::string refusal = CheckReaderEdits(e); !refusal.empty()) {
        ui_.ShowMessageBox(refusal);
        proxUseBitsEdit_->setFocus();
        return;  // the window stays open for a correction
    }
    // Applied before accept(), so whoever ran the window with exec() finds the settings already
    // updated when it returns.
    ApplyReaderEdits(e, config_, ui_);
    accept();
}

}  // namespace tribolog
