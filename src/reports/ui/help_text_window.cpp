/*
 * Builds a read-only text window in the constructor and fills it in a separate LoadHelpText call,
 * so that a read error leaves an empty window that can still be closed.
 */
#include "reports/ui/help_text_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "base/file_util.h"
#include "base/text_codec.h"
#include "station/station_context.h"
#include "station/ui/form_helpers.h"

namespace tribolog {

HelpTextWindow::HelpTextWindow(const StationContext& station, QWidget* parent)
    : QWidget(parent, kOwnedWindowFlags), station_(station) {
    setObjectName("HelpForm");
    setWindowTitle("Help.txt");
    // Qt deletes the window when it closes, so it must be created with new, and a pointer to it is
    // no longer valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    closeBut_ = new QPushButton("Close", this);
    closeBut_->setObjectName("CloseBut");
    closeBut_->setDefault(true);
    textBox_ = new QPlainTextEdit(this);
    textBox_->setObjectName("TextBox");
    textBox_->setReadOnly(true);
    textBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(closeBut_, 0, Qt::AlignLeft);
    layout->addWidget(textBox_);
    resize(700, 500);
    connect(closeBut_, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });  // Close is the cancel button too
}

void HelpTextWindow::LoadHelpText() {
    std::string text;
    if (!ReadWholeFile(ResolvePath(station_.config.AppFile("HELP.TXT")), text)) {
        station_.ui.ShowMessageBox(" Error opening help file");
        return;
    }
    // The file is taken as code page 1252, while fromStdString expects UTF-8.
    textBox_->setPlainText(QString::fromStdString(Cp1252ToUtf8(text)));
}

}  // namespace tribolog
