#pragma once
// Gradient button: a focusable push button whose face is a colour gradient
// and whose caption is drawn raised or inset. "&" in the caption marks the
// accelerator letter (Alt+letter clicks the button), "&&" is one "&".
#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <optional>



namespace lq {

enum class TGradBtnStyle { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };
enum class TTextStyle { tsNormal, tsRaised, tsInset };
enum class TTextShadeType { stLight, stHeavy };
enum class TJustification { jLeft, jCenter, jRight };
// Names of the colour schemes a button may be designed with.
enum class TPresets { None, GoldCoast, LimeBox, Aluminum, SunRise, BrassedOff };

// One colour scheme. An empty optional colour means the system's colour
// (button highlight / button shadow).
struct TGradBtnScheme {
  TPresets preset;
  const char* name;
  QColor beginColor, endColor;
  TGradBtnStyle gradientStyle;
  TTextStyle textStyle;
  TTextShadeType textShadeType;
  const char* fontFamily;
  int fontSize;  // points
  bool fontBold;
  QColor fontColor;
  std::optional<QColor> txtHiliteClr, txtShadowClr;
  std::optional<QColor> btnHiliteClr, btnShadowClr;
  QColor disabledColor;
  bool swapColors;
};

// The scheme table, in the order of TPresets.
const TGradBtnScheme& GradBtnScheme(TPresets p);

// Colour step k of n between begin and end: per channel
// begin + k * (end - begin) / n (64-bit product, truncated division),
// lowest 8 bits kept. n = 0 gives the begin colour.
QColor GradBtnMix(const QColor& begin, const QColor& end, int k, int n);

class TGradBtn : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TGradBtn(QWidget* parent = nullptr);
  ~TGradBtn() override;

  QString Caption() const { return text(); }
  void SetCaption(const QString& s);

  // Caption font; its colour is FontColor (black by default).
  QFont Font() const { return font(); }
  void SetFont(const QFont& f);
  QColor FontColor() const { return fontColor_; }
  void SetFontColor(const QColor& c);

  QColor BeginColor() const { return beginColor_; }
  void SetBeginColor(const QColor& c);
  QColor EndColor() const { return endColor_; }
  void SetEndColor(const QColor& c);
  TGradBtnStyle GradientStyle() const { return gradientStyle_; }
  void SetGradientStyle(TGradBtnStyle s);
  bool SwapColors() const { return swapColors_; }
  void SetSwapColors(bool on);

  QColor BtnHiliteClr() const { return btnHiliteClr_; }
  void SetBtnHiliteClr(const QColor& c);
  QColor BtnShadowClr() const { return btnShadowClr_; }
  void SetBtnShadowClr(const QColor& c);
  int BtnFrameSize() const { return btnFrameSize_; }
  // Refused (returns false, frame unchanged) when negative or above
  // width / 2 - 5 or height / 2 - 5.
  bool SetBtnFrameSize(int n);

  TTextStyle TextStyle() const { return textStyle_; }
  void SetTextStyle(TTextStyle s);
  TTextShadeType TextShadeType() const { return textShadeType_; }
  void SetTextShadeType(TTextShadeType t);
  QColor TxtHiliteClr() const { return txtHiliteClr_; }
  void SetTxtHiliteClr(const QColor& c);
  QColor TxtShadowClr() const { return txtShadowClr_; }
  void SetTxtShadowClr(const QColor& c);
  QColor DisabledColor() const { return disabledColor_; }
  void SetDisabledColor(const QColor& c);

  TJustification Justification() const { return justification_; }
  void SetJustification(TJustification j);
  bool ShowFocus() const { return showFocus_; }
  void SetShowFocus(bool on);

  QMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(QMenu* m);  // nullptr: none; the caller keeps ownership

  // Only names the scheme; setting it changes no colours.
  TPresets Presets() const { return presets_; }
  void SetPresets(TPresets p) { presets_ = p; }
  // Gives the button all values of a scheme (what designing it with the
  // scheme does) and sets Presets.
  void ApplyScheme(TPresets p);

  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool on) { setEnabled(on); }

  // Whether the left mouse button holds the button down at the moment.
  bool IsHeld() const { return held_; }

  // Restores the button, repaints, lets pending events run, then emits
  // clicked(). Does nothing while disabled.
  void Click();

  // The face as it is painted now (the off-screen picture).
  QImage RenderFace() const;

  QSize sizeHint() const override;

 signals:
  // clicked() is inherited from QAbstractButton.
  void mouseEnter();
  void mouseLeave();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void PaintGradient(QPainter& p, const QColor& begin, const QColor& end) const;
  void Press();
  void Release();

  QColor fontColor_{0, 0, 0};
  QColor beginColor_{0, 0, 128};
  QColor endColor_{0, 255, 255};
  TGradBtnStyle gradientStyle_ = TGradBtnStyle::gsVertCenter;
  bool swapColors_ = true;
  QColor btnHiliteClr_, btnShadowClr_;
  int btnFrameSize_ = 1;
  TTextStyle textStyle_ = TTextStyle::tsRaised;
  TTextShadeType textShadeType_ = TTextShadeType::stLight;
  QColor txtHiliteClr_, txtShadowClr_;
  QColor disabledColor_{128, 128, 128};
  TJustification justification_ = TJustification::jCenter;
  bool showFocus_ = true;
  QPointer<QMenu> dropdownMenu_;
  TPresets presets_ = TPresets::None;

  bool held_ = false;       // left button holds the button down
  bool mouseDown_ = false;  // left button went down on the button and is not yet released
};

}  // namespace lq
