// Header label: gradient stripes and colour table, bound lines, heading
// shortening, sub-caption, glyph, automatic size and the mouse events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "widgets/HeadLabel.h"

using namespace lq;

namespace {

const QColor kNavy(0, 0, 128), kLightBlue(149, 202, 255);

QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }
QColor Px(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

QRect BoundingBoxOf(const QImage& img, const QColor& c) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == c) r |= QRect(x, y, 1, 1);
  return r;
}

QFont CrispFont(int pt, bool bold = true) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSize(pt);
  f.setBold(bold);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// The student's name strip: navy to light blue in 255 steps, fixed size.
void NameStrip(THeadLabel& l, int w, int h) {
  l.SetAutoBounds(false);
  l.resize(w, h);
  l.Gradient().SetStartColor(kNavy);
  l.Gradient().SetEndColor(kLightBlue);
  l.Gradient().SetColorSteps(255);
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton b, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), b, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(HeadLabel, Defaults) {
  THeadLabel l;
  EXPECT_EQ(l.Font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(l.Font().pointSize(), 10);
  EXPECT_TRUE(l.Font().bold());
  EXPECT_EQ(l.Alignment(), TAlignment::taLeft);
  EXPECT_EQ(l.Gradient().StartColor(), QColor(128, 128, 128));
  EXPECT_EQ(l.Gradient().EndColor(), QColor(192, 192, 192));
  EXPECT_EQ(l.Gradient().ColorSteps(), 64);
  EXPECT_EQ(l.Gradient().Style(), TGradientStyle::gsLeft);
  EXPECT_EQ(l.SubCaption().Size(), 8);
  EXPECT_EQ(l.SubCaption().Margin(), 8);
  EXPECT_FALSE(l.SubCaption().Ellipsis());
  EXPECT_EQ(l.SubCaption().Color(), QApplication::palette().color(QPalette::WindowText));
  EXPECT_EQ(l.BoundLines(), TBoundLines());
  EXPECT_EQ(l.BoundColor(), QColor(128, 128, 128));
  EXPECT_TRUE(l.AutoBounds());
  EXPECT_EQ(l.Margin(), 5);
  EXPECT_EQ(l.Spacing(), 5);
  EXPECT_EQ(l.NumGlyphs(), 1);
  EXPECT_EQ(l.GlyphMode(), TGlyphMode::gmNormal);
  EXPECT_FALSE(l.FormMove());
}

TEST(HeadLabel, ColorTableTruncatesEachChannel) {
  THeadLabel l;
  NameStrip(l, 100, 20);
  auto t = l.Gradient().ColorTable();
  ASSERT_EQ(t.size(), 255u);
  EXPECT_EQ(t[0], kNavy);
  EXPECT_EQ(t[128], QColor(74, 101, 191));  // 149/255*128 = 74.8, 128 + 127/255*128 = 191.7
  EXPECT_EQ(t[254], QColor(148, 201, 254));  // the end colour itself is never reached
  // gsRight and gsBottom run from the end colour back; the whole value is
  // truncated, so 149 - 148.4 gives 0.
  l.Gradient().SetStyle(TGradientStyle::gsRight);
  t = l.Gradient().ColorTable();
  EXPECT_EQ(t[0], kLightBlue);
  EXPECT_EQ(t[254], kNavy);
  l.Gradient().SetColorSteps(300);  // a byte
  EXPECT_EQ(l.Gradient().ColorSteps(), 255);
}

TEST(HeadLabel, StripesOfAllStylesEndExactlyAtTheEdge) {
  // Stripe i covers round(i * 100 / 255) up to round((i + 1) * 100 / 255):
  // x = 0 lies in stripe 1, x = 50 in stripe 128, x = 99 in stripe 253
  // (stripe 254 is zero wide). Every pixel up to the edge is painted.
  THeadLabel l;
  NameStrip(l, 100, 20);
  QImage img = Grab(l);
  EXPECT_EQ(Px(img, 0, 0), kNavy);
  EXPECT_EQ(Px(img, 50, 10), QColor(74, 101, 191));
  EXPECT_EQ(Px(img, 99, 0), QColor(147, 200, 254));
  EXPECT_EQ(Px(img, 99, 19), QColor(147, 200, 254));
  EXPECT_EQ(Px(img, 99, 10), l.Gradient().ColorTable()[253]);

  l.Gradient().SetStyle(TGradientStyle::gsRight);
  img = Grab(l);
  EXPECT_EQ(Px(img, 0, 10), QColor(148, 201, 254));
  EXPECT_EQ(Px(img, 99, 10), QColor(1, 1, 128));

  // 64 horizontal stripes on 20 rows: row 0 is stripe 1, row 19 stripe 62.
  l.Gradient().SetColorSteps(64);
  l.Gradient().SetStyle(TGradientStyle::gsTop);
  img = Grab(l);
  EXPECT_EQ(Px(img, 0, 0), QColor(2, 3, 129));
  EXPECT_EQ(Px(img, 99, 0), QColor(2, 3, 129));
  EXPECT_EQ(Px(img, 50, 19), QColor(144, 195, 251));
  l.Gradient().SetStyle(TGradientStyle::gsBottom);
  img = Grab(l);
  EXPECT_EQ(Px(img, 50, 0), QColor(146, 198, 253));
  EXPECT_EQ(Px(img, 50, 19), QColor(4, 6, 131));

  l.Gradient().SetStyle(TGradientStyle::gsNone);
  img = Grab(l);
  EXPECT_EQ(Px(img, 0, 0), kNavy);
  EXPECT_EQ(Px(img, 99, 19), kNavy);

  // No colour steps: a plain start-colour background instead of a division by zero.
  l.Gradient().SetStyle(TGradientStyle::gsLeft);
  l.Gradient().SetColorSteps(0);
  img = Grab(l);
  EXPECT_EQ(Px(img, 99, 10), kNavy);
}

TEST(HeadLabel, BoundLinesOnTheChosenEdges) {
  THeadLabel l;
  NameStrip(l, 80, 20);
  const QColor bc(255, 0, 0);
  l.SetBoundColor(bc);
  l.SetBoundLines(TBoundLine::blLeft | TBoundLine::blBottom);
  QImage img = Grab(l);
  EXPECT_EQ(Px(img, 0, 0), bc);
  EXPECT_EQ(Px(img, 0, 19), bc);
  EXPECT_EQ(Px(img, 40, 19), bc);
  EXPECT_NE(Px(img, 40, 0), bc);
  EXPECT_NE(Px(img, 79, 10), bc);
  EXPECT_NE(Px(img, 1, 10), bc);
  l.SetBoundLines(TBoundLine::blTop | TBoundLine::blRight);
  img = Grab(l);
  EXPECT_EQ(Px(img, 40, 0), bc);
  EXPECT_EQ(Px(img, 79, 19), bc);
  EXPECT_NE(Px(img, 0, 10), bc);
  EXPECT_NE(Px(img, 40, 19), bc);
}

TEST(HeadLabel, LongHeadingIsShortenedWithDots) {
  THeadLabel l;
  NameStrip(l, 150, 24);
  l.SetFont(CrispFont(10));
  l.SetFontColor(Qt::white);
  const QString full = QStringLiteral("Klasse 7a Schuljahr 2026/27 Mathematik");
  l.SetCaption(full);
  const QString shown = l.VisibleCaption();
  ASSERT_TRUE(shown.endsWith(QStringLiteral("...")));
  const QString kept = shown.chopped(3);
  ASSERT_FALSE(kept.isEmpty());
  EXPECT_TRUE(full.startsWith(kept));
  // As long as fits: the width left over is 150 - 5 - 0 - 8 - width("... ").
  const QFontMetrics fm(l.Font());
  const int avail = 150 - 5 - 8 - fm.horizontalAdvance(QStringLiteral("... "));
  EXPECT_LE(fm.horizontalAdvance(kept), avail);
  EXPECT_GT(fm.horizontalAdvance(full.left(kept.size() + 1)), avail);
  // The painted heading starts at the margin and stays inside the label.
  const QRect ink = BoundingBoxOf(Grab(l), Qt::white);
  EXPECT_GE(ink.left(), 5);
  EXPECT_LE(ink.left(), 7);
  EXPECT_LE(ink.right(), 5 + fm.horizontalAdvance(shown));

  // A heading that fits is shown unchanged.
  l.SetCaption(QStringLiteral("7a"));
  EXPECT_EQ(l.VisibleCaption(), QStringLiteral("7a"));
}

TEST(HeadLabel, SubCaptionRightAlignedOrLeftOutWhole) {
  THeadLabel l;
  NameStrip(l, 300, 24);
  l.SetFont(CrispFont(10));
  l.SetFontColor(Qt::white);
  l.SetCaption(QStringLiteral("Mathe"));
  l.SetAlignment(TAlignment::taCenter);
  EXPECT_EQ(l.Alignment(), TAlignment::taCenter);
  const QColor sc(255, 255, 0);
  l.SubCaption().SetColor(sc);
  l.SubCaption().SetCaption(QStringLiteral("Aufgabendatei:"));
  l.SubCaption().SetMargin(5);
  // A sub-caption makes the heading left-aligned and keeps it so.
  EXPECT_EQ(l.Alignment(), TAlignment::taLeft);
  l.SetAlignment(TAlignment::taRight);
  EXPECT_EQ(l.Alignment(), TAlignment::taLeft);

  QFont sub = CrispFont(8, false);
  const int subW = QFontMetrics(sub).horizontalAdvance(QStringLiteral("Aufgabendatei:"));
  EXPECT_TRUE(l.SubCaptionVisible());
  QRect ink = BoundingBoxOf(Grab(l), sc);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LE(ink.right(), 300 - 5);
  EXPECT_GE(ink.right(), 300 - 5 - 3);
  EXPECT_LE(ink.width(), subW);
  EXPECT_GT(ink.width(), subW - 6);  // not shortened

  // Ellipsis appends "..." and can only be switched on with a text.
  l.SubCaption().SetEllipsis(true);
  EXPECT_EQ(l.SubCaption().DisplayText(), QStringLiteral("Aufgabendatei:..."));
  THeadLabel empty;
  empty.SubCaption().SetEllipsis(true);
  EXPECT_FALSE(empty.SubCaption().Ellipsis());
  l.SubCaption().SetEllipsis(false);

  // Too narrow: the sub-caption is left out entirely.
  l.resize(subW + 8, 24);
  EXPECT_FALSE(l.SubCaptionVisible());
  EXPECT_TRUE(BoundingBoxOf(Grab(l), sc).isEmpty());
  l.resize(subW + 9, 24);
  EXPECT_TRUE(l.SubCaptionVisible());
}

TEST(HeadLabel, GlyphFirstFrameAndHeadingOffset) {
  THeadLabel l;
  NameStrip(l, 200, 30);
  l.SetFont(CrispFont(10));
  l.SetFontColor(Qt::white);
  l.SetCaption(QStringLiteral("Info"));
  // Two 10 x 10 frames: red with a green corner key, then blue.
  QImage g(20, 10, QImage::Format_RGB32);
  g.fill(QColor(255, 0, 0));
  for (int x = 10; x < 20; ++x)
    for (int y = 0; y < 10; ++y) g.setPixelColor(x, y, QColor(0, 0, 255));
  for (int x = 0; x < 3; ++x) g.setPixelColor(x, 9, QColor(0, 255, 0));  // bottom-left: transparent
  l.SetGlyph(QPixmap::fromImage(g));
  l.SetNumGlyphs(2);

  QImage img = Grab(l);
  const QRect red = BoundingBoxOf(img, QColor(255, 0, 0));
  EXPECT_EQ(red.left(), 5);
  EXPECT_EQ(red.top(), 10);  // centred: (30 - 10) / 2
  EXPECT_EQ(red.right(), 14);
  EXPECT_TRUE(BoundingBoxOf(img, QColor(0, 0, 255)).isEmpty());   // second frame not drawn
  EXPECT_TRUE(BoundingBoxOf(img, QColor(0, 255, 0)).isEmpty());   // key colour transparent
  // gmNormal: heading after Margin + frame + Spacing = 20.
  QRect ink = BoundingBoxOf(img, Qt::white);
  EXPECT_GE(ink.left(), 20);
  EXPECT_LE(ink.left(), 22);
  l.SetGlyphMode(TGlyphMode::gmOverlayed);
  ink = BoundingBoxOf(Grab(l), Qt::white);
  EXPECT_LE(ink.left(), 7);

  // Too high for the label: shrunk to fit.
  l.resize(200, 6);
  const QRect small = BoundingBoxOf(Grab(l), QColor(255, 0, 0));
  EXPECT_LE(small.height(), 6);
  EXPECT_LE(small.width(), 7);

  l.SetNumGlyphs(0);  // would divide by zero
  EXPECT_EQ(l.NumGlyphs(), 1);
}

TEST(HeadLabel, AutomaticSize) {
  QWidget parent;
  parent.resize(400, 200);
  THeadLabel* l = new THeadLabel(&parent);
  l->SetCaption(QStringLiteral("Lehrer-Bereich"));
  const QFontMetrics fm(l->Font());
  const int dots = fm.horizontalAdvance(QStringLiteral("... "));
  const int headW = fm.horizontalAdvance(QStringLiteral("Lehrer-Bereich"));
  EXPECT_EQ(l->size(), QSize(headW + 5 + 5 + 8 + dots, fm.height()));
  EXPECT_EQ(l->VisibleCaption(), QStringLiteral("Lehrer-Bereich"));

  l->SetBoundLines(TBoundLine::blLeft | TBoundLine::blTop | TBoundLine::blRight | TBoundLine::blBottom);
  EXPECT_EQ(l->size(), QSize(headW + 5 + 5 + 8 + dots + 2, fm.height() + 2));
  l->SetBoundLines({});

  l->SubCaption().SetCaption(QStringLiteral("(by)"));
  l->SubCaption().SetMargin(5);
  QFont sf = l->Font();
  sf.setPointSize(8);
  sf.setBold(false);
  EXPECT_EQ(l->width(), headW + 5 + 5 + QFontMetrics(sf).horizontalAdvance(QStringLiteral("(by)")) + 5 + dots);
  EXPECT_TRUE(l->SubCaptionVisible());

  // A taller glyph sets the height.
  QPixmap g(12, 40);
  g.fill(Qt::red);
  l->SetGlyph(g);
  EXPECT_EQ(l->height(), 40);

  // AutoBounds off: setters leave the size alone.
  l->SetAutoBounds(false);
  const QSize before = l->size();
  l->SetCaption(QStringLiteral("Ein viel längerer Text als vorher"));
  EXPECT_EQ(l->size(), before);

  // Aligned to the top: full parent width, automatic height.
  l->SetAutoBounds(true);
  l->SetAlign(TAlign::alTop);
  EXPECT_EQ(l->geometry(), QRect(0, 0, 400, 40));
  parent.show();
  parent.resize(500, 200);
  EXPECT_EQ(l->width(), 500);
  // Filling the parent switches AutoBounds off for good.
  l->SetAlign(TAlign::alClient);
  EXPECT_FALSE(l->AutoBounds());
  l->SetAutoBounds(true);
  EXPECT_FALSE(l->AutoBounds());
  EXPECT_EQ(l->geometry(), QRect(0, 0, 500, 200));
}

TEST(HeadLabel, ClickAndGlyphClickOnPress_FormMoveDragsTheWindow) {
  QWidget window;
  window.resize(300, 100);
  window.move(100, 100);
  THeadLabel* l = new THeadLabel(&window);
  NameStrip(*l, 200, 30);
  QPixmap g(16, 16);
  g.fill(Qt::red);
  l->SetGlyph(g);
  QSignalSpy clicks(l, &THeadLabel::clicked), glyph(l, &THeadLabel::glyphClicked),
      dbl(l, &THeadLabel::doubleClicked), glyphDbl(l, &THeadLabel::glyphDoubleClicked);

  SendMouse(l, QEvent::MouseButtonPress, QPoint(10, 15), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(glyph.count(), 1);  // fired on the press itself
  EXPECT_EQ(clicks.count(), 0);
  SendMouse(l, QEvent::MouseButtonRelease, QPoint(10, 15), Qt::LeftButton, Qt::NoButton);
  SendMouse(l, QEvent::MouseButtonPress, QPoint(100, 15), Qt::LeftButton, Qt::LeftButton);
  SendMouse(l, QEvent::MouseButtonRelease, QPoint(100, 15), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicks.count(), 1);
  SendMouse(l, QEvent::MouseButtonPress, QPoint(100, 15), Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(clicks.count(), 1);

  SendMouse(l, QEvent::MouseButtonDblClick, QPoint(12, 15), Qt::LeftButton, Qt::LeftButton);
  SendMouse(l, QEvent::MouseButtonDblClick, QPoint(150, 15), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(glyphDbl.count(), 1);
  EXPECT_EQ(dbl.count(), 1);

  // Without FormMove a drag does not move the window.
  const QPoint start = window.pos();
  SendMouse(l, QEvent::MouseButtonPress, QPoint(100, 15), Qt::LeftButton, Qt::LeftButton);
  SendMouse(l, QEvent::MouseMove, QPoint(130, 25), Qt::NoButton, Qt::LeftButton);
  SendMouse(l, QEvent::MouseButtonRelease, QPoint(130, 25), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(window.pos(), start);

  l->SetFormMove(true);
  SendMouse(l, QEvent::MouseButtonPress, QPoint(100, 15), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 3);  // still clicks
  {
    // The label moves with the window, so the pointer's global position is
    // what counts.
    const QPoint global = l->mapToGlobal(QPoint(100, 15)) + QPoint(30, 10);
    QMouseEvent e(QEvent::MouseMove, QPointF(l->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(l, &e);
  }
  EXPECT_EQ(window.pos(), start + QPoint(30, 10));
}
