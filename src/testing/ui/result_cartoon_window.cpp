/*
 * Shows the wrist, left heel and right heel side by side and makes the failed ones blink. The
 * constructor builds the three columns, paints them once and starts a timer; its ticks advance
 * counter_, and Paint picks the pictures from the counter's parity and the stored stats.
 */
#include "testing/ui/result_cartoon_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "station/resource_texts.h"
#include "station/ui/form_helpers.h"
#include "station/ui/qt_user_interface.h"
#include "testing/ui/strap_pictures.h"

namespace tribolog {

namespace {
// A stat such as "Lhi" gives High; one that is empty or of another form gets the OK picture.
StrapLook LookOf(const std::string& stat) {
    if (stat.size() == 3 && stat.compare(1, 2, "lo") == 0) return StrapLook::Low;
    if (stat.size() == 3 && stat.compare(1, 2, "hi") == 0) return StrapLook::High;
    return StrapLook::Ok;
}
}  // namespace

ResultCartoonWindow::ResultCartoonWindow(const std::string& wristStat, const std::string& leftStat,
                                         const std::string& rightStat, QWidget* parent)
    : QWidget(parent, kHelperWindowFlags), stats_{wristStat, leftStat, rightStat} {
    setObjectName("CartoonForm");
    // Showing the cartoon must not take the keyboard from the test window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(ToQt(ResourceText(140)));
    auto* layout = new QHBoxLayout(this);
    // Names, captions, stats_ and the parts in Paint share one order, wrist, left, right; change
    // them together.
    const char* names[] = {"WristPicture", "LeftPicture", "RightPicture"};
    const int captions[] = {141, 142, 143};  // "Wrist:", "Left foot:", "Right foot:"
    for (int i = 0; i < 3; ++i) {
        auto* column = new QVBoxLayout;
        pictures_[i] = new QLabel(this);
        pictures_[i]->setObjectName(names[i]);
        column->addWidget(pictures_[i]);
        // Which strap it is, below its picture.
        auto* caption = new QLabel(ToQt(ResourceText(captions[i])), this);
        caption->setAlignment(Qt::AlignHCenter);
        column->addWidget(caption);
        layout->addLayout(column);
    }
    Paint();
    blinkTimer_.setInterval(500);
    connect(&blinkTimer_, &QTimer::timeout, this, &ResultCartoonWindow::BlinkTimer_Timer);
    blinkTimer_.start();
}

// The cartoon goes with its test window: a close that a window manager asks for is refused.
void ResultCartoonWindow::closeEvent(QCloseEvent* event) {
    // Spontaneous events come from the window system; a close() called by the program passes.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ResultCartoonWindow::BlinkTimer_Timer() {
    ++counter_;
    Paint();
}

void ResultCartoonWindow::Paint() {
    const StrapPart parts[] = {StrapPart::Wrist, StrapPart::LeftHeel, StrapPart::RightHeel};
    for (int i = 0; i < 3; ++i) {
        // counter_ starts at 1, so the OK pictures come first and the failures follow at 2, half a
        // second later. A passed strap looks the same in both phases and stays still.
        StrapLook look = ShowingFailures() ? LookOf(stats_[i]) : StrapLook::Ok;
        pictures_[i]->setPixmap(StrapPicture(parts[i], look));
    }
}

}  // namespace tribolog
