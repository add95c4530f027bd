// Raised button: raised and pressed look by pixel colour, event order,
// disabled button, immediate repaint on property changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "widgets/AOLButton.h"

using namespace lq;

namespace {

// kFace and kRaise are the default face and raise colours the button reports. The frame and dark
// strips are black and the default caption is white.
const QColor kFace(52, 105, 165), kRaise(138, 162, 215), kBlack(0, 0, 0), kWhite(255, 255, 255);

// Converts to RGB32 so every pixel compares as opaque RGB, whatever format grab() returns.
QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }
QColor Px(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// Returns the smallest rectangle covering every pixel of exactly colour c inside within, or an
// empty QRect if there is none. Uniting with an empty QRect simply yields the pixel's rectangle.
QRect BoundingBoxOf(const QImage& img, const QColor& c, const QRect& within) {
  QRect r;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (img.pixelColor(x, y) == c) r |= QRect(x, y, 1, 1);
  return r;
}

// Antialiasing is off so glyph pixels carry exactly the font colour, which lets BoundingBoxOf find
// the caption's ink.
QFont CrispFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSize(9);
  f.setBold(true);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// Counts the paint events that reach the watched widget. Returning false lets each event go on to
// the button.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Expects a 1-pixel black frame, a light strip at x = 1 and y = 1, a dark strip at x = w - 2 and y
// = h - 2, and the face from 2 inward. For the default 89 x 23 button the dark column is x = 87
// and the dark row y = 21.
void CheckRaised(const QImage& img, const QColor& face, const QColor& raise) {
  const int w = img.width(), h = img.height();
  // Black outer frame.
  for (QPoint p : {QPoint(0, 0), QPoint(0, 10), QPoint(40, 0), QPoint(w - 1, 10), QPoint(40, h - 1)})
    EXPECT_EQ(Px(img, p.x(), p.y()), kBlack) << p.x() << "," << p.y();
  // Light strip inside it along the left and the top, dark along the right and the bottom.
  EXPECT_EQ(Px(img, 1, 1), raise);
  EXPECT_EQ(Px(img, 1, 12), raise);
  EXPECT_EQ(Px(img, 5, 1), raise);
  EXPECT_EQ(Px(img, w - 2, 12), kBlack);
  EXPECT_EQ(Px(img, 5, h - 2), kBlack);
  // (w - 2, 1) lies on both the light top strip and the dark right strip, so black here shows
  // which strip wins.
  EXPECT_EQ(Px(img, w - 2, 1), kBlack);  // the dark strip is drawn last
  // Face.
  EXPECT_EQ(Px(img, 2, 2), face);
  EXPECT_EQ(Px(img, 3, h - 3), face);
  EXPECT_EQ(Px(img, w - 3, 3), face);
}

}  // namespace

TEST(AOLButton, DefaultsAndRaisedLook) {
  TAOLButton b;
  EXPECT_EQ(b.size(), QSize(89, 23));
  EXPECT_EQ(b.Color(), kFace);
  EXPECT_EQ(b.RaiseColor(), kRaise);
  EXPECT_EQ(b.Font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(b.Font().pointSize(), 8);
  EXPECT_TRUE(b.Font().bold());
  EXPECT_EQ(b.FontColor(), kWhite);
  EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(b.Enabled());
  CheckRaised(Grab(b), kFace, kRaise);

  // Until it gets a caption of its own the button shows its name.
  b.setObjectName(QStringLiteral("BOk"));
  // Without a caption of its own the button falls back to objectName(). After SetCaption, renaming
  // the button no longer changes the caption.
  EXPECT_EQ(b.Caption(), QStringLiteral("BOk"));
  b.SetCaption(QStringLiteral("Ok"));
  b.setObjectName(QStringLiteral("BWeiter"));
  EXPECT_EQ(b.Caption(), QStringLiteral("Ok"));
}

TEST(AOLButton, CaptionCentredOnTheFace) {
  TAOLButton b;
  b.SetFont(CrispFont());
  b.SetCaption(QStringLiteral("Weiter"));
  const QImage img = Grab(b);
  const QRect ink = BoundingBoxOf(img, kWhite, img.rect());
  ASSERT_FALSE(ink.isEmpty());
  const QFontMetrics fm(CrispFont());
  // The centred text should start at 89 / 2 = 44 minus half its advance width. Two pixels of slack
  // allow for ink that begins to the right of the glyph origin.
  const int tx = 89 / 2 - fm.horizontalAdvance(QStringLiteral("Weiter")) / 2;
  EXPECT_GE(ink.left(), tx);
  EXPECT_LE(ink.left(), tx + 2);
  // The vertical middle of the ink must lie within 3 pixels of 11, the middle of 23 rows.
  EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, 11, 3.0);
  CheckRaised(img, kFace, kRaise);
}

TEST(AOLButton, PressedLookAfterMouseDownThenClickOnRelease) {
  QWidget w;
  TAOLButton* b = new TAOLButton(&w);
  b->SetFont(CrispFont());
  b->SetCaption(QStringLiteral("Ok"));
  // The area searched is (2, 2) to (86, 20), inside the frame and both strips, so the caption ink
  // can be compared before and after pressing.
  const QRect raisedInk = BoundingBoxOf(Grab(*b), kWhite, QRect(2, 2, 85, 19));

  std::vector<std::string> events;
  // Each handler records whether the pressed look was already in place when its signal fired.
  QObject::connect(b, &TAOLButton::mouseDown, [&](Qt::MouseButton, const QPoint&) {
    events.push_back(b->IsDrawnPressed() ? "down(pressed)" : "down");
  });
  QObject::connect(b, &TAOLButton::mouseUp, [&](Qt::MouseButton, const QPoint&) { events.push_back("up"); });
  QObject::connect(b, &QAbstractButton::clicked, [&] {
    events.push_back(b->IsDrawnPressed() ? "click(pressed)" : "click");
  });

  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(40, 10));
  ASSERT_TRUE(b->IsDrawnPressed());
  const QImage img = Grab(*b);
  EXPECT_EQ(Px(img, 0, 0), kBlack);
  EXPECT_EQ(Px(img, 88, 10), kBlack);
  EXPECT_EQ(Px(img, 5, 1), kBlack);   // black strip along the top
  EXPECT_EQ(Px(img, 1, 12), kFace);   // no light edge
  EXPECT_EQ(Px(img, 87, 12), kFace);  // no dark edge
  EXPECT_EQ(Px(img, 5, 21), kFace);
  // Pressed, the caption ink is moved by 2 pixels right and 2 down.
  EXPECT_EQ(BoundingBoxOf(img, kWhite, QRect(2, 2, 85, 19)), raisedInk.translated(2, 2));

  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 10));
  EXPECT_FALSE(b->IsDrawnPressed());
  // mouseDown fires before the pressed look is set ("down", not "down(pressed)"). clicked fires
  // only after the raised look is back.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
  CheckRaised(Grab(*b), kFace, kRaise);

  // Leaving while held: raised again, and a release outside is no click.
  events.clear();
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(40, 10));
  QTest::mouseMove(b, QPoint(150, 10));
  // Moving out while the button is held drops the pressed look at once. The release outside then
  // sends mouseUp but no click.
  EXPECT_FALSE(b->IsDrawnPressed());
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(150, 10));
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

  // Other buttons neither press nor click.
  events.clear();
  // A right click must emit neither mouseDown nor mouseUp nor clicked.
  QTest::mouseClick(b, Qt::RightButton, {}, QPoint(40, 10));
  EXPECT_TRUE(events.empty());
}

TEST(AOLButton, DisabledLooksTheSameButIgnoresPressesAndClicks) {
  QWidget w;
  TAOLButton* b = new TAOLButton(&w);
  b->SetCaption(QStringLiteral("Speichern..."));
  const QImage enabledLook = Grab(*b);
  b->SetEnabled(false);
  // Disabling must not change a single pixel.
  EXPECT_EQ(Grab(*b), enabledLook);

  QSignalSpy clicks(b, &QAbstractButton::clicked), downs(b, &TAOLButton::mouseDown), ups(b, &TAOLButton::mouseUp);
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(40, 10));
  EXPECT_FALSE(b->IsDrawnPressed());
  EXPECT_EQ(Grab(*b), enabledLook);
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 10));
  // Both Click() and QAbstractButton::click() must do nothing while the button is disabled, and
  // neither may a real press.
  b->Click();
  b->click();
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_EQ(downs.count(), 0);
  EXPECT_EQ(ups.count(), 0);

  b->SetEnabled(true);
  b->Click();
  // After enabling again, one Click() emits clicked exactly once.
  EXPECT_EQ(clicks.count(), 1);
}

TEST(AOLButton, CaptionColorAndRaiseColorRepaintAtOnce) {
  QWidget w;
  TAOLButton* b = new TAOLButton(&w);
  w.show();
  // The window is shown and exposed so painting can happen. processEvents then clears pending
  // paints before counting starts.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QApplication::processEvents();
  PaintCounter counter;
  b->installEventFilter(&counter);

  b->SetCaption(QStringLiteral("Ok"));
  // No event loop runs between the setter and this check, so each setter must paint before it
  // returns, once per change.
  EXPECT_EQ(counter.paints, 1);
  b->SetColor(QColor(200, 0, 0));
  EXPECT_EQ(counter.paints, 2);
  b->SetRaiseColor(QColor(0, 200, 0));
  EXPECT_EQ(counter.paints, 3);
  // Setting a colour equal to the current one must cause no paint.
  b->SetRaiseColor(QColor(0, 200, 0));  // unchanged: nothing to do
  EXPECT_EQ(counter.paints, 3);
  CheckRaised(Grab(*b), QColor(200, 0, 0), QColor(0, 200, 0));
}
