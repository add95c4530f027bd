/*
 * Implements the header label and its two parts: TGradient and TSubCaption keep their own settings
 * and report each real change to the owning THeadLabel through PartChanged, which re-sizes when
 * the change affects size and then schedules a repaint. Sizing runs AutoSize, then AdjustBounds,
 * then FollowParent, which places the label in its parent's contents rectangle; an event filter on
 * the parent repeats that placement on every parent resize. Painting goes in layers: gradient
 * stripes, bound lines, the first glyph frame, the heading shortened with dots, and then the
 * right-aligned sub-caption. A left press emits clicked or glyphClicked and, with FormMove, drags
 * the whole window.
 */
#include "widgets/HeadLabel.h"

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lq {

namespace {

// Used for the byte-sized properties: for example 300 becomes 255 and -4 becomes 0.
int ClampByte(int v) { return std::clamp(v, 0, 255); }

const QString kDots = QStringLiteral("...");
// The dots plus a blank are reserved in the width budgets of VisibleCaption and AutoSize, so a
// shortened heading keeps room for its dots.
const QString kDotsBlank = QStringLiteral("... ");

// An empty string measures 0 without building font metrics.
int TextWidth(const QFont& f, const QString& s) { return s.isEmpty() ? 0 : QFontMetrics(f).horizontalAdvance(s); }

}  // namespace

// ---- TGradient ----

void TGradient::SetStartColor(const QColor& c) {
  if (c == startColor_) return;
  startColor_ = c;
  // A colour never changes the size, so the owner only repaints.
  owner_->PartChanged(false);
}

void TGradient::SetEndColor(const QColor& c) {
  if (c == endColor_) return;
  endColor_ = c;
  owner_->PartChanged(false);
}

void TGradient::SetColorSteps(int n) {
  // Zero steps is allowed and makes paintEvent fill the label with StartColor alone.
  n = ClampByte(n);
  if (n == colorSteps_) return;
  colorSteps_ = n;
  owner_->PartChanged(false);
}

void TGradient::SetStyle(TGradientStyle s) {
  if (s == style_) return;
  style_ = s;
  owner_->PartChanged(false);
}

std::vector<QColor> TGradient::ColorTable() const {
  std::vector<QColor> table;
  if (colorSteps_ <= 0) return table;
  // gsRight and gsBottom reverse the colours, so entry 0 always belongs to the left or top stripe;
  // gsNone also lands here, but paintEvent does not ask for a table then.
  const bool forward = style_ == TGradientStyle::gsLeft || style_ == TGradientStyle::gsTop;
  const QColor first = forward ? startColor_ : endColor_;
  const QColor last = forward ? endColor_ : startColor_;
  auto channel = [&](int a, int b, int i) {
    // Truncated linear steps that never reach the last colour: with 128 to 192 over 64 steps,
    // entry 63 is 128 + 64/64*63 = 191.
    return static_cast<int>(std::trunc(a + static_cast<double>(b - a) / colorSteps_ * i));
  };
  table.reserve(static_cast<size_t>(colorSteps_));
  for (int i = 0; i < colorSteps_; ++i)
    table.emplace_back(channel(first.red(), last.red(), i), channel(first.green(), last.green(), i),
                       channel(first.blue(), last.blue(), i));
  return table;
}

// ---- TSubCaption ----

TSubCaption::TSubCaption(THeadLabel* owner)
    : owner_(owner), color_(QApplication::palette().color(QPalette::WindowText)) {}

void TSubCaption::SetCaption(const QString& s) {
  if (s == caption_) return;
  caption_ = s;
  // The caption is stored first, so the owner's SetAlignment, which accepts only taLeft while a
  // sub-caption exists, takes the forced value.
  if (!caption_.isEmpty()) owner_->SetAlignment(TAlignment::taLeft);
  owner_->PartChanged(true);
}

void TSubCaption::SetColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  owner_->PartChanged(false);
}

void TSubCaption::SetSize(int pt) {
  // Zero or negative sizes are ignored and the old size stays.
  if (pt <= 0 || pt == size_) return;
  size_ = pt;
  owner_->PartChanged(true);
}

void TSubCaption::SetStyle(TFontStyles s) {
  if (s == style_) return;
  style_ = s;
  owner_->PartChanged(true);
}

void TSubCaption::SetMargin(int px) {
  px = ClampByte(px);
  if (px == margin_) return;
  margin_ = px;
  owner_->PartChanged(true);
}

void TSubCaption::SetEllipsis(bool on) {
  if (on == ellipsis_) return;
  // Switching off is always accepted; switching on needs a caption to attach the dots to.
  if (on && caption_.isEmpty()) return;
  ellipsis_ = on;
  owner_->PartChanged(true);
}

QString TSubCaption::DisplayText() const {
  if (caption_.isEmpty()) return {};
  return ellipsis_ ? caption_ + kDots : caption_;
}

// ---- THeadLabel ----

THeadLabel::THeadLabel(QWidget* parent)
    : QWidget(parent),
      fontColor_(QApplication::palette().color(QPalette::WindowText)),
      gradient_(this),
      subCaption_(this) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(10);
  f.setBold(true);
  setFont(f);
  // paintEvent covers the whole rectangle with the background layer, so Qt does not need to erase
  // it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (parent) {
    watchedParent_ = parent;
    // The filter lets an aligned label follow each later resize of its parent.
    parent->installEventFilter(this);
  }
  AdjustBounds();
}

THeadLabel::~THeadLabel() = default;

void THeadLabel::PartChanged(bool affectsSize) {
  // The size is adjusted before update(), so the repaint already sees the new geometry.
  if (affectsSize) AdjustBounds();
  update();
}

void THeadLabel::SetCaption(const QString& s) {
  if (s == caption_) return;
  caption_ = s;
  PartChanged(true);
}

void THeadLabel::SetFont(const QFont& f) {
  // No size work is done here: changeEvent handles FontChange.
  setFont(f);  // FontChange re-sizes and repaints
}

void THeadLabel::SetFontColor(const QColor& c) {
  if (c == fontColor_) return;
  fontColor_ = c;
  update();
}

void THeadLabel::SetAlignment(TAlignment a) {
  // Rejection comes before the equality test, so any value other than taLeft is dropped while a
  // sub-caption is set.
  if (!subCaption_.Caption().isEmpty() && a != TAlignment::taLeft) return;
  if (a == alignment_) return;
  alignment_ = a;
  update();
}

void THeadLabel::SetBoundLines(TBoundLines b) {
  if (b == boundLines_) return;
  boundLines_ = b;
  PartChanged(true);
}

void THeadLabel::SetBoundColor(const QColor& c) {
  if (c == boundColor_) return;
  boundColor_ = c;
  update();
}

void THeadLabel::SetAutoBounds(bool on) {
  // alClient takes its geometry from the parent, so auto sizing would fight it.
  if (on && align_ == TAlign::alClient) return;
  if (on == autoBounds_) return;
  autoBounds_ = on;
  PartChanged(true);
}

void THeadLabel::SetAlign(TAlign a) {
  if (a == align_) return;
  align_ = a;
  if (a == TAlign::alClient) autoBounds_ = false;
  // The label snaps into the parent first, and PartChanged then sizes the free dimension.
  FollowParent();
  PartChanged(true);
}

void THeadLabel::SetMargin(int px) {
  px = ClampByte(px);
  if (px == margin_) return;
  margin_ = px;
  PartChanged(true);
}

void THeadLabel::SetSpacing(int px) {
  px = ClampByte(px);
  if (px == spacing_) return;
  spacing_ = px;
  PartChanged(true);
}

void THeadLabel::SetGlyph(const QPixmap& pm) {
  glyph_ = pm;
  if (!glyph_.isNull() && !glyph_.hasAlphaChannel()) {
    // Bitmaps without alpha: the bottom-left pixel's colour is transparent.
    const QImage img = glyph_.toImage();
    const QColor key = img.pixelColor(0, img.height() - 1);
    glyph_.setMask(glyph_.createMaskFromColor(key, Qt::MaskInColor));
  }
  PartChanged(true);
}

void THeadLabel::SetNumGlyphs(int n) {
  n = std::clamp(n, 1, 255);  // 0 frames would divide by zero
  if (n == numGlyphs_) return;
  numGlyphs_ = n;
  PartChanged(true);
}

void THeadLabel::SetGlyphMode(TGlyphMode m) {
  if (m == glyphMode_) return;
  glyphMode_ = m;
  update();
}

void THeadLabel::SetFormMove(bool on) { formMove_ = on; }

// Integer division: a 100-pixel strip holding 3 frames gives frames 33 pixels wide.
int THeadLabel::GlyphFrameWidth() const { return glyph_.isNull() ? 0 : glyph_.width() / numGlyphs_; }
int THeadLabel::GlyphFrameHeight() const { return glyph_.isNull() ? 0 : glyph_.height(); }

QRect THeadLabel::GlyphRect() const {
  const int fw = GlyphFrameWidth(), fh = GlyphFrameHeight();
  if (fw <= 0 || fh <= 0) return {};
  int w = fw, h = fh;
  // Too big for the label: shrink, keeping the proportions.
  const double scale = std::min({1.0, width() > 0 ? static_cast<double>(width()) / fw : 1.0,
                                 height() > 0 ? static_cast<double>(height()) / fh : 1.0});
  if (scale < 1.0) {
    w = std::max(1, static_cast<int>(fw * scale));
    h = std::max(1, static_cast<int>(fh * scale));
  }
  return QRect(margin_, (height() - h) / 2, w, h);
}

int THeadLabel::TextOffset() const {
  // An overlaid glyph leaves the heading at the margin, drawn over the picture.
  if (glyph_.isNull() || glyphMode_ != TGlyphMode::gmNormal) return margin_;
  return margin_ + GlyphRect().width() + spacing_;
}

QFont THeadLabel::SubFont() const {
  QFont f = font();
  f.setPointSize(subCaption_.Size());
  f.setBold(subCaption_.Style().testFlag(TFontStyle::fsBold));
  f.setItalic(subCaption_.Style().testFlag(TFontStyle::fsItalic));
  f.setUnderline(subCaption_.Style().testFlag(TFontStyle::fsUnderline));
  f.setStrikeOut(subCaption_.Style().testFlag(TFontStyle::fsStrikeOut));
  return f;
}

QString THeadLabel::VisibleCaption() const {
  // Width left for the heading: label width minus its left offset, the sub-caption text, the
  // sub-caption margin, and the reserved dots.
  const int avail = width() - TextOffset() - TextWidth(SubFont(), subCaption_.DisplayText()) - subCaption_.Margin() -
                    TextWidth(font(), kDotsBlank);
  if (TextWidth(font(), caption_) <= avail) return caption_;
  QString s = caption_;
  while (!s.isEmpty() && TextWidth(font(), s) > avail) s.chop(1);
  return s + kDots;
}

bool THeadLabel::SubCaptionVisible() const {
  const QString s = subCaption_.DisplayText();
  // Eight pixels of slack: at a width of 100, a 92-pixel sub-caption is hidden.
  return !s.isEmpty() && TextWidth(SubFont(), s) + 8 < width();
}

QSize THeadLabel::AutoSize() const {
  const QFontMetrics fm(font());
  const QString sub = subCaption_.DisplayText();
  int h = fm.height();
  if (!sub.isEmpty()) h = std::max(h, QFontMetrics(SubFont()).height());
  // The unscaled glyph height counts even in overlay mode; each top or bottom line adds one pixel.
  h = std::max(h, GlyphFrameHeight());
  if (boundLines_.testFlag(TBoundLine::blTop)) ++h;
  if (boundLines_.testFlag(TBoundLine::blBottom)) ++h;
  // The unscaled glyph frame width and the spacing are counted even when the glyph is overlaid or
  // absent.
  int w = TextWidth(font(), caption_) + margin_ + GlyphFrameWidth() + spacing_ + TextWidth(SubFont(), sub) +
          subCaption_.Margin() + TextWidth(font(), kDotsBlank);
  if (boundLines_.testFlag(TBoundLine::blLeft)) ++w;
  if (boundLines_.testFlag(TBoundLine::blRight)) ++w;
  return {w, h};
}

QSize THeadLabel::sizeHint() const { return AutoSize(); }

void THeadLabel::AdjustBounds() {
  if (!autoBounds_ || align_ == TAlign::alClient) return;
  const QSize s = AutoSize();
  const bool sideAligned = align_ == TAlign::alLeft || align_ == TAlign::alRight;
  const bool fixedWidth = align_ == TAlign::alTop || align_ == TAlign::alBottom;
  // Top and bottom labels keep the width the parent gives them, and left and right labels keep
  // their height; the other dimension comes from AutoSize.
  const int w = fixedWidth ? width() : s.width();
  const int h = sideAligned ? height() : s.height();
  if (w != width() || h != height()) {
    resize(w, h);
    // Re-placing is needed after a resize: for example, a bottom label's y depends on its height.
    FollowParent();
  }
}

void THeadLabel::FollowParent() {
  QWidget* p = parentWidget();
  if (!p || align_ == TAlign::alNone) return;
  const QRect r = p->contentsRect();
  switch (align_) {
    case TAlign::alTop: setGeometry(r.left(), r.top(), r.width(), height()); break;
    // QRect::bottom() is top + height - 1, hence the +1 so the label ends flush at the edge.
    case TAlign::alBottom: setGeometry(r.left(), r.bottom() + 1 - height(), r.width(), height()); break;
    case TAlign::alLeft: setGeometry(r.left(), r.top(), width(), r.height()); break;
    case TAlign::alRight: setGeometry(r.right() + 1 - width(), r.top(), width(), r.height()); break;
    case TAlign::alClient: setGeometry(r); break;
    case TAlign::alNone: break;
  }
}

bool THeadLabel::eventFilter(QObject* watched, QEvent* e) {
  // The base result is returned, so the parent still receives the event.
  if (watched == watchedParent_ && e->type() == QEvent::Resize) FollowParent();
  return QWidget::eventFilter(watched, e);
}

void THeadLabel::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) {
    AdjustBounds();
    update();
  } else if (e->type() == QEvent::ParentChange) {
    // On reparenting, the filter moves from the old parent to the new one.
    if (watchedParent_) watchedParent_->removeEventFilter(this);
    watchedParent_ = parentWidget();
    if (watchedParent_) watchedParent_->installEventFilter(this);
    FollowParent();
  }
  QWidget::changeEvent(e);
}

void THeadLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int W = width(), H = height();

  // 1. Background.
  const int steps = gradient_.ColorSteps();
  // A flat StartColor fill is used for gsNone or zero steps.
  if (gradient_.Style() == TGradientStyle::gsNone || steps <= 0) {
    p.fillRect(rect(), gradient_.StartColor());
  } else {
    const std::vector<QColor> table = gradient_.ColorTable();
    // gsLeft and gsRight lay vertical stripes along the width; the other styles lay horizontal
    // stripes down the height.
    const bool vertical = gradient_.Style() == TGradientStyle::gsLeft || gradient_.Style() == TGradientStyle::gsRight;
    const int extent = vertical ? W : H;
    for (int i = 0; i < steps; ++i) {
      // Stripe bounds rounded like MulDiv, so the last stripe ends exactly at the edge.
      const int a = static_cast<int>(std::lround(static_cast<double>(i) * extent / steps));
      const int b = static_cast<int>(std::lround(static_cast<double>(i + 1) * extent / steps));
      if (b <= a) continue;
      const QRect r = vertical ? QRect(a, 0, b - a, H) : QRect(0, a, W, b - a);
      p.fillRect(r, table[static_cast<size_t>(i)]);
    }
  }

  // 2. Bound lines.
  if (boundLines_) {
    // Lines are 1 pixel wide and drawn over the background but under the glyph and text.
    if (boundLines_.testFlag(TBoundLine::blLeft)) p.fillRect(QRect(0, 0, 1, H), boundColor_);
    if (boundLines_.testFlag(TBoundLine::blTop)) p.fillRect(QRect(0, 0, W, 1), boundColor_);
    if (boundLines_.testFlag(TBoundLine::blRight)) p.fillRect(QRect(W - 1, 0, 1, H), boundColor_);
    if (boundLines_.testFlag(TBoundLine::blBottom)) p.fillRect(QRect(0, H - 1, W, 1), boundColor_);
  }

  // 3. Picture: the first frame only.
  if (!glyph_.isNull()) {
    const QRect target = GlyphRect();
    if (target.isValid())
      p.drawPixmap(target, glyph_, QRect(0, 0, GlyphFrameWidth(), GlyphFrameHeight()));
  }

  // 4. Heading.
  const int offset = TextOffset();
  const QString heading = VisibleCaption();
  if (!heading.isEmpty()) {
    Qt::Alignment align = Qt::AlignVCenter;
    switch (alignment_) {
      case TAlignment::taLeft: align |= Qt::AlignLeft; break;
      case TAlignment::taCenter: align |= Qt::AlignHCenter; break;
      case TAlignment::taRight: align |= Qt::AlignRight; break;
    }
    p.setFont(font());
    p.setPen(fontColor_);
    // The alignment applies within the space to the right of the offset.
    p.drawText(QRect(offset, 0, std::max(0, W - offset), H), static_cast<int>(align) | Qt::TextSingleLine, heading);
  }

  // 5. Sub-caption, right-aligned before its margin; left out when it does not fit.
  if (SubCaptionVisible()) {
    p.setFont(SubFont());
    p.setPen(subCaption_.Color());
    // The right edge sits the sub-caption margin in from the label's edge; TextDontClip keeps
    // descenders that pass the rectangle.
    p.drawText(QRect(0, 0, std::max(0, W - subCaption_.Margin()), H),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, subCaption_.DisplayText());
  }
}

bool THeadLabel::OverGlyph(const QPoint& pt) const {
  if (glyph_.isNull()) return false;
  // Only x is tested, inclusive at both ends, against the scaled glyph width; any y counts.
  return pt.x() >= margin_ && pt.x() <= margin_ + GlyphRect().width();
}

void THeadLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(e);
    return;
  }
  if (formMove_) {
    dragging_ = true;
    dragStartGlobal_ = e->globalPosition().toPoint();
    // The start points are kept in screen and window coordinates, so moves depend only on the
    // cursor delta.
    dragStartWindowPos_ = window()->pos();
  }
  // The signals fire on press, not on release.
  if (OverGlyph(e->position().toPoint())) emit glyphClicked();
  else emit clicked();
}

void THeadLabel::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_ && (e->buttons() & Qt::LeftButton)) {
    // Example: pressing at (500,300) and moving to (510,305) moves the window by (+10,+5) from
    // where it started.
    window()->move(dragStartWindowPos_ + (e->globalPosition().toPoint() - dragStartGlobal_));
    return;
  }
  QWidget::mouseMoveEvent(e);
}

void THeadLabel::mouseReleaseEvent(QMouseEvent* e) {
  // Only a left release ends the drag, matching the button that started it.
  if (e->button() == Qt::LeftButton) dragging_ = false;
  QWidget::mouseReleaseEvent(e);
}

void THeadLabel::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QWidget::mouseDoubleClickEvent(e);
    return;
  }
  // The glyph or heading split works as it does for single clicks.
  if (OverGlyph(e->position().toPoint())) emit glyphDoubleClicked();
  else emit doubleClicked();
}

}  // namespace lq
