/*
 * Draws a bar of NumDigits segments that light up from one end as Position rises between Min and
 * Max, each segment coloured by the zone its index falls in. The setters keep Min <= StartColor2
 * <= StartColor3 <= Max and Position within Min..Max. Segments maps a level (Position or a
 * threshold) to a segment count, so the lit length and both zone borders come from one rounding
 * rule. PaintTo then fills each SegmentRect lit or dark.
 */
#include "widgets/LEDMeter.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace lq {

TLEDMeter::TLEDMeter(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  resize(143, 16);
}

TLEDMeter::~TLEDMeter() = default;

// Called after Min or Max moved, when update() has already been called; it raises OnChange only if
// Position actually had to move.
void TLEDMeter::KeepPositionInRange() {
  int p = position_;
  if (p > max_) p = max_;
  if (p < min_) p = min_;
  if (p == position_) return;
  position_ = p;
  if (OnChange) OnChange();
}

void TLEDMeter::SetMin(int v) {
  if (v == min_) return;
  min_ = v;
  if (startColor2_ < v) startColor2_ = v;
  if (startColor3_ < v) startColor3_ = v;
  update();
  KeepPositionInRange();
}

void TLEDMeter::SetMax(int v) {
  if (v == max_) return;
  max_ = v;
  if (startColor2_ > v) startColor2_ = v;
  if (startColor3_ > v) startColor3_ = v;
  update();
  KeepPositionInRange();
}

void TLEDMeter::SetPosition(int v) {
  if (v > max_) v = max_;
  if (v < min_) v = min_;
  if (v == position_) return;
  position_ = v;
  update();
  if (OnChange) OnChange();
}

void TLEDMeter::SetStartColor2(int v) {
  v = std::min(v, max_);
  v = std::max(v, min_);
  v = std::min(v, startColor3_);
  if (v == startColor2_) return;
  startColor2_ = v;
  update();
}

void TLEDMeter::SetStartColor3(int v) {
  v = std::min(v, max_);
  v = std::max(v, min_);
  v = std::max(v, startColor2_);
  if (v == startColor3_) return;
  startColor3_ = v;
  update();
}

void TLEDMeter::SetZones(int startColor2, int startColor3) {
  // Open the range first so that neither threshold blocks the other.
  SetStartColor2(min_);
  // Example: from 75/90 to 10/20, SetStartColor3(20) alone would be held at 75 by the old
  // StartColor2; with StartColor2 first at Min it is free.
  SetStartColor3(startColor3);
  SetStartColor2(startColor2);
}

void TLEDMeter::SetNumDigits(int n) {
  if (n < 1 || n == numDigits_) return;
  numDigits_ = n;
  update();
}

void TLEDMeter::SetDirection(TMeterDirection d) {
  if (d == direction_) return;
  direction_ = d;
  update();
}

void TLEDMeter::SetSingleLED(bool on) {
  if (on == singleLED_) return;
  singleLED_ = on;
  update();
}

void TLEDMeter::SetColorLED1(const QColor& c) {
  if (c == colorLED1_) return;
  colorLED1_ = c;
  update();
}

void TLEDMeter::SetColorLED2(const QColor& c) {
  if (c == colorLED2_) return;
  colorLED2_ = c;
  update();
}

void TLEDMeter::SetColorLED3(const QColor& c) {
  if (c == colorLED3_) return;
  colorLED3_ = c;
  update();
}

void TLEDMeter::SetColorSeperator(const QColor& c) {
  if (c == colorSeperator_) return;
  colorSeperator_ = c;
  update();
}

void TLEDMeter::SetLEDContrast(int c) {
  if (c < 0 || c > 9 || c == ledContrast_) return;
  ledContrast_ = c;
  update();
}

void TLEDMeter::SetBevelStyle(TLEDBevelStyle s) {
  if (s == bevelStyle_) return;
  bevelStyle_ = s;
  update();
}

// Segments for a level: NumDigits x (level - Min) / range, rounded half to
// even, in exact integer arithmetic. Measuring from Min keeps the bar right
// for ranges that do not start at 0.
int TLEDMeter::Segments(int level) const {
  const int64_t range = static_cast<int64_t>(max_) - min_;
  const int64_t above = static_cast<int64_t>(level) - min_;
  // Levels at or below Min, and an empty or inverted range, light nothing.
  if (range <= 0 || above <= 0) return 0;
  const int64_t num = static_cast<int64_t>(numDigits_) * above;
  int64_t q = num / range;
  const int64_t twice = 2 * (num % range);
  // Remainder against half the range: 20 segments at 73 of 0..100 gives 1460/100 = 14 rem 60,
  // rounded up to 15; with 10 segments, 25 gives 2.5, kept at 2 (even), while 35 gives 3.5,
  // rounded to 4.
  if (twice > range || (twice == range && (q & 1))) ++q;
  return static_cast<int>(q);
}

int TLEDMeter::LitCount() const { return Segments(position_); }
int TLEDMeter::Zone2Start() const { return Segments(startColor2_); }
int TLEDMeter::Zone3Start() const { return Segments(startColor3_); }

QRect TLEDMeter::SegmentRect(int i) const {
  const int b = bevelStyle_ == TLEDBevelStyle::bvNone ? 0 : 1;
  const bool horizontal = direction_ == TMeterDirection::mdLeft || direction_ == TMeterDirection::mdRight;
  const int length = (horizontal ? width() : height()) - 2 * b;
  const int across = (horizontal ? height() : width()) - 2 * b;
  // Leftover pixels stay at the far end in the separator colour: the default 143-wide meter has
  // 141 inner pixels, 20 segments of 7 cover 140.
  const int seg = std::max(1, length / numDigits_);
  switch (direction_) {
    case TMeterDirection::mdRight: return QRect(b + i * seg, b, seg, across);
    case TMeterDirection::mdLeft: return QRect(width() - b - (i + 1) * seg, b, seg, across);
    case TMeterDirection::mdDown: return QRect(b, b + i * seg, across, seg);
    case TMeterDirection::mdUp: break;
  }
  return QRect(b, height() - b - (i + 1) * seg, across, seg);
}

void TLEDMeter::PaintTo(QPainter& p) const {
  const QRect all(0, 0, width(), height());
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(all, colorSeperator_);
  const int n = LitCount();
  const int z2 = Zone2Start();
  const int z3 = Zone3Start();
  for (int i = 0; i < numDigits_; ++i) {
    const QColor& zone = i < z2 ? colorLED1_ : (i < z3 ? colorLED2_ : colorLED3_);
    // In single mode only the last lit segment shows; a count of 0 lights none.
    const bool lit = singleLED_ ? i == n - 1 : i < n;
    const QRect r = SegmentRect(i);
    p.fillRect(r, colorSeperator_);
    // The 1-pixel outline in the separator colour divides neighbouring segments; unlit segments
    // get the darkened colour of their zone.
    p.fillRect(r.adjusted(1, 1, -1, -1), lit ? zone : LEDDarkColor(zone, ledContrast_));
  }
  DrawLEDBevel(p, all, bevelStyle_);
}

QImage TLEDMeter::Render() const {
  QImage img(size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  PaintTo(p);
  return img;
}

void TLEDMeter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintTo(p);
}

}  // namespace lq
