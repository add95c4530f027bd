#include "student/Tacho.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>

#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/Clock.h"

namespace lq {

namespace {

constexpr double kCx = 283, kCy = 162;
constexpr double kPi = 3.14159265358979323846;

const std::array<TachoBereich, 5>& Bereiche() {
  static const std::array<TachoBereich, 5> b = {{
      {0, 20, QColor(128, 0, 0), QColor(255, 255, 255), W("Das war wohl \"Nix\"!")},
      {20, 50, QColor(255, 0, 0), QColor(255, 255, 255), W("Du musst noch üben!")},
      {50, 75, QColor(255, 163, 70), QColor(0, 0, 0), W("Nicht schlecht!")},
      {75, 90, QColor(255, 255, 0), QColor(0, 0, 0), W("Gut gemacht!")},
      {90, 100, QColor(0, 255, 0), QColor(255, 0, 0), W("Spitzenklasse!")},
  }};
  return b;
}

// Whole number nearest to num / den, an exact half going to the even one
// (den > 0).
int64_t RoundHalfEven(int64_t num, int64_t den) {
  int64_t q = num / den;
  int64_t r = num % den;
  if (r < 0) {
    r += den;
    --q;
  }
  const int64_t twice = 2 * r;
  if (twice > den || (twice == den && (q & 1))) ++q;
  return q;
}

QFont GaugeFont(int pointSize, bool bold) {
  // A narrow face first: the verdicts at the ends of the ring have little
  // room before the edge of the picture.
  QFont f;
  f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                 QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
  f.setPointSize(pointSize);
  f.setBold(bold);
  return f;
}

// Rectangle of a verdict text anchored at its band's middle: left of the
// point on the left half, centred at the top, right of it on the right
// half; its bottom on the point.
QRect UrteilRect(int index, bool bold) {
  const TachoBereich& b = Bereiche()[static_cast<size_t>(index)];
  const int mitte = (b.von + b.bis) / 2;
  const QPoint pt = TachoPunkt(155, mitte);
  const QFontMetrics fm(GaugeFont(10, bold));
  const int w = fm.horizontalAdvance(ToQ(b.urteil));
  const int h = fm.height();
  int x = pt.x();
  if (mitte < 48) x -= w;
  else if (mitte <= 52) x -= w / 2;
  QRect r(x, pt.y() - h, w, h);
  // Keep the highlighted box on the picture.
  const int margin = bold ? 2 : 0;
  if (r.left() - margin < 0) r.moveLeft(margin);
  if (r.right() + margin > TachoBreite - 1) r.moveRight(TachoBreite - 1 - margin);
  return r;
}

QRectF Kreis(double r) { return QRectF(kCx - r, kCy - r, 2 * r, 2 * r); }

// Qt angle (degrees, counter-clockwise from 3 o'clock) of a percentage.
double QtWinkel(double p) { return 180.0 - p * 1.8; }

QPainterPath Ringstueck(double von, double bis, double innen, double aussen) {
  QPainterPath path;
  const double start = QtWinkel(bis);
  const double span = (bis - von) * 1.8;
  path.arcMoveTo(Kreis(aussen), start);
  path.arcTo(Kreis(aussen), start, span);
  path.arcTo(Kreis(innen), start + span, -span);
  path.closeSubpath();
  return path;
}

QPointF PunktF(double r, double p) {
  const double a = p * kPi / 100.0;
  return QPointF(kCx - r * std::cos(a), kCy - r * std::sin(a));
}

// A box in the band's colour with a one-pixel frame and the text at its top
// left, `rand` pixels in; drawn without antialiasing.
void Kaestchen(QPainter& p, const QRect& box, const TachoBereich& b, const QColor& rahmen, const QFont& schrift,
               int rand, const QString& text) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(box, b.farbe);
  p.setPen(QPen(rahmen, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.setFont(schrift);
  p.setPen(b.textFarbe);
  p.drawText(box.adjusted(rand, rand, -rand, -rand), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

int TachoProzent(int aufAnhiebRichtig, int aufgabenAnzahl) {
  if (aufgabenAnzahl <= 0) return 0;
  return static_cast<int>(RoundHalfEven(static_cast<int64_t>(aufAnhiebRichtig) * 100, aufgabenAnzahl));
}

const TachoBereich& TachoBand(int index) {
  return Bereiche()[static_cast<size_t>(std::clamp(index, 0, 4))];
}

int TachoBandIndex(int v) {
  if (v < 20) return 0;
  if (v < 50) return 1;
  if (v < 75) return 2;
  if (v < 90) return 3;
  return 4;
}

uint32_t TachoDauer(int v) {
  if (v < 50) return 1000;
  if (v < 90) return 1500;
  return 2250;
}

QPoint TachoPunkt(double r, double p) {
  const QPointF f = PunktF(r, p);
  return QPoint(static_cast<int>(std::lround(f.x())), static_cast<int>(std::lround(f.y())));
}

QColor TachoFlaeche() { return QApplication::palette().color(QPalette::Active, QPalette::Window); }
QColor TachoSchatten() { return QApplication::palette().color(QPalette::Active, QPalette::Dark); }

QRect TachoUrteilBox(int bandIndex) {
  return UrteilRect(std::clamp(bandIndex, 0, 4), true).adjusted(-2, -2, 2, 2);
}

QRect TachoProzentBox(int v) {
  const QFontMetrics fm(GaugeFont(14, true));
  const QString text = QString::number(v) + QStringLiteral(" %");
  const int w = fm.horizontalAdvance(text);
  return QRect(283 - w / 2, 92, w, fm.height()).adjusted(-4, -4, 4, 4);
}

void ZeichneTacho(QPainter& p, int v, bool final) {
  const QColor flaeche = TachoFlaeche();
  const QColor schatten = TachoSchatten();
  const int band = TachoBandIndex(v);
  const double nadel = std::clamp(v, 0, 100);  // the needle stays on the scale

  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.fillRect(QRect(0, 0, TachoBreite, TachoHoehe), flaeche);
  p.setFont(GaugeFont(10, false));

  // Ring of bands with their verdicts outside.
  for (int i = 0; i < 5; ++i) {
    const TachoBereich& b = Bereiche()[static_cast<size_t>(i)];
    p.setPen(Qt::NoPen);
    p.setBrush(b.farbe);
    p.drawPie(Kreis(150), static_cast<int>(std::lround(QtWinkel(b.bis) * 16)),
              static_cast<int>(std::lround((b.bis - b.von) * 1.8 * 16)));
    const QRect r = UrteilRect(i, false);
    p.fillRect(r, flaeche);
    p.setPen(schatten);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, ToQ(b.urteil));
  }

  // Dial and base: the bands remain as a ring 20 pixels wide.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPie(Kreis(130), 0, 180 * 16);
  p.fillRect(QRect(133, 161, 301, 16), Qt::black);

  if (final) {
    // Outline only the ring part of the band: a slice down to the centre
    // would cover the dial and the scale.
    const TachoBereich& b = Bereiche()[static_cast<size_t>(band)];
    p.setPen(QPen(schatten, 1));
    p.setBrush(b.farbe);
    p.drawPath(Ringstueck(b.von, b.bis, 130, 150));
    Kaestchen(p, TachoUrteilBox(band), b, Qt::black, GaugeFont(10, true), 2, ToQ(b.urteil));
    p.setFont(GaugeFont(10, false));
    p.setRenderHint(QPainter::Antialiasing, true);
  }

  // Separators between the bands.
  p.setPen(QPen(schatten, 3, Qt::SolidLine, Qt::FlatCap));
  for (int s : {20, 50, 75, 90}) p.drawLine(PunktF(130, s), PunktF(149, s));

  // Frame of the ring and bevel around the base.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(schatten, 2, Qt::SolidLine, Qt::FlatCap));
  p.drawArc(Kreis(150), 0, 180 * 16);
  p.drawArc(Kreis(130), 0, 180 * 16);
  p.drawLine(PunktF(130, 0), PunktF(150, 0));
  p.drawLine(PunktF(130, 100), PunktF(150, 100));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(schatten, 1));
  p.drawLine(132, 161, 132, 176);
  p.setPen(QPen(Qt::white, 1));
  p.drawLine(434, 161, 434, 176);
  p.drawLine(132, 176, 434, 176);
  p.setRenderHint(QPainter::Antialiasing, true);

  // Scale.
  const QFontMetrics fm(p.font());
  for (int s = 0; s <= 100; s += 5) {
    if (s % 10 == 0) {
      p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(PunktF(112, s), PunktF(125, s));
      const QString zahl = QString::number(s);
      const QPoint c = TachoPunkt(100, s);
      const int w = fm.horizontalAdvance(zahl);
      p.setPen(Qt::white);
      p.drawText(QRect(c.x() - w / 2 - 1, c.y() - fm.height() / 2, w + 2, fm.height()), Qt::AlignCenter,
                 zahl);
    } else {
      p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(PunktF(117, s), PunktF(125, s));
    }
  }

  // Needle: a triangle from the centre to radius 145, with a hub.
  const double a = nadel * kPi / 100.0;
  const QPointF quer(std::sin(a), -std::cos(a));  // at right angles to the needle
  const QPointF mitte(kCx, kCy);
  QPolygonF dreieck;
  dreieck << PunktF(145, nadel) << mitte + 8 * quer << mitte - 8 * quer;
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(QColor(0, 0, 255));
  p.drawPolygon(dreieck);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 128, 0));
  p.drawEllipse(mitte, 11, 11);
  p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(mitte - 7 * quer, mitte + 7 * quer);

  if (final) {
    const TachoBereich& b = Bereiche()[static_cast<size_t>(band)];
    Kaestchen(p, TachoProzentBox(v), b, Qt::white, GaugeFont(14, true), 4, QString::number(v) + QStringLiteral(" %"));
  }
  p.restore();
}

void ZeichneTacho(QImage& canvas, int v, bool final) {
  if (canvas.size() != QSize(TachoBreite, TachoHoehe))
    canvas = QImage(TachoBreite, TachoHoehe, QImage::Format_RGB32);
  QPainter p(&canvas);
  ZeichneTacho(p, v, final);
}

void TachoAnimationFrames(QImage& canvas, int v, const std::function<void(int, bool)>& frame) {
  platform::Clock& clock = platform::clock();
  auto zeige = [&](int wert, bool final) {
    ZeichneTacho(canvas, wert, final);
    if (frame) frame(wert, final);
  };
  zeige(0, false);
  clock.ProcessEvents();
  clock.Sleep(700);

  const uint32_t dauer = TachoDauer(v);
  const uint32_t start = clock.TickCount();
  uint32_t jetzt = start;
  do {
    // Elapsed time in modular arithmetic, so a counter that wraps during the
    // sweep neither ends it early nor stretches it.
    const uint32_t vergangen = std::min<uint32_t>(clock.TickCount() - start, dauer);
    const int wert = static_cast<int>(RoundHalfEven(static_cast<int64_t>(vergangen) * v, dauer));
    zeige(wert, false);
    clock.ProcessEvents();
    jetzt = clock.TickCount();
  } while (static_cast<uint32_t>(jetzt - start) <= dauer);

  zeige(v, true);
}

void TachoAnimation(QImage& canvas, int v, const std::function<void(const QImage&)>& show) {
  TachoAnimationFrames(canvas, v, [&](int, bool) {
    if (show) show(canvas);
  });
}

TTachoBild::TTachoBild(QWidget* parent)
    : QWidget(parent), canvas_(TachoBreite, TachoHoehe, QImage::Format_RGB32) {
  setFixedSize(TachoBreite, TachoHoehe);
  canvas_.fill(TachoFlaeche());
}

void TTachoBild::Zeichne(int v, bool final) {
  ZeichneTacho(canvas_, v, final);
  update();
}

void TTachoBild::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, canvas_);
}

void TachoAnimation(TTachoBild& bild, int v) {
  TachoAnimation(bild.Canvas(), v, [&](const QImage&) { bild.update(); });
}

}  // namespace lq
