#include "student/Smileys.h"

namespace lq {

QImage Smile1Image() { return QImage(SmileyBreite, SmileyHoehe, QImage::Format_ARGB32); }
QImage Smile2Image() { return QImage(SmileyBreite, SmileyHoehe, QImage::Format_ARGB32); }
QPixmap Smile1Pixmap() { return QPixmap::fromImage(Smile1Image()); }
QPixmap Smile2Pixmap() { return QPixmap::fromImage(Smile2Image()); }

}  // namespace lq
