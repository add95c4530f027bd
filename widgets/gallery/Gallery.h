/*
 * Assembles one demonstration window by stacking per-widget sections in a vertical layout, each
 * section a QWidget with its own grid of sample widgets and note labels that state the look each
 * sample is set up to show. The detail helpers do the repeated work: Title and Note make labels,
 * Fixed freezes a widget at its current size, HoldDown fakes a mouse press so a pressed state is
 * visible, and NameStrip configures a gradient header. BuildGallery is the entry point; everything
 * is parented to the widget it returns, so the caller owns the whole tree through that one
 * pointer. The LED section is compiled in only when both LED headers are found.
 */
#pragma once
// Builds a window showing the widgets of widgets/ in their main states, as
// the two programs use them. Shared by the WidgetGallery program and its
// screenshot test.
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include "widgets/AOLButton.h"
#include "widgets/GradBtn.h"
#include "widgets/HeadLabel.h"

#if __has_include("widgets/LEDDisplay.h") && __has_include("widgets/LEDMeter.h")
#include "widgets/LEDDisplay.h"
#include "widgets/LEDMeter.h"
// Defining the macro only inside this branch lets the later #ifdef blocks drop both the LEDs
// function and its call together, so the gallery still builds without those headers.
#define LQ_GALLERY_HAS_LED 1
#endif

namespace lq::gallery {

namespace detail {

// Copies the label's current font before setting bold, so family and size stay at the application
// default.
inline QLabel* Title(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// A grey stylesheet colour sets the notes apart from the samples they describe.
inline QLabel* Note(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setStyleSheet(QStringLiteral("color: #555;"));
  return l;
}

// Being a template, it returns the concrete widget type, so callers can keep calling that type's
// setters. It copies whatever size the widget has at that moment, so it must come after any resize
// or size-changing setter; the grid layout then cannot stretch or shrink the sample.
template <class W>
W* Fixed(W* w) {
  w->setFixedSize(w->size());
  return w;
}

// Holds the left mouse button down on w (no release follows), to show the
// held look.
inline void HoldDown(QWidget* w) {
  // The press lands at the widget's centre, and the same point is passed as both local and scene
  // position; sendEvent delivers it synchronously, so the pressed state exists before the function
  // returns.
  const QPointF local(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent e(QEvent::MouseButtonPress, local, local, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The student's name strip: navy to light blue, 255 steps, fixed size.
inline THeadLabel* NameStrip(QWidget* parent, const QString& caption, int w, int h) {
  auto* l = new THeadLabel(parent);
  // Turned off before resize so the given width and height are the ones Fixed locks; the teacher
  // strip further down leaves this setting alone and its note calls that automatic size.
  l->SetAutoBounds(false);
  l->resize(w, h);
  l->Gradient().SetStartColor(QColor(0, 0, 128));
  l->Gradient().SetEndColor(QColor(149, 202, 255));
  l->Gradient().SetColorSteps(255);
  l->SetFontColor(Qt::white);
  l->SetCaption(caption);
  return Fixed(l);
}

inline QPixmap SampleGlyph() {
  // Two 16 x 16 frames; only the first (a yellow disc on magenta key) shows.
  QPixmap pm(32, 16);
  pm.fill(QColor(255, 0, 255));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::black);
  p.setBrush(QColor(255, 220, 0));
  p.drawEllipse(QRect(1, 1, 13, 13));
  p.setBrush(Qt::red);
  // The red square starts at x 17, in the right-hand 16-pixel frame, which is why callers pair
  // this pixmap with SetNumGlyphs(2).
  p.drawRect(QRect(17, 1, 13, 13));
  p.end();
  return pm;
}

inline QWidget* HeadLabels(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* g = new QGridLayout(box);
  g->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  int r = 0;
  // The title spans both columns; every later row puts a sample in column 0 and its note in column
  // 1, and the r++ inside the note's addWidget moves to the next row only after both cells are
  // filled.
  g->addWidget(Title(QStringLiteral("THeadLabel"), box), r++, 0, 1, 2);

  THeadLabel* ueber = NameStrip(box, QStringLiteral("Klasse 7a  Schuljahr 2026/27"), 360, 22);
  ueber->SubCaption().SetCaption(QStringLiteral("(by)"));
  ueber->SubCaption().SetColor(Qt::white);
  ueber->SubCaption().SetSize(10);
  ueber->SubCaption().SetMargin(5);
  g->addWidget(ueber, r, 0);
  g->addWidget(Note(QStringLiteral("LUeberName: Unterzeile \"(by)\" weiß, Größe 10"), box), r++, 1);

  g->addWidget(NameStrip(box, QStringLiteral("Max Mustermann"), 360, 22), r, 0);
  g->addWidget(Note(QStringLiteral("LName"), box), r++, 1);

  THeadLabel* datei = NameStrip(box, QString(), 360, 22);
  datei->SubCaption().SetCaption(QStringLiteral("Aufgaben-Datei: Bruch.auf"));
  datei->SubCaption().SetColor(Qt::blue);
  datei->SubCaption().SetMargin(5);
  g->addWidget(datei, r, 0);
  g->addWidget(Note(QStringLiteral("LAufgabendatei: Unterzeile blau"), box), r++, 1);

  // Only 230 pixels wide for a long caption, so this row shows the shortened case that its note
  // describes.
  THeadLabel* lang = NameStrip(box, QStringLiteral("Eine viel zu lange Überschrift für diesen Streifen"), 230, 22);
  lang->SubCaption().SetCaption(QStringLiteral("Unterzeile"));
  lang->SubCaption().SetColor(Qt::yellow);
  g->addWidget(lang, r, 0);
  g->addWidget(Note(QStringLiteral("gekürzt mit \"...\""), box), r++, 1);

  // At 70 pixels the strip is meant to show the case where the sub-caption does not fit, as the
  // note says.
  THeadLabel* eng = NameStrip(box, QStringLiteral("Schmal"), 70, 22);
  eng->SubCaption().SetCaption(QStringLiteral("Aufgabendatei:"));
  eng->SubCaption().SetColor(Qt::yellow);
  g->addWidget(eng, r, 0);
  g->addWidget(Note(QStringLiteral("Unterzeile passt nicht: weggelassen"), box), r++, 1);

  // Built without NameStrip so its bounds setting keeps its default; Fixed runs only after the
  // 14-point font and the caption are set, so it freezes the size that results from them.
  auto* lehrer = new THeadLabel(box);
  lehrer->Gradient().SetStartColor(QColor(0, 0, 128));
  lehrer->Gradient().SetEndColor(QColor(149, 202, 255));
  lehrer->Gradient().SetColorSteps(255);
  lehrer->SetFontColor(Qt::white);
  QFont big = lehrer->Font();
  big.setPointSize(14);
  lehrer->SetFont(big);
  lehrer->SetCaption(QStringLiteral("Lehrer-Bereich"));
  g->addWidget(Fixed(lehrer), r, 0);
  g->addWidget(Note(QStringLiteral("automatische Größe"), box), r++, 1);

  // styles and names are parallel arrays read with the same index, one row per entry, four in all.
  const TGradientStyle styles[] = {TGradientStyle::gsTop, TGradientStyle::gsBottom, TGradientStyle::gsRight,
                                   TGradientStyle::gsNone};
  const char* names[] = {"gsTop", "gsBottom", "gsRight", "gsNone"};
  for (int i = 0; i < 4; ++i) {
    auto* l = new THeadLabel(box);
    l->SetAutoBounds(false);
    l->resize(360, 28);
    l->Gradient().SetStartColor(QColor(255, 255, 206));
    l->Gradient().SetEndColor(QColor(150, 120, 60));
    l->Gradient().SetStyle(styles[i]);
    l->SetBoundLines(TBoundLine::blLeft | TBoundLine::blTop | TBoundLine::blRight | TBoundLine::blBottom);
    l->SetBoundColor(QColor(0, 0, 0));
    l->SetCaption(QStringLiteral("Programmierung: Tilko Marrwede"));
    // Index 0 is centred, 1 right-aligned, and 2 and 3 left-aligned.
    l->SetAlignment(i == 0 ? TAlignment::taCenter : (i == 1 ? TAlignment::taRight : TAlignment::taLeft));
    if (i == 2) {
      l->SetGlyph(SampleGlyph());
      l->SetNumGlyphs(2);
    }
    // Index 3 gets the same two-frame glyph as index 2 but in overlaid mode, so the two rows
    // compare the glyph modes.
    if (i == 3) {
      l->SetGlyph(SampleGlyph());
      l->SetNumGlyphs(2);
      l->SetGlyphMode(TGlyphMode::gmOverlayed);
    }
    g->addWidget(Fixed(l), r, 0);
    // The note joins the style name with a suffix for each feature that row turns on, e.g. index 1
    // gives "gsBottom, Randlinien, rechtsbündig".
    QString note = QString::fromLatin1(names[i]) + QStringLiteral(", Randlinien");
    if (i == 0) note += QStringLiteral(", zentriert");
    if (i == 1) note += QStringLiteral(", rechtsbündig");
    if (i == 2) note += QStringLiteral(", Bild");
    if (i == 3) note += QStringLiteral(", Bild überlagert");
    g->addWidget(Note(note, box), r++, 1);
  }
  return box;
}

inline QWidget* AOLButtons(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* g = new QGridLayout(box);
  g->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  g->addWidget(Title(QStringLiteral("TAOLButton"), box), 0, 0, 1, 4);
  const QString captions[] = {QStringLiteral("Ok"), QStringLiteral("Übernehmen"), QStringLiteral("Speichern..."),
                              QStringLiteral("Ok")};
  const QString notes[] = {QStringLiteral("erhaben"), QStringLiteral("gedrückt"), QStringLiteral("gesperrt"),
                           QStringLiteral("andere Farben")};
  for (int i = 0; i < 4; ++i) {
    // Fixed runs straight after construction, so every button keeps its default size. Index 1 is
    // held down, 2 disabled and 3 recoloured green.
    auto* b = Fixed(new TAOLButton(box));
    b->SetCaption(captions[i]);
    if (i == 1) HoldDown(b);
    if (i == 2) b->SetEnabled(false);
    if (i == 3) {
      b->SetColor(QColor(0, 128, 0));
      b->SetRaiseColor(QColor(128, 220, 128));
    }
    g->addWidget(b, 1, i);
    g->addWidget(Note(notes[i], box), 2, i);
  }
  return box;
}

inline QWidget* GradBtns(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* g = new QGridLayout(box);
  g->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  g->addWidget(Title(QStringLiteral("TGradBtn"), box), 0, 0, 1, 6);

  const TGradBtnStyle styles[] = {TGradBtnStyle::gsHorizontal, TGradBtnStyle::gsVertical,
                                  TGradBtnStyle::gsElliptic,   TGradBtnStyle::gsRectangle,
                                  TGradBtnStyle::gsVertCenter, TGradBtnStyle::gsHorizCenter};
  // Indexed in step with styles; the loop fills row 1 with buttons and row 2 with their style
  // names.
  const char* styleNames[] = {"gsHorizontal", "gsVertical", "gsElliptic", "gsRectangle", "gsVertCenter", "gsHorizCenter"};
  for (int i = 0; i < 6; ++i) {
    auto* b = Fixed(new TGradBtn(box));
    b->SetGradientStyle(styles[i]);
    b->SetCaption(QStringLiteral("&Test"));
    // Samples with no focus leave the named button below as the only place a focus frame can show.
    b->setFocusPolicy(Qt::NoFocus);
    g->addWidget(b, 1, i);
    g->addWidget(Note(QString::fromLatin1(styleNames[i]), box), 2, i);
  }

  // BrassedOff is used twice, with two different captions, so the last two buttons share one
  // scheme.
  const TPresets presets[] = {TPresets::GoldCoast, TPresets::LimeBox, TPresets::Aluminum, TPresets::SunRise,
                              TPresets::BrassedOff, TPresets::BrassedOff};
  const QString presetCaptions[] = {QStringLiteral("Gold"), QStringLiteral("Lime"), QStringLiteral("Alu"),
                                    QStringLiteral("Sun"), QStringLiteral("&Namen"), QStringLiteral("&Punkten")};
  for (int i = 0; i < 6; ++i) {
    auto* b = Fixed(new TGradBtn(box));
    b->ApplyScheme(presets[i]);
    b->SetCaption(presetCaptions[i]);
    b->setFocusPolicy(Qt::NoFocus);
    g->addWidget(b, 3, i);
    // The note takes its text from the scheme's name field, not from presetCaptions.
    g->addWidget(Note(QString::fromLatin1(GradBtnScheme(presets[i]).name), box), 4, i);
  }

  auto* held = Fixed(new TGradBtn(box));
  held->SetCaption(QStringLiteral("&Gehalten"));
  held->setFocusPolicy(Qt::NoFocus);
  HoldDown(held);
  g->addWidget(held, 5, 0);
  g->addWidget(Note(QStringLiteral("gehalten (getauscht)"), box), 6, 0);

  auto* disabled = Fixed(new TGradBtn(box));
  disabled->SetCaption(QStringLiteral("&Gesperrt"));
  disabled->setEnabled(false);
  g->addWidget(disabled, 5, 1);
  g->addWidget(Note(QStringLiteral("gesperrt"), box), 6, 1);

  auto* focused = Fixed(new TGradBtn(box));
  // main looks this name up with findChild to focus the button after the window is shown, so
  // renaming it silently drops the focused sample.
  focused->setObjectName(QStringLiteral("FocusedGradBtn"));
  focused->SetCaption(QStringLiteral("&Fokus"));
  g->addWidget(focused, 5, 2);
  g->addWidget(Note(QStringLiteral("mit Fokus"), box), 6, 2);

  auto* menu = new QMenu(box);
  menu->addAction(QStringLiteral("Namen"));
  menu->addAction(QStringLiteral("Punkten"));
  auto* drop = Fixed(new TGradBtn(box));
  drop->SetCaption(QStringLiteral("Menü"));
  drop->SetDropdownMenu(menu);
  drop->setFocusPolicy(Qt::NoFocus);
  g->addWidget(drop, 5, 3);
  g->addWidget(Note(QStringLiteral("Menü"), box), 6, 3);

  auto* left = Fixed(new TGradBtn(box));
  left->SetCaption(QStringLiteral("Links"));
  left->SetJustification(TJustification::jLeft);
  left->SetTextStyle(TTextStyle::tsInset);
  left->SetTextShadeType(TTextShadeType::stHeavy);
  left->setFocusPolicy(Qt::NoFocus);
  g->addWidget(left, 5, 4);
  g->addWidget(Note(QStringLiteral("jLeft, tsInset"), box), 6, 4);

  // Resized to 75 by 40 before Fixed, so this is the one button in the section that does not keep
  // its default size.
  auto* right = new TGradBtn(box);
  right->resize(75, 40);
  right->SetCaption(QStringLiteral("Rechts"));
  right->SetJustification(TJustification::jRight);
  right->SetBtnFrameSize(3);
  right->setFocusPolicy(Qt::NoFocus);
  g->addWidget(Fixed(right), 5, 5);
  g->addWidget(Note(QStringLiteral("jRight, Rahmen 3"), box), 6, 5);
  return box;
}

#ifdef LQ_GALLERY_HAS_LED
inline QWidget* LEDs(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* g = new QGridLayout(box);
  g->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  g->addWidget(Title(QStringLiteral("TLEDDisplay, TLEDMeter"), box), 0, 0, 1, 3);
  // Each display is given its digit count and an explicit size, and its value is set before Fixed
  // locks that size.
  auto* d = new TLEDDisplay(box);
  d->SetNumDigits(4);
  d->resize(97, 36);
  d->SetValue(1234);
  g->addWidget(Fixed(d), 1, 0);
  auto* d2 = new TLEDDisplay(box);
  d2->SetNumDigits(5);
  d2->resize(113, 36);
  d2->SetValue(-42);
  g->addWidget(Fixed(d2), 1, 1);
  int col = 0;
  // Three meters at positions 50, 80 and 95, one per column of row 2, with col advancing after
  // each.
  for (int pos : {50, 80, 95}) {
    auto* m = new TLEDMeter(box);
    m->resize(143, 16);
    m->SetPosition(pos);
    g->addWidget(Fixed(m), 2, col++);
  }
  return box;
}
#endif

}  // namespace detail

// The whole gallery as one top-level widget (not shown yet).
inline QWidget* BuildGallery() {
  // Created without a parent, so it becomes a top-level window and the caller must delete it.
  auto* w = new QWidget;
  w->setWindowTitle(QStringLiteral("Lernquelle Widget-Galerie"));
  auto* v = new QVBoxLayout(w);
  v->addWidget(detail::HeadLabels(w));
  v->addWidget(detail::AOLButtons(w));
  v->addWidget(detail::GradBtns(w));
#ifdef LQ_GALLERY_HAS_LED
  v->addWidget(detail::LEDs(w));
#endif
  // The stretch takes any extra height, so the sections stay packed at the top when the window is
  // taller than needed.
  v->addStretch();
  return w;
}

}  // namespace lq::gallery
