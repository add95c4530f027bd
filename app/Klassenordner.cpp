/*
 * Handles the teacher program's start. LehrerOrdnerWaehlen reuses KlassenordnerBestimmen and
 * returns a folder holding Lernquelle.ini at once. Otherwise it shows TKlassenordnerWahl, seeded
 * with ZuletztGeoeffnet::Liste, where the teacher can open a folder, pick a recent one or create
 * one in TNeuerKlassenordner. Every way to accept the choice dialog passes through Nehmen, which
 * demands the settings file. Creating a folder checks every field in the dialog, then hands the
 * assembled Einstellungen to tools::KlassenordnerAnlegen.
 */
#include "app/Klassenordner.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <sstream>

#include "app/AppStart.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/Dialogs.h"
#include "tools/Klassenordner.h"

namespace lq::app {
namespace {

// Opens the per-user INI file of the teacher program afresh on each call, so Liste and Merken
// always see what is currently on disk.
QSettings Benutzereinstellungen() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lernquelle"),
                   QStringLiteral("LernquelleLehrer"));
}

// UTF-8 message -> the program's dialogs (Windows-1252).
void Fehler(const std::string& utf8) { platform::dialogs().Error(Utf8ToCp1252(utf8)); }
// The QString form converts through FromQ for the program's dialogs.
void Fehler(const QString& text) { platform::dialogs().Error(FromQ(text)); }

QString Standardordner() { return QDir::home().filePath(QStringLiteral("Klassenordner")); }

// The validator allows 0 to 9999 but also accepts an empty text as intermediate input, so
// SekundenPruefen still has the final say in BAnlegenClick.
QLineEdit* Zahlfeld(int wert, const QString& name) {
  auto* e = new QLineEdit(QString::number(wert));
  e->setObjectName(name);
  e->setValidator(new QIntValidator(0, 9999, e));
  e->setMaxLength(4);
  return e;
}

}  // namespace

// The empty path is refused first, because QDir("") means the current folder and would test that
// folder instead.
bool IstKlassenordner(const QString& ordner) {
  return !ordner.isEmpty() && QFileInfo(QDir(ordner).filePath(QStringLiteral("Lernquelle.ini"))).isFile();
}

// Drops entries that are no longer class folders, and repeated entries, while keeping the stored
// order; the cleaned list is not written back.
QStringList ZuletztGeoeffnet::Liste() const {
  QSettings s = Benutzereinstellungen();
  QStringList liste;
  for (const QString& o : s.value(QStringLiteral("ZuletztGeoeffnet")).toStringList())
    if (IstKlassenordner(o) && !liste.contains(o)) liste << o;
  return liste;
}

// Entries are compared as exact strings, so two spellings of the same folder are kept separately.
void ZuletztGeoeffnet::Merken(const QString& ordner) {
  QSettings s = Benutzereinstellungen();
  QStringList liste = s.value(QStringLiteral("ZuletztGeoeffnet")).toStringList();
  // Opened again from the top of the list: nothing to write (a synced write
  // of the user's settings, perhaps on a network home, costs the start).
  if (liste.value(0) == ordner && liste.size() <= kMax) return;
  liste.removeAll(ordner);
  liste.prepend(ordner);
  while (liste.size() > kMax) liste.removeLast();
  s.setValue(QStringLiteral("ZuletztGeoeffnet"), liste);
}

TNeuerKlassenordner::TNeuerKlassenordner(const QString& vorschlag, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FNeuerKlassenordner"));
  setWindowTitle(QStringLiteral("Neuen Klassenordner anlegen"));
  const Einstellungen std = StandardEinstellungen();

  // An empty suggestion falls back to ~/Klassenordner.
  EOrdner = new QLineEdit(vorschlag.isEmpty() ? Standardordner() : vorschlag);
  EOrdner->setObjectName(QStringLiteral("EOrdner"));
  EOrdner->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
  auto* bDurchsuchen = new QPushButton(QStringLiteral("&Durchsuchen ..."));
  bDurchsuchen->setObjectName(QStringLiteral("BDurchsuchen"));
  connect(bDurchsuchen, &QPushButton::clicked, this, &TNeuerKlassenordner::BDurchsuchenClick);
  auto* ordnerZeile = new QHBoxLayout;
  ordnerZeile->addWidget(EOrdner, 1);
  ordnerZeile->addWidget(bDurchsuchen);

  auto kennwortFeld = [](const QString& name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    // Password entry is limited to 15 characters in both fields.
    e->setMaxLength(15);
    return e;
  };
  EKennwort1 = kennwortFeld(QStringLiteral("EKennwort1"));
  EKennwort2 = kennwortFeld(QStringLiteral("EKennwort2"));
  ENamen = new QLineEdit(ToQ(std.NamenDatei));
  ENamen->setObjectName(QStringLiteral("ENamen"));
  ENamen->setMaxLength(40);
  EAufgaben = new QLineEdit(ToQ(std.AufgabenName));
  EAufgaben->setObjectName(QStringLiteral("EAufgaben"));
  EAufgaben->setMaxLength(40);
  EZeit = Zahlfeld(std.ZeitProAufgabe, QStringLiteral("EZeit"));
  EStrafzeit = Zahlfeld(std.Strafzeit, QStringLiteral("EStrafzeit"));
  EAnzeigezeit = Zahlfeld(std.AnzeigezeitFalsch, QStringLiteral("EAnzeigezeit"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Ordner:"), ordnerZeile);
  form->addRow(QStringLiteral("Lehrerkenn&wort:"), EKennwort1);
  form->addRow(QStringLiteral("Kennwort wiede&rholen:"), EKennwort2);
  form->addRow(QStringLiteral("&Namen-Datei (ohne .txt):"), ENamen);
  form->addRow(QStringLiteral("&Aufgaben-Datei (ohne .auf):"), EAufgaben);
  form->addRow(QStringLiteral("&Zeit pro Aufgabe (Sekunden):"), EZeit);
  form->addRow(QStringLiteral("&Strafzeit bei falschem Ergebnis (Sekunden):"), EStrafzeit);
  form->addRow(QStringLiteral("Anzeigezeit des &Falsch-Smilies (Sekunden):"), EAnzeigezeit);
  // Labels name their fields, so Alt+letter reaches each one.
  for (int i = 0; i < form->rowCount(); ++i)
    if (auto* l = qobject_cast<QLabel*>(form->itemAt(i, QFormLayout::LabelRole)->widget())) {
      // The folder row holds a layout rather than a widget, so its field widget is null; its label
      // gets EOrdner as its buddy instead.
      if (auto* f = form->itemAt(i, QFormLayout::FieldRole)->widget()) l->setBuddy(f);
      else l->setBuddy(EOrdner);
    }

  auto* modi = new QGroupBox(QStringLiteral("Betriebsart"));
  CBGewinnspiel = new QCheckBox(QStringLiteral("&Gewinnspiel-Modus (Namen werden jedes Mal eingegeben)"));
  CBGewinnspiel->setObjectName(QStringLiteral("CBGewinnspiel"));
  CBEinDurchgang = new QCheckBox(QStringLiteral("Nur &einen Durchgang pro Schüler zulassen"));
  CBEinDurchgang->setObjectName(QStringLiteral("CBEinDurchgang"));
  CBTon = new QCheckBox(QStringLiteral("A&kustische Signale"));
  CBTon->setObjectName(QStringLiteral("CBTon"));
  CBTon->setChecked(std.TonAn);
  CBBeispiele = new QCheckBox(QStringLiteral("&Beispiel-Namen-Datei und Beispiel-Aufgaben anlegen"));
  CBBeispiele->setObjectName(QStringLiteral("CBBeispiele"));
  CBBeispiele->setChecked(true);
  auto* modiLayout = new QVBoxLayout(modi);
  modiLayout->addWidget(CBGewinnspiel);
  modiLayout->addWidget(CBEinDurchgang);
  modiLayout->addWidget(CBTon);
  modiLayout->addWidget(CBBeispiele);

  auto* knoepfe = new QDialogButtonBox;
  // Anlegen is connected to BAnlegenClick rather than to accept, so the dialog closes only after
  // the folder has been created.
  auto* bAnlegen = knoepfe->addButton(QStringLiteral("An&legen"), QDialogButtonBox::AcceptRole);
  bAnlegen->setObjectName(QStringLiteral("BAnlegen"));
  bAnlegen->setDefault(true);
  auto* bAbbrechen = knoepfe->addButton(QStringLiteral("Abbre&chen"), QDialogButtonBox::RejectRole);
  bAbbrechen->setObjectName(QStringLiteral("BAbbrechen"));
  connect(bAnlegen, &QPushButton::clicked, this, &TNeuerKlassenordner::BAnlegenClick);
  connect(bAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(modi);
  layout->addWidget(knoepfe);
  EKennwort1->setFocus();
}

void TNeuerKlassenordner::BDurchsuchenClick() {
  // The file dialog starts at the path typed so far; a cancelled choice returns an empty string
  // and leaves the field unchanged.
  const QString o = QFileDialog::getExistingDirectory(this, QStringLiteral("Ordner für die Klasse wählen"),
                                                      EOrdner->text(), QFileDialog::DontUseNativeDialog);
  if (!o.isEmpty()) EOrdner->setText(QDir::toNativeSeparators(o));
}

// Checks run in this order: the folder must not be empty, the two passwords must match, then the
// checks in the table below. The first failure is reported, its field gets the focus, and the
// dialog stays open.
void TNeuerKlassenordner::BAnlegenClick() {
  const QString ordner = EOrdner->text().trimmed();
  if (ordner.isEmpty()) {
    Fehler(QStringLiteral("Bitte den Ordner angeben, in dem die Klasse angelegt werden soll."));
    EOrdner->setFocus();
    return;
  }
  // Starts from the standard settings; each check below is handed the matching member of `e`, and
  // an empty result string means the entry was accepted.
  Einstellungen e = StandardEinstellungen();
  std::string f;
  if (EKennwort1->text() != EKennwort2->text()) {
    Fehler(QStringLiteral("Die beiden Kennwörter stimmen nicht überein."));
    EKennwort2->selectAll();
    EKennwort2->setFocus();
    return;
  }
  struct Pruefung {
    QLineEdit* feld;
    std::string fehler;
  };
  // Building the array runs every check, but only the first message in table order is reported, at
  // the loop below.
  const Pruefung pruefungen[] = {
      {EKennwort1, tools::KennwortPruefen(EKennwort1->text().toStdString(), e.Lehrerkennwort)},
      {ENamen, tools::DateinamePruefen(ENamen->text().trimmed().toStdString(), "Der Name der Namen-Datei",
                                       e.NamenDatei)},
      {EAufgaben, tools::DateinamePruefen(EAufgaben->text().trimmed().toStdString(),
                                          "Der Name der Aufgaben-Datei", e.AufgabenName)},
      {EZeit, tools::SekundenPruefen(EZeit->text().toStdString(), "Die Zeit pro Aufgabe", e.ZeitProAufgabe)},
      {EStrafzeit, tools::SekundenPruefen(EStrafzeit->text().toStdString(), "Die Strafzeit", e.Strafzeit)},
      {EAnzeigezeit,
       tools::SekundenPruefen(EAnzeigezeit->text().toStdString(), "Die Anzeigezeit", e.AnzeigezeitFalsch)},
  };
  for (const auto& p : pruefungen) {
    if (p.fehler.empty()) continue;
    Fehler(p.fehler);
    p.feld->selectAll();
    p.feld->setFocus();
    return;
  }
  e.GewinnspielModus = CBGewinnspiel->isChecked();
  e.EinDurchgang = CBEinDurchgang->isChecked();
  e.TonAn = CBTon->isChecked();

  // A relative folder is resolved against the current folder before it is created.
  const QString absolut = QDir::cleanPath(QFileInfo(ordner).absoluteFilePath());
  std::ostringstream out, err;
  // `out` collects output that is not shown; on failure only the text written to `err` reaches the
  // user.
  if (!tools::KlassenordnerAnlegen(absolut.toStdString(), e, CBBeispiele->isChecked(), out, err)) {
    Fehler(err.str());
    return;
  }
  // angelegt_ is set only on success, so Ordner() stays empty after a cancelled dialog.
  angelegt_ = absolut;
  accept();
}

TKlassenordnerWahl::TKlassenordnerWahl(const QString& ordner, const QString& hinweis, const QStringList& zuletzt,
                                       QWidget* parent)
    : QDialog(parent), ordner_(ordner) {
  setObjectName(QStringLiteral("FKlassenordnerWahl"));
  setWindowTitle(QStringLiteral("LernquelleLehrer - Klassenordner"));
  // The default picker starts in the home folder and shows folders only; tests can replace
  // OrdnerAuswahl.
  OrdnerAuswahl = [](QWidget* eltern) {
    return QFileDialog::getExistingDirectory(eltern, QStringLiteral("Klassenordner öffnen"), QDir::homePath(),
                                             QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
  };

  auto* text = new QLabel(hinweis);
  text->setObjectName(QStringLiteral("LHinweis"));
  text->setWordWrap(true);
  text->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60);

  auto* bNeu = new QPushButton(QStringLiteral("&Neuen Klassenordner anlegen ..."));
  bNeu->setObjectName(QStringLiteral("BNeu"));
  auto* bOeffnen = new QPushButton(QStringLiteral("Klassenordner ö&ffnen ..."));
  bOeffnen->setObjectName(QStringLiteral("BOeffnen"));
  connect(bNeu, &QPushButton::clicked, this, &TKlassenordnerWahl::BNeuClick);
  connect(bOeffnen, &QPushButton::clicked, this, &TKlassenordnerWahl::BOeffnenClick);

  auto* lZuletzt = new QLabel(QStringLiteral("&Zuletzt geöffnet:"));
  LBZuletzt = new QListWidget;
  LBZuletzt->setObjectName(QStringLiteral("LBZuletzt"));
  LBZuletzt->addItems(zuletzt);
  // The newest folder is preselected, so Enter or Öffnen opens it straight away.
  if (!zuletzt.isEmpty()) LBZuletzt->setCurrentRow(0);
  lZuletzt->setBuddy(LBZuletzt);
  BZuletzt = new QPushButton(QStringLiteral("&Öffnen"));
  BZuletzt->setObjectName(QStringLiteral("BZuletzt"));
  BZuletzt->setEnabled(!zuletzt.isEmpty());
  connect(BZuletzt, &QPushButton::clicked, this, &TKlassenordnerWahl::ZuletztOeffnen);
  // Activating an entry, by double click or Enter, does the same as the Öffnen button.
  connect(LBZuletzt, &QListWidget::itemActivated, this, &TKlassenordnerWahl::ZuletztOeffnen);
  const bool mitListe = !zuletzt.isEmpty();
  // With no recent folders, the label, list and button are hidden, and the focus goes to "Neuen
  // Klassenordner anlegen" instead.
  lZuletzt->setVisible(mitListe);
  LBZuletzt->setVisible(mitListe);
  BZuletzt->setVisible(mitListe);

  auto* bBeenden = new QPushButton(QStringLiteral("&Beenden"));
  bBeenden->setObjectName(QStringLiteral("BBeenden"));
  connect(bBeenden, &QPushButton::clicked, this, &QDialog::reject);

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(bNeu);
  knoepfe->addWidget(bOeffnen);
  knoepfe->addStretch(1);
  knoepfe->addWidget(bBeenden);
  auto* zuletztZeile = new QHBoxLayout;
  zuletztZeile->addWidget(LBZuletzt, 1);
  zuletztZeile->addWidget(BZuletzt, 0, Qt::AlignTop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addLayout(knoepfe);
  layout->addWidget(lZuletzt);
  layout->addLayout(zuletztZeile);
  (mitListe ? static_cast<QWidget*>(LBZuletzt) : bNeu)->setFocus();
}

// A folder without Lernquelle.ini is refused with a message and the dialog stays open; otherwise
// the absolute, cleaned path is stored and the dialog is accepted.
bool TKlassenordnerWahl::Nehmen(const QString& ordner) {
  if (!IstKlassenordner(ordner)) {
    Fehler(QStringLiteral("Im Ordner \"%1\" gibt es keine Einstellungs-Datei \"Lernquelle.ini\"; "
                          "das ist kein Klassenordner.\nBitte einen anderen Ordner wählen oder mit "
                          "\"Neuen Klassenordner anlegen ...\" einen anlegen.")
               .arg(QDir::toNativeSeparators(ordner)));
    return false;
  }
  gewaehlt_ = QDir::cleanPath(QFileInfo(ordner).absoluteFilePath());
  accept();
  return true;
}

void TKlassenordnerWahl::BNeuClick() {
  // The suggestion is passed on only while it is not already a class folder; an empty one makes
  // the new-folder dialog offer ~/Klassenordner.
  TNeuerKlassenordner neu(IstKlassenordner(ordner_) ? QString() : ordner_, this);
  if (neu.exec() == QDialog::Accepted) Nehmen(neu.Ordner());
}

void TKlassenordnerWahl::BOeffnenClick() {
  // With no picker set, or a cancelled choice, nothing happens.
  const QString o = OrdnerAuswahl ? OrdnerAuswahl(this) : QString();
  if (!o.isEmpty()) Nehmen(o);
}

void TKlassenordnerWahl::ZuletztOeffnen() {
  // Does nothing when no entry is selected.
  if (auto* item = LBZuletzt->currentItem()) Nehmen(item->text());
}

QString LehrerOrdnerWaehlen(const QStringList& args, ZuletztGeoeffnet& zuletzt) {
  const OrdnerWahl w = KlassenordnerBestimmen(args, SystemvorgabeOrdner());
  QString hinweis;
  // A refused command line is shown once in a dialog and then again as the hint text of the choice
  // dialog.
  if (!w.fehler.isEmpty()) {
    Fehler(w.fehler);
    hinweis = w.fehler;
  } else if (IstKlassenordner(w.ordner)) {
    return w.ordner;
  } else {
    hinweis = QStringLiteral("Im Ordner \"%1\" gibt es keine Einstellungs-Datei \"Lernquelle.ini\".")
                  .arg(QDir::toNativeSeparators(w.ordner));
  }
  hinweis += QStringLiteral("\n\nBitte einen neuen Klassenordner anlegen oder einen vorhandenen öffnen.");
  // The folder the program was started in is suggested for a new class
  // folder only when it was named for that or is empty: from a desktop menu
  // it is the home folder, which must not become a class folder.
  const bool vorschlagen = !w.ordner.isEmpty() && (w.quelle != Quelle::AktuellerOrdner || QDir(w.ordner).isEmpty());
  TKlassenordnerWahl wahl(vorschlagen ? w.ordner : QString(), hinweis, zuletzt.Liste());
  // Rejecting the dialog, for example with Beenden, yields an empty string, which tells the caller
  // the teacher gave up.
  if (wahl.exec() != QDialog::Accepted) return {};
  return wahl.Ordner();
}

}  // namespace lq::app
