#pragma once
// The two faces of the student window, drawn in code: ISmile1 (laughing,
// right answer) and ISmile2 (sad, wrong answer or time over). Transparent
// background, 117 x 112 pixels.
#include <QImage>
#include <QPixmap>

namespace lq {

constexpr int SmileyBreite = 117;
constexpr int SmileyHoehe = 112;

QImage Smile1Image();  // laughing face
QImage Smile2Image();  // sad face
QPixmap Smile1Pixmap();
QPixmap Smile2Pixmap();

}  // namespace lq
