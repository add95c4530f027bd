// End-of-run gauge and smileys: pictures checked by the colour of pixels at
// computed positions; the animation driven by a hand-moved clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <vector>

#include "common/Text.h"
#include "platform/Clock.h"
#include "student/Smileys.h"
#include "student/Tacho.h"

namespace lq {
namespace {

QColor At(const QImage& img, QPoint p) { return QColor(img.pixel(p) | 0xff000000u); }
QColor At(const QImage& img, int x, int y) { return At(img, QPoint(x, y)); }

QImage Gauge(int v, bool final) {
  QImage img;
  ZeichneTacho(img, v, final);
  return img;
}

TEST(Tacho, PercentageOfFirstAttempts) {
  struct Case {
    int right, tasks, percent;
  };
  const Case cases[] = {
      {0, 0, 0},    // no tasks: no division by zero
      {3, 0, 0},    {0, 5, 0},    {5, 5, 100}, {1, 3, 33}, {2, 3, 67},
      {1, 8, 12},   // 12.5 goes to the even neighbour
      {3, 8, 38},   // 37.5 likewise
      {1, 200, 0},  // 0.5
      {3, 200, 2},  // 1.5
      {99, 100, 99},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TachoProzent(c.right, c.tasks), c.percent) << c.right << "/" << c.tasks;
}

TEST(Tacho, BandsVerdictsAndSweepDurations) {
  struct Case {
    int v, band;
    const char* verdict;
    uint32_t ms;
  };
  const Case cases[] = {
      {0, 0, "Das war wohl \"Nix\"!", 1000},  {19, 0, "Das war wohl \"Nix\"!", 1000},
      {20, 1, "Du musst noch üben!", 1000},   {49, 1, "Du musst noch üben!", 1000},
      {50, 2, "Nicht schlecht!", 1500},       {74, 2, "Nicht schlecht!", 1500},
      {75, 3, "Gut gemacht!", 1500},          {89, 3, "Gut gemacht!", 1500},
      {90, 4, "Spitzenklasse!", 2250},        {100, 4, "Spitzenklasse!", 2250},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TachoBandIndex(c.v), c.band) << c.v;
    EXPECT_EQ(TachoBand(c.band).urteil, W(c.verdict)) << c.v;
    EXPECT_EQ(TachoDauer(c.v), c.ms) << c.v;
  }
  EXPECT_EQ(TachoBand(2).farbe, QColor(255, 163, 70));
  EXPECT_EQ(TachoBand(4).textFarbe, QColor(255, 0, 0));
  EXPECT_EQ(TachoPunkt(100, 0), QPoint(183, 162));
  EXPECT_EQ(TachoPunkt(100, 50), QPoint(283, 62));
  EXPECT_EQ(TachoPunkt(100, 100), QPoint(383, 162));
}

TEST(Tacho, PictureShowsBandsNeedleAndTheVerdictOfTheValue) {
  const QColor face = TachoFlaeche();
  for (int v : {0, 19, 20, 49, 50, 74, 75, 89, 90, 100}) {
    SCOPED_TRACE(v);
    const int band = TachoBandIndex(v);
    const QImage fin = Gauge(v, true);
    const QImage plain = Gauge(v, false);
    ASSERT_EQ(fin.size(), QSize(540, 177));
    for (const QImage* img : {&fin, &plain}) {
      // The ring shows every band in its colour, the dial is black.
      for (int i = 0; i < 5; ++i) {
        const int middle = (TachoBand(i).von + TachoBand(i).bis) / 2;
        EXPECT_EQ(At(*img, TachoPunkt(140, middle)), TachoBand(i).farbe) << "band " << i;
      }
      EXPECT_EQ(At(*img, 283, 5), face);  // above the ring
      EXPECT_EQ(At(*img, 200, 170), Qt::black);  // base strip
      // Needle along the angle of v, not elsewhere.
      EXPECT_EQ(At(*img, TachoPunkt(30, v)), QColor(0, 0, 255));
      EXPECT_EQ(At(*img, TachoPunkt(40, v < 50 ? v + 40 : v - 40)), Qt::black);
      // Green hub over the needle's base.
      EXPECT_EQ(At(*img, TachoPunkt(6, v)), QColor(0, 128, 0));
    }
    // Final: the verdict of v in a framed box of the band colour, the
    // other verdicts without a box; the number in a white-framed box.
    for (int i = 0; i < 5; ++i) {
      const QRect box = TachoUrteilBox(i);
      const QPoint inner = box.topLeft() + QPoint(1, 1);
      if (i == band) {
        EXPECT_EQ(At(fin, box.topLeft()), Qt::black);
        EXPECT_EQ(At(fin, inner), TachoBand(i).farbe);
        EXPECT_EQ(At(fin, box.bottomRight() - QPoint(1, 1)), TachoBand(i).farbe);
      } else {
        EXPECT_EQ(At(fin, inner), face) << "band " << i;
      }
      EXPECT_EQ(At(plain, inner), face) << "band " << i;
    }
    const QRect num = TachoProzentBox(v);
    EXPECT_EQ(At(fin, num.topLeft()), Qt::white);
    EXPECT_EQ(At(fin, num.topLeft() + QPoint(1, 1)), TachoBand(band).farbe);
    EXPECT_EQ(At(plain, num.topLeft() + QPoint(1, 1)), Qt::black);
    EXPECT_EQ(num.top(), 88);
    EXPECT_NEAR(num.center().x(), 283, 1);
  }
  // The box grows with the number.
  EXPECT_GT(TachoProzentBox(100).width(), TachoProzentBox(0).width());
}

TEST(Tacho, DrawsOntoAnyPainter) {
  QImage big(600, 200, QImage::Format_RGB32);
  big.fill(Qt::magenta);
  {
    QPainter p(&big);
    ZeichneTacho(p, 50, true);
  }
  EXPECT_EQ(At(big, TachoPunkt(140, 62)), TachoBand(2).farbe);
  EXPECT_EQ(At(big, 560, 100), QColor(Qt::magenta));  // outside the gauge: untouched
}

// A clock that moves only while the window processes events: each call
// stands for one frame of the given length.
class FrameClock : public platform::Clock {
 public:
  uint32_t ticks = 5000;
  uint32_t step = 10;
  uint32_t slept = 0;
  int processed = 0;
  platform::TimeOfDay TimeOfDayUtc() override { return {}; }
  uint32_t TickCount() override { return ticks; }
  void Sleep(uint32_t ms) override {
    ticks += ms;
    slept += ms;
  }
  void ProcessEvents() override {
    ++processed;
    ticks += step;
  }
};

struct Frame {
  int value;
  bool final;
  uint32_t tick;
};

std::vector<Frame> Animate(FrameClock& clock, int v) {
  platform::setClock(&clock);
  std::vector<Frame> frames;
  QImage canvas;
  TachoAnimationFrames(canvas, v, [&](int value, bool final) { frames.push_back({value, final, clock.ticks}); });
  platform::setClock(nullptr);
  return frames;
}

TEST(TachoAnimation, PauseThenSweepOfTheValuesDuration) {
  for (int v : {0, 19, 20, 49, 50, 89, 90, 100}) {
    SCOPED_TRACE(v);
    FrameClock clock;
    const auto frames = Animate(clock, v);
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames.front().value, 0);
    EXPECT_FALSE(frames.front().final);
    EXPECT_EQ(clock.slept, 700u);
    EXPECT_EQ(frames.back().value, v);
    EXPECT_TRUE(frames.back().final);
    // The sweep: from 0 up to v, not final, one frame per 10 ms from its
    // start to its end D later.
    const Frame& first = frames[1];
    const Frame& last = frames[frames.size() - 2];
    EXPECT_EQ(first.value, 0);
    EXPECT_EQ(last.value, v);
    EXPECT_EQ(last.tick - first.tick, TachoDauer(v));
    EXPECT_EQ(frames.size(), TachoDauer(v) / 10 + 3);
    for (size_t i = 1; i + 1 < frames.size(); ++i) {
      EXPECT_FALSE(frames[i].final);
      EXPECT_LE(frames[i - 1].value, frames[i].value);
      // round(elapsed x v / D)
      const double exact = static_cast<double>(frames[i].tick - first.tick) * v / TachoDauer(v);
      EXPECT_NEAR(frames[i].value, exact, 0.5);
    }
    EXPECT_GE(clock.processed, static_cast<int>(frames.size()) - 1);
  }
}

TEST(TachoAnimation, CounterWrapDuringTheSweep) {
  FrameClock clock;
  clock.ticks = 0xFFFFFFFFu - 700 - 505;  // wraps half-way through the sweep
  const auto frames = Animate(clock, 90);
  EXPECT_EQ(frames.size(), TachoDauer(90) / 10 + 3);
  EXPECT_EQ(frames[frames.size() - 2].value, 90);

  FrameClock slow;  // frames slower than the sweep: first frame, then the end
  slow.step = 5000;
  const auto two = Animate(slow, 60);
  ASSERT_EQ(two.size(), 3u);
  EXPECT_EQ(two[1].value, 0);
  EXPECT_EQ(two[2].value, 60);
}

TEST(TachoAnimation, OntoThePictureWidget) {
  FrameClock clock;
  platform::setClock(&clock);
  TTachoBild bild;
  EXPECT_EQ(bild.size(), QSize(540, 177));
  TachoAnimation(bild, 82);
  platform::setClock(nullptr);
  const QImage shown = bild.grab().toImage();
  EXPECT_EQ(At(shown, TachoProzentBox(82).topLeft() + QPoint(1, 1)), QColor(255, 255, 0));
  EXPECT_EQ(At(shown, TachoUrteilBox(3).topLeft() + QPoint(1, 1)), QColor(255, 255, 0));

  int shows = 0;
  FrameClock clock2;
  platform::setClock(&clock2);
  QImage canvas;
  TachoAnimation(canvas, 30, [&](const QImage& img) {
    ++shows;
    EXPECT_EQ(&img, &canvas);
  });
  platform::setClock(nullptr);
  EXPECT_EQ(shows, 1000 / 10 + 3);
}

TEST(Smileys, TwoFacesOnTransparentGround) {
  const QImage happy = Smile1Image();
  const QImage sad = Smile2Image();
  for (const QImage* img : {&happy, &sad}) {
    EXPECT_EQ(img->size(), QSize(117, 112));
    EXPECT_EQ(qAlpha(img->pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img->pixel(116, 111)), 0);
    const QColor cheek = At(*img, 30, 60);
    EXPECT_GT(cheek.red(), 200);
    EXPECT_GT(cheek.green(), 150);
    EXPECT_LT(cheek.blue(), 120);
  }
  // The laughing mouth is open below the middle; there the sad face is
  // plain yellow, with its mouth turned down lower.
  const QColor open = At(happy, 58, 76);
  EXPECT_GT(open.red(), open.green() + 60);
  const QColor plain = At(sad, 58, 60);
  EXPECT_GT(plain.green(), 150);
  EXPECT_NE(happy, sad);
  EXPECT_EQ(Smile1Pixmap().size(), QSize(117, 112));
  EXPECT_EQ(Smile2Pixmap().size(), QSize(117, 112));
}

// The gauge in its main states and the two faces, saved for a person to
// look at (gauge_gallery.png next to the test program).
TEST(TachoGallery, WritesPicture) {
  QImage sheet(1090, 680, QImage::Format_RGB32);
  sheet.fill(QColor(200, 200, 200));
  QPainter p(&sheet);
  const std::pair<int, bool> states[] = {{0, false}, {0, true}, {35, true}, {62, true}, {82, true}, {100, true}};
  for (int i = 0; i < 6; ++i) {
    p.save();
    p.translate(5 + (i % 2) * 545, 5 + (i / 2) * 182);
    ZeichneTacho(p, states[i].first, states[i].second);
    p.restore();
  }
  p.drawImage(5, 555, Smile1Image());
  p.drawImage(130, 555, Smile2Image());
  p.end();
  EXPECT_TRUE(sheet.save(QCoreApplication::applicationDirPath() + "/gauge_gallery.png"));
}

}  // namespace
}  // namespace lq
