#include "station/ui/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace tribolog {

namespace {

constexpr const char* kPlaced = "placedOverItsWindow";
constexpr int kGap = 8;

// `rect` moved (not resized) so that it lies inside `screen` as far as it fits.
QRect KeptInside(QRect rect, const QRect& screen) {
    rect.moveLeft(std::max(screen.left(), std::min(rect.left(), screen.right() - rect.width() + 1)));
    rect.moveTop(std::max(screen.top(), std::min(rect.top(), screen.bottom() - rect.height() + 1)));
    return rect;
}

}  // namespace

QRect PlaceWindow(const QRect& parent, QSize size, const QRect& screen, bool beside, const QList<QRect>& taken) {
    size = size.boundedTo(screen.size());
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(parent.center());
    if (!beside) return KeptInside(rect, screen);
    // To the right of its window where there is room, else to the left; a side another helper window holds
    // comes after a free one. With no room on either side, over its window's right edge.
    // On each side: level with its window's middle, else with its top or its bottom (where two helpers share a
    // side, one above the other).
    QRect right = rect;
    right.moveLeft(parent.right() + kGap);
    QRect left = rect;
    left.moveRight(parent.left() - kGap);
    const bool rightFits = right.right() <= screen.right();
    const bool leftFits = left.left() >= screen.left();
    auto isFree = [&taken, &screen](const QRect& r) {
        const QRect kept = KeptInside(r, screen);
        return std::none_of(taken.begin(), taken.end(), [&kept](const QRect& t) { return t.intersects(kept); });
    };
    QList<QRect> sides;
    for (const auto& [side, fits] : {std::pair(right, rightFits), std::pair(left, leftFits)}) {
        if (!fits) continue;
        QRect top = side;
        top.moveTop(parent.top());
        QRect bottom = side;
        bottom.moveBottom(parent.bottom());
        sides << side << top << bottom;
        // Then below or above a helper already on this side, so two tall helpers share it without one covering the
        // other (the simulator beside the press-the-button prompt).
        for (const QRect& other : taken) {
            if (other.right() < side.left() || other.left() > side.right()) continue;
            QRect below = side;
            below.moveTop(other.bottom() + kGap);
            QRect above = side;
            above.moveBottom(other.top() - kGap);
            sides << below << above;
        }
    }
    QList<QRect> order;
    for (const QRect& side : sides) {
        if (isFree(side)) order << side;
    }
    if (rightFits) order << right;
    if (leftFits) order << left;
    if (order.isEmpty()) {
        // No room on either side: over its window's top right corner (where the test window keeps what matters
        // least, the limits), or its bottom right corner when another helper holds the top.
        QRect top = rect;
        top.moveTopRight(QPoint(std::min(parent.right(), screen.right()), parent.top()));
        QRect bottom = rect;
        bottom.moveBottomRight(QPoint(std::min(parent.right(), screen.right()), parent.bottom()));
        return KeptInside(isFree(KeptInside(top, screen)) || !isFree(KeptInside(bottom, screen)) ? top : bottom,
                          screen);
    }
    return KeptInside(order.front(), screen);
}

QRect RoomBeside(const QRect& parent, QSize size, const QRect& screen) {
    const int needed = size.width() + kGap;
    const int rightRoom = screen.right() - parent.right();
    const int leftRoom = parent.left() - screen.left();
    if (rightRoom >= needed || leftRoom >= needed || rightRoom + leftRoom < needed) return parent;
    // The side that needs the shorter move; the other side still has room for what lies beside it there.
    return needed - rightRoom <= needed - leftRoom ? parent.translated(rightRoom - needed, 0)
                                                   : parent.translated(needed - leftRoom, 0);
}

WindowPlacement::WindowPlacement(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            if (!widget->property(kPlaced).toBool()) Place(widget);
            Activate(widget);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Without a window manager nobody else gives a new window the keyboard, and a click does not either: a window the
// station opens takes it itself. Helper windows beside another (tools) leave it where it is.
void WindowPlacement::Activate(QWidget* window) {
    const Qt::WindowType type = window->windowType();
    if (!window->parentWidget() || (type != Qt::Window && type != Qt::Dialog)) return;
    if (window->testAttribute(Qt::WA_ShowWithoutActivating)) return;
    QTimer::singleShot(0, window, [window] {
        if (window->isVisible()) window->activateWindow();
    });
}

void WindowPlacement::Place(QWidget* window) {
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop) return;
    QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (parent == nullptr || !parent->isVisible()) return;  // the main window takes the screen itself
    window->setProperty(kPlaced, true);
    QScreen* screen = parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    QSize size = window->size();
    if (!window->testAttribute(Qt::WA_Resized)) size = window->sizeHint().expandedTo(window->minimumSize());
    // Placed and kept on the screen with its frame (title bar and border, where the platform draws them).
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    size += frame;
    const bool beside = type == Qt::Tool;
    QList<QRect> taken;
    if (beside) {
        for (QWidget* other : parent->findChildren<QWidget*>()) {
            if (other != window && other->isWindow() && other->isVisible() && other->windowType() == Qt::Tool) {
                QRect place = other->frameGeometry();
                // A helper shown a moment ago may not have its frame yet: the window manager puts its title bar and
                // border below the place it was moved to.
                if (place == other->geometry()) {
                    place.setHeight(place.height() + other->style()->pixelMetric(QStyle::PM_TitleBarHeight) + kGap);
                }
                taken << place;
            }
        }
    }
    // An owned window (the test window) that has room for its helper on the screen but not beside it where it
    // opened moves aside, so that the helper lies beside it and not over it.
    if (beside && parent->parentWidget() != nullptr) {
        const QRect room = RoomBeside(parent->frameGeometry(), size, area);
        if (room != parent->frameGeometry()) parent->move(room.topLeft());
    }
    const QRect place = PlaceWindow(parent->frameGeometry(), size, area, beside, taken);
    if (place.size() - frame != window->size()) window->resize(place.size() - frame);
    window->move(place.topLeft());  // the frame's top left
}

}  // namespace tribolog
