#include "widgets/AOLButton.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace lq {

TAOLButton::TAOLButton(QWidget* parent) : QAbstractButton(parent) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(8);
  f.setBold(true);
  setFont(f);
  // A graphic control: never takes the focus, so no keyboard clicks either.
  setFocusPolicy(Qt::NoFocus);
  resize(89, 23);
  // Like a freshly placed control, the button shows its name until it gets
  // a caption of its own.
  connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
    if (text().isEmpty() || text() == shownName_) SetCaption(name);
    shownName_ = name;
  });
}

TAOLButton::~TAOLButton() = default;

void TAOLButton::SetCaption(const QString& s) {
  if (s == text()) return;
  setText(s);
  // setText grabs a mnemonic; the caption is drawn literally, so drop it.
  setShortcut(QKeySequence());
  repaint();
}

void TAOLButton::SetColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  repaint();
}

void TAOLButton::SetRaiseColor(const QColor& c) {
  if (c == raiseColor_) return;
  raiseColor_ = c;
  repaint();
}

void TAOLButton::SetFont(const QFont& f) {
  setFont(f);
  update();
}

void TAOLButton::SetFontColor(const QColor& c) {
  if (c == fontColor_) return;
  fontColor_ = c;
  update();
}

QSize TAOLButton::sizeHint() const { return {89, 23}; }

void TAOLButton::Click() {
  repaint();
  if (isEnabled()) click();
}

void TAOLButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  const QFontMetrics fm(font());
  const int tw = fm.horizontalAdvance(text());
  const int th = fm.height();
  int tx = w / 2 - tw / 2;
  int ty = h / 2 - th / 2;

  // Face inside the outer frame.
  p.fillRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)), color_);
  if (pressedLook_) {
    p.fillRect(QRect(1, 1, std::max(0, w - 2), 1), Qt::black);
    tx += 2;
    ty += 2;
  } else {
    p.fillRect(QRect(0, 0, 2, h), raiseColor_);
    p.fillRect(QRect(0, 0, w, 2), raiseColor_);
    p.fillRect(QRect(w - 2, 0, 2, h), Qt::black);
    p.fillRect(QRect(0, h - 2, w, 2), Qt::black);
  }
  if (!text().isEmpty()) {
    // Opaque text on the face colour; clipped inside the frame.
    p.save();
    p.setClipRect(QRect(1, 1, std::max(0, w - 2), std::max(0, h - 2)));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(color_);
    p.setPen(fontColor_);
    p.setFont(font());
    p.drawText(QRect(tx, ty, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
    p.restore();
  }
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(0, 0, w - 1, h - 1));
  if (hasFocus() && w > 8 && h > 8) {
    QPen pen(fontColor_, 1, Qt::DotLine);
    p.setPen(pen);
    p.drawRect(QRect(3, 3, w - 7, h - 7));
  }
}

void TAOLButton::SetTastatur(bool on) {
  setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
  update();
}

void TAOLButton::mousePressEvent(QMouseEvent* e) {
  // Disabled widgets get no mouse events; the check keeps a direct call safe.
  if (e->button() != Qt::LeftButton || !isEnabled()) {
    e->ignore();
    return;
  }
  emit mouseDown(e->button(), e->position().toPoint());
  leftHeld_ = true;
  pressedLook_ = true;
  repaint();
}

void TAOLButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !isEnabled() || !leftHeld_) {
    e->ignore();
    return;
  }
  leftHeld_ = false;
  const QPoint pos = e->position().toPoint();
  emit mouseUp(e->button(), pos);
  const bool inside = rect().contains(pos);
  if (pressedLook_) {
    pressedLook_ = false;
    if (inside) repaint();
  }
  if (inside) Click();
}

void TAOLButton::mouseMoveEvent(QMouseEvent* e) {
  // Leaving while held shows the raised look again; it stays raised.
  if (pressedLook_ && !rect().contains(e->position().toPoint())) {
    pressedLook_ = false;
    repaint();
  }
}

void TAOLButton::leaveEvent(QEvent*) {
  if (pressedLook_) {
    pressedLook_ = false;
    repaint();
  }
}

void TAOLButton::keyPressEvent(QKeyEvent* e) {
  const bool taste = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (taste && focusPolicy() != Qt::NoFocus && (e->modifiers() & ~Qt::KeypadModifier) == 0) {
    if (!e->isAutoRepeat()) Click();
    return;
  }
  QWidget::keyPressEvent(e);
}
void TAOLButton::keyReleaseEvent(QKeyEvent* e) { QWidget::keyReleaseEvent(e); }

bool TAOLButton::event(QEvent* e) {
  if (e->type() == QEvent::EnabledChange && !isEnabled()) {
    leftHeld_ = false;
    pressedLook_ = false;
  }
  return QAbstractButton::event(e);
}

}  // namespace lq
