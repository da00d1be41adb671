/*
 * Shows the title line, a drawn picture and the vendor text, and closes on the first of several
 * events. The button, a mouse press, a key press and the timer each end in accept(), so the caller
 * gets the same result from them. The timer is prepared in the constructor and started by
 * showEvent. StationPicture draws its image with QPainter, so no image file is needed.
 */
#include "station/ui/title_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "station/station_config.h"
#include "station/ui/form_helpers.h"

namespace tribolog {

namespace {

// The picture: the combo tester with its button and foot plate, a wrist strap on its cord, and the check mark
// of a passed test.
class StationPicture : public QWidget {
public:
    explicit StationPicture(QWidget* parent) : QWidget(parent) {
        setObjectName("TitlePicture");
        // The shapes in paintEvent use fixed coordinates laid out for this size and do not scale,
        // so a change here means moving them too.
        setFixedSize(320, 180);
        // Lets clicks on the picture go to the window behind it, whose mousePressEvent closes it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Later shapes cover earlier ones, so the order matters: the post spans 70 to 140 downwards,
    // and the tester body, reaching down to 80, hides its top 10.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Foot plate.
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.setBrush(QColor(150, 150, 160));
        p.drawRoundedRect(QRectF(40, 140, 240, 28), 6, 6);
        // Tester body on its post.
        p.setBrush(QColor(70, 70, 80));
        p.drawRect(QRectF(150, 70, 16, 70));
        p.setBrush(QColor(230, 230, 215));
        p.drawRoundedRect(QRectF(105, 20, 110, 60), 8, 8);
        // The three result lamps and the test button.
        const QColor lamps[] = {QColor(0, 170, 0), QColor(230, 180, 0), QColor(210, 0, 0)};
        // The lamp centres fall at x = 125, 143 and 161; with a radius of 6 that leaves a gap of 6
        // between neighbours.
        for (int i = 0; i < 3; ++i) {
            p.setBrush(lamps[i]);
            p.drawEllipse(QPointF(125 + i * 18, 38), 6, 6);
        }
        p.setBrush(QColor(0, 90, 200));
        p.drawEllipse(QPointF(190, 55), 11, 11);
        // The wrist strap cord and band.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 20, 20), 3));
        QPainterPath cord(QPointF(110, 60));
        cord.cubicTo(QPointF(70, 70), QPointF(90, 120), QPointF(55, 105));
        // drawPath fills with the current brush, so the brush had to be cleared first; otherwise
        // the cord would be filled in the button's blue.
        p.drawPath(cord);
        p.setPen(QPen(QColor(0, 120, 60), 6));
        p.drawEllipse(QPointF(42, 100), 16, 10);
        // Check mark.
        p.setPen(QPen(QColor(0, 160, 0), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(240, 70), QPointF(258, 92), QPointF(296, 40)}));
    }
};

}  // namespace

QString TitleLine() {
    return QString("ISO-9000 ESD Protection Test Log Ver ") + QString::fromLatin1(kVersionText) + "s";
}

TitleWindow::TitleWindow(QWidget* parent, int closeAfterMs) : QDialog(parent) {
    setObjectName("TitleForm");
    setWindowTitle("Tribolog");
    setModal(true);

    titleLabel_ = new QLabel(TitleLine(), this);
    titleLabel_->setObjectName("TitleLabel");
    titleLabel_->setAlignment(Qt::AlignCenter);
    forms::SetFontSize(titleLabel_, 16, true);

    auto* vendor = new QLabel(
        "Tribolog ESD test station software\n"
        "Wrist strap and heel strap tests, kept as ISO-9000 quality records\n"
        "Questions about your station: ask your ESD coordinator",
        this);
    vendor->setObjectName("VendorLabel");
    vendor->setAlignment(Qt::AlignCenter);

    okBut_ = new QPushButton("Ok", this);
    okBut_->setObjectName("OkBut");
    okBut_->setDefault(true);
    connect(okBut_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel_);
    layout->addWidget(new StationPicture(this), 0, Qt::AlignHCenter);
    layout->addWidget(vendor);
    layout->addWidget(okBut_, 0, Qt::AlignHCenter);

    // Single shot, with the interval set but not started, so time between construction and display
    // does not shorten the showing.
    closeTimer_ = new QTimer(this);
    closeTimer_->setSingleShot(true);
    closeTimer_->setInterval(closeAfterMs);
    connect(closeTimer_, &QTimer::timeout, this, &QDialog::accept);
}

// Starting a running timer restarts it, so each show event gives the window its full time again.
void TitleWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    closeTimer_->start();
}

void TitleWindow::mousePressEvent(QMouseEvent*) {
    accept();
}

// Replaces QDialog's own key handling, so Escape arriving here accepts the window instead of
// rejecting it.
void TitleWindow::keyPressEvent(QKeyEvent*) {
    accept();
}

}  // namespace tribolog
