#pragma once
// Header label: a one-line heading on a colour gradient, with an optional
// small sub-caption at the right end and an optional picture at the left.
// Used for the name strips of the student window and the headers of the
// teacher window.
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

namespace lq {

class THeadLabel;

// Direction of the label's background gradient.
enum class TGradientStyle { gsNone, gsBottom, gsLeft, gsRight, gsTop };
// Horizontal placement of the heading.
enum class TAlignment { taCenter, taLeft, taRight };
// Placement of the label inside its parent (alNone: where it was put).
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TGlyphMode { gmNormal, gmOverlayed };

enum class TBoundLine { blLeft = 1, blTop = 2, blRight = 4, blBottom = 8 };
using TBoundLines = QFlags<TBoundLine>;

enum class TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = QFlags<TFontStyle>;

// Background of a THeadLabel; every change repaints the label.
class TGradient {
 public:
  explicit TGradient(THeadLabel* owner) : owner_(owner) {}
  TGradient(const TGradient&) = delete;
  TGradient& operator=(const TGradient&) = delete;

  QColor StartColor() const { return startColor_; }
  void SetStartColor(const QColor& c);
  QColor EndColor() const { return endColor_; }
  void SetEndColor(const QColor& c);
  int ColorSteps() const { return colorSteps_; }
  void SetColorSteps(int n);  // a byte: clamped to 0..255
  TGradientStyle Style() const { return style_; }
  void SetStyle(TGradientStyle s);

  // The colour table of the current settings (ColorSteps entries, in
  // stripe order: first entry at the left/top).
  std::vector<QColor> ColorTable() const;

 private:
  THeadLabel* owner_;
  QColor startColor_{128, 128, 128};
  QColor endColor_{192, 192, 192};
  int colorSteps_ = 64;
  TGradientStyle style_ = TGradientStyle::gsLeft;
};

// Small text at the right end of a THeadLabel.
class TSubCaption {
 public:
  explicit TSubCaption(THeadLabel* owner);
  TSubCaption(const TSubCaption&) = delete;
  TSubCaption& operator=(const TSubCaption&) = delete;

  QString Caption() const { return caption_; }
  // A non-empty text makes the heading left-aligned.
  void SetCaption(const QString& s);
  QColor Color() const { return color_; }
  void SetColor(const QColor& c);
  int Size() const { return size_; }
  void SetSize(int pt);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles s);
  int Margin() const { return margin_; }
  void SetMargin(int px);  // a byte: clamped to 0..255
  bool Ellipsis() const { return ellipsis_; }
  // Switching on is ignored while Caption is empty.
  void SetEllipsis(bool on);

  // The text as drawn ("..." appended when Ellipsis is on).
  QString DisplayText() const;

 private:
  THeadLabel* owner_;
  QString caption_;
  QColor color_;
  int size_ = 8;
  TFontStyles style_;
  int margin_ = 8;
  bool ellipsis_ = false;
};

class THeadLabel : public QWidget {
  Q_OBJECT
 public:
  explicit THeadLabel(QWidget* parent = nullptr);
  ~THeadLabel() override;

  QString Caption() const { return caption_; }
  void SetCaption(const QString& s);

  // The heading font is the widget font ("Arial" 10 bold by default).
  QFont Font() const { return font(); }
  void SetFont(const QFont& f);
  QColor FontColor() const { return fontColor_; }
  void SetFontColor(const QColor& c);

  TAlignment Alignment() const { return alignment_; }
  // While a sub-caption text is set only taLeft is accepted.
  void SetAlignment(TAlignment a);

  TGradient& Gradient() { return gradient_; }
  const TGradient& Gradient() const { return gradient_; }
  TSubCaption& SubCaption() { return subCaption_; }
  const TSubCaption& SubCaption() const { return subCaption_; }

  TBoundLines BoundLines() const { return boundLines_; }
  void SetBoundLines(TBoundLines b);
  QColor BoundColor() const { return boundColor_; }
  void SetBoundColor(const QColor& c);

  bool AutoBounds() const { return autoBounds_; }
  // Cannot be switched on while Align is alClient.
  void SetAutoBounds(bool on);
  TAlign Align() const { return align_; }
  // alClient switches AutoBounds off. Aligned labels follow their parent's size.
  void SetAlign(TAlign a);

  int Margin() const { return margin_; }
  void SetMargin(int px);   // a byte: clamped to 0..255
  int Spacing() const { return spacing_; }
  void SetSpacing(int px);  // a byte: clamped to 0..255

  QPixmap Glyph() const { return glyph_; }
  // Without an alpha channel the colour of the bottom-left pixel is transparent.
  void SetGlyph(const QPixmap& p);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int n);  // 1..255
  TGlyphMode GlyphMode() const { return glyphMode_; }
  void SetGlyphMode(TGlyphMode m);

  bool FormMove() const { return formMove_; }
  void SetFormMove(bool on);

  // The heading as painted at the current width ("..." when shortened).
  QString VisibleCaption() const;
  // Whether the sub-caption fits and is painted at the current width.
  bool SubCaptionVisible() const;
  // Size the label would take with AutoBounds.
  QSize AutoSize() const;

  QSize sizeHint() const override;

  // Called by TGradient / TSubCaption after a change.
  void PartChanged(bool affectsSize);

 signals:
  void clicked();
  void doubleClicked();
  void glyphClicked();
  void glyphDoubleClicked();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void AdjustBounds();
  void FollowParent();
  int GlyphFrameWidth() const;   // 0 without a glyph
  int GlyphFrameHeight() const;
  QRect GlyphRect() const;       // where the first frame is drawn
  int TextOffset() const;        // left offset of the heading
  QFont SubFont() const;
  bool OverGlyph(const QPoint& p) const;

  QString caption_;
  QColor fontColor_;
  TAlignment alignment_ = TAlignment::taLeft;
  TGradient gradient_;
  TSubCaption subCaption_;
  TBoundLines boundLines_;
  QColor boundColor_{128, 128, 128};
  bool autoBounds_ = true;
  TAlign align_ = TAlign::alNone;
  int margin_ = 5;
  int spacing_ = 5;
  QPixmap glyph_;
  int numGlyphs_ = 1;
  TGlyphMode glyphMode_ = TGlyphMode::gmNormal;
  bool formMove_ = false;

  bool dragging_ = false;
  QPoint dragStartGlobal_;
  QPoint dragStartWindowPos_;
  QWidget* watchedParent_ = nullptr;
};

}  // namespace lq

Q_DECLARE_OPERATORS_FOR_FLAGS(lq::TBoundLines)
Q_DECLARE_OPERATORS_FOR_FLAGS(lq::TFontStyles)
