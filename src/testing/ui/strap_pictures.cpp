/*
 * Paints fixed-size pixmaps in code. Each call builds a new picture from its arguments alone and
 * keeps nothing between calls; the frame or the look decides positions, colours and wording.
 */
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

QPixmap StrapPicture(StrapPart part, StrapLook look) {
    QPixmap pixmap(110, 110);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = look == StrapLook::Ok    ? QColor(40, 170, 60)
                   : look == StrapLook::Low ? QColor(40, 90, 220)
                                            : QColor(220, 40, 40);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(240, 200, 160));
    if (part == StrapPart::Wrist) {
        p.drawRoundedRect(20, 10, 70, 50, 20, 20);  // hand
        p.drawRect(38, 58, 34, 40);                 // forearm
        p.setBrush(color);
        p.drawRect(34, 62, 42, 12);  // the strap
    } else {
        bool left = part == StrapPart::LeftHeel;
        QPainterPath shoe;
        // The left shoe spans x 15 to 85 and the right one 25 to 95, mirror images in the 110 wide
        // picture.
        shoe.addRoundedRect(left ? 15 : 25, 20, 70, 40, 18, 18);
        p.drawPath(shoe);
        p.setBrush(color);
        p.drawRect(left ? 60 : 30, 30, 16, 30);  // the heel strap
    }
    p.setPen(color);
    QFont font = p.font();
    font.setBold(true);
    font.setPointSize(11);
    p.setFont(font);
    const char* word = look == StrapLook::Ok ? "OK" : look == StrapLook::Low ? "LOW" : "HIGH";
    p.drawText(QRect(0, 86, 110, 22), Qt::AlignCenter, word);
    return pixmap;
}

}  // namespace tribolog
