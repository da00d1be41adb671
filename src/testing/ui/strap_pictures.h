#pragma once
// The small pictures of the test windows, drawn by the program: the five frames of the press-the-button
// animation and the wrist and heel pictures of the result cartoon.

#include <QPixmap>

namespace tribolog {

enum class StrapLook { Ok, Low, High };
enum class StrapPart { Wrist, LeftHeel, RightHeel };

// A strap picture: the drawing, then a band below it for the verdict word (empty in the OK picture).
inline constexpr int kStrapPictureWidth = 110;
inline constexpr int kStrapDrawingHeight = 100;
inline constexpr int kStrapWordHeight = 30;

// Frame 0 (finger raised) to 4 (button held down).
QPixmap PressPicture(int frame);
QPixmap StrapPicture(StrapPart part, StrapLook look);

}  // namespace tribolog
