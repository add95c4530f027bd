// Gradient button: colour-step arithmetic, the six gradient shapes, frame,
// caption copies, mouse/keyboard behaviour. Facts are checked by pixel
// colours at computed positions of the painted face.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <set>

#include "platform/fake/ScriptedDialogs.h"
#include "widgets/GradBtn.h"

using namespace lq;

namespace {

// kNavy and kAqua are the default begin and end colours of the gradient.
const QColor kNavy(0, 0, 128), kAqua(0, 255, 255);

QImage Face(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }
QColor Px(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// A bare 75 x 25 button: no frame, no caption, no focus rectangle.
struct Bare {
  // The button needs a parent window to be grabbed and placed. Frame size 0 and no focus rectangle
  // leave pure gradient pixels. SetBtnFrameSize reports whether the size was accepted.
  QWidget window;
  TGradBtn* btn;
  Bare() {
    window.resize(200, 100);
    btn = new TGradBtn(&window);
    btn->move(10, 10);
    EXPECT_TRUE(btn->SetBtnFrameSize(0));
    btn->SetShowFocus(false);
  }
};

// Collects every distinct RGB value of the image, so a test can ask whether a colour appears at
// all.
std::set<QRgb> Colours(const QImage& img) {
  std::set<QRgb> s;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) s.insert(img.pixel(x, y));
  return s;
}

QRect BoundingBoxOf(const QImage& img, const QColor& c) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == c) r |= QRect(x, y, 1, 1);
  return r;
}

// Antialiasing is off so the caption's pixels are exactly the colours set, never blends.
QFont CrispFont(int pt) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSize(pt);
  f.setBold(true);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// Keyboard focus and Alt shortcuts need an active window. The assertion stops the caller's checks
// from running against an inactive one.
void ShowActive(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace

TEST(GradBtnMix, StepsPerChannelTruncatedTowardZero) {
  // Each channel is b + (e - b) * k / n, with C++ integer division truncating toward zero. For
  // example, step 3 of 255 from navy to aqua gives G = 765 / 255 = 3 and B = 128 + 381 / 255 =
  // 129. In the BrassedOff case, red is 255 + (-61 * 49) / 50 = 255 - 59 = 196.
  struct Case {
    QColor b, e;
    int k, n;
    QColor want;
  } cases[] = {
      {kNavy, kAqua, 0, 12, kNavy},
      {kNavy, kAqua, 12, 12, kAqua},
      {kNavy, kAqua, 1, 12, QColor(0, 21, 138)},     // 255/12 = 21.25, 128 + 127/12 = 138.58
      {kNavy, kAqua, 3, 255, QColor(0, 3, 129)},
      {QColor(255, 0, 10), QColor(0, 255, 9), 1, 3, QColor(170, 85, 10)},  // -255/3, and -1/3 -> 0 (not -1)
      {QColor(255, 255, 206), QColor(194, 194, 146), 49, 50, QColor(196, 196, 148)},  // -59.78 -> -59
      {kNavy, kAqua, 5, 0, kNavy},                   // no steps: the begin colour, no division by zero
  };
  for (const auto& c : cases) EXPECT_EQ(GradBtnMix(c.b, c.e, c.k, c.n), c.want) << c.k << "/" << c.n;
}

// Default 75 x 25, reachable with Tab, a navy-to-aqua vertical-centre gradient with SwapColors on,
// and a 1-pixel frame.
TEST(GradBtn, DefaultsAndSchemes) {
  TGradBtn b;
  EXPECT_EQ(b.size(), QSize(75, 25));
  EXPECT_EQ(b.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
  EXPECT_EQ(b.BeginColor(), kNavy);
  EXPECT_EQ(b.EndColor(), kAqua);
  EXPECT_EQ(b.GradientStyle(), TGradBtnStyle::gsVertCenter);
  EXPECT_TRUE(b.SwapColors());
  EXPECT_EQ(b.BtnFrameSize(), 1);
  EXPECT_EQ(b.TextStyle(), TTextStyle::tsRaised);
  EXPECT_EQ(b.TextShadeType(), TTextShadeType::stLight);
  EXPECT_EQ(b.Justification(), TJustification::jCenter);
  EXPECT_EQ(b.FontColor(), QColor(0, 0, 0));
  EXPECT_EQ(b.DisabledColor(), QColor(128, 128, 128));
  EXPECT_TRUE(b.ShowFocus());
  EXPECT_EQ(b.DropdownMenu(), nullptr);
  EXPECT_EQ(b.Presets(), TPresets::None);

  // The scheme of the teacher's sort buttons.
  const TGradBtnScheme& s = GradBtnScheme(TPresets::BrassedOff);
  // BrassedOff: elliptic, plain text, no colour swap, and an olive disabled colour.
  EXPECT_STREQ(s.name, "BrassedOff");
  EXPECT_EQ(s.beginColor, QColor(255, 255, 206));
  EXPECT_EQ(s.endColor, QColor(194, 194, 146));
  EXPECT_EQ(s.gradientStyle, TGradBtnStyle::gsElliptic);
  EXPECT_EQ(s.textStyle, TTextStyle::tsNormal);
  EXPECT_FALSE(s.swapColors);
  EXPECT_EQ(s.disabledColor, QColor(128, 128, 0));
  // Scheme i must carry preset i for every value from 0 to BrassedOff, so the table's order
  // follows the enum.
  for (int i = 0; i <= static_cast<int>(TPresets::BrassedOff); ++i)
    EXPECT_EQ(GradBtnScheme(static_cast<TPresets>(i)).preset, static_cast<TPresets>(i));
  EXPECT_EQ(GradBtnScheme(TPresets::GoldCoast).textShadeType, TTextShadeType::stHeavy);
  EXPECT_EQ(*GradBtnScheme(TPresets::Aluminum).btnShadowClr, QColor(0, 0, 0));
  // An empty optional stands for the system colour, so nothing fixed is stored.
  EXPECT_FALSE(GradBtnScheme(TPresets::LimeBox).btnHiliteClr.has_value());  // system colour
  EXPECT_EQ(*GradBtnScheme(TPresets::SunRise).txtShadowClr, QColor(176, 88, 0));

  // Naming a scheme at run time changes nothing; applying it does.
  b.SetPresets(TPresets::GoldCoast);
  EXPECT_EQ(b.Presets(), TPresets::GoldCoast);
  EXPECT_EQ(b.BeginColor(), kNavy);
  b.ApplyScheme(TPresets::BrassedOff);
  EXPECT_EQ(b.Presets(), TPresets::BrassedOff);
  EXPECT_EQ(b.BeginColor(), QColor(255, 255, 206));
  EXPECT_EQ(b.TxtHiliteClr(), QColor(255, 255, 239));
  EXPECT_EQ(b.BtnShadowClr(), QColor(194, 194, 146));
  EXPECT_EQ(b.FontColor(), QColor(128, 0, 0));
  EXPECT_EQ(b.Font().pointSize(), 9);
  EXPECT_FALSE(b.SwapColors());
}

TEST(GradBtn, VertCenterBeginAtEdgesEndInMiddle_ReversedWhileHeld) {
  Bare t;
  QSignalSpy clicks(t.btn, &QAbstractButton::clicked);
  // Over 25 rows the centre style uses H / 2 = 12 steps. Rows 0 and 24 get step 0, row 12 gets
  // step 12 (the end colour), and rows 1 and 23 both get step 1.
  auto check = [&](const QColor& edge, const QColor& middle) {
    const QImage img = Face(*t.btn);
    for (int x : {0, 37, 74}) {
      EXPECT_EQ(Px(img, x, 0), edge);
      EXPECT_EQ(Px(img, x, 24), edge);
      EXPECT_EQ(Px(img, x, 12), middle);
      // Row k and its mirror share colour step k of H / 2.
      EXPECT_EQ(Px(img, x, 1), GradBtnMix(edge, middle, 1, 12));
      EXPECT_EQ(Px(img, x, 23), GradBtnMix(edge, middle, 1, 12));
    }
  };
  check(kNavy, kAqua);

  QTest::mousePress(t.btn, Qt::LeftButton, {}, QPoint(30, 12));
  EXPECT_TRUE(t.btn->IsHeld());
  // While held with SwapColors on, begin and end trade places, so the edges turn aqua and the
  // middle navy.
  check(kAqua, kNavy);
  // Pressing alone must not click. clicked comes only on release inside the button.
  EXPECT_EQ(clicks.count(), 0);

  QTest::mouseRelease(t.btn, Qt::LeftButton, {}, QPoint(30, 12));
  EXPECT_FALSE(t.btn->IsHeld());
  EXPECT_EQ(clicks.count(), 1);
  check(kNavy, kAqua);

  // Without SwapColors the face stays as it is while held.
  t.btn->SetSwapColors(false);
  QTest::mousePress(t.btn, Qt::LeftButton, {}, QPoint(30, 12));
  check(kNavy, kAqua);
  QTest::mouseRelease(t.btn, Qt::LeftButton, {}, QPoint(30, 12));
  EXPECT_EQ(clicks.count(), 2);
}

TEST(GradBtn, StripeStylesHaveFixedEdgePixels) {
  Bare t;
  // Horizontal: 256 stripes over 75 pixels; pixel 0 belongs to the first
  // stripe of non-zero width (k = 3), the last pixel to k = 255.
  t.btn->SetGradientStyle(TGradBtnStyle::gsHorizontal);
  QImage img = Face(*t.btn);
  // (0, 3, 129) equals GradBtnMix(kNavy, kAqua, 3, 255), the step-3 colour computed in the
  // GradBtnMix cases.
  EXPECT_EQ(Px(img, 0, 5), QColor(0, 3, 129));
  EXPECT_EQ(Px(img, 74, 5), kAqua);
  EXPECT_EQ(Px(img, 0, 0), Px(img, 0, 24));  // full height

  // Vertical over 25 rows: row 0 is step 10, the last row the end colour.
  t.btn->SetGradientStyle(TGradBtnStyle::gsVertical);
  img = Face(*t.btn);
  // (0, 10, 132) equals GradBtnMix(kNavy, kAqua, 10, 255): G = 10 and B = 128 + 1270 / 255 = 132.
  EXPECT_EQ(Px(img, 5, 0), QColor(0, 10, 132));
  EXPECT_EQ(Px(img, 5, 24), kAqua);
  // Vertical stripes span the full width, so both ends of a row match.
  EXPECT_EQ(Px(img, 0, 3), Px(img, 74, 3));

  // Horizontal centre: begin at both side columns, end in the middle column.
  t.btn->SetGradientStyle(TGradBtnStyle::gsHorizCenter);
  img = Face(*t.btn);
  // 75 columns give 37 steps to each side of the centre column 37. Columns 1 and 73 both show step
  // 1 of 37.
  EXPECT_EQ(Px(img, 0, 7), kNavy);
  EXPECT_EQ(Px(img, 74, 7), kNavy);
  EXPECT_EQ(Px(img, 37, 7), kAqua);
  EXPECT_EQ(Px(img, 1, 7), GradBtnMix(kNavy, kAqua, 1, 37));
  EXPECT_EQ(Px(img, 73, 7), GradBtnMix(kNavy, kAqua, 1, 37));
}

TEST(GradBtn, EllipticAndRectangleRunFromBeginOutsideToEndInside) {
  Bare t;
  // With this pair the red channel falls from 255 to 194, so its steady drop along the row can be
  // checked.
  const QColor b(255, 255, 206), e(194, 194, 146);
  t.btn->SetBeginColor(b);
  t.btn->SetEndColor(e);
  for (TGradBtnStyle s : {TGradBtnStyle::gsElliptic, TGradBtnStyle::gsRectangle}) {
    SCOPED_TRACE(static_cast<int>(s));
    t.btn->SetGradientStyle(s);
    const QImage img = Face(*t.btn);
    // Rectangles 0 to 5 all start at x = 0 (6 x 75 / 510 < 1), so the
    // corners show step 5. Ellipse 7 (x -17..92, y -6..31) still covers the
    // corners, ellipse 8 (x -15..90, y -5..30) no longer does.
    const QColor cornerColour =
        s == TGradBtnStyle::gsRectangle ? GradBtnMix(b, e, 5, 255) : GradBtnMix(b, e, 7, 50);
    for (QPoint corner : {QPoint(0, 0), QPoint(74, 0), QPoint(0, 24), QPoint(74, 24)})
      EXPECT_EQ(Px(img, corner.x(), corner.y()), cornerColour);
    // Along the middle row the colour moves steadily towards the end colour.
    int prev = 256;
    // From the left edge to the centre column, red may never rise: the gradient is monotone along
    // the middle row.
    for (int x = 0; x <= 37; ++x) {
      const int red = Px(img, x, 12).red();
      EXPECT_LE(red, prev) << x;
      prev = red;
    }
    const QColor centre = Px(img, 37, 12);
    // The centre gets close to the end colour but need not reach it. Red and blue must lie within
    // 5 of it.
    EXPECT_LT(std::abs(centre.red() - e.red()), 6);
    EXPECT_LT(std::abs(centre.blue() - e.blue()), 6);
  }
}

// With frame size 1, the light colour runs along the top row and left column and the dark colour
// along the right column and bottom row. Pressing swaps the two.
TEST(GradBtn, FrameColoursSwapWhileHeld) {
  QWidget w;
  TGradBtn* btn = new TGradBtn(&w);
  btn->SetShowFocus(false);
  const QColor hi(255, 0, 0), sh(0, 128, 0);
  btn->SetBtnHiliteClr(hi);
  btn->SetBtnShadowClr(sh);
  auto check = [&](const QColor& top, const QColor& bottom) {
    const QImage img = Face(*btn);
    EXPECT_EQ(Px(img, 0, 0), top);
    EXPECT_EQ(Px(img, 73, 0), top);
    EXPECT_EQ(Px(img, 0, 23), top);
    // The shared corners (74, 0) and (0, 24) take the dark colour, so the dark edges are painted
    // over the light ones.
    EXPECT_EQ(Px(img, 74, 0), bottom);  // corners belong to the dark side
    EXPECT_EQ(Px(img, 0, 24), bottom);
    EXPECT_EQ(Px(img, 74, 12), bottom);
    EXPECT_EQ(Px(img, 37, 24), bottom);
    // (1, 1) is already face, so the frame is exactly one pixel wide.
    EXPECT_NE(Px(img, 1, 1), top);  // one pixel wide
  };
  check(hi, sh);
  QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(20, 10));
  check(sh, hi);
  QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(20, 10));
  check(hi, sh);
}

TEST(GradBtn, FrameSizeAboveHalfSizeMinusFiveIsRefused) {
  QWidget w;
  TGradBtn* btn = new TGradBtn(&w);  // 75 x 25: at most 25 / 2 - 5 = 7
  const QColor hi(255, 0, 0);
  btn->SetBtnHiliteClr(hi);
  // A refused size returns false and keeps the previous value of 1.
  EXPECT_FALSE(btn->SetBtnFrameSize(20));
  EXPECT_EQ(btn->BtnFrameSize(), 1);
  EXPECT_FALSE(btn->SetBtnFrameSize(8));
  EXPECT_FALSE(btn->SetBtnFrameSize(-1));
  EXPECT_EQ(btn->BtnFrameSize(), 1);
  // At size 1, column 1 is already face and not the highlight.
  EXPECT_NE(Px(Face(*btn), 1, 10), hi);

  EXPECT_TRUE(btn->SetBtnFrameSize(7));
  EXPECT_EQ(btn->BtnFrameSize(), 7);
  const QImage img = Face(*btn);
  // At size 7, columns 0 to 6 are frame and column 7 is face.
  EXPECT_EQ(Px(img, 6, 10), hi);
  EXPECT_NE(Px(img, 7, 10), hi);

  // A taller button takes a wider frame.
  btn->resize(75, 60);
  // At 60 pixels tall the limit becomes 60 / 2 - 5 = 25, so 20 is accepted now.
  EXPECT_TRUE(btn->SetBtnFrameSize(20));
}

TEST(GradBtn, CaptionCopiesByTextStyleAndShade) {
  // Every copy of the caption gets its own colour, so Colours can show which copies were drawn.
  const QColor face(200, 200, 200), font(0, 0, 255), hi(255, 255, 0), sh(255, 0, 0), dis(0, 160, 0);
  struct Case {
    TTextStyle style;
    TTextShadeType shade;
    bool enabled;
    bool wantFont, wantHi, wantSh, wantDis;
    // 0 means the light copy's position is not checked.
    int hiShift;  // where the light copy lies relative to the caption: -1 up-left, +1 down-right
  } cases[] = {
      {TTextStyle::tsNormal, TTextShadeType::stLight, true, true, false, false, false, 0},
      {TTextStyle::tsNormal, TTextShadeType::stHeavy, true, true, false, false, false, 0},
      {TTextStyle::tsRaised, TTextShadeType::stLight, true, true, true, false, false, -1},
      {TTextStyle::tsRaised, TTextShadeType::stHeavy, true, true, true, true, false, -1},
      {TTextStyle::tsInset, TTextShadeType::stLight, true, true, true, false, false, +1},
      {TTextStyle::tsInset, TTextShadeType::stHeavy, true, true, true, true, false, +1},
      // Disabled: always the inset way, the caption itself in DisabledColor.
      {TTextStyle::tsRaised, TTextShadeType::stLight, false, false, true, false, true, +1},
      {TTextStyle::tsNormal, TTextShadeType::stHeavy, false, false, true, true, true, +1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.style) << "/" << int(c.shade) << " enabled " << c.enabled);
    Bare t;
    // Begin and end are the same colour, so the face is uniform and only caption copies add new
    // colours.
    t.btn->resize(120, 40);
    t.btn->SetBeginColor(face);
    t.btn->SetEndColor(face);
    t.btn->SetFont(CrispFont(14));
    t.btn->SetFontColor(font);
    t.btn->SetTxtHiliteClr(hi);
    t.btn->SetTxtShadowClr(sh);
    t.btn->SetDisabledColor(dis);
    t.btn->SetTextStyle(c.style);
    t.btn->SetTextShadeType(c.shade);
    t.btn->SetCaption(QStringLiteral("HIT"));
    t.btn->setEnabled(c.enabled);
    const QImage img = Face(*t.btn);
    const auto cols = Colours(img);
    // Each flag is compared with whether that colour occurs anywhere in the image.
    EXPECT_EQ(cols.count(font.rgb()) == 1, c.wantFont);
    EXPECT_EQ(cols.count(hi.rgb()) == 1, c.wantHi);
    EXPECT_EQ(cols.count(sh.rgb()) == 1, c.wantSh);
    EXPECT_EQ(cols.count(dis.rgb()) == 1, c.wantDis);
    // The main copy is drawn in the font colour when enabled and in DisabledColor when disabled.
    const QRect main = BoundingBoxOf(img, c.enabled ? font : dis);
    ASSERT_FALSE(main.isEmpty());
    if (c.hiShift < 0) {
      // Raised puts the light copy one pixel up-left of the main copy. Inset and disabled put it
      // one pixel down-right.
      EXPECT_EQ(BoundingBoxOf(img, hi).topLeft(), main.topLeft() - QPoint(1, 1));
    } else if (c.hiShift > 0) {
      EXPECT_EQ(BoundingBoxOf(img, hi).bottomRight(), main.bottomRight() + QPoint(1, 1));
    }
  }
}

TEST(GradBtn, AmpersandIsUnderlineAndNotMeasured) {
  const QColor face(200, 200, 200), font(0, 0, 0);
  // Each render builds a fresh Bare button with a uniform face and plain text, so the black pixels
  // are the caption alone.
  auto render = [&](const QString& caption, TJustification j) {
    Bare t;
    t.btn->SetBeginColor(face);
    t.btn->SetEndColor(face);
    t.btn->SetTextStyle(TTextStyle::tsNormal);
    t.btn->SetFont(CrispFont(10));
    t.btn->SetJustification(j);
    t.btn->SetCaption(caption);
    return Face(*t.btn);
  };
  for (TJustification j : {TJustification::jLeft, TJustification::jCenter, TJustification::jRight}) {
    SCOPED_TRACE(int(j));
    const QImage plain = render(QStringLiteral("Namen"), j);
    const QImage marked = render(QStringLiteral("&Namen"), j);
    // Same place; the only difference is the underline below the "N".
    const QRect text = BoundingBoxOf(plain, font);
    const int nWidth = QFontMetrics(CrispFont(10)).horizontalAdvance(QStringLiteral("N"));
    QRect diff;
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x)
        if (plain.pixel(x, y) != marked.pixel(x, y)) diff |= QRect(x, y, 1, 1);
    ASSERT_FALSE(diff.isEmpty());
    // The changed pixels must lie on or below the text's bottom minus 2 and within the columns of
    // "N", with one pixel of slack on the left.
    EXPECT_GE(diff.top(), text.bottom() - 2);
    EXPECT_GE(diff.left(), text.left() - 1);
    EXPECT_LE(diff.right(), text.left() + nWidth);
    // "&&" stands for one "&", which is shown.
    EXPECT_NE(render(QStringLiteral("A&&B"), j), render(QStringLiteral("AB"), j));
  }
  // Centred by the width of "Namen": the same ink as at the left position
  // (x = 2), moved by (75 - width) / 2 - 2.
  const QRect centred = BoundingBoxOf(render(QStringLiteral("&Namen"), TJustification::jCenter), font);
  const QRect left = BoundingBoxOf(render(QStringLiteral("&Namen"), TJustification::jLeft), font);
  const QRect right = BoundingBoxOf(render(QStringLiteral("&Namen"), TJustification::jRight), font);
  const int tw = QFontMetrics(CrispFont(10)).horizontalAdvance(QStringLiteral("Namen"));
  // Only differences between ink positions are compared, so glyph side bearings cancel.
  // Right-justified text starts 75 - tw - 8 - 2 pixels further right than left-justified text.
  EXPECT_EQ(centred.left() - left.left(), (75 - tw) / 2 - 2);
  EXPECT_EQ(right.left() - left.left(), 75 - tw - 8 - 2);
  // The hidden "&" changes neither the width that is measured nor the ink's size.
  EXPECT_EQ(centred.size(), left.size());
}

TEST(GradBtn, AltLetterAndEnterClick) {
  QWidget w;
  w.resize(200, 80);
  TGradBtn* namen = new TGradBtn(&w);
  namen->SetCaption(QStringLiteral("&Namen"));
  TGradBtn* punkte = new TGradBtn(&w);
  punkte->SetCaption(QStringLiteral("&Punkten"));
  punkte->move(100, 0);
  QSignalSpy nClicks(namen, &QAbstractButton::clicked);
  QSignalSpy pClicks(punkte, &QAbstractButton::clicked);
  ShowActive(w);
  punkte->setFocus();

  // Alt+N clicks the button whose caption marks "N", even though focus is on the other button.
  QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(nClicks.count(), 1);
  EXPECT_EQ(pClicks.count(), 0);

  // Return and Enter each click the focused button once.
  QTest::keyClick(punkte, Qt::Key_Return);
  QTest::keyClick(punkte, Qt::Key_Enter);
  EXPECT_EQ(pClicks.count(), 2);
  QTest::keyClick(punkte, Qt::Key_Space);  // not a click key for this button
  EXPECT_EQ(pClicks.count(), 2);

  namen->setEnabled(false);
  // A disabled button ignores its Alt shortcut.
  QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(nClicks.count(), 1);
}

// The fake clock counts processEvents calls, which shows whether pending events were handled
// before the click handler ran.
TEST(GradBtn, ClickShowsReleasedLookBeforeTheHandlerRuns) {
  platform::FakePlatform fake;
  Bare t;
  bool heldInHandler = true;
  QColor topInHandler;
  int processedBefore = -1;
  QObject::connect(t.btn, &QAbstractButton::clicked, [&] {
    heldInHandler = t.btn->IsHeld();
    // The top row is still the begin colour, navy, so the unswapped face is in place when the
    // handler renders it.
    topInHandler = t.btn->RenderFace().pixelColor(10, 0);
    processedBefore = fake.clock.processEventsCalls;
  });
  QTest::mouseClick(t.btn, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_FALSE(heldInHandler);
  EXPECT_EQ(topInHandler, kNavy);
  // Exactly one processEvents call happens between the release and the handler.
  EXPECT_EQ(processedBefore, 1);
}

TEST(GradBtn, MouseLeavingAndReturningWhileHeld) {
  Bare t;
  QSignalSpy clicks(t.btn, &QAbstractButton::clicked);
  QTest::mousePress(t.btn, Qt::LeftButton, {}, QPoint(20, 10));
  ASSERT_TRUE(t.btn->IsHeld());
  QTest::mouseMove(t.btn, QPoint(120, 10));
  // Leaving while held drops the held state and brings back the unswapped face. Returning while
  // the button is still down holds it again, with aqua at the top.
  EXPECT_FALSE(t.btn->IsHeld());
  EXPECT_EQ(Px(Face(*t.btn), 20, 0), kNavy);
  QTest::mouseMove(t.btn, QPoint(20, 10));
  EXPECT_TRUE(t.btn->IsHeld());
  EXPECT_EQ(Px(Face(*t.btn), 20, 0), kAqua);
  // Released outside: no click, face restored.
  QTest::mouseMove(t.btn, QPoint(120, 10));
  QTest::mouseRelease(t.btn, Qt::LeftButton, {}, QPoint(120, 10));
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_FALSE(t.btn->IsHeld());

  // A right press focuses but neither holds nor clicks.
  QTest::mouseClick(t.btn, Qt::RightButton, {}, QPoint(20, 10));
  EXPECT_FALSE(t.btn->IsHeld());
  EXPECT_EQ(clicks.count(), 0);

  // Disabled: no reaction.
  t.btn->setEnabled(false);
  QTest::mouseClick(t.btn, Qt::LeftButton, {}, QPoint(20, 10));
  t.btn->Click();
  EXPECT_EQ(clicks.count(), 0);
  // Disabled, a left click and Click() are both ignored, and the face stays unswapped.
  EXPECT_EQ(Px(Face(*t.btn), 20, 0), kNavy);
}

TEST(GradBtn, DropdownMenuTriangleShiftAndPopup) {
  const QColor face(200, 200, 200), font(0, 0, 0);
  Bare t;
  t.btn->SetBeginColor(face);
  t.btn->SetEndColor(face);
  t.btn->SetTextStyle(TTextStyle::tsNormal);
  t.btn->SetFont(CrispFont(9));
  t.btn->SetCaption(QStringLiteral("Ab"));
  // The caption's position without a menu, kept for comparison.
  const QRect before = BoundingBoxOf(Face(*t.btn), font);

  QMenu menu;
  menu.addAction(QStringLiteral("eins"));
  t.btn->SetDropdownMenu(&menu);
  const QImage img = Face(*t.btn);
  // y = 10. The triangle covers (64, 11) and (63, 10), while (64, 15) below its tip is plain face.
  const int y = (25 - 4) / 2;
  EXPECT_EQ(Px(img, 75 - 11, y + 1), font);   // inside the triangle
  EXPECT_EQ(Px(img, 75 - 12, y), font);
  EXPECT_EQ(Px(img, 75 - 11, y + 5), face);   // below its tip
  // The caption moves 6 pixels to the left (the triangle itself lies right of it).
  QRect after;
  for (int yy = 0; yy < img.height(); ++yy)
    for (int x = 0; x < 75 - 16; ++x)
      if (img.pixelColor(x, yy) == font) after |= QRect(x, yy, 1, 1);
  EXPECT_EQ(after.left(), before.left() - 6);

  QSignalSpy clicks(t.btn, &QAbstractButton::clicked);
  t.window.show();
  // With a menu, a left press opens the menu instead of holding the button. The release afterwards
  // gives no click.
  QTest::mousePress(t.btn, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_TRUE(menu.isVisible());
  EXPECT_FALSE(t.btn->IsHeld());
  menu.hide();
  QTest::mouseRelease(t.btn, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(clicks.count(), 0);
}

TEST(GradBtn, FocusRectangleInsetByTwo) {
  QWidget w;
  TGradBtn* btn = new TGradBtn(&w);
  TGradBtn* other = new TGradBtn(&w);
  other->move(0, 40);
  ShowActive(w);
  other->setFocus();
  const QImage without = Face(*btn);
  btn->setFocus();
  ASSERT_TRUE(btn->hasFocus());
  const QImage with = Face(*btn);
  // Dotted: every other pixel of row 2 between the corners is inverted.
  int changedRow2 = 0;
  for (int x = 2; x <= 72; ++x) changedRow2 += with.pixel(x, 2) != without.pixel(x, 2);
  EXPECT_GE(changedRow2, 30);
  EXPECT_LE(changedRow2, 40);
  // Columns 1 and 3 stay unchanged. In column 2, at least one of rows 12 and 13 changes, because
  // the dots alternate down the side.
  EXPECT_EQ(with.pixel(1, 12), without.pixel(1, 12));
  EXPECT_EQ(with.pixel(3, 12), without.pixel(3, 12));
  EXPECT_NE(with.pixel(2, 12) == without.pixel(2, 12) && with.pixel(2, 13) == without.pixel(2, 13), true);

  btn->SetShowFocus(false);
  // Turning ShowFocus off removes the rectangle while the button keeps focus.
  EXPECT_EQ(Face(*btn), without);
}
