#pragma once
// Where the station's windows open. A kiosk session may have no window manager, and then every new window would
// open at the screen's top left, over the menu bar and over each other. So, the first time each window is shown,
// it is centred over the window it belongs to; a helper window that must be seen together with its window (a tool
// window: the simulator, the press-the-button prompt) opens beside it instead, moving its window aside where the
// screen has room for both, or over a corner of it where it has not. Either way it is kept on the screen,
// and shrunk to the screen when it is larger. A window moved afterwards stays where it was put. Each time a window
// (not a tool) is shown it takes the keyboard.

#include <QList>
#include <QObject>
#include <QRect>

class QWidget;

namespace tribolog {

// The place for a window of size `size` over (or, `beside`, next to) `parent` within `screen`; a window beside
// takes a side that `taken` (the other windows beside the same parent) leaves free.
QRect PlaceWindow(const QRect& parent, QSize size, const QRect& screen, bool beside, const QList<QRect>& taken = {});

// `parent` moved sideways as little as it takes for a window of `size` to fit beside it within `screen`; `parent`
// itself where one side has room already or the screen is too narrow for both.
QRect RoomBeside(const QRect& parent, QSize size, const QRect& screen);

// Installed once on the application; places every window on its first showing.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    explicit WindowPlacement(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void Place(QWidget* window);
    static void Activate(QWidget* window);
};

}  // namespace tribolog
