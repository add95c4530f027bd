#pragma once
// End-of-run gauge: a semicircular speedometer whose needle shows the share
// of tasks solved at the first attempt, in percent.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QPainter;

namespace lq {

constexpr int TachoBreite = 540;  // size of the picture ITacho
constexpr int TachoHoehe = 177;

// Share of first-attempt successes in percent, rounded half to even;
// 0 when there are no tasks.
int TachoProzent(int aufAnhiebRichtig, int aufgabenAnzahl);

struct TachoBereich {
  int von, bis;            // percent
  QColor farbe;            // band colour
  QColor textFarbe;        // colour of the verdict when highlighted
  std::string urteil;      // verdict, Windows-1252
};
// The five bands, lowest first.
const TachoBereich& TachoBand(int index);
// Index 0..4 of the band holding v (lower bound included).
int TachoBandIndex(int v);
// Sweep duration in ms: 1000 below 50 %, 1500 up to 89 %, 2250 from 90 %.
uint32_t TachoDauer(int v);
// Point at radius r and percentage p, rounded (centre 283, 162).
QPoint TachoPunkt(double r, double p);

// Window face and shadow colours the gauge is drawn with.
QColor TachoFlaeche();
QColor TachoSchatten();

// Box of the highlighted verdict of band index 0..4 (frame included) and
// of the percentage shown for v, as ZeichneTacho draws them with final set.
QRect TachoUrteilBox(int bandIndex);
QRect TachoProzentBox(int v);

// Draws the complete gauge for v percent onto a 540 x 177 canvas; with
// final set, the band of v is highlighted and the number is shown.
void ZeichneTacho(QPainter& canvas, int v, bool final);
void ZeichneTacho(QImage& canvas, int v, bool final);

// Animates the gauge: frame 0, pending events, 700 ms pause, then a sweep
// from 0 to v against platform::clock().TickCount(), processing pending
// events between frames, and finally the gauge for v with final set.
// show is called after every drawing so the caller can put the canvas on
// screen (it may be empty when the canvas is painted by a widget).
void TachoAnimation(QImage& canvas, int v, const std::function<void(const QImage&)>& show = {});
// The same, telling the needle value of every frame drawn and whether it
// was the final one.
void TachoAnimationFrames(QImage& canvas, int v, const std::function<void(int wert, bool final)>& frame);

// A picture widget for the gauge (ITacho): shows its canvas.
class TTachoBild : public QWidget {
  Q_OBJECT
 public:
  explicit TTachoBild(QWidget* parent = nullptr);
  QImage& Canvas() { return canvas_; }
  // Draws the gauge for v and shows it at once.
  void Zeichne(int v, bool final);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage canvas_;
};

// Animation onto the widget; repaints it after every frame.
void TachoAnimation(TTachoBild& bild, int v);

}  // namespace lq
