#pragma once
// Type an operator reads from two metres: sizes taken from the height of the screen the station runs on, so the
// banner, the strap results and the instruction line keep their share of it on any screen and with any fonts.

#include <QFont>

class QWidget;

namespace tribolog {

// The capital letters of the banner and the three strap results: at least 5 % of the screen's height.
inline constexpr double kResultCapShare = 0.052;
// The instruction line and the seconds left: at least 2.5 %.
inline constexpr double kInstructionCapShare = 0.026;

// The height of the screen `window` is on (or of the primary screen), in pixels.
int ScreenHeightOf(const QWidget* window);
// The width of the screen `window` is on (or of the primary screen) that windows may take, in pixels.
int ScreenWidthOf(const QWidget* window);
// `font` in the smallest pixel size whose capital letters are at least `share` of `screenHeight` high.
QFont WithCapHeight(QFont font, double share, int screenHeight);

}  // namespace tribolog
