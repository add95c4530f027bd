#pragma once
// Raised button: a flat coloured face with a light top/left edge and a dark
// bottom/right edge. Not focusable; reacts to the mouse only. A disabled
// button looks the same but ignores presses and clicks.
#include <QAbstractButton>
#include <QColor>
#include <QPoint>
#include <QString>

namespace lq {

class TAOLButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TAOLButton(QWidget* parent = nullptr);
  ~TAOLButton() override;

  // The caption is drawn literally ("&" is no accelerator mark here). While
  // none was set, it follows the object name.
  QString Caption() const { return text(); }
  void SetCaption(const QString& s);

  QColor Color() const { return color_; }
  void SetColor(const QColor& c);
  QColor RaiseColor() const { return raiseColor_; }
  void SetRaiseColor(const QColor& c);

  // Caption font ("Arial" 8 bold by default) and its colour (white).
  QFont Font() const { return font(); }
  void SetFont(const QFont& f);
  QColor FontColor() const { return fontColor_; }
  void SetFontColor(const QColor& c);

  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool on) { setEnabled(on); }

  // A button that takes the focus (Tab) and is clicked with Space or Return;
  // it then shows a dotted frame while focused. Off by default.
  void SetTastatur(bool on);

  // Whether the button is drawn pressed at the moment.
  bool IsDrawnPressed() const { return pressedLook_; }

  // Repaints, then emits clicked() when the button is enabled.
  void Click();

  QSize sizeHint() const override;

 signals:
  // clicked() is inherited from QAbstractButton.
  void mouseDown(Qt::MouseButton button, const QPoint& pos);
  void mouseUp(Qt::MouseButton button, const QPoint& pos);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QColor color_{52, 105, 165};
  QColor raiseColor_{138, 162, 215};
  QColor fontColor_{255, 255, 255};
  QString shownName_;  // object name last taken as caption
  bool pressedLook_ = false;
  bool leftHeld_ = false;
};

}  // namespace lq
