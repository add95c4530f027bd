// LED display and bar meter: rendered offscreen and read back by the colour
// of pixels at computed positions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <string>
#include <vector>

#include "widgets/LEDDisplay.h"
#include "widgets/LEDMeter.h"

namespace lq {
namespace {

// Reference colours for the expected pixels: the three meter zone colours and the two bevel shades
// that the bevel and border tests look for.
const QColor kLime(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kShadow(128, 128, 128);
const QColor kHighlight(255, 255, 255);

// Forces the alpha byte to 0xff so a rendered pixel matches QColor::rgb(), which is always opaque,
// whatever alpha the image holds.
QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xff000000u; }
// An exact match with no tolerance, so these tests depend on unantialiased rendering at the
// sampled points.
bool Is(const QImage& img, int x, int y, const QColor& c) { return Px(img, x, y) == c.rgb(); }

// Centre of each segment inside a digit image, in the order top, upper
// left, upper right, middle, lower left, lower right, bottom.
std::vector<QPoint> SegmentCentres(int w, int h, int l) {
  // For a 20 × 30 digit with 3-pixel lines this gives top (10,1), upper left (1,7), upper right
  // (18,7), middle (10,15), lower left (1,22), lower right (18,22) and bottom (10,28). Each point
  // sits on the centreline of its segment, away from bevelled corners.
  return {{w / 2, l / 2},      {l / 2, h / 4},          {w - 1 - l / 2, h / 4}, {w / 2, h / 2},
          {l / 2, 3 * h / 4},  {w - 1 - l / 2, 3 * h / 4}, {w / 2, h - 1 - l / 2}};
}

// Reads the digits back from the picture: '0'..'9', '-' for the minus sign,
// ' ' for a cell with every segment unlit, '?' for anything else.
std::string ReadDigits(const TLEDDisplay& d) {
  // Bit s of each mask stands for segment s in SegmentCentres order, since ReadDigits sets 1 << s
  // for a lit centre. For example '1' has bits 2 and 5 set, the upper and lower right segments. A
  // mask missing from the table reads as '?'.
  static const std::vector<std::pair<int, char>> patterns = {
      {0b1110111, '0'}, {0b0100100, '1'}, {0b1011101, '2'}, {0b1101101, '3'}, {0b0101110, '4'},
      {0b1101011, '5'}, {0b1111011, '6'}, {0b0100101, '7'}, {0b1111111, '8'}, {0b1101111, '9'},
      {0b0001000, '-'}, {0, ' '}};
  const QImage img = d.Render();
  const QColor lit = d.ColorLED();
  // Unlit segments are expected in the dark shade of the LED colour, not in the background colour.
  const QColor dark = LEDDarkColor(lit, d.LEDContrast());
  // Integer division, so any leftover pixels of the width belong to no cell. For the default 168
  // px and 6 digits, cellW is 28.
  const int cellW = d.width() / d.NumDigits();
  // The digit image is centred vertically in the widget: (36 − 30) / 2 = 3.
  const int top = (d.height() - d.DigitHeight()) / 2;
  const auto centres = SegmentCentres(d.DigitWidth(), d.DigitHeight(), d.DigitLineWidth());
  std::string out;
  for (int cell = 0; cell < d.NumDigits(); ++cell) {
    // The digit is centred in its cell. With a 28-pixel cell and a 20-pixel digit, cell 2 starts
    // at 56 + 4 = 60.
    const int left = cell * cellW + (cellW - d.DigitWidth()) / 2;
    int mask = 0;
    bool clean = true;
    for (int s = 0; s < 7; ++s) {
      const QPoint p = centres[static_cast<size_t>(s)] + QPoint(left, top);
      // A centre that is neither lit nor dark marks the whole cell unclean. An unexpected colour
      // then shows as '?' instead of being taken for an unlit segment.
      if (Is(img, p.x(), p.y(), lit)) mask |= 1 << s;
      else if (!Is(img, p.x(), p.y(), dark)) clean = false;
    }
    char ch = '?';
    // The masks in the table are distinct, so at most one entry matches.
    for (const auto& [m, c] : patterns)
      if (m == mask) ch = c;
    out += clean ? ch : '?';
  }
  return out;
}

// A display setting with its expected reading. separatorCell is the cell index the separator
// follows, or −1 when no mark is expected.
struct DisplayCase {
  int digits;
  double value;
  int fraction;
  bool leadingZeros;
  const char* shown;
  int separatorCell;
};

// Parameterised on segment style so that every digit case must read the same in both styles.
class DisplayDigits : public ::testing::TestWithParam<TSegmentStyle> {};

TEST_P(DisplayDigits, ShowsPaddedCutAndBlankedDigits) {
  // Example traces: 9.96 with one fraction digit rounds to 10.0, giving "100" padded to "0100",
  // with the separator after cell 2, the units digit. For 12345 on 4 cells the leading digits are
  // kept and the rest is cut, giving "1234". For 3.25 the digits 0,3 | 2,5 put the separator after
  // cell 1.
  const DisplayCase cases[] = {
      {4, 23, 0, true, "0023", -1},
      {4, 23, 0, false, "  23", -1},
      {4, 12345, 0, true, "1234", -1},
      {4, 12345, 0, false, "1234", -1},
      {6, 0, 0, true, "000000", -1},
      {6, 0, 0, false, "     0", -1},  // the units digit never vanishes
      {5, 100, 0, false, "  100", -1},
      {2, 7, 0, true, "07", -1},
      {4, 3.25, 2, true, "0325", 1},
      {4, 0.5, 1, false, "  05", 2},
      {4, 9.96, 1, true, "0100", 2},  // rounded to the fraction digits
      {4, 1234.5, 1, true, "1234", 3},
      {6, 8888888, 0, true, "888888", -1},
      {4, 1023456789, 0, false, "1023", -1},
      {3, 1e300, 2, true, "100", -1},  // separator far beyond the cells
      {4, std::nan(""), 0, true, "0000", -1},
      {4, -5, 0, true, "-005", -1},  // the run never shows one; the sign takes a cell
  };
  for (const auto& c : cases) {
    // A fresh display for each case, so no setting carries over from the previous row.
    TLEDDisplay d;
    d.SetSegmentStyle(GetParam());
    d.SetNumDigits(c.digits);
    d.SetFractionDigits(c.fraction);
    d.SetLeadingZeros(c.leadingZeros);
    d.SetValue(c.value);
    // Labels any failure with the value and the cell count, since the loop itself shares one test
    // name.
    SCOPED_TRACE(std::to_string(c.value) + " on " + std::to_string(c.digits));
    EXPECT_EQ(ReadDigits(d), c.shown);
    EXPECT_EQ(d.SeparatorCell(), c.separatorCell);
  }
}

INSTANTIATE_TEST_SUITE_P(BothStyles, DisplayDigits,
                         ::testing::Values(TSegmentStyle::ssBeveled, TSegmentStyle::ssRectangular));

TEST(LEDDisplay, DefaultsAndTheStudentWindowSetup) {
  TLEDDisplay d;
  // The default geometry, which the other tests assume: 168 / 6 gives 28-pixel cells holding a 20
  // × 30 digit.
  EXPECT_EQ(d.size(), QSize(168, 36));
  EXPECT_EQ(d.NumDigits(), 6);
  EXPECT_EQ(d.FractionDigits(), 0);
  EXPECT_TRUE(d.LeadingZeros());
  EXPECT_EQ(d.DecSeperator(), TDecSeperator::dsComma);
  EXPECT_EQ(d.SegmentStyle(), TSegmentStyle::ssBeveled);
  EXPECT_EQ(d.ColorLED(), kLime);
  EXPECT_EQ(d.ColorBackGround(), QColor(Qt::black));
  EXPECT_EQ(d.LEDContrast(), 6);
  EXPECT_EQ(d.BevelStyle(), TLEDBevelStyle::bvLowered);
  EXPECT_EQ(d.BorderStyle(), TLEDBorderStyle::bsSingle);
  EXPECT_EQ(d.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(ReadDigits(d), "000000");

  // Standings of the student window: 4 digits in 97 pixels, 5 in 113; the
  // first-attempt count in aqua on 2 digits.
  for (auto [digits, width] : {std::pair{4, 97}, std::pair{5, 113}}) {
    TLEDDisplay points;
    points.resize(width, 36);
    points.SetNumDigits(digits);
    points.SetValue(417);
    // With leading zeros on, 417 fills the top digits − 3 cells with zeros, e.g. "0417" on 4
    // digits.
    EXPECT_EQ(ReadDigits(points), std::string(static_cast<size_t>(digits - 3), '0') + "417");
  }
  TLEDDisplay count;
  count.resize(50, 36);
  count.SetNumDigits(2);
  count.SetColorLED(QColor(0, 255, 255));
  count.SetValue(9);
  // A single digit value on two cells keeps its leading zero even in a narrow 50-pixel widget and
  // a changed LED colour.
  EXPECT_EQ(ReadDigits(count), "09");
}

TEST(LEDDisplay, UnlitSegmentsUseTheDarkerShade) {
  // The expected shades fit channel × (10 − contrast) / 10, rounded: 255 × 4 / 10 = 102 and 255 ×
  // 5 / 10 = 127.5, giving 128. Contrast 0 leaves the colour unchanged.
  EXPECT_EQ(LEDDarkColor(kLime, 6), QColor(0, 102, 0));
  EXPECT_EQ(LEDDarkColor(QColor(0, 255, 255), 6), QColor(0, 102, 102));
  EXPECT_EQ(LEDDarkColor(kLime, 0), kLime);
  EXPECT_EQ(LEDDarkColor(kRed, 5), QColor(128, 0, 0));

  TLEDDisplay d;
  d.SetNumDigits(1);
  d.resize(28, 36);
  d.SetValue(1);
  const QImage img = d.Render();
  // The 20 × 30 digit is centred in the 28 × 36 widget, so its origin is (4, 3).
  const int left = (28 - 20) / 2, top = (36 - 30) / 2;
  EXPECT_TRUE(Is(img, left + 10, top + 1, QColor(0, 102, 0)));  // top segment of "1" is off
  EXPECT_TRUE(Is(img, left + 18, top + 7, kLime));               // upper right is on

  d.SetLEDContrast(9);
  EXPECT_TRUE(Is(d.Render(), left + 10, top + 1, LEDDarkColor(kLime, 9)));
  // Both 10 and −1 are rejected, so the value 9 set before is kept.
  d.SetLEDContrast(10);  // out of range: ignored
  d.SetLEDContrast(-1);
  EXPECT_EQ(d.LEDContrast(), 9);
}

TEST(LEDDisplay, FractionDigitsStayBelowTheDigitCount) {
  TLEDDisplay d;
  d.SetNumDigits(4);
  d.SetFractionDigits(7);
  // Fraction digits are clamped to NumDigits − 1 (7 becomes 3), and shrinking NumDigits re-clamps
  // them (2 digits leave 1).
  EXPECT_EQ(d.FractionDigits(), 3);
  d.SetNumDigits(2);
  EXPECT_EQ(d.FractionDigits(), 1);
  d.SetNumDigits(0);
  // A count of 0 is ignored and the previous 2 stays.
  EXPECT_EQ(d.NumDigits(), 2);
}

// Pixel at the centre of the separator mark's column, at height y in the
// digit image.
bool MarkLitAt(const QImage& img, const TLEDDisplay& d, int cell, int y) {
  const int cellW = d.width() / d.NumDigits();
  const int l = d.DigitLineWidth();
  const int digitRight = cell * cellW + (cellW - d.DigitWidth()) / 2 + d.DigitWidth();
  // The mark column lies in the gap between a digit's right edge and the next cell. For the
  // default cell 3: digitRight = 84 + 4 + 20 = 108, and max(0, 112 − 108 − 3) / 2 = 0, so x = 108
  // + 1 = 109.
  const int x = digitRight + std::max(0, (cell + 1) * cellW - digitRight - l) / 2 + l / 2;
  const int top = (d.height() - d.DigitHeight()) / 2;
  return Is(img, x, top + y, d.ColorLED());
}

TEST(LEDDisplay, SeparatorMarks) {
  // Each separator kind is given rows that must be lit and rows that must stay dark in the mark
  // column.
  struct Case {
    TDecSeperator kind;
    std::vector<int> litRows, darkRows;
  };
  // Rows in a 30-pixel digit with 3-pixel segments.
  const Case cases[] = {
      {TDecSeperator::dsPoint, {28}, {10, 15, 22}},
      {TDecSeperator::dsComma, {25, 28}, {10, 15}},
      {TDecSeperator::dsDoublePoint, {10, 20}, {15, 28}},
      {TDecSeperator::dsMinus, {15}, {10, 20, 28}},
  };
  for (const auto& c : cases) {
    TLEDDisplay d;
    d.SetDecSeperator(c.kind);
    d.SetFractionDigits(2);
    d.SetValue(12.5);
    // 12.5 with two fraction digits on six cells reads "001250", so the mark follows cell 3.
    ASSERT_EQ(d.SeparatorCell(), 3);
    const QImage img = d.Render();
    for (int y : c.litRows) EXPECT_TRUE(MarkLitAt(img, d, 3, y)) << static_cast<int>(c.kind) << " row " << y;
    for (int y : c.darkRows) EXPECT_FALSE(MarkLitAt(img, d, 3, y)) << static_cast<int>(c.kind) << " row " << y;
    // No mark behind the other cells.
    for (int cell : {0, 1, 2, 4})
      for (int y : {10, 15, 20, 28}) EXPECT_FALSE(MarkLitAt(img, d, cell, y));
  }
}

TEST(LEDDisplay, BevelAndBorder) {
  struct Case {
    TLEDBevelStyle bevel;
    TLEDBorderStyle border;
    QColor corner, opposite, inner;
  };
  const QColor bg(0, 0, 128), frame(0, 0, 0);
  // corner is checked on the top and left edges, opposite on the bottom and right edges, and inner
  // one pixel in. A single border puts its black line one pixel in, inside the bevel, or on the
  // edge itself when there is no bevel.
  const Case cases[] = {
      {TLEDBevelStyle::bvLowered, TLEDBorderStyle::bsSingle, kShadow, kHighlight, frame},
      {TLEDBevelStyle::bvRaised, TLEDBorderStyle::bsSingle, kHighlight, kShadow, frame},
      {TLEDBevelStyle::bvNone, TLEDBorderStyle::bsSingle, frame, frame, bg},
      {TLEDBevelStyle::bvLowered, TLEDBorderStyle::bsNone, kShadow, kHighlight, bg},
      {TLEDBevelStyle::bvNone, TLEDBorderStyle::bsNone, bg, bg, bg},
  };
  for (const auto& c : cases) {
    TLEDDisplay d;
    d.SetColorBackGround(bg);
    d.SetBevelStyle(c.bevel);
    d.SetBorderStyle(c.border);
    const QImage img = d.Render();
    const int w = d.width(), h = d.height();
    EXPECT_TRUE(Is(img, 50, 0, c.corner) && Is(img, 0, 20, c.corner));
    EXPECT_TRUE(Is(img, 50, h - 1, c.opposite) && Is(img, w - 1, 20, c.opposite));
    EXPECT_TRUE(Is(img, 50, 1, c.inner) && Is(img, w - 2, 20, c.inner));
  }
}

TEST(LEDDisplay, OnChangeOnlyForANewValue) {
  TLEDDisplay d;
  int changes = 0;
  d.OnChange = [&] { ++changes; };
  d.SetValue(5);
  d.SetValue(5);
  // Changing the digit count re-renders but is not a value change, so only the values 5 and 6
  // count.
  d.SetNumDigits(3);  // not a value change
  d.SetValue(6);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(d.Value(), 6);
}

// ---------------------------------------------------------------- meter

// The time bar of the student window: 30 segments growing up, Max = allowed
// time x 10, thresholds set in the start-up's order.
void TimeBar(TLEDMeter& m, int seconds) {
  m.resize(20, 152);
  m.SetNumDigits(30);
  m.SetDirection(TMeterDirection::mdUp);
  m.SetMax(seconds * 10);
  // StartColor3 is set before StartColor2, in the start-up's order. For 30 s, Max is 300,
  // StartColor3 is 225 and StartColor2 is 150. ThresholdInvariants shows where this order gives a
  // different result.
  m.SetStartColor3(seconds * 10 * 3 / 4);
  m.SetStartColor2(seconds * 10 / 2);
}

// Colour in the middle of segment i.
QColor SegmentColour(const QImage& img, const TLEDMeter& m, int i) {
  const QRect r = m.SegmentRect(i);
  // Sampling the centre of the segment avoids its separator-coloured outline.
  return QColor(Px(img, r.center().x(), r.center().y()));
}

TEST(LEDMeter, HalfTimeLightsTheLowerHalfInLime) {
  TLEDMeter m;
  TimeBar(m, 30);
  m.SetPosition(150);
  // 150 / 300 × 30 gives 15 lit segments. The zones follow the same scale: 150 gives 15, and 225
  // gives 22.5, which becomes 22.
  EXPECT_EQ(m.LitCount(), 15);
  EXPECT_EQ(m.Zone2Start(), 15);
  EXPECT_EQ(m.Zone3Start(), 22);  // 22.5 rounds to even
  QImage img = m.Render();
  for (int i = 0; i < 30; ++i) {
    // Unlit segments show the dark shade of the colour of their own zone, not of the first zone.
    const QColor want = i < 15 ? kLime : LEDDarkColor(i < 22 ? kYellow : kRed, 6);
    EXPECT_EQ(SegmentColour(img, m, i), want) << "segment " << i;
  }
  // Segment 0 is at the bottom.
  EXPECT_GT(m.SegmentRect(0).top(), m.SegmentRect(29).top());

  m.SetPosition(400);
  // Positions above Max are clamped, so all 30 segments light in their zone colours.
  EXPECT_EQ(m.Position(), 300);
  img = m.Render();
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(SegmentColour(img, m, i), i < 15 ? kLime : (i < 22 ? kYellow : kRed)) << i;
  // Each segment is outlined in the separator colour.
  const QRect r = m.SegmentRect(10);
  EXPECT_TRUE(Is(img, r.center().x(), r.top(), Qt::black));
  EXPECT_TRUE(Is(img, r.left(), r.center().y(), Qt::black));
}

TEST(LEDMeter, LitCountRoundsHalfToEven) {
  TLEDMeter m;
  TimeBar(m, 30);
  // LitCount is pos × 30 / 300 rounded half to even: 5 → 0.5 → 0, 15 → 1.5 → 2, 25 → 2.5 → 2, 35 →
  // 3.5 → 4, 295 → 29.5 → 30. −20 clamps to 0.
  const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {5, 0}, {6, 1}, {15, 2}, {25, 2},
                                       {35, 4}, {295, 30}, {-20, 0}};
  for (auto [pos, lit] : cases) {
    m.SetPosition(pos);
    EXPECT_EQ(m.LitCount(), lit) << pos;
  }
}

TEST(LEDMeter, DirectionsAndSingleLED) {
  struct Case {
    TMeterDirection dir;
    QSize size;
    QPoint startEnd, farEnd;
  };
  // With the default 20 segments and range 0–100, a position of 50 lights 10 segments. startEnd is
  // 4 pixels in from the starting edge, and farEnd is in the last, unlit red segment.
  const Case cases[] = {
      {TMeterDirection::mdRight, {143, 16}, {4, 8}, {138, 8}},
      {TMeterDirection::mdLeft, {143, 16}, {138, 8}, {4, 8}},
      {TMeterDirection::mdDown, {16, 143}, {8, 4}, {8, 138}},
      {TMeterDirection::mdUp, {16, 143}, {8, 138}, {8, 4}},
  };
  for (const auto& c : cases) {
    TLEDMeter m;
    m.resize(c.size);
    m.SetDirection(c.dir);
    m.SetPosition(50);
    QImage img = m.Render();
    EXPECT_EQ(m.LitCount(), 10);
    EXPECT_TRUE(Is(img, c.startEnd.x(), c.startEnd.y(), kLime)) << static_cast<int>(c.dir);
    EXPECT_TRUE(Is(img, c.farEnd.x(), c.farEnd.y(), LEDDarkColor(kRed, 6))) << static_cast<int>(c.dir);
    m.SetSingleLED(true);
    img = m.Render();
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(SegmentColour(img, m, i) == kLime, i == 9) << static_cast<int>(c.dir) << " " << i;
  }
}

TEST(LEDMeter, DefaultsAndBevel) {
  TLEDMeter m;
  EXPECT_EQ(m.size(), QSize(143, 16));
  EXPECT_EQ(m.Min(), 0);
  EXPECT_EQ(m.Max(), 100);
  EXPECT_EQ(m.NumDigits(), 20);
  EXPECT_EQ(m.StartColor2(), 75);
  EXPECT_EQ(m.StartColor3(), 90);
  EXPECT_EQ(m.Direction(), TMeterDirection::mdRight);
  EXPECT_FALSE(m.SingleLED());
  EXPECT_EQ(m.ColorLED1(), kLime);
  EXPECT_EQ(m.ColorLED2(), kYellow);
  EXPECT_EQ(m.ColorLED3(), kRed);
  EXPECT_EQ(m.ColorSeperator(), QColor(Qt::black));
  m.SetPosition(100);
  QImage img = m.Render();
  EXPECT_TRUE(Is(img, 50, 0, kShadow));
  EXPECT_TRUE(Is(img, 0, 8, kShadow));
  EXPECT_TRUE(Is(img, 50, 15, kHighlight));
  EXPECT_TRUE(Is(img, 142, 8, kHighlight));
  // Segment length (143 - 2) div 20 = 7; zone 2 from segment 15, zone 3 from 18.
  EXPECT_EQ(m.SegmentRect(0), QRect(1, 1, 7, 14));
  EXPECT_EQ(SegmentColour(img, m, 14), kLime);
  EXPECT_EQ(SegmentColour(img, m, 15), kYellow);
  EXPECT_EQ(SegmentColour(img, m, 18), kRed);
  m.SetBevelStyle(TLEDBevelStyle::bvRaised);
  img = m.Render();
  EXPECT_TRUE(Is(img, 50, 0, kHighlight));
  EXPECT_TRUE(Is(img, 50, 15, kShadow));
  m.SetBevelStyle(TLEDBevelStyle::bvNone);
  // Without a bevel the segments start at the widget's edge and span its full 16-pixel height.
  EXPECT_EQ(m.SegmentRect(0), QRect(0, 0, 7, 16));
}

TEST(LEDMeter, ThresholdInvariants) {
  struct Step {
    char what;  // 'M' Max, 'm' Min, '2' StartColor2, '3' StartColor3, 'Z' SetZones(v, w)
    int v, w;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int start2, start3;
  };
  // In "student order, 8 s", Max 80 lowers StartColor3 from 90 to 80. SetStartColor3(60) then
  // falls below the old StartColor2 of 75 and is stored as 75. Finally SetStartColor2(40) stores
  // 40.
  const Case cases[] = {
      {"StartColor2 above StartColor3 stores StartColor3", {{'2', 95, 0}}, 90, 90},
      {"StartColor3 below StartColor2 stores StartColor2", {{'3', 50, 0}}, 75, 75},
      {"thresholds clamped to the range", {{'3', 500, 0}, {'2', -5, 0}}, 0, 100},
      {"Max lowers both thresholds", {{'M', 60, 0}}, 60, 60},
      {"Max lowers only the upper one", {{'M', 80, 0}}, 75, 80},
      {"Min raises both thresholds", {{'m', 95, 0}}, 95, 95},
      {"student start-up, 25 s", {{'M', 250, 0}, {'3', 187, 0}, {'2', 125, 0}}, 125, 187},
      {"student start-up, 30 s", {{'M', 300, 0}, {'3', 225, 0}, {'2', 150, 0}}, 150, 225},
      // With a short time the start-up's order leaves StartColor3 blocked
      // by the old StartColor2; SetZones does not depend on the order.
      {"student order, 8 s", {{'M', 80, 0}, {'3', 60, 0}, {'2', 40, 0}}, 40, 75},
      {"SetZones, 8 s", {{'M', 80, 0}, {'Z', 40, 60}}, 40, 60},
      {"SetZones, 30 s", {{'M', 300, 0}, {'Z', 150, 225}}, 150, 225},
  };
  for (const auto& c : cases) {
    TLEDMeter m;
    for (const auto& s : c.steps) {
      switch (s.what) {
        case 'M': m.SetMax(s.v); break;
        case 'm': m.SetMin(s.v); break;
        case '2': m.SetStartColor2(s.v); break;
        case '3': m.SetStartColor3(s.v); break;
        // Any other letter, here only 'Z', sets both thresholds together.
        default: m.SetZones(s.v, s.w); break;
      }
    }
    EXPECT_EQ(m.StartColor2(), c.start2) << c.name;
    EXPECT_EQ(m.StartColor3(), c.start3) << c.name;
    // These two checks hold after every sequence, whatever the order of the setters.
    EXPECT_LE(m.Min(), m.StartColor2()) << c.name;
    EXPECT_LE(m.StartColor3(), m.Max()) << c.name;
  }
}

TEST(LEDMeter, PositionStaysInRangeAndReportsChanges) {
  TLEDMeter m;
  int changes = 0;
  m.OnChange = [&] { ++changes; };
  // The clamp to 100 is itself a change. The later SetPosition(100) is not one, so changes stays
  // at 1.
  m.SetPosition(400);
  EXPECT_EQ(m.Position(), 100);
  m.SetPosition(100);
  EXPECT_EQ(changes, 1);
  // SetMax and SetMin move the position into the new range and report that as a change. After −3
  // is clamped to 0 and SetMin(10) follows, the count reaches 4.
  m.SetMax(60);  // pulls the position down with it
  EXPECT_EQ(m.Position(), 60);
  EXPECT_EQ(changes, 2);
  m.SetPosition(-3);
  EXPECT_EQ(m.Position(), 0);
  m.SetMin(10);
  EXPECT_EQ(m.Position(), 10);
  EXPECT_EQ(changes, 4);
}

TEST(LEDMeter, RangeNotStartingAtZero) {
  TLEDMeter m;
  m.SetNumDigits(10);
  m.SetMax(100);
  m.SetMin(50);
  m.SetPosition(75);
  // Lit segments are measured from Min: (75 − 50) / 50 × 10 = 5. The threshold 80 gives (80 − 50)
  // / 50 × 10 = 6 in the same way.
  EXPECT_EQ(m.LitCount(), 5);
  m.SetPosition(100);
  EXPECT_EQ(m.LitCount(), 10);
  m.SetStartColor2(80);
  EXPECT_EQ(m.Zone2Start(), 6);

  TLEDMeter empty;  // no range: nothing lit, nothing divided by zero
  // Max equals Min at 0, so the range is empty. Rendering must still succeed, and LitCount and
  // Zone3Start stay 0.
  empty.SetMax(0);
  empty.SetPosition(5);
  EXPECT_EQ(empty.LitCount(), 0);
  EXPECT_EQ(empty.Zone3Start(), 0);
  (void)empty.Render();
}

// A panel with the widgets in their main states, saved for a person to look
// at (display_gallery.png next to the test program).
TEST(LEDGallery, WritesPicture) {
  QWidget panel;
  panel.setStyleSheet("background: rgb(240,240,240)");
  panel.resize(520, 250);
  auto* a = new TLEDDisplay(&panel);
  a->move(10, 10);
  a->SetValue(23);
  auto* b = new TLEDDisplay(&panel);
  b->move(190, 10);
  b->SetLeadingZeros(false);
  b->SetSegmentStyle(TSegmentStyle::ssRectangular);
  b->SetValue(4711);
  auto* c = new TLEDDisplay(&panel);
  c->move(10, 56);
  c->SetFractionDigits(2);
  c->SetValue(3.14);
  auto* c2 = new TLEDDisplay(&panel);
  c2->move(190, 56);
  c2->SetFractionDigits(2);
  c2->SetDecSeperator(TDecSeperator::dsPoint);
  c2->SetColorLED(QColor(255, 0, 0));
  c2->SetValue(12.5);
  auto* c3 = new TLEDDisplay(&panel);
  c3->move(10, 102);
  c3->SetFractionDigits(2);
  c3->SetDecSeperator(TDecSeperator::dsDoublePoint);
  c3->SetValue(1230);
  auto* c4 = new TLEDDisplay(&panel);
  c4->move(190, 102);
  c4->SetFractionDigits(1);
  c4->SetDecSeperator(TDecSeperator::dsMinus);
  c4->SetBevelStyle(TLEDBevelStyle::bvRaised);
  c4->SetValue(98.7);
  auto* d1 = new TLEDDisplay(&panel);  // standings: 4 digits in 97 pixels
  d1->move(10, 148);
  d1->resize(97, 36);
  d1->SetNumDigits(4);
  d1->SetValue(417);
  auto* d2 = new TLEDDisplay(&panel);
  d2->move(120, 148);
  d2->resize(50, 36);
  d2->SetNumDigits(2);
  d2->SetColorLED(QColor(0, 255, 255));
  d2->SetValue(7);
  int x = 10;
  for (auto dir : {TMeterDirection::mdRight, TMeterDirection::mdLeft}) {
    auto* m = new TLEDMeter(&panel);
    m->move(x, 200);
    m->SetDirection(dir);
    // The right-running meter reaches the red zone at 95, while the left-running one stops at 60
    // in the lime zone.
    m->SetPosition(dir == TMeterDirection::mdRight ? 95 : 60);
    x += 160;
  }
  auto* single = new TLEDMeter(&panel);
  single->move(10, 224);
  single->SetSingleLED(true);
  single->SetPosition(80);
  int mx = 380;
  // Three time bars at half time, past the second threshold and at full time.
  for (int pos : {150, 250, 300}) {
    auto* m = new TLEDMeter(&panel);
    m->move(mx, 10);
    TimeBar(*m, 30);
    m->SetPosition(pos);
    mx += 30;
  }
  auto* down = new TLEDMeter(&panel);
  down->move(mx, 10);
  down->resize(16, 152);
  down->SetDirection(TMeterDirection::mdDown);
  down->SetPosition(50);
  const QImage shot = panel.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  // The picture is written beside the test executable. Only the success of the save is checked,
  // not what the picture shows.
  EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + "/display_gallery.png"));
}

}  // namespace
}  // namespace lq
