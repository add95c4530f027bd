#include "student/Kopfrechnen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/Rng.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/Dialogs.h"
#include "student/NamesFile.h"
#include "student/Results.h"
#include "student/AufgabenBild.h"
#include "student/Smileys.h"
#include "student/Tacho.h"
#include "student/TaskCheck.h"
#include "student/TaskList.h"
#include "widgets/AOLButton.h"
#include "widgets/HeadLabel.h"
#include "widgets/LEDDisplay.h"
#include "widgets/LEDMeter.h"
#include "widgets/PlayWav.h"

namespace lq {
namespace {

using platform::dialogs;

// Line break inside error and information messages: line feed, carriage return.
constexpr char kLfCr[] = "\n\r";

// Design of the window (pixels).
constexpr int kFensterBreite = 680;
constexpr int kFensterHoehe = 420;
const QColor kNavy(0, 0, 128);
const QColor kHellblau(149, 202, 255);
const QColor kAufgabenFlaeche(214, 226, 242);
const QColor kHellgelb(255, 255, 200);

QFont Schrift(int pt, bool fett = false) { return SchuelerSchrift(pt, fett); }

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

// The window face colour of the desktop, which the gauge is drawn on too.
QColor Flaeche() { return QApplication::palette().color(QPalette::Active, QPalette::Window); }

QFrame* Panel(QWidget* parent, const QRect& r, const QColor& hinten) {
  auto* f = new QFrame(parent);
  f->setGeometry(r);
  f->setFrameStyle(QFrame::Panel | QFrame::Raised);
  f->setLineWidth(1);
  Farben(f, hinten);
  return f;
}

// A label sizes itself to its caption: the right edge of a control means its
// left plus the width of its caption; an empty caption has width 0.
void Beschrifte(QLabel* l, const QString& s) {
  l->setText(s);
  const QFontMetrics fm(l->font());
  l->resize(s.isEmpty() ? 0 : fm.horizontalAdvance(s), fm.height());
}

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

int Rechts(const QWidget* w) { return w->x() + w->width(); }

void Links(QWidget* w, int x) { w->move(x, w->y()); }
void Oben(QWidget* w, int y) { w->move(w->x(), y); }

}  // namespace

template <class F>
void TFKopfrechnen::Handler(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    dialogs().General(e.what());
  }
}

TFKopfrechnen::TFKopfrechnen(QWidget* parent) : QWidget(parent) {
  BaueFenster();
  FormCreate();
}

TFKopfrechnen::~TFKopfrechnen() = default;

// ===================================================================== window

void TFKopfrechnen::BaueFenster() {
  setWindowTitle(QStringLiteral(" Programm LERNQUELLE"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kFensterBreite, kFensterHoehe);
  setFont(Schrift(8));
  Farben(this, Flaeche(), Qt::black);

  PlayWav = new TPlayWav(this);
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  Timer1->setTimerType(Qt::PreciseTimer);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  BauePName();
  BauePAufgabe();
  BauePStandings();
  BauePKennwort();
  BauePNamenEingeben();
  BauePEndergebnis();

  Bende = new QPushButton(QStringLiteral("Programm Beenden"), this);
  Bende->setFont(Schrift(9, true));
  Bende->setGeometry(526, 374, 146, 32);
  connect(Bende, &QPushButton::clicked, this, [this] { BendeClick(); });

  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - QPoint(kFensterBreite / 2, kFensterHoehe / 2));
}

void TFKopfrechnen::BauePName() {
  PName = new QFrame(this);
  PName->setGeometry(0, 0, kFensterBreite, 86);
  Farben(PName, kNavy);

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
  CBNamen->setInsertPolicy(QComboBox::NoInsert);
  CBNamen->setMaxVisibleItems(15);
  CBNamen->setFont(Schrift(11, true));
  CBNamen->setGeometry(170, 29, 300, 28);
  CBNamen->setEditText(ToQ(W("Bitte Deinen Namen  auswählen")));
  CBNamen->hide();
  connect(CBNamen, &QComboBox::activated, this, [this](int) { CBNamenChange(); });
  connect(CBNamen->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { CBNamenChange(); });

  BWeiter = new QPushButton(QStringLiteral("Weiter"), PName);
  BWeiter->setFont(Schrift(10, true));
  BWeiter->setGeometry(480, 29, 90, 28);
  BWeiter->hide();
  connect(BWeiter, &QPushButton::clicked, this, [this] { BWeiterClick(); });
}

void TFKopfrechnen::BauePAufgabe() {
  PAufgabe = Panel(this, QRect(8, 94, 664, 266), kAufgabenFlaeche);
  PAufgabe->hide();

  LUeberL = Label(PAufgabe, QString(), Schrift(12, true), kNavy, 12, 12);

  // The task itself: text, signs, answer field and Ok.
  Aufgabenbild = new TAufgabenBild(PAufgabe);
  Aufgabenbild->move(0, 0);
  SAufgabe = Aufgabenbild->findChild<QWidget*>(QStringLiteral("SAufgabe"));
  LAufgabe = Aufgabenbild->findChild<QLabel*>(QStringLiteral("LAufgabe"));
  LAufgabe2 = Aufgabenbild->findChild<QLabel*>(QStringLiteral("LAufgabe2"));
  LIstGleich = Aufgabenbild->findChild<QLabel*>(QStringLiteral("LIstGleich"));
  LAntwortL = Aufgabenbild->findChild<QLabel*>(QStringLiteral("LAntwortL"));
  LAntwortR = Aufgabenbild->findChild<QLabel*>(QStringLiteral("LAntwortR"));
  EErgebnis = Aufgabenbild->Ergebnisfeld();
  EErgebnis->installEventFilter(this);
  connect(EErgebnis, &QLineEdit::textChanged, this, [this](const QString&) { EErgebnisChange(); });
  BOk = Aufgabenbild->OkKnopf();
  connect(BOk, &TAOLButton::clicked, this, [this] { BOkClick(); });
  {
    const auto mal = Aufgabenbild->findChildren<QWidget*>(QStringLiteral("MalPunkte"));
    const auto minus = Aufgabenbild->findChildren<QLabel*>(QStringLiteral("MinusStriche"));
    const auto geteilt = Aufgabenbild->findChildren<QWidget*>(QStringLiteral("GeteiltPunkte"));
    for (int i = 0; i < 10; ++i) {
      MalPunkte[i] = mal[i];
      MinusStriche[i] = minus[i];
      GeteiltPunkte[i] = {geteilt[2 * i], geteilt[2 * i + 1]};
    }
  }

  LFalsch = Label(PAufgabe, QString(), Schrift(12, true), Qt::white, 12, 140);
  Farben(LFalsch, QColor(200, 0, 0));
  LFalsch->hide();
  LAbgelaufen = Label(PAufgabe, ToQ(W("Die Zeit ist leider abgelaufen!")), Schrift(12, true),
                      QColor(255, 0, 0), 12, 174);
  LAbgelaufen->hide();

  PZeit = new QFrame(PAufgabe);
  PZeit->setGeometry(532, 8, 122, 246);
  PZeit->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  LZeit1 = Label(PZeit, QStringLiteral("Zeit:"), Schrift(11, true), kNavy, 10, 10);
  LZeit2 = Label(PZeit, QStringLiteral("0 s"), Schrift(11, true), kNavy, 54, 10);
  LEDMeter = new TLEDMeter(PZeit);
  LEDMeter->setGeometry(46, 40, 30, 30 * 6 + 2);
  LEDMeter->SetNumDigits(30);
  LEDMeter->SetDirection(TMeterDirection::mdUp);
  LEDMeter->SetMin(0);

  ISmile1 = new QLabel(PAufgabe);
  ISmile1->setPixmap(Smile1Pixmap());
  ISmile1->setGeometry(535, 40, SmileyBreite, SmileyHoehe);
  ISmile1->hide();
  ISmile2 = new QLabel(PAufgabe);
  ISmile2->setPixmap(Smile2Pixmap());
  ISmile2->setGeometry(535, 40, SmileyBreite, SmileyHoehe);
  ISmile2->hide();

  BNaechste = new QPushButton(ToQ(W("Nächste Aufgabe")), PAufgabe);
  BNaechste->setFont(Schrift(10));
  BNaechste->setGeometry(12, 214, 200, 34);
  connect(BNaechste, &QPushButton::clicked, this, [this] { BNaechsteClick(); });
}

void TFKopfrechnen::BauePStandings() {
  PStandings = Panel(this, QRect(8, 366, 500, 48), kNavy);
  PStandings->hide();
  LAnhieb = Label(PStandings, QStringLiteral("Auf Anhieb richtige Aufgaben:"), Schrift(8, true), Qt::white, 8, 16);
  LEDDisplay2 = new TLEDDisplay(PStandings);
  LEDDisplay2->SetNumDigits(2);
  LEDDisplay2->SetDigitHeight(24);
  LEDDisplay2->SetDigitWidth(16);
  LEDDisplay2->SetColorLED(QColor(0, 255, 255));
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
  PKennwort = Panel(this, QRect(140, 100, 400, 230), kAufgabenFlaeche);
  PKennwort->hide();
  auto* box = new QFrame(PKennwort);
  box->setGeometry(12, 12, 376, 62);
  box->setFrameStyle(QFrame::Box | QFrame::Plain);
  Farben(box, QColor(200, 0, 0), Qt::white);
  auto* schueler = Label(box, ToQ(W("Schüler(in)")), Schrift(11), Qt::white, 10, 8);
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
  BKennwortWeiter->setEnabled(false);
  connect(BKennwortWeiter, &QPushButton::clicked, this, [this] { BKennwortWeiterClick(); });
}

void TFKopfrechnen::BauePNamenEingeben() {
  PNamenEingeben = Panel(this, QRect(140, 120, 400, 110), kAufgabenFlaeche);
  PNamenEingeben->hide();
  Label(PNamenEingeben, QStringLiteral("Bitte hier Deinen Namen eingeben!"), Schrift(12, true), kNavy, 18, 16);
  EName = new QLineEdit(PNamenEingeben);
  EName->setFont(Schrift(12, true));
  EName->setGeometry(18, 52, 364, 34);
  EName->installEventFilter(this);
  connect(EName, &QLineEdit::textEdited, this, [this](const QString&) { ENameChange(); });
}

void TFKopfrechnen::BauePEndergebnis() {
  PEndergebnis = Panel(this, QRect(8, 94, 664, 266), Flaeche());
  PEndergebnis->hide();
  Label10 = Label(PEndergebnis, ToQ(W("ERGEBNIS:  Auf Anhieb richtig gelöste Aufgaben:")), Schrift(12, true),
                  kNavy, 16, 14);
  ITacho = new TTachoBild(PEndergebnis);
  ITacho->setGeometry((664 - TachoBreite) / 2, 60, TachoBreite, TachoHoehe);
}

// ================================================================ start-up

void TFKopfrechnen::FormCreate() {
  Handler([this] { StartKomplett = FormCreateSchritte(); });
}

bool TFKopfrechnen::ReadIni() {
  Einstellungen e;
  if (!ReadIniStudent(e)) return false;
  Lehrerkennwort = e.Lehrerkennwort;
  NamenDateiName = e.NamenDateiName();
  AufgabenDateiName = e.AufgabenDateiName();
  ZeitProAufgabe = e.ZeitProAufgabe;
  // The meter counts tenths of a second; Max first, then the thresholds.
  LEDMeter->SetMax(ZeitProAufgabe * 10);
  // Both thresholds at once: set one after the other, the meter's ordering
  // rule would hold the red zone at the old yellow threshold for short times.
  LEDMeter->SetZones(ZeitProAufgabe * 10 / 2, ZeitProAufgabe * 30 / 4);
  Strafzeit = e.Strafzeit;
  AnzeigezeitFalsch = e.AnzeigezeitFalsch;
  GewinnspielModus = e.GewinnspielModus;
  EinDurchgang = e.EinDurchgang;
  TonAn = e.TonAn;
  ErgebnisDateiName = e.ErgebnisDateiName();
  return true;
}

bool TFKopfrechnen::FormCreateSchritte() {
  SitzungFertig = true;
  EndergebnisZeigen = false;
  ErgebnisOffen = false;
  if (!ReadIni()) return false;
  ProgramRng().SeedFromClock();
  if (!CheckTaskFileExists(AufgabenDateiName)) return false;
  LAufgabendatei->SubCaption().SetCaption(ToQ("Aufgaben-Datei: " + AufgabenDateiName));

  TaskList liste;
  if (!LoadTaskList(AufgabenDateiName, StringGridAufgaben, CalcExpress, liste)) return false;
  Zufallsreihenfolge = liste.flags.Zufallsreihenfolge;
  Rechenaufgaben = liste.flags.Rechenaufgaben;
  NegativErlaubt = liste.flags.NegativErlaubt;
  GrossKleinBeachten = liste.flags.GrossKleinBeachten;
  Aufgaben = liste.Aufgaben;
  AufgabenAnzahl = liste.AufgabenAnzahl();
  Spaltenkoepfe = liste.Spaltenkoepfe;
  Rechenergebnis = liste.Rechenergebnis;

  RestAufgaben = AufgabenAnzahl;
  Reihenfolge.resize(AufgabenAnzahl);
  for (int i = 0; i < AufgabenAnzahl; ++i) Reihenfolge[i] = i;
  AufgabenPunkte.assign(AufgabenAnzahl, 0);

  if (static_cast<long long>(ZeitProAufgabe) * AufgabenAnzahl > 10000) {
    LEDDisplay1->SetNumDigits(5);
    LEDDisplay1->resize(113, LEDDisplay1->height());
  }

  if (!LoadResultsAtStartup(StringGridErgebnisse, ErgebnisDateiName, ErgebnisdateiNeu)) return false;

  if (GewinnspielModus) {
    LUeberName->SetCaption(QStringLiteral("Gewinnspielmodus"));
    if (!PrizeGameStartup(StringGridErgebnisse, ErgebnisDateiName, SchuelerAnzahl)) return false;
  } else {
    NamesFile namen;
    const bool ok =
        ReadNamesFile(NamenDateiName, StringGridErgebnisse, ErgebnisdateiNeu, ErgebnisDateiName, namen);
    LUeberName->SetCaption(ToQ(namen.Titel));
    Namen = namen.Namen;
    SchuelerAnzahl = namen.SchuelerAnzahl();
    CBNamen->clear();
    for (const auto& n : Namen) CBNamen->addItem(ToQ(n));
    CBNamen->setCurrentIndex(-1);
    CBNamen->setEditText(ToQ(W("Bitte Deinen Namen  auswählen")));
    if (!ok) return false;
  }

  CBNamen->show();
  Gesamtpunkte = 0;
  AufAnhiebRichtig = 0;
  Beschrifte(LFalsch, ToQ("Leider falsch! Strafzeit: " + std::to_string(Strafzeit) + " s"));
  LFalsch->resize(LFalsch->width() + 12, LFalsch->height() + 6);
  LFalsch->setAlignment(Qt::AlignCenter);
  if (GewinnspielModus) {
    CBNamen->hide();
    PNamenEingeben->show();
  }
  AnzahlR = ZaehleKlangdateien('R');
  AnzahlF = ZaehleKlangdateien('F');
  AnzahlZ = ZaehleKlangdateien('Z');
  return true;
}

// ================================================================ name selection

void TFKopfrechnen::CBNamenChange() {
  Handler([this] {
    if (StartKomplett && CBNamen->isEnabled()) BWeiter->show();
  });
}

void TFKopfrechnen::ENameChange() {
  Handler([this] { BWeiter->show(); });
}

void TFKopfrechnen::ENameKeyPress(char& Key) {
  Handler([&] {
    if (Key == '\r') {
      Key = 0;
      if (!EName->text().isEmpty()) Weiter();
    }
  });
}

void TFKopfrechnen::BWeiterClick() {
  Handler([this] { Weiter(); });
}

void TFKopfrechnen::Weiter() {
  // One program run admits one student.
  if (!StartKomplett || LaufBegonnen || !PKennwort->isHidden()) return;
  AufgabenNummer = 0;
  if (GewinnspielModus) {
    ++SchuelerAnzahl;
    SchuelerZeile = SchuelerAnzahl;
    SchuelerName = FromQ(EName->text());
    PNamenEingeben->hide();
    AufgabeInit();
    return;
  }
  // The typed text must be one of the names of the list.
  int idx = CBNamen->currentIndex();
  const QString text = CBNamen->currentText();
  if (idx < 0 || CBNamen->itemText(idx) != text)
    idx = CBNamen->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (idx < 0 || idx >= static_cast<int>(Namen.size())) {
    dialogs().Error(W("Bitte wähle Deinen Namen aus der Liste aus!"));
    return;
  }
  SchuelerZeile = idx + 1;
  SchuelerName = Namen[idx];
  if (NeedsReadmission(StringGridErgebnisse, SchuelerZeile, EinDurchgang, ErgebnisdateiNeu)) {
    CBNamen->setEnabled(false);
    BWeiter->hide();
    PKennwort->show();
    EKennwort->clear();
    EKennwort->setFocus();
    Beschrifte(Label2, ToQ(SchuelerName));
    return;
  }
  AufgabeInit();
}

void TFKopfrechnen::EKennwortKeyPress(char& Key) {
  Handler([&] {
    BKennwortWeiter->setEnabled(true);
    if (Key == '\r') {
      Key = 0;
      if (!EKennwort->text().isEmpty()) Kennwortpruefung();
    }
  });
}

void TFKopfrechnen::BKennwortWeiterClick() {
  Handler([this] { Kennwortpruefung(); });
}

void TFKopfrechnen::Kennwortpruefung() {
  if (PKennwort->isHidden()) return;
  if (FromQ(EKennwort->text()) == Lehrerkennwort) {
    PKennwort->hide();
    AufgabeInit();
  } else {
    dialogs().Error("Das Lehrerkennwort ist leider falsch!");
    CBNamen->setEnabled(true);
    PKennwort->hide();
  }
}

// ================================================================ the run

void TFKopfrechnen::AufgabeInit() {
  LaufBegonnen = true;
  BWeiter->hide();
  CBNamen->hide();
  PAufgabe->show();
  LName->SetCaption(ToQ(SchuelerName));
  AufgabenPunkte.assign(AufgabenAnzahl, 0);
  Aufgabe();
}

void TFKopfrechnen::Aufgabe() {
  if (RestAufgaben <= 0) {
    SitzungFertig = true;
    EndergebnisZeigen = true;
    BeendeProgramm();
    return;
  }
  LEDMeter->SetPosition(0);
  Beschrifte(LZeit2, QStringLiteral("0 s"));
  if (AufgabenNummer > 0) PStandings->show();
  ErsterVersuch = true;

  const int k = Zufallsreihenfolge ? static_cast<int>(ProgramRng().Draw(static_cast<uint32_t>(RestAufgaben))) : 0;
  AktuelleAufgabe = Reihenfolge[k];
  Reihenfolge.erase(Reihenfolge.begin() + k);
  --RestAufgaben;

  BNaechste->setText(QStringLiteral("Aufgabe Abbrechen"));
  BNaechste->setFont(Schrift(10));
  EErgebnis->setEnabled(true);
  ISmile1->hide();
  ISmile2->hide();
  LFalsch->hide();
  // A time-out behind the cancel question leaves this shown.
  LAbgelaufen->hide();
  PZeit->show();
  VerstricheneZeit = 0;
  AufgabeUnloesbar = false;
  Beschrifte(LUeberL, ToQ("Aufgabe " + std::to_string(AufgabenNummer + 1) + " von " +
                          std::to_string(AufgabenAnzahl) + ":"));
  AufgabenPunkte[AktuelleAufgabe] = 0;

  // Messages of the layout are shown once the task is on screen, with its
  // clock running, so a box left open cannot interleave with the tick.
  std::vector<std::string> meldungen;
  const std::string& aufgabe = Aufgaben[AktuelleAufgabe];
  const std::string nr = std::to_string(AktuelleAufgabe + 1);
  if (Rechenaufgaben) {
    Aufgabenbild->ZeigeRechenaufgabe(aufgabe);
    try {
      CalcExpress.SetFormula(aufgabe);
      Rechenergebnis = RoundHalfEven(CalcExpress.Evaluate());
    } catch (const std::exception&) {
      // Such a task can only run out of time or be cancelled.
      AufgabeUnloesbar = true;
      meldungen.push_back("Fataler Fehler bei Aufgabe Nr. " + nr + "!");
    }
  } else {
    const TextAufgabe t = ZerlegeTextaufgabe(aufgabe);
    if (t.OhneGleich)
      meldungen.push_back("Fehler bei Aufgabe Nr. " + nr + ":" + kLfCr +
                          "Kein =-Zeichen zur Trennung von Frage und Antwort gefunden!");
    if (t.ZuVieleLoesungen)
      meldungen.push_back("Fehler bei Aufgabe Nr. " + nr + ":" + kLfCr + "\"" + t.Liste + "\"" + kLfCr +
                          W("Es sind nur maximal 3 verschiedene Lösungen erlaubt!"));
    Aufgabenbild->ZeigeTextaufgabe(aufgabe);
    Loesungen = t.Loesungen;
    LoesungenAnzahl = t.LoesungenAnzahl;
  }

  EErgebnis->clear();
  LEDDisplay1->SetValue(Gesamtpunkte);
  ++AufgabenNummer;
  SitzungFertig = false;
  ErgebnisOffen = true;
  if (AufgabeUnloesbar) {
    EErgebnis->setEnabled(false);
    Aufgabenbild->SetOkBereit(false);
    BNaechste->setFocus();
  } else {
    EErgebnis->setFocus();
  }
  Timer1->start();
  for (const auto& m : meldungen) dialogs().Error(m);
}

// ================================================================ answering

void TFKopfrechnen::EErgebnisKeyPress(char& Key) {
  Handler([&] {
    if (!EErgebnis->isEnabled()) return;
    if (Key == '\r') {
      Key = 0;
      if (!EErgebnis->text().isEmpty()) ErgebnisPruefung();
      return;
    }
    if (Rechenaufgaben && !RechenzeichenErlaubt(Key)) Key = 0;
  });
}

void TFKopfrechnen::EErgebnisChange() {
  Handler([this] {
    if (!Rechenaufgaben || inEErgebnisChange_) return;
    const std::string s = FromQ(EErgebnis->text());
    const std::string n = MinusNachVorn(s);
    if (n == s) return;
    inEErgebnisChange_ = true;
    EErgebnis->setText(ToQ(n));
    EErgebnis->setCursorPosition(static_cast<int>(n.size()));
    inEErgebnisChange_ = false;
  });
}

void TFKopfrechnen::BOkClick() {
  Handler([this] {
    if (EErgebnis->isEnabled() && !EErgebnis->text().isEmpty()) ErgebnisPruefung();
  });
}

void TFKopfrechnen::ErgebnisPruefung() {
  bool richtig = false;
  const std::string eintrag = FromQ(EErgebnis->text());
  if (Rechenaufgaben) {
    richtig = StrToFloat(eintrag) == static_cast<long double>(Rechenergebnis);
  } else {
    const std::string getrimmt = OhneRandBlanks(eintrag);
    EErgebnis->setText(ToQ(getrimmt));
    const int i = PassendeLoesung(getrimmt, Loesungen, LoesungenAnzahl, GrossKleinBeachten);
    richtig = i >= 0;
    if (richtig) EErgebnis->setText(ToQ(Loesungen[i]));
  }

  if (richtig) {
    ISmile1->show();
    PZeit->hide();
    EErgebnis->setEnabled(false);
    Timer1->stop();
    Aufgabenbild->SetOkBereit(false);
    AufgabeVorbei();
    const int punkte = ZeitProAufgabe - RoundHalfEven(VerstricheneZeit);
    AufgabenPunkte[AktuelleAufgabe] = punkte;
    BNaechste->setFocus();
    Gesamtpunkte += punkte;
    LEDDisplay1->SetValue(Gesamtpunkte);
    VerstricheneZeit = ZeitProAufgabe;
    if (ErsterVersuch) {
      ++AufAnhiebRichtig;
      LEDDisplay2->SetValue(AufAnhiebRichtig);
    }
    PStandings->show();
    ZufallsKlang('R', AnzahlR);
  } else {
    ISmile2->show();
    PZeit->hide();
    Strafe();
    LFalsch->show();
    EErgebnis->setEnabled(false);
    Aufgabenbild->SetOkBereit(false);
    ZufallsKlang('F', AnzahlF);
  }
  ErsterVersuch = false;
}

void TFKopfrechnen::Strafe() {
  VerstricheneZeit = VerstricheneZeit + Strafzeit - AnzeigezeitFalsch;
  ZeitNachStrafe = VerstricheneZeit;
}

void TFKopfrechnen::AufgabeVorbei() {
  if (RestAufgaben == 0) {
    BNaechste->setText(QStringLiteral("Fertig"));
    SitzungFertig = true;
  } else {
    BNaechste->setText(ToQ(W("Nächste Aufgabe")));
  }
  BNaechste->setFont(Schrift(10, true));
  BNaechste->setFocus();
}

void TFKopfrechnen::ZufallsKlang(char buchstabe, int anzahl) {
  const int k = static_cast<int>(ProgramRng().Draw(static_cast<uint32_t>(std::max(anzahl, 0)))) + 1;
  if (TonAn && KlangdateiVorhanden(buchstabe, k)) PlayWav->Play(Klangdatei(buchstabe, k));
}

// ================================================================ clock

void TFKopfrechnen::Timer1Timer() {
  Handler([this] {
    if (!Timer1->isActive()) return;  // no task clock running
    VerstricheneZeit += 0.1;
    if (ZeitProAufgabe > VerstricheneZeit) {
      if (!ISmile2->isHidden() && !(ZeitNachStrafe + AnzeigezeitFalsch > VerstricheneZeit)) {
        ISmile2->hide();
        LFalsch->hide();
        PZeit->show();
        EErgebnis->setEnabled(true);
        EErgebnis->setFocus();
        Aufgabenbild->SetOkBereit(true);
      }
    } else {
      VerstricheneZeit = ZeitProAufgabe;
      LAbgelaufen->show();
      Aufgabenbild->ZeigeAntwort(
          AufgabeUnloesbar ? std::string() : Loesungsanzeige(Rechenaufgaben, Rechenergebnis, Loesungen, LoesungenAnzahl));
      EErgebnis->setEnabled(false);
      ISmile2->show();
      PZeit->hide();
      Aufgabenbild->SetOkBereit(false);
      AufgabeVorbei();
      Timer1->stop();
      ZufallsKlang('Z', AnzahlZ);
    }
    Beschrifte(LZeit2, ToQ(std::to_string(RoundHalfEven(VerstricheneZeit)) + " s"));
    LEDMeter->SetPosition(RoundHalfEven(VerstricheneZeit * 10));
  });
}

void TFKopfrechnen::BNaechsteClick() {
  Handler([this] {
    if (PAufgabe->isHidden()) return;
    if (VerstricheneZeit == ZeitProAufgabe) {
      LAbgelaufen->hide();
      Aufgabe();
      return;
    }
    const bool ja = dialogs().AskYesNo(platform::MsgKind::Warning,
                                       "Durch Abbrechen einer Aufgabe verlierst Du Punkte!\r\n"
                                       "Willst Du die Aufgabe trotzdem abbrechen?");
    if (ja) {
      Aufgabe();
    } else if (EErgebnis->isEnabled()) {
      EErgebnis->setFocus();
    }
  });
}

// ================================================================ end of the run

bool TFKopfrechnen::BeendeProgramm() {
  if (BeendeLaeuft) return false;
  BeendeLaeuft = true;
  Timer1->stop();
  Bende->setFocus();
  PAufgabe->hide();

  ResultsInput in;
  in.ErgebnisDateiName = ErgebnisDateiName;
  in.SchuelerName = SchuelerName;
  in.Spaltenkoepfe = Spaltenkoepfe;
  in.Namen = Namen;
  in.AufgabenPunkte = AufgabenPunkte;
  in.Gesamtpunkte = Gesamtpunkte;
  in.AufAnhiebRichtig = AufAnhiebRichtig;
  bool gespeichert = false;
  try {
    gespeichert = WriteResults(StringGridErgebnisse, in, SchuelerZeile, GewinnspielModus).status ==
                  WriteStatus::Saved;
  } catch (const std::exception& e) {
    dialogs().General(e.what());
  }
  // Written or not, this run's results are settled: a failed write has been
  // reported, and the student must be able to leave.
  ErgebnisOffen = false;

  if (gespeichert) {
    LAufgabendatei->SubCaption().SetCaption(ToQ(WrittenCaption(ErgebnisDateiName)));
    if (SitzungFertig && EndergebnisZeigen) {
      PEndergebnis->show();
      if (TonAn && KlangdateiVorhanden('E', 1)) PlayWav->Play(EndKlang(1));
      TachoAnimation(*ITacho, AufAnhiebProzent(AufAnhiebRichtig, AufgabenAnzahl));
      if (TonAn && KlangdateiVorhanden('E', 2)) PlayWav->Play(EndKlang(2));
      EndergebnisZeigen = false;
    }
  }
  BeendeLaeuft = false;
  if (SchliessenNachEnde) {
    SchliessenNachEnde = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
  return gespeichert;
}

void TFKopfrechnen::FormCloseQuery(bool& CanClose) {
  CanClose = true;
  if (BeendeLaeuft) {
    // Results are being written or the gauge runs: close afterwards.
    CanClose = false;
    SchliessenNachEnde = true;
    return;
  }
  switch (DecideCloseRequest(SitzungFertig, ErgebnisOffen)) {
    case CloseAction::Close:
      if (SitzungFertig) EndergebnisZeigen = true;
      return;
    case CloseAction::WriteAndStay:
      EndergebnisZeigen = true;
      BeendeProgramm();
      CanClose = false;
      return;
    case CloseAction::Ask:
      if (!dialogs().AskYesNo(platform::MsgKind::Warning, CloseQuestionText())) {
        CanClose = false;
        return;
      }
      EndergebnisZeigen = false;
      BeendeProgramm();
      return;
  }
}

void TFKopfrechnen::BendeClick() {
  Handler([this] { close(); });
}

void TFKopfrechnen::closeEvent(QCloseEvent* e) {
  bool canClose = false;
  Handler([&] { FormCloseQuery(canClose); });
  if (canClose) {
    Timer1->stop();
    e->accept();
  } else {
    e->ignore();
  }
}

bool TFKopfrechnen::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress || (watched != EErgebnis && watched != EName && watched != EKennwort))
    return QWidget::eventFilter(watched, e);
  auto* k = static_cast<QKeyEvent*>(e);
  char key = 0;
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
    key = '\r';
  } else if (k->key() == Qt::Key_Backspace) {
    key = '\b';
  } else if (!k->text().isEmpty()) {
    const std::string b = FromQ(k->text().left(1));
    key = b.empty() ? '?' : b[0];
  } else {
    return QWidget::eventFilter(watched, e);  // cursor and function keys pass
  }
  if (watched == EErgebnis) EErgebnisKeyPress(key);
  else if (watched == EName) ENameKeyPress(key);
  else EKennwortKeyPress(key);
  return key == 0;
}

}  // namespace lq
