/*
 * Builds the preview by running the student's own list building with its messages captured and its
 * random numbers lent from the caller's generator, then puts the tasks in the student's order and
 * works out each result or set of accepted answers. TVorschau keeps the page data and one
 * generator, seeded once; NeuWuerfeln rebuilds the list from that generator, which runs on between
 * clicks, and Zeigen replaces the whole task grid. The constructor creates every widget before its
 * first NeuWuerfeln, because Zeigen writes into them.
 */
#include "teacher/Vorschau.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>

#include "calc/CalcExpress.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/Dialogs.h"
#include "student/AufgabenBild.h"
#include "student/TaskCheck.h"
#include "student/TaskLineCheck.h"

namespace lq {

namespace {

// Takes the messages of the student's start-up instead of showing them, for
// as long as it lives.
class Mitschrift : public platform::Dialogs {
 public:
  // Installs itself as the program's dialogs and remembers the previous ones, which the destructor
  // puts back; copying is deleted, so the saved dialogs are put back once.
  Mitschrift() : vorher_(platform::dialogs()) { platform::setDialogs(this); }
  ~Mitschrift() override { platform::setDialogs(&vorher_); }
  Mitschrift(const Mitschrift&) = delete;
  Mitschrift& operator=(const Mitschrift&) = delete;

  // Every question the start-up asks is answered No, and the file dialogs below return no file.
  platform::Answer Message(platform::MsgKind, const std::string& text, platform::Buttons) override {
    texte.push_back(text);
    return platform::Answer::No;
  }
  std::optional<std::string> OpenFile(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const platform::FileDialogRequest&) override { return std::nullopt; }

  std::vector<std::string> texte;

 private:
  platform::Dialogs& vorher_;
};

// The program's generator holds `rng` for the student's code and gives its
// state back afterwards.
class LeihGenerator {
 public:
  // Student code draws from ProgramRng, so the state of `rng` is copied in here and copied back on
  // destruction, letting `rng` continue where the student's draws ended.
  explicit LeihGenerator(Rng& rng) : rng_(rng) { ProgramRng().state = rng.state; }
  ~LeihGenerator() { rng_.state = ProgramRng().state; }

 private:
  Rng& rng_;
};

}  // namespace

VorschauListe BaueVorschau(const VorschauDaten& d, Rng& rng) {
  VorschauListe v;
  TCalcExpress calc;
  TaskList liste;
  {
    // Both helpers live only in this block: their destructors, run in reverse order also on the
    // early return, restore the generator state first and then the dialogs.
    Mitschrift mitschrift;
    LeihGenerator leihe(rng);
    v.abgebrochen = !BuildTaskList(d.zeilen, d.flags.Rechenaufgaben, d.flags.NegativErlaubt, d.aufgabenDateiName,
                                   calc, liste);
    // Taken before the early return, so a stopped start-up still shows its messages.
    v.meldungen = std::move(mitschrift.texte);
    if (v.abgebrochen) return v;
    // The order of the student's run: each next task drawn from those left.
    std::vector<int> rest(liste.Aufgaben.size());
    for (size_t i = 0; i < rest.size(); ++i) rest[i] = static_cast<int>(i);
    while (!rest.empty()) {
      // Without random order k is always 0 and the file order stays; with it, draws of 2, 0, 0
      // over three tasks give the order 3, 1, 2.
      const size_t k = d.flags.Zufallsreihenfolge ? ProgramRng().Draw(static_cast<uint32_t>(rest.size())) : 0;
      const int i = rest[k];
      rest.erase(rest.begin() + static_cast<long>(k));
      VorschauAufgabe a;
      a.nr = i + 1;
      a.zeile = liste.Zeilen[static_cast<size_t>(i)];
      a.text = liste.Aufgaben[static_cast<size_t>(i)];
      v.aufgaben.push_back(std::move(a));
    }
  }
  // Made after the block, so it gets `rng` itself once the lend has ended.
  AufgabenErzeuger erzeuger(calc, rng, d.flags.NegativErlaubt);
  for (VorschauAufgabe& a : v.aufgaben) {
    if (d.flags.Rechenaufgaben) {
      a.loesbar = erzeuger.Auswerten(a.text, a.ergebnis);
      // An unsolvable task stays in the list; it only adds a message naming its file-order number.
      if (!a.loesbar) v.meldungen.push_back(MeldungUnloesbareAufgabe(a.nr));
    } else {
      const TextAufgabe t = ZerlegeTextaufgabe(a.text);
      // Only the first LoesungenAnzahl answers of the parsed task are copied.
      for (int i = 0; i < t.LoesungenAnzahl; ++i) a.loesungen.push_back(t.Loesungen[static_cast<size_t>(i)]);
      if (t.OhneGleich) v.meldungen.push_back(MeldungOhneGleichzeichen(a.nr));
      if (t.ZuVieleLoesungen) v.meldungen.push_back(MeldungZuVieleLoesungen(a.nr, t.Liste));
    }
  }
  return v;
}

// ------------------------------------------------------------ dialog

namespace {

QString Einzeilig(const std::string& cp1252) { return ToQ(EinZeilig(cp1252)); }

QLabel* Text(const QString& t, QWidget* parent, bool fett = false, int pt = 0) {
  auto* l = new QLabel(t, parent);
  // Plain text, so task texts with "<" or "&" are not read as rich text; pt 0 keeps the default
  // size.
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setBold(fett);
  if (pt > 0) f.setPointSize(pt);
  l->setFont(f);
  return l;
}

// The task drawn as the student's window draws it, the field holding what
// the student is shown when the time is over.
QWidget* AufgabenBild(const VorschauAufgabe& a, bool rechen, QWidget* parent) {
  // The drawing takes the student's whole task panel; the frame shows only
  // the part it draws on.
  auto* rahmen = new QWidget(parent);
  auto* bild = new TAufgabenBild(rahmen);
  bild->SetNurLesen(true);
  std::array<std::string, 3> loesungen;
  // At most the first three answers fit; unused slots stay empty.
  for (size_t i = 0; i < a.loesungen.size() && i < loesungen.size(); ++i) loesungen[i] = a.loesungen[i];
  if (rechen) {
    bild->ZeigeRechenaufgabe(a.text);
    if (a.loesbar) bild->ZeigeAntwort(Loesungsanzeige(true, a.ergebnis, loesungen, 0));
  } else {
    bild->ZeigeTextaufgabe(a.text);
    bild->ZeigeAntwort(Loesungsanzeige(false, 0, loesungen, static_cast<int>(a.loesungen.size())));
  }
  // The panel gets its natural size before the drawn area is measured; children at (40,30) sized
  // 200×60 give a part at (38,28) of 204×64, the drawing moved to (−38,−28) and a frame of 204×64.
  bild->setFixedSize(bild->sizeHint());
  const QRect teil = bild->childrenRect().adjusted(-2, -2, 2, 2) & bild->rect();
  bild->move(-teil.topLeft());
  rahmen->setFixedSize(teil.size());
  return rahmen;
}

QString Loesung(const VorschauAufgabe& a, bool rechen) {
  // Text answers are joined by "  |  ", so "Hund" and "hund" show as "Hund  |  hund".
  if (rechen) return a.loesbar ? QString::number(a.ergebnis) : QStringLiteral("kein Ergebnis");
  QString s;
  for (const auto& l : a.loesungen) s += (s.isEmpty() ? QString() : QStringLiteral("  |  ")) + ToQ(l);
  return s;
}

}  // namespace

TVorschau::TVorschau(VorschauDaten daten, QWidget* parent) : QDialog(parent), daten_(std::move(daten)) {
  setObjectName(QStringLiteral("FVorschau"));
  setWindowTitle(ToQ("Vorschau: " + daten_.aufgabenDateiName));
  resize(820, 600);
  // Seeded once per dialog; each later rebuild continues from this state.
  rng_.SeedFromClock();
  auto* v = new QVBoxLayout(this);
  LVorschauKopf = Text(QString(), this, true);
  LVorschauKopf->setObjectName(QStringLiteral("LVorschauKopf"));
  LVorschauKopf->setWordWrap(true);
  v->addWidget(LVorschauKopf);
  LVorschauMeldungen = Text(QString(), this);
  LVorschauMeldungen->setObjectName(QStringLiteral("LVorschauMeldungen"));
  LVorschauMeldungen->setWordWrap(true);
  QPalette p = LVorschauMeldungen->palette();
  p.setColor(QPalette::WindowText, QColor(200, 0, 0));
  LVorschauMeldungen->setPalette(p);
  v->addWidget(LVorschauMeldungen);
  SBAufgaben = new QScrollArea(this);
  SBAufgaben->setObjectName(QStringLiteral("SBAufgaben"));
  SBAufgaben->setWidgetResizable(true);
  v->addWidget(SBAufgaben, 1);
  auto* knoepfe = new QHBoxLayout;
  BNeuWuerfeln = new QPushButton(ToQ(W("Neu würfeln")), this);
  BNeuWuerfeln->setObjectName(QStringLiteral("BNeuWuerfeln"));
  BSchliessen = new QPushButton(ToQ(W("Schließen")), this);
  BSchliessen->setObjectName(QStringLiteral("BSchliessen"));
  knoepfe->addWidget(BNeuWuerfeln);
  knoepfe->addStretch(1);
  knoepfe->addWidget(BSchliessen);
  v->addLayout(knoepfe);
  connect(BNeuWuerfeln, &QPushButton::clicked, this, &TVorschau::NeuWuerfeln);
  connect(BSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  NeuWuerfeln();
}

void TVorschau::NeuWuerfeln() {
  liste_ = BaueVorschau(daten_, rng_);
  Zeigen();
}

void TVorschau::Zeigen() {
  const bool rechen = daten_.flags.Rechenaufgaben;
  const int n = static_cast<int>(liste_.aufgaben.size());
  std::string kopf;
  if (liste_.abgebrochen) {
    kopf = "Das Schülerprogramm würde mit dieser Aufgabenliste nicht starten.";
  } else {
    // For n = 1 this reads "1 Aufgabe", otherwise the plural.
    kopf = "So bekäme ein Schüler die Aufgaben jetzt: " + std::to_string(n) + (n == 1 ? " Aufgabe" : " Aufgaben") +
           ", Reihenfolge " + (daten_.flags.Zufallsreihenfolge ? "zufällig" : "wie eingegeben");
    if (!rechen) kopf += daten_.flags.GrossKleinBeachten ? ", Groß-/Kleinschreibung wichtig" : ", Groß-/Kleinschreibung egal";
    kopf += ".";
  }
  LVorschauKopf->setText(QString::fromStdString(kopf));
  QString meldungen;
  for (const auto& m : liste_.meldungen) meldungen += (meldungen.isEmpty() ? QString() : QStringLiteral("\n")) + Einzeilig(m);
  LVorschauMeldungen->setText(meldungen);
  // Hidden when empty, so no blank red line takes space.
  LVorschauMeldungen->setVisible(!meldungen.isEmpty());

  // Grid row 0 is the header; task i sits in row i+1, with its display position in column 0 and
  // its task-file row in column 1.
  auto* inhalt = new QWidget;
  inhalt->setObjectName(QStringLiteral("PVorschauAufgaben"));
  auto* g = new QGridLayout(inhalt);
  g->setHorizontalSpacing(14);
  g->addWidget(Text(QStringLiteral("Nr."), inhalt, true), 0, 0);
  g->addWidget(Text(QStringLiteral("Zeile"), inhalt, true), 0, 1);
  g->addWidget(Text(QStringLiteral("Aufgabe"), inhalt, true), 0, 2);
  g->addWidget(Text(rechen ? QStringLiteral("Ergebnis") : ToQ(W("Richtige Antworten")), inhalt, true), 0, 3);
  for (int i = 0; i < n; ++i) {
    const VorschauAufgabe& a = liste_.aufgaben[static_cast<size_t>(i)];
    g->addWidget(Text(QString::number(i + 1), inhalt), i + 1, 0, Qt::AlignTop);
    g->addWidget(Text(QString::number(a.zeile), inhalt), i + 1, 1, Qt::AlignTop);
    QWidget* bild = AufgabenBild(a, rechen, inhalt);
    bild->setObjectName(QStringLiteral("Aufgabe%1").arg(i + 1));
    g->addWidget(bild, i + 1, 2, Qt::AlignLeft | Qt::AlignTop);
    QLabel* loesung = Text(Loesung(a, rechen), inhalt, true);
    loesung->setObjectName(QStringLiteral("Loesung%1").arg(i + 1));
    g->addWidget(loesung, i + 1, 3, Qt::AlignTop);
  }
  // Column 2 takes spare width and the empty row n+1 spare height, so the tasks stay at the top
  // left.
  g->setColumnStretch(2, 1);
  g->setRowStretch(n + 1, 1);
  SBAufgaben->setWidget(inhalt);  // the old list goes with its widget
}

}  // namespace lq
