#pragma once
// Segmented bar meter with three colour zones. A passive, non-focusable
// widget; Position changes are reported through OnChange.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

#include "widgets/LEDDisplay.h"  // TLEDBevelStyle, LEDDarkColor

namespace lq {

// Where the bar starts: mdDown top (grows down), mdLeft right (grows left),
// mdRight left (grows right), mdUp bottom (grows up).
enum class TMeterDirection { mdDown, mdLeft, mdRight, mdUp };

class TLEDMeter : public QWidget {
  Q_OBJECT
 public:
  explicit TLEDMeter(QWidget* parent = nullptr);
  ~TLEDMeter() override;

  // Min <= StartColor2 <= StartColor3 <= Max always holds: Max lowers the
  // thresholds above it, Min raises those below it, and each threshold is
  // clamped to the range and to the other threshold.
  int Min() const { return min_; }
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  int Position() const { return position_; }
  void SetPosition(int v);  // clamped to Min..Max; a change raises OnChange
  int StartColor2() const { return startColor2_; }
  void SetStartColor2(int v);
  int StartColor3() const { return startColor3_; }
  void SetStartColor3(int v);
  // Sets both thresholds so that the result does not depend on the order:
  // the single setters clamp each against the other's current value.
  void SetZones(int startColor2, int startColor3);

  int NumDigits() const { return numDigits_; }  // number of segments
  void SetNumDigits(int n);                      // values below 1 are ignored
  TMeterDirection Direction() const { return direction_; }
  void SetDirection(TMeterDirection d);
  bool SingleLED() const { return singleLED_; }
  void SetSingleLED(bool on);

  QColor ColorLED1() const { return colorLED1_; }
  void SetColorLED1(const QColor& c);
  QColor ColorLED2() const { return colorLED2_; }
  void SetColorLED2(const QColor& c);
  QColor ColorLED3() const { return colorLED3_; }
  void SetColorLED3(const QColor& c);
  QColor ColorSeperator() const { return colorSeperator_; }
  void SetColorSeperator(const QColor& c);
  int LEDContrast() const { return ledContrast_; }
  void SetLEDContrast(int c);  // 0..9; other values are ignored
  TLEDBevelStyle BevelStyle() const { return bevelStyle_; }
  void SetBevelStyle(TLEDBevelStyle s);

  // Raised after Position changed and the meter was repainted.
  std::function<void()> OnChange;

  // Number of lit segments and the two zone limits (segment counts) for the
  // current settings.
  int LitCount() const;
  int Zone2Start() const;
  int Zone3Start() const;
  // Rectangle of segment i (0 at the start end of Direction), outline
  // included, in widget coordinates.
  QRect SegmentRect(int i) const;

  // The whole meter as painted (for tests and screenshots).
  QImage Render() const;

  QSize sizeHint() const override { return QSize(143, 16); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void PaintTo(QPainter& p) const;
  int Segments(int level) const;
  void KeepPositionInRange();

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int startColor2_ = 75;
  int startColor3_ = 90;
  int numDigits_ = 20;
  TMeterDirection direction_ = TMeterDirection::mdRight;
  bool singleLED_ = false;
  QColor colorLED1_ = QColor(0, 255, 0);
  QColor colorLED2_ = QColor(255, 255, 0);
  QColor colorLED3_ = QColor(255, 0, 0);
  QColor colorSeperator_ = QColor(0, 0, 0);
  int ledContrast_ = 6;
  TLEDBevelStyle bevelStyle_ = TLEDBevelStyle::bvLowered;
};

}  // namespace lq
