#include "testing/ui/press_button_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "station/resource_texts.h"
#include "station/ui/form_helpers.h"
#include "station/ui/qt_user_interface.h"
#include "testing/ui/strap_pictures.h"

namespace tribolog {

PressButtonWindow::PressButtonWindow(bool showRockerLine, std::function<void(bool)> readingWanted, QWidget* parent)
    : QWidget(parent, kHelperWindowFlags), readingWanted_(std::move(readingWanted)) {
    setObjectName("PressForm");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(ToQt(ResourceText(165)));
    auto* lines = new QVBoxLayout;
    for (int number : {166, 167, 168, 169}) {
        auto* label = new QLabel(ToQt(ResourceText(number)), this);
        forms::SetFontSize(label, 12, true);
        if (number == 168) {
            label->setObjectName("RockerLabel");
            label->setVisible(showRockerLine);
        }
        lines->addWidget(label);
    }
    picture_ = new QLabel(this);
    picture_->setObjectName("PressPicture");
    picture_->setPixmap(PressPicture(0));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture_);
    layout->addLayout(lines);

    animationTimer_.setInterval(100);
    connect(&animationTimer_, &QTimer::timeout, this, &PressButtonWindow::AnimationTimer_Timer);
    animationTimer_.start();
    loaded_ = true;
    if (readingWanted_) readingWanted_(true);
}

PressButtonWindow::~PressButtonWindow() {
    Unload();
}

int PressButtonWindow::Picture() const {
    // Counters 4 to 9 all give picture 4, so the held button shows for 11 of the 18 ticks in a
    // round.
    return std::min(counter_, 4);
}

// The prompt goes with its test window, never on its own: a close that a window manager asks for is refused, as
// readings are taken only while the prompt is there.
void PressButtonWindow::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    Unload();
    QWidget::closeEvent(event);
}

void PressButtonWindow::Unload() {
    // Closing may be followed by destruction; the flag keeps the callback from being told false a
    // second time.
    if (!loaded_) return;
    loaded_ = false;
    animationTimer_.stop();
    if (readingWanted_) readingWanted_(false);
}

// The counter runs 0..9 and back; pictures past the fifth hold the last one.
void PressButtonWindow::AnimationTimer_Timer() {
    counter_ += direction_;
    if (counter_ >= 9) direction_ = -1;
    if (counter_ <= 0) direction_ = 1;
    picture_->setPixmap(PressPicture(Picture()));
}

}  // namespace tribolog
