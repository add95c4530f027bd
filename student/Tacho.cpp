#include "student/Tacho.h"

#include <QPainter>

#include "platform/Clock.h"

namespace lq {

int TachoProzent(int, int) { return 0; }
const TachoBereich& TachoBand(int) {
  static const TachoBereich b{0, 20, QColor(128, 0, 0), QColor(255, 255, 255), ""};
  return b;
}
int TachoBandIndex(int) { return 0; }
uint32_t TachoDauer(int) { return 1000; }
QPoint TachoPunkt(double, double) { return {}; }
void ZeichneTacho(QPainter&, int, bool) {}
void ZeichneTacho(QImage&, int, bool) {}
void TachoAnimation(QImage&, int, const std::function<void(const QImage&)>&) {}
TTachoBild::TTachoBild(QWidget* parent) : QWidget(parent) { resize(TachoBreite, TachoHoehe); }
void TTachoBild::Zeichne(int, bool) {}
void TTachoBild::paintEvent(QPaintEvent*) {}
void TachoAnimation(TTachoBild&, int) {}

}  // namespace lq
