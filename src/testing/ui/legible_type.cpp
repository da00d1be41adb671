#include "testing/ui/legible_type.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace tribolog {

namespace {
QScreen* ScreenOf(const QWidget* window) {
    return window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}
}  // namespace

int ScreenHeightOf(const QWidget* window) {
    QScreen* screen = ScreenOf(window);
    return screen ? screen->geometry().height() : 768;
}

int ScreenWidthOf(const QWidget* window) {
    QScreen* screen = ScreenOf(window);
    return screen ? screen->availableGeometry().width() : 1024;
}

QFont WithCapHeight(QFont font, double share, int screenHeight) {
    const int wanted = static_cast<int>(std::ceil(share * screenHeight));
    // Capitals are about 0.7 of the pixel size in the common faces; the metrics of the face in use decide.
    int pixels = std::max(8, static_cast<int>(wanted / 0.75));
    for (int tries = 0; tries < 64; ++tries) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).capHeight() >= wanted) break;
        ++pixels;
    }
    return font;
}

}  // namespace tribolog
