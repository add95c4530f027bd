#include "widgets/LEDMeter.h"

#include <QPainter>

namespace lq {

TLEDMeter::TLEDMeter(QWidget* parent) : QWidget(parent) { resize(143, 16); }
TLEDMeter::~TLEDMeter() = default;
void TLEDMeter::SetMin(int v) { min_ = v; }
void TLEDMeter::SetMax(int v) { max_ = v; }
void TLEDMeter::SetPosition(int v) { position_ = v; }
void TLEDMeter::SetStartColor2(int v) { startColor2_ = v; }
void TLEDMeter::SetStartColor3(int v) { startColor3_ = v; }
void TLEDMeter::SetNumDigits(int n) { numDigits_ = n; }
void TLEDMeter::SetDirection(TMeterDirection d) { direction_ = d; }
void TLEDMeter::SetSingleLED(bool on) { singleLED_ = on; }
void TLEDMeter::SetColorLED1(const QColor& c) { colorLED1_ = c; }
void TLEDMeter::SetColorLED2(const QColor& c) { colorLED2_ = c; }
void TLEDMeter::SetColorLED3(const QColor& c) { colorLED3_ = c; }
void TLEDMeter::SetColorSeperator(const QColor& c) { colorSeperator_ = c; }
void TLEDMeter::SetLEDContrast(int c) { ledContrast_ = c; }
void TLEDMeter::SetBevelStyle(TLEDBevelStyle s) { bevelStyle_ = s; }
int TLEDMeter::LitCount() const { return 0; }
int TLEDMeter::Zone2Start() const { return 0; }
int TLEDMeter::Zone3Start() const { return 0; }
QRect TLEDMeter::SegmentRect(int) const { return {}; }
QImage TLEDMeter::Render() const { return {}; }
void TLEDMeter::paintEvent(QPaintEvent*) {}
void TLEDMeter::PaintTo(QPainter&) const {}
int TLEDMeter::Segments(int) const { return 0; }

}  // namespace lq
