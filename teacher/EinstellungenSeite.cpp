/*
 * Builds the teacher's settings page and keeps its fields in step with the stored settings held by
 * LehrerEinstellungen. Zeige fills every field from a settings object whenever the settings are
 * read, and any edit by the user marks the page as changed through MarkEdits. Übernehmen turns the
 * fields into a draft (Entwurf), checks it, and hands the new settings to LehrerEinstellungen to
 * write. The enabled state of Übernehmen is the only record of unapplied edits: MarkEdits turns it
 * on and ApplyButtonsOff turns it off. Each step that fills fields by code must therefore end with
 * ApplyButtonsOff.
 */
#include "teacher/EinstellungenSeite.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Text.h"
#include "common/Text_qt.h"
#include "teacher/EinstHilfe.h"
#include "teacher/LehrerEinstellungen.h"
#include "teacher/SeitenTeile.h"
#include "widgets/AOLButton.h"

namespace lq {

namespace {
// Typing limit of the names-file field. Zeige raises the limit for a longer stored name, so that
// name is never cut.
constexpr int kNamenDateiFeld = 39;  // characters typed into the names-file field
}  // namespace

using seite::kNavy;
using seite::kYellow;

namespace {

// A typed character passes the time fields' filter: control keys, the blank
// and the digits.
bool ZeitZeichenErlaubt(QChar c) { return c.unicode() <= 32 || (c >= QChar('0') && c <= QChar('9')); }

}  // namespace

// The grid places the password box top left and the names box below it over rows 1 and 2. The
// other settings take column 1 over rows 0 and 1, with the buttons at the bottom of row 2. Row 2
// and column 0 take the spare room.
EinstellungenSeite::EinstellungenSeite(LehrerEinstellungen& einst, platform::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), einst_(einst), dialogs_(dialogs) {
  setObjectName(QStringLiteral("TabSheetEinstellungen"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(10);
  grid->addWidget(BaueKennwort(), 0, 0);
  grid->addWidget(BaueNamen(), 1, 0, 2, 1);
  grid->addWidget(BaueSonstige(), 0, 1, 2, 1);
  grid->addWidget(BaueKnoepfe(), 2, 1, Qt::AlignBottom);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(0, 1);
  // Connections are made last, after every widget they refer to exists.
  Verbinden();
}

// ------------------------------------------------------------ layout

QGroupBox* EinstellungenSeite::BaueKennwort() {
  auto* g = new QGroupBox(QStringLiteral("Lehrerkennwort:"), this);
  auto* f = new QGridLayout(g);
  EKennwort1 = new QLineEdit(g);
  EKennwort1->setObjectName(QStringLiteral("EKennwort1"));
  EKennwort1->setEchoMode(QLineEdit::Password);
  // Only the first password field has a length limit; the second takes any length.
  EKennwort1->setMaxLength(15);
  EKennwort2 = new QLineEdit(g);
  EKennwort2->setObjectName(QStringLiteral("EKennwort2"));
  EKennwort2->setEchoMode(QLineEdit::Password);
  f->addWidget(new QLabel(QStringLiteral("Neues Kennwort:"), g), 0, 0);
  f->addWidget(EKennwort1, 0, 1);
  f->addWidget(new QLabel(ToQ(W("Bestätigtes neues Kennwort:")), g), 1, 0);
  f->addWidget(EKennwort2, 1, 1);
  return g;
}

QGroupBox* EinstellungenSeite::BaueNamen() {
  auto* g = new QGroupBox(ToQ(W("Namen der Benutzer (Schüler):")), this);
  auto* v = new QVBoxLayout(g);
  v->setSpacing(4);
  RBDatei = new QRadioButton(QStringLiteral("aus Namen-Datei:"), g);
  RBDatei->setObjectName(QStringLiteral("RBDatei"));
  v->addWidget(RBDatei);
  // The panel is indented 22 px under its radio button and is shown only while names come from a
  // file (see RadioButtonClick and Zeige).
  PNamenDatei = new QWidget(g);
  PNamenDatei->setObjectName(QStringLiteral("PNamenDatei"));
  auto* pv = new QVBoxLayout(PNamenDatei);
  pv->setContentsMargins(22, 0, 0, 0);
  auto* row = new QHBoxLayout;
  ENamenDatei = new QLineEdit(PNamenDatei);
  ENamenDatei->setObjectName(QStringLiteral("ENamenDatei"));
  ENamenDatei->setMaxLength(kNamenDateiFeld);
  row->addWidget(ENamenDatei, 1);
  row->addWidget(new QLabel(QStringLiteral(".txt"), PNamenDatei));
  pv->addLayout(row);
  CheckBox1 = new QCheckBox(ToQ(W("nur einen Durchgang pro Schüler zulassen")), PNamenDatei);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  pv->addWidget(CheckBox1);
  v->addWidget(PNamenDatei);
  RBGewinnspiel = new QRadioButton(ToQ(W("Namen müssen jedes Mal eingegeben werden (Gewinnspiel-Modus)")), g);
  RBGewinnspiel->setObjectName(QStringLiteral("RBGewinnspiel"));
  v->addWidget(RBGewinnspiel);
  v->addSpacing(6);
  v->addWidget(new QLabel(QStringLiteral("Dateiname der Ergebnis-Datei:"), g));
  // Names of up to 40 + 40 characters: broken into lines, not a wider window.
  LErgDatei = seite::RedNameLabel(g);
  LErgDatei->setObjectName(QStringLiteral("LErgDatei"));
  v->addWidget(LErgDatei);
  v->addStretch(1);
  // The group makes the two name modes exclusive; the group is parented to the box, so it goes
  // with the box.
  auto* bg = new QButtonGroup(g);
  bg->addButton(RBDatei);
  bg->addButton(RBGewinnspiel);
  return g;
}

QGroupBox* EinstellungenSeite::BaueSonstige() {
  auto* g = new QGroupBox(QStringLiteral("Sonstige Einstellungen:"), this);
  auto* f = new QGridLayout(g);
  // Room between each caption and its field.
  f->setHorizontalSpacing(10);
  // Each time field takes at most four characters, so up to 9999 s. The page filters its keys
  // (eventFilter), and a trailing "s" label follows the field.
  auto timeField = [&](QLineEdit*& e, const char* name, const char* caption, int row) {
    e = new QLineEdit(g);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(4);
    e->setFixedWidth(54);
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(this);
    f->addWidget(new QLabel(ToQ(W(caption)), g), row, 0);
    f->addWidget(e, row, 1);
    f->addWidget(new QLabel(QStringLiteral("s"), g), row, 2);
  };
  timeField(EErlaubteZeit, "EErlaubteZeit", "Erlaubte Zeit pro Aufgabe:", 0);
  timeField(EStrafZeit, "EStrafZeit", "Strafzeit bei falschem Ergebnis:", 1);
  timeField(EAnzeigeFalsch, "EAnzeigeFalsch", "Anzeigezeit des Falsch-Smilies:", 2);
  f->addWidget(new QLabel(QStringLiteral("Akustische Signale?"), g), 3, 0);
  auto* sound = new QWidget(g);
  auto* sh = new QHBoxLayout(sound);
  sh->setContentsMargins(0, 0, 0, 0);
  RBSoundJa = new QRadioButton(QStringLiteral("Ja"), sound);
  RBSoundJa->setObjectName(QStringLiteral("RBSoundJa"));
  RBSoundNein = new QRadioButton(QStringLiteral("Nein"), sound);
  RBSoundNein->setObjectName(QStringLiteral("RBSoundNein"));
  sh->addWidget(RBSoundJa);
  sh->addWidget(RBSoundNein);
  sh->addStretch(1);
  f->addWidget(sound, 3, 1, 1, 2);
  // The empty column 3 takes all spare width, so the fields stay narrow next to their captions.
  f->setColumnStretch(3, 1);
  auto* bg = new QButtonGroup(g);
  bg->addButton(RBSoundJa);
  bg->addButton(RBSoundNein);
  return g;
}

QWidget* EinstellungenSeite::BaueKnoepfe() {
  auto* buttons = new QWidget(this);
  auto* b = new QHBoxLayout(buttons);
  b->setContentsMargins(0, 0, 0, 0);
  BUebernehmen = new TAOLButton(buttons);
  BUebernehmen->setObjectName(QStringLiteral("BUebernehmen"));
  BUebernehmen->SetCaption(ToQ(W("Übernehmen")));
  BUebernehmen->setFixedSize(110, 27);
  // Starts disabled and navy: a new page holds no unapplied edits.
  BUebernehmen->SetEnabled(false);
  BUebernehmen->SetFontColor(kNavy);
  BUebernehmen->SetTastatur(true);
  BUebernehmen->setToolTip(ToQ(W("Übernehmen (Alt+Ü)")));
  // The drawn button shows no underline; the shortcut works all the same.
  auto* alt = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Udiaeresis), this);
  // The shortcut fires only while the focus is inside this page, not on other pages of the window.
  alt->setContext(Qt::WidgetWithChildrenShortcut);
  connect(alt, &QShortcut::activated, BUebernehmen, &TAOLButton::Click);
  BBisherigeWerte = new QPushButton(QStringLiteral("Bisherige &Werte"), buttons);
  BBisherigeWerte->setObjectName(QStringLiteral("BBisherigeWerte"));
  BBisherigeWerte->setEnabled(false);
  BEinstHilfe = seite::HilfeKnopf("BEinstHilfe", buttons);
  b->addWidget(BUebernehmen);
  b->addWidget(BBisherigeWerte);
  b->addStretch(1);
  b->addWidget(BEinstHilfe);
  return buttons;
}

void EinstellungenSeite::Verbinden() {
  const auto on = seite::Verbinder(dialogs_, this);
  // Every text change, including one made by code, marks the page as edited; Zeige and
  // EinstellungenUebernehmen turn the marks off again after filling or clearing fields.
  for (QLineEdit* e : {EKennwort1, EKennwort2, ENamenDatei, EErlaubteZeit, EStrafZeit, EAnzeigeFalsch})
    on(e, &QLineEdit::textChanged, &EinstellungenSeite::EEinstellungenChange);
  on(RBDatei, &QRadioButton::clicked, &EinstellungenSeite::RBDateiClick);
  on(RBGewinnspiel, &QRadioButton::clicked, &EinstellungenSeite::RBGewinnspielClick);
  on(CheckBox1, &QCheckBox::toggled, &EinstellungenSeite::CheckBox1Click);
  on(RBSoundJa, &QRadioButton::clicked, &EinstellungenSeite::RBSoundClick);
  on(RBSoundNein, &QRadioButton::clicked, &EinstellungenSeite::RBSoundClick);
  on(BUebernehmen, &TAOLButton::clicked, &EinstellungenSeite::BUebernehmenClick);
  on(BBisherigeWerte, &QPushButton::clicked, &EinstellungenSeite::BBisherigeWerteClick);
  on(BEinstHilfe, &QPushButton::clicked, &EinstellungenSeite::BEinstHilfeClick);
  // A read of the settings (also one started by "Bisherige Werte") refills the page; a write only
  // updates the result-file label and perhaps the marks.
  connect(&einst_, &LehrerEinstellungen::Gelesen, this, &EinstellungenSeite::Gelesen);
  connect(&einst_, &LehrerEinstellungen::Geschrieben, this, &EinstellungenSeite::Geschrieben);
}

bool EinstellungenSeite::eventFilter(QObject* watched, QEvent* e) {
  // Installed on the three time fields only.
  if (e->type() == QEvent::KeyPress) {
    // The text of a key press is checked character by character: "a" or "-" is swallowed, while
    // "7", Backspace or Tab pass. Any key held with Ctrl or Alt passes unchecked, so shortcuts
    // keep working.
    const auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if (!t.isEmpty() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      for (QChar c : t)
        if (!ZeitZeichenErlaubt(c)) return true;  // discarded before it reaches the field
  }
  // Other events of the watched field go on to the base class.
  return QWidget::eventFilter(watched, e);
}

// ------------------------------------------------------------ draft

teacher::EinstellungenEntwurf EinstellungenSeite::Entwurf() const {
  teacher::EinstellungenEntwurf d;
  d.kennwort1 = EKennwort1->text().toStdString();
  d.kennwort2 = EKennwort2->text().toStdString();
  d.namenDatei = ENamenDatei->text().toStdString();
  d.erlaubteZeit = EErlaubteZeit->text().toStdString();
  d.strafZeit = EStrafZeit->text().toStdString();
  d.anzeigeFalsch = EAnzeigeFalsch->text().toStdString();
  // Game mode is taken as "file not chosen", so a page with neither radio checked yields game
  // mode.
  d.gewinnspiel = !RBDatei->isChecked();
  d.einDurchgang = CheckBox1->isChecked();
  d.tonAn = RBSoundJa->isChecked();
  return d;
}

void EinstellungenSeite::Zeige(const Einstellungen& e) {
  (e.GewinnspielModus ? RBGewinnspiel : RBDatei)->setChecked(true);
  (e.TonAn ? RBSoundJa : RBSoundNein)->setChecked(true);
  {
    // Loading is not an edit.
    QSignalBlocker block(CheckBox1);
    CheckBox1->setChecked(e.EinDurchgang);
  }
  LErgDatei->setText(ToQ(e.ErgebnisDateiName()));
  // Typing stops at 39 characters; a longer name the settings hold (40, from
  // the set-up tool or an older program) is shown whole, else applying any
  // other setting would cut it and the students would miss their names file.
  ENamenDatei->setMaxLength(std::max<int>(kNamenDateiFeld, static_cast<int>(e.NamenDatei.size())));
  seite::SetText(ENamenDatei, e.NamenDatei);
  seite::SetText(EErlaubteZeit, std::to_string(e.ZeitProAufgabe));
  seite::SetText(EStrafZeit, std::to_string(e.Strafzeit));
  seite::SetText(EAnzeigeFalsch, std::to_string(e.AnzeigezeitFalsch));
  EKennwort1->clear();
  EKennwort2->clear();
  // Last, because filling the fields marked them as edited.
  ApplyButtonsOff();
  // Done by hand because setChecked above did not run RadioButtonClick.
  PNamenDatei->setVisible(RBDatei->isChecked());
}

// Shows the settings as LehrerEinstellungen now holds them, after each read.
void EinstellungenSeite::Gelesen() { Zeige(einst_.Aktuell()); }

void EinstellungenSeite::Geschrieben() {
  // The result-file name comes from the stored settings, so it is updated after every write,
  // whoever wrote them.
  LErgDatei->setText(ToQ(einst_.Aktuell().ErgebnisDateiName()));
  // The task page writes the settings too. Edits of this page that were not
  // applied stay on the page and stay marked, so they are neither lost nor
  // written without "Übernehmen".
  if (teacher::WieGespeichert(einst_.Aktuell(), Entwurf())) ApplyButtonsOff();
}

// The button state is the page's only flag for unapplied edits.
bool EinstellungenSeite::HatUnuebernommeneAenderungen() const { return BUebernehmen->isEnabled(); }

void EinstellungenSeite::MarkEdits() {
  BBisherigeWerte->setEnabled(true);
  BUebernehmen->SetEnabled(true);
  // Yellow lettering tells the user there is something to apply.
  BUebernehmen->SetFontColor(kYellow);
}

void EinstellungenSeite::ApplyButtonsOff() {
  BBisherigeWerte->setEnabled(false);
  BUebernehmen->SetEnabled(false);
  // Navy lettering marks the page as matching the stored settings.
  BUebernehmen->SetFontColor(kNavy);
}

// ------------------------------------------------------------ handlers

void EinstellungenSeite::EEinstellungenChange() { MarkEdits(); }

void EinstellungenSeite::RBDateiClick() {
  MarkEdits();
  RadioButtonClick();
}

void EinstellungenSeite::RBGewinnspielClick() {
  MarkEdits();
  RadioButtonClick();
}

// Shows the names-file panel only in names-file mode. The other radio is unchecked as well, so the
// two buttons never both stay checked.
void EinstellungenSeite::RadioButtonClick() {
  if (RBDatei->isChecked()) {
    RBGewinnspiel->setChecked(false);
    PNamenDatei->show();
  } else {
    RBDatei->setChecked(false);
    PNamenDatei->hide();
  }
}

void EinstellungenSeite::CheckBox1Click() { MarkEdits(); }
void EinstellungenSeite::RBSoundClick() { MarkEdits(); }

void EinstellungenSeite::BUebernehmenClick() { EinstellungenUebernehmen(); }

void EinstellungenSeite::EinstellungenUebernehmen() {
  // The draft reads all fields at once, so the checks below see one consistent state.
  const teacher::EinstellungenEntwurf entwurf = Entwurf();
  // A character the settings file cannot hold refuses the whole draft: it
  // would be stored as "?", and a password would then never match.
  if (const auto fehler = teacher::ZeichensatzFehler(entwurf)) {
    // The page keeps all its edits and marks, and the offending character is selected for the
    // user.
    dialogs_.Error(fehler->meldung);
    ZeigeZeichen(*fehler);
    return;
  }
  if (!teacher::KennwortBestaetigt(entwurf))
    dialogs_.Error(W("Fehler: Sie haben das neue Kennwort nicht richtig bestätigt!"));
  // A time field that is no number ends here (general error box): the
  // current settings and the file stay as they were, the page keeps its edits.
  const Einstellungen neu = teacher::AusEntwurf(einst_.Aktuell(), entwurf);
  // On success the password fields are cleared. That clearing emits textChanged and marks the page
  // again, so ApplyButtonsOff must come after it.
  if (!einst_.Uebernehmen(neu)) return;  // not written: reported, the edits stay
  EKennwort1->clear();
  EKennwort2->clear();
  ApplyButtonsOff();
}

void EinstellungenSeite::ZeigeZeichen(const teacher::Zeichenfehler& f) {
  // Stays null for a field value outside the switch; the function then returns without selecting
  // anything.
  QLineEdit* e = nullptr;
  switch (f.feld) {
    case teacher::Feld::Kennwort1: e = EKennwort1; break;
    case teacher::Feld::Kennwort2: e = EKennwort2; break;
    case teacher::Feld::NamenDatei: e = ENamenDatei; break;
    case teacher::Feld::ErlaubteZeit: e = EErlaubteZeit; break;
    case teacher::Feld::StrafZeit: e = EStrafZeit; break;
    case teacher::Feld::AnzeigeFalsch: e = EAnzeigeFalsch; break;
  }
  // A hidden field cannot take the focus, for example the names-file field in game mode; the
  // message alone must do then.
  if (!e || !e->isVisible()) return;
  // The position counts characters; the field counts UTF-16 units.
  const QString t = e->text();
  qsizetype i = 0;
  // The loop steps from the 1-based character position to a UTF-16 index. For "a😀b" and position
  // 3, 'a' moves the index to 1 and the emoji's surrogate pair moves it to 3, so 'b' is selected.
  // Position 1 stays at index 0.
  for (int n = 1; n < f.position && i < t.size(); ++n) i += t.at(i).isHighSurrogate() ? 2 : 1;
  e->setFocus();
  // A surrogate pair is selected as two units, so the whole character is marked. A position past
  // the end selects nothing at the end of the text.
  e->setSelection(static_cast<int>(i), i < t.size() && t.at(i).isHighSurrogate() ? 2 : 1);
}

// Reads the file again; the Gelesen signal then refills the page through Zeige and clears the
// marks.
void EinstellungenSeite::BBisherigeWerteClick() { einst_.Lesen(); }

void EinstellungenSeite::BEinstHilfeClick() {
  if (hilfe_) hilfe_->Zeige();
}

}  // namespace lq
