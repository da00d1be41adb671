/*
 * Offers four directory settings as plain text boxes. The constructor only reads the configuration
 * and keeps no reference to it; OK merely closes the window as accepted. The caller must then call
 * ApplyTo while the window still exists, since the boxes are the only place the typed texts are
 * held.
 */
#include "station/ui/directories_window.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "station/settings_edits.h"
#include "station/station_config.h"
#include "station/ui/form_helpers.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

using namespace forms;

DirectoriesWindow::DirectoriesWindow(const StationConfig& config, QWidget* parent) : QDialog(parent) {
    setObjectName("DirForm");
    setWindowTitle("Directories");
    const DirectoryEdits e = DirectoryEditsFrom(config);
    namesDirEdit_ = Edit("NamesText", ToQt(e.Names), this);
    logDirEdit_ = Edit("LogText", ToQt(e.Log), this);
    reportTxtDirEdit_ = Edit("ReportTxtText", ToQt(e.ReportTxt), this);
    reportCsvDirEdit_ = Edit("ReportCSVText", ToQt(e.ReportCsv), this);

    auto* form = new QFormLayout;
    form->addRow("Names data file Names.txt", namesDirEdit_);
    form->addRow("Measurement data file Log.txt", logDirEdit_);
    form->addRow("Report .txt files", reportTxtDirEdit_);
    form->addRow("Report .csv  files", reportCsvDirEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel("Normally these are left blank to use the local directory on this computer.", this));
    // The template argument has to be spelled out: `this` would deduce DirectoriesWindow and
    // &QDialog::accept would deduce QDialog, and the two conflict.
    layout->addWidget(forms::OkCancelRow<QDialog>(this, &QDialog::accept));
}

// Takes the configuration as a parameter, so it need not be the object the boxes were filled from.
// `ui` is passed through to ApplyDirectoryEdits.
void DirectoriesWindow::ApplyTo(StationConfig& config, UserInterface& ui) const {
    DirectoryEdits e;
    e.Names = FromQt(namesDirEdit_->text());
    e.Log = FromQt(logDirEdit_->text());
    e.ReportTxt = FromQt(reportTxtDirEdit_->text());
    e.ReportCsv = FromQt(reportCsvDirEdit_->text());
    ApplyDirectoryEdits(e, config, ui);
}

}  // namespace tribolog
