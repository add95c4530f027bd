/*
 * Draws the two faces of the student window in code with QPainter. One private function paints
 * either face on a transparent image of SmileyBreite x SmileyHoehe pixels. The four public
 * functions wrap it as images or pixmaps, and each call draws the face afresh.
 */
#include "student/Smileys.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace lq {

namespace {

// One face: a yellow disc with a dark rim, two eyes and a mouth that curves
// up (laughing) or down (sad).
QImage Gesicht(bool lacht) {
  QImage img(SmileyBreite, SmileyHoehe, QImage::Format_ARGB32_Premultiplied);
  // Premultiplied ARGB filled transparent, so only the face covers what lies behind it.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);

  // With the 3-pixel rim centred on the outline, the disc spans x 3 to 114 and y 1 to 111, inside
  // the 117 x 112 image.
  const QRectF kopf(4.5, 2.5, 108, 107);
  const QPointF mitte = kopf.center();
  // The gradient centre sits up and to the left of the middle, which puts the highlight there.
  QRadialGradient glanz(mitte - QPointF(22, 24), 90);
  const QColor gelb = lacht ? QColor(255, 221, 0) : QColor(255, 200, 40);
  glanz.setColorAt(0, gelb.lighter(130));
  glanz.setColorAt(1, gelb.darker(115));
  p.setBrush(glanz);
  p.setPen(QPen(QColor(90, 60, 0), 3));
  p.drawEllipse(kopf);

  // Eyes.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 25, 0));
  const double augeY = lacht ? 40 : 43;
  p.drawEllipse(QPointF(mitte.x() - 19, augeY), 7, 10);
  p.drawEllipse(QPointF(mitte.x() + 19, augeY), 7, 10);
  p.setBrush(Qt::white);
  // Both highlights sit 2 pixels left of and 4 above their eye, so light seems to fall from one
  // side.
  p.drawEllipse(QPointF(mitte.x() - 21, augeY - 4), 2.2, 2.8);
  p.drawEllipse(QPointF(mitte.x() + 17, augeY - 4), 2.2, 2.8);

  QPainterPath mund;
  if (lacht) {
    // Open laughing mouth.
    mund.moveTo(mitte.x() - 33, 66);
    mund.cubicTo(mitte.x() - 22, 102, mitte.x() + 22, 102, mitte.x() + 33, 66);
    // The second curve returns along the upper lip at y 74, closing the path so the mouth can be
    // filled.
    mund.cubicTo(mitte.x() + 12, 74, mitte.x() - 12, 74, mitte.x() - 33, 66);
    p.setBrush(QColor(120, 20, 10));
    p.setPen(QPen(QColor(40, 25, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mund);
    QPainterPath zunge;
    zunge.moveTo(mitte.x() - 14, 86);
    zunge.cubicTo(mitte.x() - 6, 78, mitte.x() + 6, 78, mitte.x() + 14, 86);
    zunge.cubicTo(mitte.x() + 6, 92, mitte.x() - 6, 92, mitte.x() - 14, 86);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 90, 90));
    p.drawPath(zunge);
  } else {
    // Down-turned mouth and a tear.
    mund.moveTo(mitte.x() - 27, 86);
    mund.cubicTo(mitte.x() - 14, 66, mitte.x() + 14, 66, mitte.x() + 27, 86);
    // The sad mouth is an open curve, drawn as a stroke only.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 25, 0), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(mund);
    // Brows slanting up towards the middle.
    p.setPen(QPen(QColor(40, 25, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(mitte.x() - 30, 30), QPointF(mitte.x() - 11, 24));
    p.drawLine(QPointF(mitte.x() + 30, 30), QPointF(mitte.x() + 11, 24));
    QPainterPath traene;
    traene.moveTo(mitte.x() + 22, 54);
    traene.cubicTo(mitte.x() + 16, 64, mitte.x() + 17, 70, mitte.x() + 22, 70);
    traene.cubicTo(mitte.x() + 27, 70, mitte.x() + 28, 64, mitte.x() + 22, 54);
    p.setPen(QPen(QColor(30, 90, 200), 1));
    p.setBrush(QColor(120, 190, 255));
    p.drawPath(traene);
  }
  return img;
}

}  // namespace

QImage Smile1Image() { return Gesicht(true); }
QImage Smile2Image() { return Gesicht(false); }
QPixmap Smile1Pixmap() { return QPixmap::fromImage(Smile1Image()); }
QPixmap Smile2Pixmap() { return QPixmap::fromImage(Smile2Image()); }

}  // namespace lq
