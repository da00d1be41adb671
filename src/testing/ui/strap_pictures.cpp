#include "testing/ui/strap_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace tribolog {

QPixmap PressPicture(int frame) {
    QPixmap pixmap(96, 96);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The tester with its button; the finger comes down frame by frame and the button lights when held.
    p.setBrush(QColor(90, 90, 110));
    p.drawRoundedRect(10, 62, 76, 26, 6, 6);
    p.setBrush(frame >= 4 ? QColor(40, 200, 60) : QColor(200, 40, 40));
    p.drawEllipse(QRectF(36, 56 + (frame >= 4 ? 4 : 0), 24, 12));
    // The fingertip drops 10 pixels a frame, from 14 at frame 0 to 54 at frame 4, where the
    // button's top has moved from 56 to 60.
    int fingerBottom = 14 + frame * 10;
    p.setBrush(QColor(240, 200, 160));
    // The finger is 40 high, so at frame 0 it starts at -26 and only its lowest 14 pixels show.
    p.drawRoundedRect(40, fingerBottom - 40, 16, 40, 8, 8);
    return pixmap;
}

// The strap drawn in the upper part; the verdict word, when there is one, in a band of its own below the drawing, so
// nothing is written over the arm or the shoe. The OK picture carries no word: it is also the off phase of a failed
// strap's blinking, and a failed strap must never read "OK".
QPixmap StrapPicture(StrapPart part, StrapLook look) {
    QPixmap pixmap(kStrapPictureWidth, kStrapDrawingHeight + kStrapWordHeight);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = look == StrapLook::Ok    ? QColor(40, 170, 60)
                   : look == StrapLook::Low ? QColor(0, 60, 170)
                                            : QColor(176, 0, 0);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(240, 200, 160));
    if (part == StrapPart::Wrist) {
        p.drawRoundedRect(20, 6, 70, 48, 20, 20);  // hand
        p.drawRect(38, 52, 34, 44);                // forearm
        p.setBrush(color);
        p.drawRect(34, 58, 42, 12);  // the strap
    } else {
        bool left = part == StrapPart::LeftHeel;
        QPainterPath shoe;
        shoe.addRoundedRect(left ? 15 : 25, 30, 70, 40, 18, 18);
        p.drawPath(shoe);
        p.setBrush(color);
        p.drawRect(left ? 60 : 30, 40, 16, 30);  // the heel strap
    }
    if (look == StrapLook::Ok) return pixmap;
    p.setPen(color);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(kStrapWordHeight - 8);
    p.setFont(font);
    p.drawText(QRect(0, kStrapDrawingHeight, kStrapPictureWidth, kStrapWordHeight), Qt::AlignCenter,
               look == StrapLook::Low ? "LOW" : "HIGH");
    return pixmap;
}

}  // namespace tribolog
