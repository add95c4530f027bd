/*
 * Draws a push button whose face is a colour gradient and which can also carry a dropdown menu.
 * The whole look comes from one of six preset schemes: ApplyScheme copies a table entry into the
 * members, and each setter changes one member and schedules a repaint. RenderFace paints the face
 * into an image in this order: gradient, dropdown triangle, 3-D frame, caption with shading, focus
 * rectangle. paintEvent copies that image to the screen. The mouse and enter/leave handlers drive
 * two flags: mouseDown_ means a left press is being tracked, and held_ means the face is drawn
 * pressed. Click clears both flags, lets the repaint show, then emits clicked().
 */
#include "widgets/GradBtn.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/Clock.h"

namespace lq {

namespace {

// GradBtnScheme indexes this table with the TPresets value, so the entries must stay in the order
// of the enumerators. An empty optional colour takes the system palette colour in ApplyScheme.
const std::array<TGradBtnScheme, 6>& Schemes() {
  using O = std::optional<QColor>;
  static const std::array<TGradBtnScheme, 6> table = {{
      {TPresets::None, "None", QColor(0, 0, 128), QColor(0, 255, 255), TGradBtnStyle::gsVertCenter,
       TTextStyle::tsRaised, TTextShadeType::stLight, "MS Sans Serif", 8, false, QColor(0, 0, 0), O(), O(), O(),
       O(), QColor(128, 128, 128), true},
      {TPresets::GoldCoast, "GoldCoast", QColor(255, 255, 0), QColor(128, 128, 0), TGradBtnStyle::gsVertical,
       TTextStyle::tsRaised, TTextShadeType::stHeavy, "Arial", 10, true, QColor(187, 187, 0),
       O(QColor(255, 255, 191)), O(QColor(113, 113, 0)), O(QColor(255, 255, 179)), O(QColor(97, 97, 97)),
       QColor(187, 187, 0), true},
      {TPresets::LimeBox, "LimeBox", QColor(0, 0, 0), QColor(0, 255, 0), TGradBtnStyle::gsRectangle,
       TTextStyle::tsRaised, TTextShadeType::stLight, "Courier", 8, false, QColor(0, 128, 0),
       O(QColor(172, 255, 172)), O(QColor(0, 64, 0)), O(), O(), QColor(128, 128, 0), true},
      {TPresets::Aluminum, "Aluminum", QColor(206, 206, 206), QColor(95, 95, 95), TGradBtnStyle::gsVertical,
       TTextStyle::tsInset, TTextShadeType::stHeavy, "Times New Roman", 10, true, QColor(0, 0, 0), O(), O(),
       O(QColor(255, 255, 255)), O(QColor(0, 0, 0)), QColor(128, 128, 128), true},
      {TPresets::SunRise, "SunRise", QColor(255, 255, 0), QColor(255, 0, 0), TGradBtnStyle::gsHorizontal,
       TTextStyle::tsRaised, TTextShadeType::stHeavy, "MS Sans Serif", 8, true, QColor(64, 0, 0),
       O(QColor(230, 231, 207)), O(QColor(176, 88, 0)), O(), O(), QColor(128, 128, 128), true},
      {TPresets::BrassedOff, "BrassedOff", QColor(255, 255, 206), QColor(194, 194, 146), TGradBtnStyle::gsElliptic,
       TTextStyle::tsNormal, TTextShadeType::stLight, "Verdana", 9, false, QColor(128, 0, 0),
       O(QColor(255, 255, 239)), O(QColor(194, 194, 146)), O(QColor(255, 255, 239)), O(QColor(194, 194, 146)),
       QColor(128, 128, 0), false},
  }};
  return table;
}

// The Light and Dark roles of the active palette serve as the default highlight and shadow colours
// of both the frame and the text.
QColor SystemHighlight() { return QApplication::palette().color(QPalette::Active, QPalette::Light); }
QColor SystemShadow() { return QApplication::palette().color(QPalette::Active, QPalette::Dark); }

// Gives b + k·(e−b)/n with integer division that truncates toward zero, reduced to 0..255. For
// b=255, e=0, k=1, n=255 the result is 254. When n is 0 the result is b, so a one-step gradient
// does not divide by zero.
int MixChannel(int b, int e, int k, int n) {
  if (n == 0) return b & 0xFF;
  const int64_t d = e - b;
  const int64_t v = b + (static_cast<int64_t>(k) * d) / n;
  return static_cast<int>(v & 0xFF);
}

// The caption as shown: "&" marks dropped, "&&" as one "&".
QString StripMnemonic(const QString& s) {
  QString r;
  r.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == u'&') {
      if (i + 1 < s.size() && s[i + 1] == u'&') r += u'&';
      else if (i + 1 >= s.size()) r += u'&';  // a trailing "&" marks nothing
      ++i;
      if (i < s.size() && s[i] != u'&') r += s[i];
      continue;
    }
    r += s[i];
  }
  return r;
}

// TextShowMnemonic hides the "&" marks and underlines the letter after one; this matches the width
// that StripMnemonic measures.
constexpr int kTextFlags = Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;

}  // namespace

const TGradBtnScheme& GradBtnScheme(TPresets p) { return Schemes()[static_cast<size_t>(p)]; }

QColor GradBtnMix(const QColor& begin, const QColor& end, int k, int n) {
  return QColor(MixChannel(begin.red(), end.red(), k, n), MixChannel(begin.green(), end.green(), k, n),
                MixChannel(begin.blue(), end.blue(), k, n));
}

TGradBtn::TGradBtn(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the face covers every pixel
  resize(75, 25);
  // Every look-related member gets its value from the None scheme here, so no colour or style is
  // left unset.
  ApplyScheme(TPresets::None);
}

TGradBtn::~TGradBtn() = default;

// Applies the colours, styles and font of one scheme and records the preset in presets_. Colours
// missing from the scheme are read from the application palette at this moment, so a later palette
// change does not reach them.
void TGradBtn::ApplyScheme(TPresets preset) {
  const TGradBtnScheme& s = GradBtnScheme(preset);
  beginColor_ = s.beginColor;
  endColor_ = s.endColor;
  gradientStyle_ = s.gradientStyle;
  textStyle_ = s.textStyle;
  textShadeType_ = s.textShadeType;
  QFont f;
  // Windows font names; the next ones stand in where they are not installed.
  f.setFamilies({QString::fromLatin1(s.fontFamily), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                 QStringLiteral("DejaVu Sans")});
  f.setPointSize(s.fontSize);
  f.setBold(s.fontBold);
  setFont(f);
  fontColor_ = s.fontColor;
  txtHiliteClr_ = s.txtHiliteClr.value_or(SystemHighlight());
  txtShadowClr_ = s.txtShadowClr.value_or(SystemShadow());
  btnHiliteClr_ = s.btnHiliteClr.value_or(SystemHighlight());
  btnShadowClr_ = s.btnShadowClr.value_or(SystemShadow());
  disabledColor_ = s.disabledColor;
  swapColors_ = s.swapColors;
  presets_ = preset;
  update();
}

QSize TGradBtn::sizeHint() const { return {75, 25}; }

// Each generated setter returns early when the value is unchanged, and otherwise stores it and
// schedules a repaint.
#define LQ_SETTER(Name, member, Type)   \
  void TGradBtn::Set##Name(Type v) {    \
    if (member == v) return;            \
    member = v;                         \
    update();                           \
  }

LQ_SETTER(FontColor, fontColor_, const QColor&)
LQ_SETTER(BeginColor, beginColor_, const QColor&)
LQ_SETTER(EndColor, endColor_, const QColor&)
LQ_SETTER(GradientStyle, gradientStyle_, TGradBtnStyle)
LQ_SETTER(SwapColors, swapColors_, bool)
LQ_SETTER(BtnHiliteClr, btnHiliteClr_, const QColor&)
LQ_SETTER(BtnShadowClr, btnShadowClr_, const QColor&)
LQ_SETTER(TextStyle, textStyle_, TTextStyle)
LQ_SETTER(TextShadeType, textShadeType_, TTextShadeType)
LQ_SETTER(TxtHiliteClr, txtHiliteClr_, const QColor&)
LQ_SETTER(TxtShadowClr, txtShadowClr_, const QColor&)
LQ_SETTER(DisabledColor, disabledColor_, const QColor&)
LQ_SETTER(Justification, justification_, TJustification)
LQ_SETTER(ShowFocus, showFocus_, bool)
#undef LQ_SETTER

void TGradBtn::SetCaption(const QString& s) {
  if (s == text()) return;
  setText(s);  // also takes the "&" letter as Alt shortcut
  update();
}

void TGradBtn::SetFont(const QFont& f) {
  setFont(f);
  update();
}

// The frame may be at most half the width or half the height less 5 pixels, whichever is smaller;
// for 75×25 that is min(32, 7) = 7. A size out of range returns false and keeps the old size.
bool TGradBtn::SetBtnFrameSize(int n) {
  if (n < 0 || n > width() / 2 - 5 || n > height() / 2 - 5) return false;
  if (n != btnFrameSize_) {
    btnFrameSize_ = n;
    update();
  }
  return true;
}

void TGradBtn::SetDropdownMenu(QMenu* m) {
  if (dropdownMenu_ == m) return;
  dropdownMenu_ = m;
  update();
}

// Draws the gradient from b to e over the whole widget in the chosen style.
void TGradBtn::PaintGradient(QPainter& p, const QColor& b, const QColor& e) const {
  const int W = width(), H = height();
  switch (gradientStyle_) {
    // Splits the width into 256 bands, and band k takes mix step k of 255; bands that round to
    // zero width are skipped. For W=75, bands 0 to 2 are empty, so column 0 gets step 3.
    case TGradBtnStyle::gsHorizontal:
      for (int k = 0; k <= 255; ++k) {
        const int x1 = k * W / 256, x2 = (k + 1) * W / 256;
        if (x2 > x1) p.fillRect(QRect(x1, 0, x2 - x1, H), GradBtnMix(b, e, k, 255));
      }
      break;
    case TGradBtnStyle::gsVertical:
      for (int k = 0; k <= 255; ++k) {
        const int y1 = k * H / 256, y2 = (k + 1) * H / 256;
        if (y2 > y1) p.fillRect(QRect(0, y1, W, y2 - y1), GradBtnMix(b, e, k, 255));
      }
      break;
    // Draws 51 ellipses, starting a third of the size beyond each edge and shrinking toward the
    // centre, each one filled with step k of 50. For W=75, the last one (k=50) spans 37..38, is
    // narrower than 2 and is skipped.
    case TGradBtnStyle::gsElliptic: {
      p.fillRect(QRect(0, 0, W, H), b);
      p.save();
      p.setPen(Qt::NoPen);
      for (int k = 0; k <= 50; ++k) {
        const int r = (W + 2 * (W / 3)) * k / 100;
        const int t = (H + 2 * (H / 3)) * k / 100;
        const int x1 = -W / 3 + r, y1 = -H / 3 + t;
        const int x2 = W + W / 3 - r, y2 = H + H / 3 - t;
        // Without an outline the filled shape stays one pixel inside the
        // right and bottom bound.
        if (x2 - x1 < 2 || y2 - y1 < 2) continue;
        p.setBrush(GradBtnMix(b, e, k, 50));
        p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
      }
      p.restore();
      break;
    }
    // Draws 256 nested rectangles, each one inset by (k+1)·W/510 horizontally and (k+1)·H/510
    // vertically, so the colour reaches e at the centre.
    case TGradBtnStyle::gsRectangle: {
      const double sx = W / 2.0 / 255.0, sy = H / 2.0 / 255.0;
      for (int k = 0; k <= 255; ++k) {
        const int x1 = static_cast<int>(std::trunc((k + 1) * sx));
        const int y1 = static_cast<int>(std::trunc((k + 1) * sy));
        const int x2 = static_cast<int>(std::trunc(W + 2 - (k + 1) * sx));
        const int y2 = static_cast<int>(std::trunc(H + 2 - (k + 1) * sy));
        // Outline-less rectangles cover x1 .. x2 - 2.
        if (x2 - 2 < x1 || y2 - 2 < y1) continue;
        p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2)), GradBtnMix(b, e, k, 255));
      }
      break;
    }
    // Rows k and H−k−1 share step k of H/2. For H=25, rows 0 and 24 get b and row 12 gets e.
    case TGradBtnStyle::gsVertCenter: {
      const int h = H / 2;
      for (int k = 0; k <= h; ++k) {
        const QColor c = GradBtnMix(b, e, k, h);
        p.fillRect(QRect(0, k, W, 1), c);
        p.fillRect(QRect(0, H - k - 1, W, 1), c);
      }
      break;
    }
    case TGradBtnStyle::gsHorizCenter: {
      const int w = W / 2;
      for (int k = 0; k <= w; ++k) {
        const QColor c = GradBtnMix(b, e, k, w);
        p.fillRect(QRect(k, 0, 1, H), c);
        p.fillRect(QRect(W - k - 1, 0, 1, H), c);
      }
      break;
    }
  }
}

// The image starts white, so any pixels the gradient leaves out stay white. A size of at least 1×1
// keeps QImage valid for an empty widget.
QImage TGradBtn::RenderFace() const {
  const int W = std::max(1, width()), H = std::max(1, height());
  QImage img(W, H, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);

  // 1. Gradient; reversed while held when SwapColors is on.
  const bool swap = held_ && swapColors_;
  PaintGradient(p, swap ? endColor_ : beginColor_, swap ? beginColor_ : endColor_);

  // 2. Dropdown triangle.
  int shift = 0;
  if (dropdownMenu_) {
    // The triangle sits 14 to 8 pixels from the right edge, and shift later moves the caption 6
    // pixels left to make room for it.
    const int y = (H - 4) / 2;
    const QPoint tri[3] = {QPoint(W - 14, y), QPoint(W - 8, y), QPoint(W - 11, y + 3)};
    p.save();
    p.setPen(fontColor_);
    p.setBrush(fontColor_);
    p.drawPolygon(tri, 3);
    p.restore();
    shift = 6;
  }

  // 3. 3-D frame; the colours trade places while held.
  const QColor top = held_ ? btnShadowClr_ : btnHiliteClr_;
  const QColor bottom = held_ ? btnHiliteClr_ : btnShadowClr_;
  // Draws one ring per frame pixel from the outside in: the top and left sides in the top colour,
  // the right and bottom sides in the bottom colour. The loop stops once the rings would cross.
  for (int i = 0; i < btnFrameSize_; ++i) {
    const int l = i, t = i, r = W - 1 - i, bt = H - 1 - i;
    if (r < l || bt < t) break;
    p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, t)), top);
    p.fillRect(QRect(QPoint(l, t), QPoint(l, bt)), top);
    p.fillRect(QRect(QPoint(r, t), QPoint(r, bt)), bottom);
    p.fillRect(QRect(QPoint(l, bt), QPoint(r, bt)), bottom);
  }

  // 4. Caption.
  if (!text().isEmpty()) {
    p.setFont(font());
    const QFontMetrics fm(font());
    const QSize ts(fm.horizontalAdvance(StripMnemonic(text())), fm.height());
    // While held, the caption moves one pixel right and one pixel down to match the sunken frame.
    const int off = held_ ? 1 : 0;
    int x = 0;
    switch (justification_) {
      case TJustification::jLeft: x = 2; break;
      case TJustification::jCenter: x = (W - ts.width()) / 2; break;
      case TJustification::jRight: x = W - ts.width() - 8; break;
    }
    x += off - shift;
    const int y = (H - ts.height()) / 2 + off;
    auto draw = [&](int dx, int dy, const QColor& c) {
      p.setPen(c);
      p.drawText(QRect(x + dx, y + dy, ts.width(), ts.height()), kTextFlags, text());
    };
    const bool heavy = textShadeType_ == TTextShadeType::stHeavy;
    // A disabled caption is always drawn engraved, whatever textStyle_ says: an optional shadow
    // up-left, a highlight down-right, then the disabled colour on top.
    if (!isEnabled()) {
      if (heavy) draw(-1, -1, txtShadowClr_);
      draw(1, 1, txtHiliteClr_);
      draw(0, 0, disabledColor_);
    } else {
      switch (textStyle_) {
        case TTextStyle::tsNormal: break;
        case TTextStyle::tsRaised:
          draw(-1, -1, txtHiliteClr_);
          if (heavy) draw(1, 1, txtShadowClr_);
          break;
        case TTextStyle::tsInset:
          if (heavy) draw(-1, -1, txtShadowClr_);
          draw(1, 1, txtHiliteClr_);
          break;
      }
      draw(0, 0, fontColor_);
    }
  }

  // 5. Dotted focus rectangle, drawn inverting like the system's.
  if (hasFocus() && showFocus_ && W > 4 && H > 4) {
    QPen pen(Qt::white);
    pen.setWidth(1);
    pen.setDashPattern({1, 1});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // XOR with white inverts the pixels under the dots, so the rectangle shows on any gradient.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawRect(QRect(2, 2, W - 5, H - 5));
  }
  return img;
}

void TGradBtn::paintEvent(QPaintEvent*) {
  // Painted off-screen in one piece, then copied, so nothing flickers.
  const QImage face = RenderFace();
  QPainter p(this);
  p.drawImage(0, 0, face);
}

void TGradBtn::Press() {
  if (held_) return;
  held_ = true;
  repaint();
}

void TGradBtn::Release() {
  if (!held_) return;
  held_ = false;
  repaint();
}

void TGradBtn::Click() {
  // A disabled button ignores this call completely and keeps its held state.
  if (!isEnabled()) return;
  held_ = false;
  mouseDown_ = false;
  repaint();
  // Let the released look reach the screen before the handler runs.
  platform::clock().ProcessEvents();
  click();
}

void TGradBtn::mousePressEvent(QMouseEvent* e) {
  if (!isEnabled()) return;
  // Any button takes the focus, but only the left button presses the face; other buttons just
  // repaint.
  setFocus(Qt::MouseFocusReason);
  if (e->button() != Qt::LeftButton) {
    repaint();
    return;
  }
  mouseDown_ = true;
  held_ = true;
  repaint();
  if (dropdownMenu_) {
    // QMenu::popup does not wait for the menu to close, so the press is ended right after it and
    // no click follows.
    dropdownMenu_->popup(mapToGlobal(QPoint(0, height())));
    // The menu takes over; the press counts as released at once.
    mouseDown_ = false;
    Release();
  }
}

void TGradBtn::mouseReleaseEvent(QMouseEvent* e) {
  // Only a left release that ends a tracked press counts. Releasing outside the face, or after it
  // was released on leaving, just clears the pressed look.
  if (e->button() != Qt::LeftButton || !mouseDown_) return;
  mouseDown_ = false;
  if (held_ && rect().contains(e->position().toPoint())) {
    Click();
  } else {
    Release();
  }
}

void TGradBtn::mouseMoveEvent(QMouseEvent* e) {
  // Moves are followed only during a tracked left press, so leaving the face releases it and
  // coming back presses it again.
  if (!mouseDown_) return;
  const bool inside = rect().contains(e->position().toPoint());
  if (held_ && !inside) Release();
  else if (!held_ && inside) Press();
}

void TGradBtn::enterEvent(QEnterEvent*) {
  emit mouseEnter();
  // The mouse button state is checked so that a press which ended outside the widget does not
  // redraw the face pressed.
  if (mouseDown_ && (QApplication::mouseButtons() & Qt::LeftButton)) Press();
}

void TGradBtn::leaveEvent(QEvent*) {
  emit mouseLeave();
  if (held_) Release();
}

void TGradBtn::keyPressEvent(QKeyEvent* e) {
  // Only Return and Enter click here; every other key goes to QWidget's handler and not to
  // QAbstractButton's.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Click();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TGradBtn::keyReleaseEvent(QKeyEvent* e) { QWidget::keyReleaseEvent(e); }

void TGradBtn::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TGradBtn::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void TGradBtn::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) {
    // Disabling drops any press in progress, so a button that is enabled again is not drawn
    // pressed and gets no click from an old release.
    if (!isEnabled()) {
      held_ = false;
      mouseDown_ = false;
    }
    update();
  }
  QAbstractButton::changeEvent(e);
}

bool TGradBtn::event(QEvent* e) {
  // The shortcut event is handled here and not passed to QAbstractButton, so a disabled button
  // swallows its accelerator and does nothing.
  if (e->type() == QEvent::Shortcut) {
    // The accelerator letter clicks at once.
    if (isEnabled()) Click();
    return true;
  }
  return QAbstractButton::event(e);
}

}  // namespace lq
