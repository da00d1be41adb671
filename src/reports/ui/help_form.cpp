/*
 * Shows the program's help text in a window of its own. The constructor builds a read-only box
 * with nothing in it, and LoadHelpText, called separately, reads HELP.TXT and fills the box. When
 * the read fails the user gets a message and the box keeps what it had.
 */
#include "reports/ui/help_form.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "base/file_util.h"
#include "base/text_codec.h"
#include "station/station_context.h"

namespace tribolog {

HelpForm::HelpForm(StationContext& station, QWidget* parent) : QWidget(parent, Qt::Window), station_(station) {
    setObjectName("HelpForm");
    setWindowTitle("Help.txt");
    // Closing deletes the object, so create it with new and drop every pointer to it once it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    CloseBut_ = new QPushButton("Close", this);
    CloseBut_->setObjectName("CloseBut");
    CloseBut_->setDefault(true);
    TextBox_ = new QPlainTextEdit(this);
    TextBox_->setObjectName("TextBox");
    TextBox_->setReadOnly(true);
    TextBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CloseBut_, 0, Qt::AlignLeft);
    layout->addWidget(TextBox_);
    resize(700, 500);
    connect(CloseBut_, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });  // Close is the cancel button too
}

void HelpForm::LoadHelpText() {
    std::string text;
    if (!ReadWholeFile(ResolvePath(station_.config.AppFile("HELP.TXT")), text)) {
        station_.ui.ShowMessageBox(" Error opening help file");
        return;
    }
    TextBox_->setPlainText(QString::fromStdString(Cp1252ToUtf8(text)));
}

}  // namespace tribolog
