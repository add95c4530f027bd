/*
 * Paints a number as a row of seven-segment cells, with an optional separator mark, a bevel and a
 * frame. Layout turns the value into one character per cell plus the cell that carries the
 * separator. PaintTo maps each character to one of twelve cached digit images and blits it centred
 * in its cell. The setters store a property and schedule a repaint. Those that change how a digit
 * looks also clear the image cache, so that Digit redraws an image through DigitImage and
 * SegmentPolygon the next time it is needed.
 */
#include "widgets/LEDDisplay.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lq {

namespace {

// Segment bits: top, upper left, upper right, middle, lower left,
// lower right, bottom.
constexpr int kTop = 1, kUpLeft = 2, kUpRight = 4, kMiddle = 8, kLowLeft = 16, kLowRight = 32,
              kBottom = 64;
// Indexed by image number: 0..9 are the digits, then kMinusImage and kDarkImage; each entry is the
// set of lit segment bits, so the dark cell still shows all seven segments unlit.
constexpr int kMasks[12] = {
    kTop | kUpLeft | kUpRight | kLowLeft | kLowRight | kBottom,            // 0
    kUpRight | kLowRight,                                                   // 1
    kTop | kUpRight | kMiddle | kLowLeft | kBottom,                         // 2
    kTop | kUpRight | kMiddle | kLowRight | kBottom,                        // 3
    kUpLeft | kUpRight | kMiddle | kLowRight,                               // 4
    kTop | kUpLeft | kMiddle | kLowRight | kBottom,                         // 5
    kTop | kUpLeft | kMiddle | kLowLeft | kLowRight | kBottom,              // 6
    kTop | kUpRight | kLowRight,                                            // 7
    kTop | kUpLeft | kUpRight | kMiddle | kLowLeft | kLowRight | kBottom,   // 8
    kTop | kUpLeft | kUpRight | kMiddle | kLowRight | kBottom,              // 9
    kMiddle,                                                                // minus sign
    0,                                                                      // dark cell
};
constexpr int kMinusImage = 10;
constexpr int kDarkImage = 11;

// Colours of the frame, as the classic desktop draws them.
const QColor kBevelShadow(128, 128, 128);
const QColor kBevelHighlight(255, 255, 255);
const QColor kWindowFrame(0, 0, 0);

// Outline of one segment. Rectangular segments are plain bars that leave a
// 1-pixel gap at the corners; bevelled ones are trapezoids whose outer edge
// runs along the digit's border, with a pointed hexagon for the middle.
QPolygonF SegmentPolygon(int bit, double w, double h, double l, bool beveled) {
  // All coordinates are in the digit's own box, w by h, with l as the segment thickness.
  const double g = 1.0;  // gap between neighbouring segments
  const double mid = h / 2.0;
  // Example with w=20, h=30, l=3: the upper left bar runs from y=3 with height 15-3-1.5=10.5,
  // ending at 13.5 where the middle bar (13.5..16.5) begins; the half-pixel shrink below then
  // opens the gap.
  if (!beveled) {
    QRectF r;
    switch (bit) {
      case kTop: r = QRectF(l, 0, w - 2 * l, l); break;
      case kUpLeft: r = QRectF(0, l, l, mid - l - l / 2 + 0.0); break;
      case kUpRight: r = QRectF(w - l, l, l, mid - l - l / 2); break;
      case kMiddle: r = QRectF(l, mid - l / 2, w - 2 * l, l); break;
      case kLowLeft: r = QRectF(0, mid + l / 2, l, mid - l - l / 2); break;
      case kLowRight: r = QRectF(w - l, mid + l / 2, l, mid - l - l / 2); break;
      default: r = QRectF(l, h - l, w - 2 * l, l); break;
    }
    // Shrink along the segment so neighbours do not touch.
    if (r.width() > r.height())
      r.adjust(g * 0.5, 0, -g * 0.5, 0);
    else
      r.adjust(0, g * 0.5, 0, -g * 0.5);
    return QPolygonF(r);
  }
  // Outer corners are inset by g and inner corners by l+g, so the mitred ends of neighbouring
  // trapezoids stay g apart instead of overlapping.
  QPolygonF p;
  switch (bit) {
    case kTop:
      p << QPointF(g, 0) << QPointF(w - g, 0) << QPointF(w - l - g, l) << QPointF(l + g, l);
      break;
    case kBottom:
      p << QPointF(l + g, h - l) << QPointF(w - l - g, h - l) << QPointF(w - g, h) << QPointF(g, h);
      break;
    case kMiddle:
      p << QPointF(g, mid) << QPointF(l + g, mid - l / 2) << QPointF(w - l - g, mid - l / 2)
        << QPointF(w - g, mid) << QPointF(w - l - g, mid + l / 2) << QPointF(l + g, mid + l / 2);
      break;
    case kUpLeft:
      p << QPointF(0, g) << QPointF(l, l + g) << QPointF(l, mid - l / 2 - g) << QPointF(0, mid - g);
      break;
    case kUpRight:
      p << QPointF(w, g) << QPointF(w, mid - g) << QPointF(w - l, mid - l / 2 - g)
        << QPointF(w - l, l + g);
      break;
    case kLowLeft:
      p << QPointF(0, mid + g) << QPointF(l, mid + l / 2 + g) << QPointF(l, h - l - g)
        << QPointF(0, h - g);
      break;
    default:  // lower right
      p << QPointF(w, mid + g) << QPointF(w, h - g) << QPointF(w - l, h - l - g)
        << QPointF(w - l, mid + l / 2 + g);
      break;
  }
  return p;
}

// The bottom and right lines are filled after the top and left, so they take the bottom-left and
// top-right corner pixels.
void DrawBevel(QPainter& p, const QRect& r, TLEDBevelStyle style) {
  if (style == TLEDBevelStyle::bvNone) return;
  const bool lowered = style == TLEDBevelStyle::bvLowered;
  const QColor topLeft = lowered ? kBevelShadow : kBevelHighlight;
  const QColor bottomRight = lowered ? kBevelHighlight : kBevelShadow;
  // Antialiasing is switched off so each 1-pixel line covers exactly one row or column.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace

// Example: pure green (0,255,0) has lightness 0.5; contrast 6 scales it by 4/10 to 0.2, which
// gives about (0,102,0). Contrast 0 keeps the lit lightness and 9 leaves a tenth; the clamp keeps
// out-of-range contrast inside 0..1.
QColor LEDDarkColor(const QColor& lit, int contrast) {
  const QColor hsl = lit.toHsl();
  const double l = hsl.lightnessF() * (10 - contrast) / 10.0;
  const QColor dark =
      QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::clamp(l, 0.0, 1.0)).toRgb();
  // Whole 8-bit channels, as painted.
  return QColor(dark.red(), dark.green(), dark.blue());
}

void DrawLEDBevel(QPainter& p, const QRect& r, TLEDBevelStyle style) { DrawBevel(p, r, style); }

TLEDDisplay::TLEDDisplay(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  resize(168, 36);
  RebuildDigits();
}

TLEDDisplay::~TLEDDisplay() = default;

void TLEDDisplay::SetValue(double v) {
  // NaN never compares equal to itself, so without the second test setting NaN again would repaint
  // and raise OnChange each time.
  if (v == value_ || (std::isnan(v) && std::isnan(value_))) return;
  value_ = v;
  update();
  if (OnChange) OnChange();
}

void TLEDDisplay::SetNumDigits(int n) {
  if (n < 1 || n == numDigits_) return;
  numDigits_ = n;
  // Keeps the SetFractionDigits rule when the digit count shrinks.
  if (fractionDigits_ > numDigits_ - 1) fractionDigits_ = numDigits_ - 1;
  update();
}

void TLEDDisplay::SetFractionDigits(int n) {
  n = std::clamp(n, 0, numDigits_ - 1);
  if (n == fractionDigits_) return;
  fractionDigits_ = n;
  update();
}

void TLEDDisplay::SetLeadingZeros(bool on) {
  if (on == leadingZeros_) return;
  leadingZeros_ = on;
  update();
}

void TLEDDisplay::SetDecSeperator(TDecSeperator s) {
  if (s == decSeperator_) return;
  decSeperator_ = s;
  update();
}

void TLEDDisplay::SetDigitHeight(int h) {
  if (h < 1 || h == digitHeight_) return;
  digitHeight_ = h;
  // Clearing the cache is enough; update() makes the next paint redraw the images at the new size.
  RebuildDigits();
  update();
}

void TLEDDisplay::SetDigitWidth(int w) {
  if (w < 1 || w == digitWidth_) return;
  digitWidth_ = w;
  RebuildDigits();
  update();
}

void TLEDDisplay::SetDigitLineWidth(int w) {
  if (w < 1 || w == digitLineWidth_) return;
  digitLineWidth_ = w;
  RebuildDigits();
  update();
}

void TLEDDisplay::SetSegmentStyle(TSegmentStyle s) {
  if (s == segmentStyle_) return;
  segmentStyle_ = s;
  RebuildDigits();
  update();
}

void TLEDDisplay::SetColorLED(const QColor& c) {
  if (c == colorLED_) return;
  colorLED_ = c;
  RebuildDigits();
  update();
}

void TLEDDisplay::SetColorBackGround(const QColor& c) {
  if (c == colorBackGround_) return;
  colorBackGround_ = c;
  // The background is filled into each digit image, so the cached images go stale too.
  RebuildDigits();
  update();
}

void TLEDDisplay::SetLEDContrast(int c) {
  if (c < 0 || c > 9 || c == ledContrast_) return;
  ledContrast_ = c;
  RebuildDigits();
  update();
}

// The bevel, border and separator are painted directly each time, so these setters only repaint.
void TLEDDisplay::SetBevelStyle(TLEDBevelStyle s) {
  if (s == bevelStyle_) return;
  bevelStyle_ = s;
  update();
}

void TLEDDisplay::SetBorderStyle(TLEDBorderStyle s) {
  if (s == borderStyle_) return;
  borderStyle_ = s;
  update();
}

namespace {

struct Cells {
  std::string text;  // one character per cell
  // Index of the cell whose digit the separator mark follows, or -1 when no mark is drawn.
  int separator = -1;
};

// Fixed-point text of the value, the separator taken out and its place
// remembered, padded with zeros in front and cut to the cells.
Cells Layout(double value, int numDigits, int fractionDigits, bool leadingZeros) {
  Cells c;
  std::string s;
  // Infinity and NaN are shown as 0.
  if (std::isfinite(value)) {
    const int n = std::snprintf(nullptr, 0, "%.*f", fractionDigits, value);
    // The first snprintf only measures; one extra byte holds the terminator, which is then cut off
    // again. max guards against a negative return.
    s.resize(static_cast<size_t>(std::max(n, 0)) + 1);
    std::snprintf(s.data(), s.size(), "%.*f", fractionDigits, value);
    s.resize(static_cast<size_t>(std::max(n, 0)));
  } else {
    s = "0";
  }
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.erase(0, 1);
  }
  int sepPos = -1;  // number of digits before the separator
  const auto dot = s.find('.');
  if (dot != std::string::npos) {
    sepPos = static_cast<int>(dot);
    s.erase(dot, 1);
  }
  // The minus sign takes one cell, so the digits get one fewer.
  const int width = numDigits - (negative ? 1 : 0);
  int pad = 0;
  // Example: 3.14 with 6 cells and 2 fraction digits becomes "314" with sepPos 1, then pad 3 gives
  // "000314", lead 3, units 3 and separator 3.
  if (static_cast<int>(s.size()) < width) {
    pad = width - static_cast<int>(s.size());
    s.insert(0, static_cast<size_t>(pad), '0');
  }
  if (negative) s.insert(0, 1, '-');
  const int lead = pad + (negative ? 1 : 0);
  // Cell holding the units digit: it stays lit even without leading zeros,
  // so that 0 and 0,5 do not vanish.
  const int units = sepPos >= 0 ? lead + sepPos - 1 : static_cast<int>(s.size()) - 1;
  // With 0 fraction digits the text has no dot, so no mark is drawn.
  if (sepPos >= 0 && fractionDigits > 0) c.separator = units;
  // Overlong text keeps its leftmost characters: 1234567 in 6 cells shows "123456".
  if (static_cast<int>(s.size()) > numDigits) s.resize(static_cast<size_t>(numDigits));
  if (c.separator >= numDigits) c.separator = -1;
  // Blanking stops at the first nonzero digit or at the units cell. For example, -5.5 in 4 cells
  // with 1 fraction digit is "-055" and becomes "- 55".
  if (!leadingZeros) {
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
      if (s[i] == '-') continue;
      if (s[i] != '0' || i >= units) break;
      s[i] = ' ';
    }
  }
  c.text = s;
  return c;
}

}  // namespace

std::string TLEDDisplay::CellText() const {
  return Layout(value_, numDigits_, fractionDigits_, leadingZeros_).text;
}

int TLEDDisplay::SeparatorCell() const {
  return Layout(value_, numDigits_, fractionDigits_, leadingZeros_).separator;
}

// Draws all seven segments, lit or dark, on the background colour.
QImage TLEDDisplay::DigitImage(int mask) const {
  QImage img(digitWidth_, digitHeight_, QImage::Format_ARGB32_Premultiplied);
  img.fill(colorBackGround_);
  QPainter p(&img);
  // Rectangular bars are axis-aligned and need no smoothing; bevelled trapezoids have slanted
  // edges.
  p.setRenderHint(QPainter::Antialiasing, segmentStyle_ == TSegmentStyle::ssBeveled);
  p.setPen(Qt::NoPen);
  const QColor dark = LEDDarkColor(colorLED_, ledContrast_);
  // bit walks 1, 2, 4, ... 64, one pass per segment bit.
  for (int bit = 1; bit <= kBottom; bit <<= 1) {
    p.setBrush((mask & bit) ? colorLED_ : dark);
    p.drawPolygon(SegmentPolygon(bit, digitWidth_, digitHeight_, digitLineWidth_,
                                 segmentStyle_ == TSegmentStyle::ssBeveled));
  }
  return img;
}

void TLEDDisplay::RebuildDigits() {
  // Drawn when first painted: a display set up property by property would
  // otherwise draw every digit once per property.
  for (auto& d : digits_) d = QImage();
}

// Lazily fills the mutable cache from const paint code. img must be 0..11.
const QImage& TLEDDisplay::Digit(int img) const {
  QImage& d = digits_[static_cast<size_t>(img)];
  if (d.isNull()) d = DigitImage(kMasks[img]);
  return d;
}

void TLEDDisplay::PaintTo(QPainter& p) const {
  const QRect all(0, 0, width(), height());
  p.fillRect(all, colorBackGround_);
  const Cells cells = Layout(value_, numDigits_, fractionDigits_, leadingZeros_);
  // Integer division: with the default 168 pixels and 6 digits each cell is 28 wide, and a 20-wide
  // digit sits 4 pixels in.
  const int cellW = width() / numDigits_;
  const int top = (height() - digitHeight_) / 2;
  for (int i = 0; i < static_cast<int>(cells.text.size()); ++i) {
    const char ch = cells.text[static_cast<size_t>(i)];
    int img = kDarkImage;
    if (ch >= '0' && ch <= '9') img = ch - '0';
    else if (ch == '-') img = kMinusImage;
    const int x = i * cellW + (cellW - digitWidth_) / 2;
    p.drawImage(x, top, Digit(img));
  }
  if (cells.separator >= 0) {
    // The mark sits in the cell's margin right of its digit.
    const int l = digitLineWidth_;
    const int digitRight = cells.separator * cellW + (cellW - digitWidth_) / 2 + digitWidth_;
    const int cellRight = (cells.separator + 1) * cellW;
    // The mark is centred in the space between the digit's right edge and the cell's right edge.
    // Example with the defaults and separator 3: digitRight 108, cellRight 112, x = 108 + (4-3)/2
    // = 108.5, cx = 110.
    const double x = digitRight + std::max(0, cellRight - digitRight - l) / 2.0;
    const double cx = x + l / 2.0;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(colorLED_);
    switch (decSeperator_) {
      case TDecSeperator::dsPoint:
        p.drawRect(QRectF(x, top + digitHeight_ - l, l, l));
        break;
      case TDecSeperator::dsComma: {
        const double y = top + digitHeight_ - 2 * l;
        p.drawRect(QRectF(x, y, l, l));
        QPolygonF tail;
        tail << QPointF(x, y + l) << QPointF(x + l, y + l) << QPointF(x + l / 2.0, top + digitHeight_)
             << QPointF(x - l / 2.0, top + digitHeight_);
        p.drawPolygon(tail);
        break;
      }
      case TDecSeperator::dsDoublePoint:
        p.drawRect(QRectF(x, top + digitHeight_ / 3.0 - l / 2.0, l, l));
        p.drawRect(QRectF(x, top + digitHeight_ * 2 / 3.0 - l / 2.0, l, l));
        break;
      case TDecSeperator::dsMinus: {
        // The dash spans the gap right of the digit but never less than l or more than 2l wide;
        // with a 4-pixel gap and l=3 it is 4 wide.
        const double w = std::max<double>(l, std::min<double>(2 * l, cellRight - digitRight));
        p.drawRect(QRectF(cx - w / 2, top + digitHeight_ / 2.0 - l / 2.0, w, l));
        break;
      }
    }
  }
  // Bevel and border are painted last so the digits never cover them.
  DrawBevel(p, all, bevelStyle_);
  if (borderStyle_ == TLEDBorderStyle::bsSingle) {
    // With a bevel the black frame moves in one pixel to sit just inside it.
    const int b = bevelStyle_ == TLEDBevelStyle::bvNone ? 0 : 1;
    const QRect r = all.adjusted(b, b, -b, -b);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), kWindowFrame);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kWindowFrame);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), kWindowFrame);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), kWindowFrame);
  }
}

QImage TLEDDisplay::Render() const {
  QImage img(size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  PaintTo(p);
  return img;
}

void TLEDDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintTo(p);
}

}  // namespace lq
