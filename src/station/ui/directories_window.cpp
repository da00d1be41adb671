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
    NamesText = Edit("NamesText", ToQt(e.Names), this);
    LogText = Edit("LogText", ToQt(e.Log), this);
    ReportTxtText = Edit("ReportTxtText", ToQt(e.ReportTxt), this);
    ReportCSVText = Edit("ReportCSVText", ToQt(e.ReportCsv), this);

    auto* form = new QFormLayout;
    form->addRow("Names data file Names.txt", NamesText);
    form->addRow("Measurement data file Log.txt", LogText);
    form->addRow("Report .txt files", ReportTxtText);
    form->addRow("Report .csv  files", ReportCSVText);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel("Normally these are left blank to use the local directory on this computer.", this));
    layout->addWidget(forms::OkCancelRow<QDialog>(this, &QDialog::accept));
}

void DirectoriesWindow::ApplyTo(StationConfig& config, UserInterface& ui) const {
    DirectoryEdits e;
    e.Names = FromQt(NamesText->text());
    e.Log = FromQt(LogText->text());
    e.ReportTxt = FromQt(ReportTxtText->text());
    e.ReportCsv = FromQt(ReportCSVText->text());
    ApplyDirectoryEdits(e, config, ui);
}

}  // namespace tribolog
