/*
 * Builds and lays out the task panel a student sees: a yellow box holding the task text, an answer
 * field and an OK button. Multiplication, minus and division signs are drawn as separate widgets
 * over blanks in the text. Arithmetic tasks try a fixed list of forms in order of preference, and
 * the first form that fits sets all the geometry; text tasks try point sizes from 14 down to 8 in
 * the same way. Each layout pass ends with StelleOkAuf. ZeigeAntwort later widens the field and
 * pushes the widgets to its right along.
 */
#include "student/AufgabenBild.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Text_qt.h"
#include "student/TaskCheck.h"
#include "widgets/AOLButton.h"

namespace lq {
namespace {

constexpr int kAufgabeLinks = 24;   // left of the task text and of the answer row
constexpr int kSAufgabeLinks = 12;  // left of the yellow box
constexpr int kRand = 12;           // box margin right of its content
constexpr int kKastenRechts = TAufgabenBild::kBreite;  // nothing right of this
constexpr int kKastenUnten = TAufgabenBild::kHoehe - 2;
constexpr int kFrageBreite = 466;      // width a text question is broken to
constexpr int kAntwortzeileMax = 453;  // room for the answer row of a text task
constexpr int kOkBreite = 50;
constexpr int kErgebnisBreiteRechnen = 110;

const QColor kHellgelb(255, 255, 200);

// Converts points to pixels at 96 dpi: 18 pt gives 24 px, and 14 pt gives qRound(18.67) = 19 px.
int Pixel(int pt) { return qRound(pt * 96.0 / 72.0); }

// An invalid colour leaves that part of the palette alone. The background is filled only when a
// colour is given, because a QWidget does not paint its background otherwise.
void Farben(QWidget* w, const QColor& hinten, const QColor& vorn = QColor()) {
  QPalette p = w->palette();
  if (hinten.isValid()) {
    p.setColor(QPalette::Window, hinten);
    w->setAutoFillBackground(true);
  }
  if (vorn.isValid()) {
    p.setColor(QPalette::WindowText, vorn);
    p.setColor(QPalette::Text, vorn);
  }
  w->setPalette(p);
}

int Breite(const QFont& f, const QString& s) { return s.isEmpty() ? 0 : QFontMetrics(f).horizontalAdvance(s); }

// A label is as wide as its caption (0 when empty) and one line high.
void Beschrifte(QLabel* l, const QString& s) {
  l->setText(s);
  l->resize(Breite(l->font(), s), QFontMetrics(l->font()).height());
}

// With no margin, indent or contents margin, a label's top-left corner is where its text starts,
// so the size Beschrifte sets matches the text exactly.
QLabel* Label(QWidget* parent, const char* name, int pt) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setFont(SchuelerSchrift(pt, true));
  l->setMargin(0);
  l->setIndent(0);
  l->setContentsMargins(0, 0, 0, 0);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Farben(l, QColor(), Qt::black);
  return l;
}

int Rechts(const QWidget* w) { return w->x() + w->width(); }
void Links(QWidget* w, int x) { w->move(x, w->y()); }

// A black filled circle: one dot of a multiplication or division sign.
class TKreis : public QWidget {
 public:
  TKreis(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    resize(4, 4);
    // Clicks pass through the dot to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    // The half-pixel inset keeps the antialiased 1-pixel outline inside the widget's bounds.
    p.drawEllipse(QRectF(0.5, 0.5, width() - 1, height() - 1));
  }
};

// The lines a word-wrapping box of the given width shows.
std::vector<QString> Umbrechen(const QString& text, const QFont& font, int breite) {
  std::vector<QString> zeilen;
  QTextLayout layout(text, font);
  QTextOption opt;
  // Allowing breaks anywhere splits a word longer than the width instead of letting it overflow.
  opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(opt);
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(breite);
    zeilen.push_back(text.mid(line.textStart(), line.textLength()));
  }
  layout.endLayout();
  // The blank at which a line was broken does not belong to the shown line.
  for (size_t i = 0; i + 1 < zeilen.size(); ++i) {
    while (zeilen[i].endsWith(QChar(' '))) zeilen[i].chop(1);
  }
  // An empty text still yields one empty line, so callers may always read zeilen[0].
  if (zeilen.empty()) zeilen.emplace_back();
  return zeilen;
}

// Where a long arithmetic task is broken: the longest first line that fits,
// preferably right after a drawn sign or before "+" or ":"; -1 when no first
// line fits.
int Umbruchstelle(const QString& t, const QFont& f, int maxBreite) {
  int beliebig = -1, gut = -1;
  // The scan starts at i = 1, so the first line is never empty, and it stops at the first prefix
  // that is too wide.
  for (int i = 1; i < t.size(); ++i) {
    if (Breite(f, t.left(i)) > maxBreite) break;
    beliebig = i;
    const QChar vor = t[i - 1], nach = t[i];
    // A good break lies after a blank that ends a run of blanks, where a drawn sign sits, or
    // before "+" or ":". The last good break that fits wins; otherwise the longest fitting prefix
    // is used.
    if ((vor == ' ' && nach != ' ') || nach == '+' || nach == ':') gut = i;
  }
  // The result is -1 when even the first character is too wide, or when the text has at most one
  // character.
  return gut > 0 ? gut : beliebig;
}

}  // namespace

QFont SchuelerSchrift(int pt, bool fett) {
  // The size is set in pixels, so the layout does not depend on the screen's dpi.
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(Pixel(pt));
  f.setBold(fett);
  return f;
}

// How an arithmetic task is set: point size, result field beside the task
// or below it, one or two lines of task text.
struct TAufgabenBild::Rechenform {
  int pt;
  bool daneben;
  int zeilen;
};

TAufgabenBild::TAufgabenBild(QWidget* parent) : QWidget(parent) {
  resize(kBreite, kHoehe);
  auto* kasten = new QFrame(this);
  kasten->setObjectName(QStringLiteral("SAufgabe"));
  kasten->setFrameStyle(QFrame::Box | QFrame::Plain);
  kasten->setLineWidth(1);
  Farben(kasten, kHellgelb, Qt::black);
  SAufgabe = kasten;
  // This geometry is only a starting point; every layout pass sets it anew.
  SAufgabe->setGeometry(kSAufgabeLinks, 58, 300, 57);

  LAufgabe = Label(this, "LAufgabe", 18);
  LAufgabe2 = Label(this, "LAufgabe2", 14);
  LAufgabe2->hide();
  LIstGleich = Label(this, "LIstGleich", 18);
  LAntwortL = Label(this, "LAntwortL", 14);
  LAntwortR = Label(this, "LAntwortR", 14);
  LAntwortL->hide();
  LAntwortR->hide();

  EErgebnis = new QLineEdit(this);
  EErgebnis->setObjectName(QStringLiteral("EErgebnis"));
  EErgebnis->setFont(SchuelerSchrift(18, true));
  EErgebnis->setGeometry(260, 68, kErgebnisBreiteRechnen, 37);

  BOk = new TAOLButton(this);
  BOk->setObjectName(QStringLiteral("BOk"));
  BOk->SetCaption(QStringLiteral("Ok"));
  BOk->setGeometry(380, 70, kOkBreite, 33);

  for (auto& k : MalPunkte) k = new TKreis(this, "MalPunkte");
  for (auto& m : MinusStriche) {
    m = Label(this, "MinusStriche", 20);
    Beschrifte(m, QStringLiteral("-"));
    Farben(m, kHellgelb);
  }
  for (auto& paar : GeteiltPunkte)
    for (auto& k : paar) k = new TKreis(this, "GeteiltPunkte");
  // All signs start hidden, and SetzeZeichen shows only those the current task needs.
  VersteckeZeichen();
}

TAufgabenBild::~TAufgabenBild() = default;

void TAufgabenBild::VersteckeZeichen() {
  for (auto* k : MalPunkte) k->hide();
  for (auto* m : MinusStriche) m->hide();
  for (auto& paar : GeteiltPunkte)
    for (auto* k : paar) k->hide();
}

void TAufgabenBild::SetNurLesen(bool nurLesen) {
  nurLesen_ = nurLesen;
  EErgebnis->setReadOnly(nurLesen);
  // Read-only mode also takes the field out of keyboard focus.
  EErgebnis->setFocusPolicy(nurLesen ? Qt::NoFocus : Qt::StrongFocus);
  StelleOkAuf();
}

void TAufgabenBild::SetOkBereit(bool bereit) {
  okBereit_ = bereit;
  StelleOkAuf();
}

// OK is visible only while it is ready and the panel is writable. Both setters and every layout
// pass call this function, so the rule holds after any change.
void TAufgabenBild::StelleOkAuf() { BOk->setVisible(okBereit_ && !nurLesen_); }

void TAufgabenBild::ZeigeAntwort(const std::string& text) {
  const QString s = ToQ(text);
  EErgebnis->setText(s);
  // Room for the whole text where the box allows it: what stands right of
  // the field moves along.
  const int noetig = Breite(EErgebnis->font(), s) + 16;
  // Nothing changes when the text already fits, so the field never shrinks here.
  if (noetig > EErgebnis->width()) {
    std::vector<QWidget*> rechtsDavon;
    int rechtsAussen = Rechts(EErgebnis);
    for (QWidget* w : {static_cast<QWidget*>(LAntwortR), static_cast<QWidget*>(BOk)}) {
      // Only visible widgets that start at or right of the field's right edge move; in arithmetic
      // layouts LAntwortR is hidden and stays put.
      if (w->isHidden() || w->x() < Rechts(EErgebnis)) continue;
      rechtsDavon.push_back(w);
      rechtsAussen = std::max(rechtsAussen, Rechts(w));
    }
    // The growth is capped by the room left before the box margin and is never negative. For
    // example, if 70 more pixels are wanted but only 40 remain before kKastenRechts - kRand, the
    // field grows by 40 and the widgets to its right move 40.
    const int mehr = std::max(0, std::min(noetig - EErgebnis->width(), kKastenRechts - kRand - rechtsAussen));
    EErgebnis->resize(EErgebnis->width() + mehr, EErgebnis->height());
    for (QWidget* w : rechtsDavon) Links(w, w->x() + mehr);
    // The box can only grow here, never shrink.
    const int kastenRechts = std::max(Rechts(SAufgabe), rechtsAussen + mehr + kRand);
    SAufgabe->resize(kastenRechts - SAufgabe->x(), SAufgabe->height());
  }
  // With the cursor at 0, a text longer than the field shows its start.
  EErgebnis->setCursorPosition(0);
}

// ------------------------------------------------------------ arithmetic

void TAufgabenBild::ZeigeRechenaufgabe(const std::string& aufgabe) {
  // The forms run in order of preference. First the field sits beside the text at 18 to 12 pt,
  // then below it at 16 to 8 pt on one line, then below it at 14 to 8 pt on two lines.
  static const Rechenform kFormen[] = {
      {18, true, 1}, {16, true, 1}, {14, true, 1},  {12, true, 1},  {16, false, 1}, {14, false, 1},
      {12, false, 1}, {11, false, 1}, {10, false, 1}, {14, false, 2}, {12, false, 2}, {11, false, 2},
      {10, false, 2}, {9, false, 2},  {8, false, 2}};
  LAntwortL->hide();
  LAntwortR->hide();
  LIstGleich->show();
  for (const auto& form : kFormen)
    if (VersucheRechenlayout(aufgabe, form)) return;
  // Longer than any line the editor accepts: the smallest form, cut off at
  // the box.
  VersucheRechenlayout(aufgabe, Rechenform{8, false, 2});
}

bool TAufgabenBild::VersucheRechenlayout(const std::string& aufgabe, const Rechenform& form) {
  // z.text is the text the labels show. Each entry in z.stellen is a sign, and the length of its
  // links part serves as the sign's character index in that text.
  const Zeichenlayout z = SchulzeichenSetzen(aufgabe);
  const QString text = ToQ(z.text);
  const QFont schrift = SchuelerSchrift(form.pt, true);
  const int px = Pixel(form.pt);
  // At 12 pt, px = 16 and f = 0.667; every design length below is multiplied by f.
  const double f = px / 24.0;  // scale against the 18-point design
  const QFontMetrics fm(schrift);
  LAufgabe->setFont(schrift);
  LIstGleich->setFont(schrift);
  // A field beside the text keeps at least 12 pt, and a field below it uses at most 14 pt.
  const int feldPt = form.daneben ? std::max(form.pt, 12) : std::min(form.pt, 14);
  EErgebnis->setFont(SchuelerSchrift(feldPt, true));
  BOk->SetFont(SchuelerSchrift(form.daneben ? std::max(8, qRound(12 * f)) : std::min(12, feldPt), true));
  const int gleich = Breite(schrift, QStringLiteral(" = "));
  // At 12 pt the field is qRound(110 × 0.667) = 73 px wide; it is never narrower than 70.
  const int feldBreite = std::max(70, qRound(kErgebnisBreiteRechnen * f));
  const int maxZeile = kKastenRechts - kRand - kAufgabeLinks;

  int umbruch = static_cast<int>(text.size());
  if (form.zeilen == 2) {
    umbruch = Umbruchstelle(text, schrift, maxZeile);
    // If no break fits, the two-line form is refused, and a break at 0 is refused too.
    if (umbruch <= 0) return false;
  }
  const QString zeile1 = text.left(umbruch), zeile2 = text.mid(umbruch);
  std::array<int, 2> oben{};
  int kastenOben = 58, kastenUnten = 115, feldOben = 0, feldHoehe = 0;
  if (form.daneben) {
    // This centres a smaller text on the 18-pt line; at 12 pt the text top is 72 + (24 - 16) / 2 =
    // 76.
    oben[0] = 72 + (24 - px) / 2;
    feldHoehe = qRound(37 * f);
    feldOben = oben[0] - qRound(4 * f);
    // The whole row of text, " = ", field, gap, OK and margin must end inside the panel.
    if (kAufgabeLinks + Breite(schrift, zeile1) + gleich + feldBreite + 10 + kOkBreite + kRand > kKastenRechts)
      return false;
  } else {
    const int zeilenHoehe = fm.height();
    oben = {52, 52 + zeilenHoehe};
    feldOben = 52 + form.zeilen * zeilenHoehe + 4;
    feldHoehe = QFontMetrics(EErgebnis->font()).height() + 8;
    kastenOben = 46;
    kastenUnten = feldOben + feldHoehe + 6;
    const QString letzte = form.zeilen == 2 ? zeile2 : zeile1;
    // Both lines must fit, the last one together with " = ", and the box must end above
    // kKastenUnten.
    if (Breite(schrift, zeile1) > maxZeile || Breite(schrift, letzte) + gleich > maxZeile ||
        kastenUnten > kKastenUnten)
      return false;
  }

  // Geometry changes only after every check has passed. The fonts set above are simply overwritten
  // by the next form tried.
  groesse_ = form.pt;
  zeilen_ = form.zeilen;
  Beschrifte(LAufgabe, zeile1);
  LAufgabe->move(kAufgabeLinks, oben[0]);
  QLabel* letzte = LAufgabe;
  if (form.zeilen == 2) {
    LAufgabe2->setFont(schrift);
    Beschrifte(LAufgabe2, zeile2);
    LAufgabe2->move(kAufgabeLinks, oben[1]);
    LAufgabe2->show();
    letzte = LAufgabe2;
  } else {
    LAufgabe2->hide();
  }
  Beschrifte(LIstGleich, QStringLiteral(" = "));
  // " = " follows the last text line, at that line's top.
  LIstGleich->move(Rechts(letzte), letzte->y());
  const int feldLinks = form.daneben ? Rechts(LIstGleich) : kAufgabeLinks;
  EErgebnis->setGeometry(feldLinks, feldOben, feldBreite, feldHoehe);
  BOk->setGeometry(Rechts(EErgebnis) + 10, feldOben + 2, kOkBreite, feldHoehe - 4);
  // The box reaches the rightmost of the button, the text and " = ", plus the margin.
  const int inhaltRechts = std::max({Rechts(BOk), Rechts(LAufgabe), Rechts(LIstGleich)});
  SAufgabe->setGeometry(kSAufgabeLinks, kastenOben, inhaltRechts - kSAufgabeLinks + kRand,
                        kastenUnten - kastenOben);
  // The signs are placed last, after LAufgabe carries the final font their x positions are
  // measured with.
  SetzeZeichen(aufgabe, px, umbruch, oben);
  StelleOkAuf();
  return true;
}

// Places the drawn signs over the blanks left for them in the task text.
void TAufgabenBild::SetzeZeichen(const std::string& aufgabe, int px, int umbruch, const std::array<int, 2>& zeileOben) {
  // All signs are hidden first, so signs from an earlier task do not stay on screen.
  VersteckeZeichen();
  const Zeichenlayout z = SchulzeichenSetzen(aufgabe);
  const QString text = ToQ(z.text);
  const QFont schrift = LAufgabe->font();
  const double f = px / 24.0;
  // Dots are 4 px at 18 pt and never smaller than 3 px.
  const int punkt = std::max(3, qRound(4 * f));
  size_t mal = 0, minus = 0, geteilt = 0;
  // The signs were created after the text, so they lie over it.
  auto zeige = [](QWidget* w, int x, int y) {
    w->move(x, y);
    w->show();
  };
  for (const auto& s : z.stellen) {
    const int p = static_cast<int>(s.links.size());
    // Signs before the break belong to the first line; each x is measured from the start of its
    // own line.
    const int zeile = p < umbruch ? 0 : 1;
    const int anfang = zeile == 0 ? 0 : umbruch;
    const int rechts = kAufgabeLinks + Breite(schrift, text.mid(anfang, p - anfang));
    const int oben = zeileOben[zeile];
    switch (s.art) {
      case Schulzeichen::Mal:
        MalPunkte[mal]->resize(punkt, punkt);
        zeige(MalPunkte[mal++], rechts + qRound(4 * f), oben + qRound(12 * f));
        break;
      case Schulzeichen::Minus: {
        QLabel* m = MinusStriche[minus++];
        m->setFont(SchuelerSchrift(std::max(8, qRound(20 * f)), true));
        Beschrifte(m, QStringLiteral("-"));
        // A minus at the very start of the text sits at the text edge; any other minus sits 2
        // scaled pixels further right.
        zeige(m, s.amAnfang ? rechts : rechts + qRound(2 * f), oben - qRound(3 * f));
        break;
      }
      case Schulzeichen::Geteilt:
        for (int i = 0; i < 2; ++i) {
          GeteiltPunkte[geteilt][i]->resize(punkt, punkt);
          // The two dots of a division sign are stacked 8 and 16 scaled pixels below the line top.
          zeige(GeteiltPunkte[geteilt][i], rechts + qRound(4 * f), oben + qRound((8 + 8 * i) * f));
        }
        ++geteilt;
        break;
    }
  }
}

// ------------------------------------------------------------ text tasks

void TAufgabenBild::ZeigeTextaufgabe(const std::string& zeile) {
  // Text tasks draw no signs and no " = ".
  VersteckeZeichen();
  LIstGleich->hide();
  for (int pt : {14, 12, 11, 10, 9, 8})
    if (VersucheTextlayout(zeile, pt, false)) return;
  // The forced pass accepts any number of question lines and shortens the answer sentence; only
  // the first two question lines are shown.
  VersucheTextlayout(zeile, 8, true);
}

bool TAufgabenBild::VersucheTextlayout(const std::string& zeile, int pt, bool erzwingen) {
  const TextAufgabe t = ZerlegeTextaufgabe(zeile);
  const QFont schrift = SchuelerSchrift(pt, true);
  // At 11 pt, f = 0.786.
  const double f = pt / 14.0;  // scale against the 14-point design
  const auto zeilen = Umbrechen(ToQ(t.Frage), schrift, kFrageBreite - 8);
  QString links = ToQ(t.AntwortL), rechts = ToQ(t.AntwortR);
  // This is positive when left text + 30 + right text + OK exceed 453. For example, l = 200 and r
  // = 200 give 200 + 30 + 200 + 50 - 453 = 27, so the form is refused.
  const int zuBreit = Breite(schrift, links) + 30 + Breite(schrift, rechts) + kOkBreite - kAntwortzeileMax;
  if (!erzwingen && (zeilen.size() > 2 || zuBreit > 0)) return false;
  if (zuBreit > 0) {
    // Too long for any font: the sentence around the field is shortened.
    const QFontMetrics fm(schrift);
    // Each side gets (453 - 30 - 50) / 2 = 186 px. The left text loses its start and the right
    // text its end, so the words next to the field remain.
    const int platz = (kAntwortzeileMax - 30 - kOkBreite) / 2;
    links = fm.elidedText(links, Qt::ElideLeft, platz);
    rechts = fm.elidedText(rechts, Qt::ElideRight, platz);
  }
  const int l = Breite(schrift, links), r = Breite(schrift, rechts);

  groesse_ = pt;
  // Three or more lines count as two, and only the first two are shown.
  zeilen_ = zeilen.size() < 2 ? 1 : 2;
  for (QLabel* lab : {LAufgabe, LAufgabe2, LAntwortL, LAntwortR}) lab->setFont(schrift);
  EErgebnis->setFont(schrift);
  BOk->SetFont(SchuelerSchrift(std::max(8, qRound(11 * f)), true));
  Beschrifte(LAufgabe, zeilen[0]);
  LAufgabe->move(kAufgabeLinks, zeilen_ == 1 ? 55 : 49);
  int breite = LAufgabe->width();
  int okOben = 93;
  if (zeilen_ == 1) {
    LAufgabe2->hide();
  } else {
    Beschrifte(LAufgabe2, zeilen[1]);
    LAufgabe2->move(kAufgabeLinks, 73);
    LAufgabe2->show();
    okOben = 99;
    breite = std::max(breite, LAufgabe2->width());
  }
  const int okHoehe = qRound(24 * f);
  // The button and field keep their x positions for now; they are placed horizontally once the
  // field width is known.
  BOk->setGeometry(BOk->x(), okOben, kOkBreite, okHoehe);
  EErgebnis->setGeometry(EErgebnis->x(), okOben - 2, EErgebnis->width(), okHoehe + 4);
  Beschrifte(LAntwortL, links);
  Beschrifte(LAntwortR, rechts);
  LAntwortL->move(kAufgabeLinks, okOben);
  LAntwortR->move(LAntwortR->x(), okOben);
  LAntwortL->show();
  LAntwortR->show();

  int breiteste = 0;
  for (int i = 0; i < t.LoesungenAnzahl; ++i) breiteste = std::max(breiteste, Breite(schrift, ToQ(t.Loesungen[i])));
  // The field fits the widest listed solution plus 55 px, with at least 30 px and no more than the
  // remaining room. For example, breiteste 60, l 150 and r 100 give min(115, 453 - 150 - 100 - 50
  // = 153) = 115.
  const int feld = std::max(30, std::min(breiteste + 55, kAntwortzeileMax - l - r - kOkBreite));
  EErgebnis->setGeometry(Rechts(LAntwortL), EErgebnis->y(), feld, EErgebnis->height());
  // The widgets are chained left to right: left text, field, right text, then OK 10 px further.
  Links(LAntwortR, Rechts(EErgebnis));
  Links(BOk, Rechts(LAntwortR) + 10);
  breite = std::max(breite, l + feld + r + kOkBreite + 10);
  // The box is 82 high from y 46 and never reaches past kKastenRechts.
  SAufgabe->setGeometry(kSAufgabeLinks, 46, std::min(kAufgabeLinks + breite + kRand, kKastenRechts) - kSAufgabeLinks,
                        82);
  StelleOkAuf();
  return true;
}

}  // namespace lq
