#pragma once
// Seven-segment number display imitating an electronic panel instrument.
// A passive, non-focusable widget: the caller sets Value and the look; the
// widget paints itself and reports value changes through OnChange.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

class QPainter;

namespace lq {

// 1-pixel bevel around the LED widgets.
enum class TLEDBevelStyle { bvNone, bvLowered, bvRaised };
enum class TLEDBorderStyle { bsNone, bsSingle };
enum class TDecSeperator { dsPoint, dsComma, dsDoublePoint, dsMinus };
enum class TSegmentStyle { ssRectangular, ssBeveled };

// Darker shade of a lit colour for unlit segments: lightness scaled by
// (10 - contrast) / 10 in hue/lightness/saturation space.
QColor LEDDarkColor(const QColor& lit, int contrast);

// 1-pixel bevel along the edge of r: shadow colour top and left, highlight
// bottom and right when lowered; the reverse when raised.
void DrawLEDBevel(QPainter& p, const QRect& r, TLEDBevelStyle style);

class TLEDDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit TLEDDisplay(QWidget* parent = nullptr);
  ~TLEDDisplay() override;

  double Value() const { return value_; }
  // On a change: rebuild, repaint, then OnChange.
  void SetValue(double v);

  int NumDigits() const { return numDigits_; }
  void SetNumDigits(int n);  // values below 1 are ignored
  int FractionDigits() const { return fractionDigits_; }
  void SetFractionDigits(int n);  // limited to 0 .. NumDigits - 1
  bool LeadingZeros() const { return leadingZeros_; }
  void SetLeadingZeros(bool on);
  TDecSeperator DecSeperator() const { return decSeperator_; }
  void SetDecSeperator(TDecSeperator s);

  int DigitHeight() const { return digitHeight_; }
  void SetDigitHeight(int h);
  int DigitWidth() const { return digitWidth_; }
  void SetDigitWidth(int w);
  int DigitLineWidth() const { return digitLineWidth_; }
  void SetDigitLineWidth(int w);
  TSegmentStyle SegmentStyle() const { return segmentStyle_; }
  void SetSegmentStyle(TSegmentStyle s);

  QColor ColorLED() const { return colorLED_; }
  void SetColorLED(const QColor& c);
  QColor ColorBackGround() const { return colorBackGround_; }
  void SetColorBackGround(const QColor& c);
  int LEDContrast() const { return ledContrast_; }
  void SetLEDContrast(int c);  // 0..9; a larger (or negative) value is ignored

  TLEDBevelStyle BevelStyle() const { return bevelStyle_; }
  void SetBevelStyle(TLEDBevelStyle s);
  TLEDBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TLEDBorderStyle s);

  // Raised after Value changed and the display was repainted.
  std::function<void()> OnChange;

  // The characters shown, one per cell ('0'..'9', '-' or ' ' for a dark
  // cell), after padding, cutting and blanking of leading zeros; and the cell
  // after which the separator mark stands (-1 when none is drawn).
  std::string CellText() const;
  int SeparatorCell() const;

  // The whole display as painted (for tests and screenshots).
  QImage Render() const;

  QSize sizeHint() const override { return QSize(168, 36); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void RebuildDigits();
  void PaintTo(QPainter& p) const;
  QImage DigitImage(int mask) const;
  const QImage& Digit(int img) const;

  double value_ = 0;
  int numDigits_ = 6;
  int fractionDigits_ = 0;
  bool leadingZeros_ = true;
  TDecSeperator decSeperator_ = TDecSeperator::dsComma;
  int digitHeight_ = 30;
  int digitWidth_ = 20;
  int digitLineWidth_ = 3;
  TSegmentStyle segmentStyle_ = TSegmentStyle::ssBeveled;
  QColor colorLED_ = QColor(0, 255, 0);
  QColor colorBackGround_ = QColor(0, 0, 0);
  int ledContrast_ = 6;
  TLEDBevelStyle bevelStyle_ = TLEDBevelStyle::bvLowered;
  TLEDBorderStyle borderStyle_ = TLEDBorderStyle::bsSingle;
  // Images of the digits 0..9, then the minus sign and a dark cell; each
  // drawn when first needed.
  mutable std::array<QImage, 12> digits_;
};

}  // namespace lq
