#include "widgets/LEDDisplay.h"

#include <QPainter>

namespace lq {

QColor LEDDarkColor(const QColor& lit, int) { return lit; }

TLEDDisplay::TLEDDisplay(QWidget* parent) : QWidget(parent) { resize(168, 36); }
TLEDDisplay::~TLEDDisplay() = default;
void TLEDDisplay::SetValue(double v) { value_ = v; }
void TLEDDisplay::SetNumDigits(int n) { numDigits_ = n; }
void TLEDDisplay::SetFractionDigits(int n) { fractionDigits_ = n; }
void TLEDDisplay::SetLeadingZeros(bool on) { leadingZeros_ = on; }
void TLEDDisplay::SetDecSeperator(TDecSeperator s) { decSeperator_ = s; }
void TLEDDisplay::SetDigitHeight(int h) { digitHeight_ = h; }
void TLEDDisplay::SetDigitWidth(int w) { digitWidth_ = w; }
void TLEDDisplay::SetDigitLineWidth(int w) { digitLineWidth_ = w; }
void TLEDDisplay::SetSegmentStyle(TSegmentStyle s) { segmentStyle_ = s; }
void TLEDDisplay::SetColorLED(const QColor& c) { colorLED_ = c; }
void TLEDDisplay::SetColorBackGround(const QColor& c) { colorBackGround_ = c; }
void TLEDDisplay::SetLEDContrast(int c) { ledContrast_ = c; }
void TLEDDisplay::SetBevelStyle(TLEDBevelStyle s) { bevelStyle_ = s; }
void TLEDDisplay::SetBorderStyle(TLEDBorderStyle s) { borderStyle_ = s; }
std::string TLEDDisplay::CellText() const { return {}; }
int TLEDDisplay::SeparatorCell() const { return -1; }
QImage TLEDDisplay::Render() const { return {}; }
void TLEDDisplay::paintEvent(QPaintEvent*) {}
void TLEDDisplay::RebuildDigits() {}
void TLEDDisplay::PaintTo(QPainter&) const {}
QImage TLEDDisplay::DigitImage(int) const { return {}; }

}  // namespace lq
