/*
 * Wraps a LeaveEditor in a dialog: the panel edits the editor's block, and the buttons pass
 * control to the editor together with the viewer that displays its texts.
 */
#include "employees/ui/leave_editor_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "employees/ui/leave_status_panel.h"
#include "station/station_context.h"

namespace tribolog {

LeaveEditorWindow::LeaveEditorWindow(StationContext& station, LeaveTextViewer viewer, QWidget* parent)
    : QDialog(parent), editor_(station), viewer_(std::move(viewer)) {
    setObjectName("SickForm");
    setWindowTitle("Modify sick and vacation time");
    auto* layout = new QVBoxLayout(this);
    // editor_ is already constructed here, so the panel can be given its block to work on.
    panel_ = new LeaveStatusPanel(
        editor_.Block(), station.ui, station.clock, station.formats, [this] { editor_.ShowYearlySummary(viewer_); },
        this);
    layout->addWidget(panel_);

    auto* buttons = new QHBoxLayout;
    okBut_ = new QPushButton("OK", this);
    okBut_->setObjectName("OKBut");
    cancelBut_ = new QPushButton("Cancel", this);
    cancelBut_->setObjectName("CancelBut");
    helpBut_ = new QPushButton("Help", this);
    helpBut_->setObjectName("HelpBut");
    for (QPushButton* b : {okBut_, cancelBut_, helpBut_}) {
        // Keeps Enter in a date field from pressing one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(okBut_, &QPushButton::clicked, this, [this] {
        // Must come before Ok(), which would otherwise miss text still only in the widgets. Cancel
        // skips both calls.
        panel_->TakeFields();
        editor_.Ok();
        accept();
    });
    connect(cancelBut_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpBut_, &QPushButton::clicked, this, [this] { editor_.Help(viewer_); });
}

}  // namespace tribolog
