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
    OptionAll = forms::Option("OptionAll", "all", wedgeFrame);
    OptionFirst = forms::Option("OptionFirst", "first", wedgeFrame);
    OptionMiddle = forms::Option("OptionMiddle", "middle", wedgeFrame);
    OptionLast = forms::Option("OptionLast", "last", wedgeFrame);
    auto* useGroup = new QButtonGroup(this);
    for (QRadioButton* b : {OptionAll, OptionFirst, OptionMiddle, OptionLast}) useGroup->addButton(b);
    UseLastCharsTextBox = Edit("UseLastCharsTextBox", ToQt(e.UseChars), wedgeFrame);
    SkipFrame = Named(new QGroupBox("skip", wedgeFrame), "SkipFrame");
    SkipOptionFirst = forms::Option("SkipOptionFirst", "first", SkipFrame);
    SkipOptionLast = forms::Option("SkipOptionLast", "last", SkipFrame);
    SkipCharsTextBox = Edit("SkipCharsTextBox", ToQt(e.SkipChars), SkipFrame);
    auto* skipLayout = new QHBoxLayout(SkipFrame);
    skipLayout->addWidget(SkipOptionFirst);
    skipLayout->addWidget(SkipOptionLast);
    skipLayout->addWidget(SkipCharsTextBox);
    auto* wedgeLayout = new QHBoxLayout(wedgeFrame);
    for (QRadioButton* b : {OptionAll, OptionFirst, OptionMiddle, OptionLast}) wedgeLayout->addWidget(b);
    wedgeLayout->addWidget(UseLastCharsTextBox);
    wedgeLayout->addWidget(SkipFrame);

    (e.SkipLast ? SkipOptionLast : SkipOptionFirst)->setChecked(true);
    switch (e.Option) {
        case ReaderCharsOption::All:
            OptionAll->setChecked(true);
            break;
        case ReaderCharsOption::First:
            OptionFirst->setChecked(true);
            break;
        case ReaderCharsOption::Middle:
            OptionMiddle->setChecked(true);
            break;
        case ReaderCharsOption::Last:
            OptionLast->setChecked(true);
            break;
    }

    ProxComPortTextBox = Edit("ProxComPortTextBox", ToQt(e.ProxComPort), this);
    auto* proxFrame = new QGroupBox("HID and Casi-Rusco reader parameters", this);
    ProxSkipCharsTextBox = Edit("ProxSkipCharsTextBox", ToQt(e.ProxSkipBits), proxFrame);
    ProxUseMiddleCharsTextBox = Edit("ProxUseMiddleCharsTextBox", ToQt(e.ProxUseMiddleBits), proxFrame);
    auto* proxLayout = new QGridLayout(proxFrame);
    proxLayout->addWidget(new QLabel("Skip first", proxFrame), 0, 0);
    proxLayout->addWidget(ProxSkipCharsTextBox, 0, 1);
    proxLayout->addWidget(new QLabel("bits", proxFrame), 0, 2);
    proxLayout->addWidget(new QLabel("Use middle", proxFrame), 1, 0);
    proxLayout->addWidget(ProxUseMiddleCharsTextBox, 1, 1);
    proxLayout->addWidget(new QLabel("bits", proxFrame), 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wedgeFrame);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel("Comm Port for all HID, Cassi Rusco, and general RS232 readers:", this));
    portRow->addWidget(ProxComPortTextBox);
    layout->addLayout(portRow);
    layout->addWidget(proxFrame);
    layout->addWidget(forms::OkCancelRow(this, &ReaderSettingsWindow::Ok));

    OptionChanged();
    for (QRadioButton* b : {OptionAll, OptionFirst, OptionMiddle, OptionLast})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) OptionChanged();
        });
}

void ReaderSettingsWindow::OptionChanged() {
    SkipFrame->setEnabled(OptionMiddle->isChecked());
    if (OptionAll->isChecked()) {
        UseLastCharsTextBox->setText("0");
        UseLastCharsTextBox->setEnabled(false);
    } else {
        UseLastCharsTextBox->setEnabled(true);
    }
}

void ReaderSettingsWindow::Ok() {
    ReaderEdits e;
    e.Option = OptionFirst->isChecked()    ? ReaderCharsOption::First
               : OptionMiddle->isChecked() ? ReaderCharsOption::Middle
               : OptionLast->isChecked()   ? ReaderCharsOption::Last
                                           : ReaderCharsOption::All;
    e.UseChars = FromQt(UseLastCharsTextBox->text());
    e.SkipChars = FromQt(SkipCharsTextBox->text());
    e.SkipLast = SkipOptionLast->isChecked();
    e.ProxComPort = FromQt(ProxComPortTextBox->text());
    e.ProxSkipBits = FromQt(ProxSkipCharsTextBox->text());
    e.ProxUseMiddleBits = FromQt(ProxUseMiddleCharsTextBox->text());
    if (std::string refusal = CheckReaderEdits(e); !refusal.empty()) {
        ui_.ShowMessageBox(refusal);
        ProxUseMiddleCharsTextBox->setFocus();
        return;  // the window stays open for a correction
    }
    ApplyReaderEdits(e, config_, ui_);
    accept();
}

}  // namespace tribolog
