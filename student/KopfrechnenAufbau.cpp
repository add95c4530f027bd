// The student window's layout: every panel and control with the position,
// size, font and colour of the window design.
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "common/Text.h"
#include "common/Text_qt.h"
#include "student/AufgabenBild.h"
#include "student/Fensterteile.h"
#include "student/Kopfrechnen.h"
#include "student/Smileys.h"
#include "student/Tacho.h"
#include "widgets/AOLButton.h"
#include "widgets/HeadLabel.h"
#include "widgets/LEDDisplay.h"
#include "widgets/LEDMeter.h"
#include "widgets/PlayWav.h"
#include "widgets/Tastatur.h"

namespace lq {

namespace {

using fenster::Beschrifte;
using fenster::Farben;
using fenster::Schrift;

constexpr int kFensterBreite = 680;
constexpr int kFensterHoehe = 420;
// Shared colours: navy for the header strip, head texts and standings panel, light blue as the end
// of the header gradient, and the pale blue-grey as the face of the task, password and name-entry
// panels.
const QColor kNavy(0, 0, 128);
const QColor kHellblau(149, 202, 255);
const QColor kAufgabenFlaeche(214, 226, 242);
const QColor kHellgelb(255, 255, 200);

// The window face colour of the desktop, which the gauge is drawn on too.
QColor Flaeche() { return QApplication::palette().color(QPalette::Active, QPalette::Window); }

// Builds a raised one-pixel panel at r in parent coordinates with background hinten. Qt's
// parent-child ownership deletes it with parent, so callers never free it.
QFrame* Panel(QWidget* parent, const QRect& r, const QColor& hinten) {
  auto* f = new QFrame(parent);
  f->setGeometry(r);
  f->setFrameStyle(QFrame::Panel | QFrame::Raised);
  f->setLineWidth(1);
  Farben(f, hinten);
  return f;
}

// Builds a plain-text label with no margin, indent or contents margin, aligned top-left, so
// move(x, y) puts the text's top-left corner at x, y. Farben gets an invalid QColor as background
// and farbe as text colour, and the caption is set last through Beschrifte.
QLabel* Label(QWidget* parent, const QString& s, const QFont& f, const QColor& farbe, int x, int y) {
  auto* l = new QLabel(parent);
  l->setFont(f);
  l->setMargin(0);
  l->setIndent(0);
  l->setContentsMargins(0, 0, 0, 0);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Farben(l, QColor(), farbe);
  l->move(x, y);
  Beschrifte(l, s);
  return l;
}

// Gives the right edge in parent coordinates, used to chain controls left to right. A label at x 8
// and 150 wide gives 158, so the display placed 6 pixels after it starts at 164.
int Rechts(const QWidget* w) { return w->x() + w->width(); }


}  // namespace

// Builds only the first stage: window settings, sound player, timer, the name header, the
// name-entry panel and the quit button. The task, standings, password and result panels come later
// from BaueRest.
void TFKopfrechnen::BaueFenster() {
  setWindowTitle(QStringLiteral(" Programm LERNQUELLE"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kFensterBreite, kFensterHoehe);
  setFont(Schrift(8));
  Farben(this, Flaeche(), Qt::black);

  PlayWav = new TPlayWav(this);
  Timer1 = new QTimer(this);
  // One timeout every 100 ms gives one tenth of a second, the unit in which the run counts time.
  // The precise timer type keeps the intervals close to that.
  Timer1->setInterval(100);
  Timer1->setTimerType(Qt::PreciseTimer);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  // What the name choice shows; the rest follows in BaueRest.
  BauePName();
  BauePNamenEingeben();

  Bende = new QPushButton(QStringLiteral("Programm Beenden"), this);
  Bende->setFont(Schrift(9, true));
  Bende->setGeometry(526, 374, 146, 32);
  connect(Bende, &QPushButton::clicked, this, [this] { BendeClick(); });
  // BWeiter already exists here because BauePName created it above. BNaechste does not exist yet,
  // so its Alt+N is added in BaueRest.
  AltTaste(Qt::Key_W, BWeiter);
  AltTaste(Qt::Key_B, Bende);
  // Names only the controls that exist so far, because the table skips null pointers. BaueRest
  // calls it again after the remaining panels are built.
  BenenneSteuerelemente();

  // Centres the fixed-size window on the primary screen's available area. Example: a 1920×1040
  // area has centre (960, 520), so the top-left goes to (620, 310). Without a primary screen the
  // window keeps Qt's default position.
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - QPoint(kFensterBreite / 2, kFensterHoehe / 2));
}

// Alt+letter for a button; the captions stay as they are.
void TFKopfrechnen::AltTaste(int taste, QPushButton* knopf) {
  // The shortcut is a child of the window. Using knopf as the connection's context drops the
  // connection when the button is deleted.
  auto* s = new QShortcut(QKeySequence(Qt::ALT | taste), this);
  connect(s, &QShortcut::activated, knopf, [knopf] {
    // Hidden or disabled buttons ignore the key, so Alt+W does nothing while the name row is
    // hidden.
    if (knopf->isVisible() && knopf->isEnabled()) knopf->click();
  });
}

void TFKopfrechnen::BaueRest() {
  // The flag makes every later call return at once, so the panels and shortcuts are never created
  // twice.
  if (restGebaut_) return;
  restGebaut_ = true;
  BauePAufgabe();
  BauePStandings();
  BauePKennwort();
  BauePEndergebnis();
  AltTaste(Qt::Key_N, BNaechste);
  BenenneSteuerelemente();
  // Stacking and Tab order as if everything had been built at once:
  // the name entry and "Programm Beenden" come after the later panels.
  PNamenEingeben->raise();
  PEndergebnis->raise();
  Bende->raise();
  // Tab chain: password "Weiter", then the name field, then "Programm Beenden".
  QWidget::setTabOrder(BKennwortWeiter, EName);
  QWidget::setTabOrder(EName, Bende);
  // ZeigeStartRest is called only when gestartet_ is already set at the time the rest gets built.
  if (gestartet_) ZeigeStartRest();
}

// Every control can be found by its name of the window description.
void TFKopfrechnen::BenenneSteuerelemente() {
  // Pairs each member pointer with its object name. Members not yet built are still null on the
  // first call and are skipped, so a second call only adds names.
  const std::pair<QObject*, const char*> namen[] = {
      {PName, "PName"}, {LUeberName, "LUeberName"}, {LName, "LName"}, {LAufgabendatei, "LAufgabendatei"},
      {CBNamen, "CBNamen"}, {BWeiter, "BWeiter"}, {Bende, "Bende"}, {PAufgabe, "PAufgabe"},
      {LUeberL, "LUeberL"}, {ISmile1, "ISmile1"}, {ISmile2, "ISmile2"}, {LFalsch, "LFalsch"},
      {LAbgelaufen, "LAbgelaufen"}, {PZeit, "PZeit"}, {LZeit1, "LZeit1"}, {LZeit2, "LZeit2"},
      {LEDMeter, "LEDMeter"}, {BNaechste, "BNaechste"}, {PStandings, "PStandings"}, {LAnhieb, "LAnhieb"},
      {LEDDisplay2, "LEDDisplay2"}, {LGesamt, "LGesamt"}, {LEDDisplay1, "LEDDisplay1"}, {PKennwort, "PKennwort"},
      {Label2, "Label2"}, {EKennwort, "EKennwort"}, {BKennwortWeiter, "BKennwortWeiter"},
      {PNamenEingeben, "PNamenEingeben"}, {EName, "EName"}, {PEndergebnis, "PEndergebnis"},
      {Label10, "Label10"}, {ITacho, "ITacho"}, {PlayWav, "PlayWav"}, {Timer1, "Timer1"}};
  for (const auto& [o, n] : namen)
    if (o) o->setObjectName(QString::fromLatin1(n));
}

void TFKopfrechnen::BauePName() {
  PName = new QFrame(this);
  // Navy strip across the full width. Its height of 86 holds three heads stacked at y 0, 26 and 60
  // (26 + 34 + 26).
  PName->setGeometry(0, 0, kFensterBreite, 86);
  Farben(PName, kNavy);

  // Makes a full-width head with a left-to-right gradient from navy to light blue and a bold white
  // font. Auto bounds are off so the geometry given here stays.
  auto kopf = [this](int y, int h, int pt) {
    auto* l = new THeadLabel(PName);
    l->SetAutoBounds(false);
    l->setGeometry(0, y, kFensterBreite, h);
    l->Gradient().SetStartColor(kNavy);
    l->Gradient().SetEndColor(kHellblau);
    l->Gradient().SetColorSteps(255);
    l->Gradient().SetStyle(TGradientStyle::gsLeft);
    l->SetFont(Schrift(pt, true));
    l->SetFontColor(Qt::white);
    return l;
  };
  LUeberName = kopf(0, 26, 12);
  LUeberName->SubCaption().SetCaption(QStringLiteral("(by)"));
  LUeberName->SubCaption().SetColor(Qt::white);
  LUeberName->SubCaption().SetSize(10);
  LUeberName->SubCaption().SetMargin(5);
  LName = kopf(26, 34, 16);
  LAufgabendatei = kopf(60, 26, 10);
  LAufgabendatei->SubCaption().SetCaption(QStringLiteral("Aufgabendatei:"));
  LAufgabendatei->SubCaption().SetColor(Qt::blue);
  LAufgabendatei->SubCaption().SetMargin(5);

  CBNamen = new QComboBox(PName);
  CBNamen->setEditable(true);
  // NoInsert keeps typed text out of the list. The prompt is only edit text, not an item.
  CBNamen->setInsertPolicy(QComboBox::NoInsert);
  CBNamen->setMaxVisibleItems(15);
  CBNamen->setFont(Schrift(11, true));
  CBNamen->setGeometry(110, 29, 360, 28);
  CBNamen->setEditText(ToQ(W("Bitte Deinen Namen  auswählen")));
  CBNamen->hide();
  // activated fires only on a choice from the list and textEdited only on typing, so the prompt
  // set by setEditText above does not reach CBNamenChange.
  connect(CBNamen, &QComboBox::activated, this, [this](int) { CBNamenChange(); });
  // A long name is shown from its start, not scrolled to its end.
  connect(CBNamen, &QComboBox::currentIndexChanged, this, [this](int) { CBNamen->lineEdit()->setCursorPosition(0); });
  // The window filters the events of both the inner line edit and the combo box itself.
  CBNamen->lineEdit()->installEventFilter(this);
  CBNamen->installEventFilter(this);
  connect(CBNamen->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { CBNamenChange(); });

  BWeiter = new QPushButton(QStringLiteral("Weiter"), PName);
  BWeiter->setFont(Schrift(10, true));
  BWeiter->setGeometry(480, 29, 90, 28);
  HelleFokusfarbe(BWeiter);
  BWeiter->hide();
  connect(BWeiter, &QPushButton::clicked, this, [this] { BWeiterClick(); });
}

void TFKopfrechnen::BauePAufgabe() {
  // Lies between the header ending at 86 and the bottom row at 366. PEndergebnis later uses the
  // same rectangle.
  PAufgabe = Panel(this, QRect(8, 94, 664, 266), kAufgabenFlaeche);
  PAufgabe->hide();

  LUeberL = Label(PAufgabe, QString(), Schrift(12, true), kNavy, 12, 12);

  // The task itself: text, signs, answer field and Ok.
  Aufgabenbild = new TAufgabenBild(PAufgabe);
  Aufgabenbild->move(0, 0);
  EErgebnis = Aufgabenbild->Ergebnisfeld();
  EErgebnis->installEventFilter(this);
  // Unlike textEdited, textChanged also fires when code sets the field's text.
  connect(EErgebnis, &QLineEdit::textChanged, this, [this](const QString&) { EErgebnisChange(); });
  BOk = Aufgabenbild->OkKnopf();
  connect(BOk, &TAOLButton::clicked, this, [this] { BOkClick(); });

  // White text on a dark red face. LFalsch at y 140 and LAbgelaufen at y 174 sit above BNaechste
  // at y 214.
  LFalsch = Label(PAufgabe, QString(), Schrift(12, true), Qt::white, 12, 140);
  Farben(LFalsch, QColor(200, 0, 0));
  LFalsch->hide();
  LAbgelaufen = Label(PAufgabe, ToQ(W("Die Zeit ist leider abgelaufen!")), Schrift(12, true),
                      QColor(255, 0, 0), 12, 174);
  LAbgelaufen->hide();

  BauePZeit();

  // Both smileys share the spot 535, 40, inside PZeit's area. Being created after PZeit, they
  // stack above it.
  ISmile1 = new QLabel(PAufgabe);
  ISmile1->setGeometry(535, 40, SmileyBreite, SmileyHoehe);
  ISmile1->hide();
  ISmile2 = new QLabel(PAufgabe);
  ISmile2->setGeometry(535, 40, SmileyBreite, SmileyHoehe);
  ISmile2->hide();

  BNaechste = new QPushButton(ToQ(W("Nächste Aufgabe")), PAufgabe);
  BNaechste->setFont(Schrift(10));
  BNaechste->setGeometry(12, 214, 200, 34);
  connect(BNaechste, &QPushButton::clicked, this, [this] { BNaechsteClick(); });
}

// The time meter right of the task.
void TFKopfrechnen::BauePZeit() {
  PZeit = new QFrame(PAufgabe);
  // Sunken frame at the right of the task panel, spanning x 532 to 654 of its 664 pixels.
  PZeit->setGeometry(532, 8, 122, 246);
  PZeit->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  LZeit1 = Label(PZeit, QStringLiteral("Zeit:"), Schrift(11, true), kNavy, 10, 10);
  LZeit2 = Label(PZeit, QStringLiteral("0 s"), Schrift(11, true), kNavy, 54, 10);
  LEDMeter = new TLEDMeter(PZeit);
  // Height 182 (30 × 6 + 2) for the 30 digits set next.
  LEDMeter->setGeometry(46, 40, 30, 30 * 6 + 2);
  LEDMeter->SetNumDigits(30);
  LEDMeter->SetDirection(TMeterDirection::mdUp);
  LEDMeter->SetMin(0);
}

void TFKopfrechnen::BauePStandings() {
  // Starts 500 wide; the width is recomputed at the end once the texts have placed the displays.
  PStandings = Panel(this, QRect(8, 366, 500, 48), kNavy);
  PStandings->hide();
  LAnhieb = Label(PStandings, QStringLiteral("Auf Anhieb richtige Aufgaben:"), Schrift(8, true), Qt::white, 8, 16);
  LEDDisplay2 = new TLEDDisplay(PStandings);
  LEDDisplay2->SetNumDigits(2);
  LEDDisplay2->SetDigitHeight(24);
  LEDDisplay2->SetDigitWidth(16);
  LEDDisplay2->SetColorLED(QColor(0, 255, 255));
  // LEDDisplay2 starts 6 pixels right of its label, LGesamt 12 pixels after it, and LEDDisplay1 6
  // pixels after that, so every x follows the measured caption widths.
  LEDDisplay2->setGeometry(Rechts(LAnhieb) + 6, 7, 50, 34);
  LGesamt = Label(PStandings, QStringLiteral("Gesamtpunktzahl:"), Schrift(8, true), Qt::white,
                  Rechts(LEDDisplay2) + 12, 16);
  LEDDisplay1 = new TLEDDisplay(PStandings);
  LEDDisplay1->SetNumDigits(4);
  LEDDisplay1->SetDigitHeight(24);
  LEDDisplay1->SetDigitWidth(16);
  LEDDisplay1->setGeometry(Rechts(LGesamt) + 6, 7, 97, 34);
  // Room for the five-digit display as well, left of "Programm Beenden".
  PStandings->resize(std::min(LEDDisplay1->x() + 113 + 6, 510), PStandings->height());
}

void TFKopfrechnen::BauePKennwort() {
  // Centred horizontally: 140 + 400 + 140 = 680.
  PKennwort = Panel(this, QRect(140, 100, 400, 230), kAufgabenFlaeche);
  PKennwort->hide();
  auto* box = new QFrame(PKennwort);
  box->setGeometry(12, 12, 376, 62);
  box->setFrameStyle(QFrame::Box | QFrame::Plain);
  Farben(box, QColor(200, 0, 0), Qt::white);
  auto* schueler = Label(box, ToQ(W("Schüler(in)")), Schrift(11), Qt::white, 10, 8);
  // Takes the student's name, placed 6 pixels after the measured "Schüler(in)" caption.
  Label2 = Label(box, QString(), Schrift(11, true), Qt::white, Rechts(schueler) + 6, 8);
  Label(box, ToQ(W("hat die Übung bereits bearbeitet!")), Schrift(11), Qt::white, 10, 34);
  Label(PKennwort, QStringLiteral("Zum nochmaligen Zulassen dieser Person"), Schrift(10), Qt::black, 16, 90);
  Label(PKennwort, QStringLiteral("bitte das Lehrerkennwort eingeben:"), Schrift(10), Qt::black, 16, 110);
  EKennwort = new QLineEdit(PKennwort);
  EKennwort->setEchoMode(QLineEdit::Password);
  EKennwort->setFont(Schrift(12, true));
  {
    QPalette p = EKennwort->palette();
    p.setColor(QPalette::Base, kNavy);
    p.setColor(QPalette::Text, QColor(255, 255, 0));
    EKennwort->setPalette(p);
  }
  EKennwort->setGeometry(16, 140, 230, 32);
  EKennwort->installEventFilter(this);
  BKennwortWeiter = new QPushButton(QStringLiteral("Weiter"), PKennwort);
  BKennwortWeiter->setFont(Schrift(10, true));
  BKennwortWeiter->setGeometry(262, 141, 110, 30);
  // Starts disabled; nothing in this builder enables it.
  BKennwortWeiter->setEnabled(false);
  connect(BKennwortWeiter, &QPushButton::clicked, this, [this] { BKennwortWeiterClick(); });
}

void TFKopfrechnen::BauePNamenEingeben() {
  // Same x and width as the password panel, so both are centred.
  PNamenEingeben = Panel(this, QRect(140, 120, 400, 110), kAufgabenFlaeche);
  PNamenEingeben->hide();
  Label(PNamenEingeben, QStringLiteral("Bitte hier Deinen Namen eingeben!"), Schrift(12, true), kNavy, 18, 16);
  EName = new QLineEdit(PNamenEingeben);
  EName->setFont(Schrift(12, true));
  EName->setGeometry(18, 52, 364, 34);
  EName->installEventFilter(this);
  // textEdited reports only typing, not text set by code.
  connect(EName, &QLineEdit::textEdited, this, [this](const QString&) { ENameChange(); });
}

void TFKopfrechnen::BauePEndergebnis() {
  // Uses the desktop face colour, the same one the gauge is drawn on.
  PEndergebnis = Panel(this, QRect(8, 94, 664, 266), Flaeche());
  PEndergebnis->hide();
  Label10 = Label(PEndergebnis, ToQ(W("ERGEBNIS:  Auf Anhieb richtig gelöste Aufgaben:")), Schrift(12, true),
                  kNavy, 16, 14);
  ITacho = new TTachoBild(PEndergebnis);
  // Centres the gauge within the panel's 664-pixel width.
  ITacho->setGeometry((664 - TachoBreite) / 2, 60, TachoBreite, TachoHoehe);
}

}  // namespace lq
