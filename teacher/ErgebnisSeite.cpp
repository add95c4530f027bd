/*
 * Shows one results table (".erg") of students' rows and runs the teacher's actions on it. The
 * view shows StringGridErgebnisse through ErgebnisModel, and LiveTabelle reloads it as students
 * deliver. The "not existing" panel or the "deleted" sentence fills the same place when there is
 * no table to show. angezeigt_ names the file the page shows, and every button acts on that file.
 * Delete, rename and the two Excel exports run under the results lock through the teacher::
 * actions, with a SperrWarten that keeps the window alive while waiting. Opening, printing and PDF
 * need no lock.
 */
#include "teacher/ErgebnisSeite.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/Clock.h"
#include "teacher/AuswertungSeite.h"
#include "teacher/DateiWahl.h"
#include "teacher/Drucken.h"
#include "teacher/ErgebnisAktionen.h"
#include "teacher/GridModel.h"
#include "teacher/LehrerEinstellungen.h"
#include "teacher/LiveTabelle.h"
#include "teacher/SeitenTeile.h"
#include "teacher/TabellenExport.h"
#include "teacher/XlsExport.h"
#include "widgets/GradBtn.h"

namespace lq {

using platform::MsgKind;
using seite::kLb;
using seite::Quoted;

namespace {

// Waits for the results lock with the window alive: events are pumped on
// every test, and after a few seconds a box names the holder and offers
// "Abbrechen".
class SperrWarten {
 public:
  // Holds the parent for the waiting box, which is created only once a wait lasts long enough.
  explicit SperrWarten(QWidget* parent) : parent_(parent) {}
  // The box is parented to the page, so deleting it here removes it at once after each action.
  ~SperrWarten() { delete box_; }
  // Not copyable: the observer captures this, so a copy would leave it pointing at the original.
  SperrWarten(const SperrWarten&) = delete;
  SperrWarten& operator=(const SperrWarten&) = delete;

  LockObserver Beobachter() {
    // The returned observer calls into this object, so the SperrWarten must outlive the action it
    // is passed to; each handler keeps it as a local across the call.
    return [this](const LockWait& w) { return Schritt(w); };
  }

 private:
  static constexpr uint32_t kZeigenNachMs = 2000;

  WaitAnswer Schritt(const LockWait& w) {
    // The box is made once, on the first test at or after 2 s. A quick lock therefore shows no
    // window at all.
    if (w.elapsedMs >= kZeigenNachMs && !box_) {
      box_ = new QProgressDialog(parent_);
      box_->setWindowTitle(QStringLiteral("Bitte warten"));
      box_->setCancelButtonText(QStringLiteral("Abbrechen"));
      // Range 0..0 makes the progress dialog a busy indicator without a percentage.
      box_->setRange(0, 0);
      box_->setMinimumDuration(0);
      box_->setWindowModality(Qt::WindowModal);
      box_->show();
    }
    // Updated on every test. For example, 3500 ms elapsed reads "seit 3 s", because the division
    // drops the fraction.
    if (box_)
      box_->setLabelText(ToQ("Die Ergebnis-Datei wird gerade von " + Quoted(w.holder) + " geschrieben (seit " +
                             std::to_string(w.elapsedMs / 1000) + " s)." + "\nBitte warten ..."));
    // Lets the window repaint and the "Abbrechen" button be pressed while the lock is polled.
    QCoreApplication::processEvents();
    // Without a box there is nothing to cancel, so the wait goes on.
    return box_ && box_->wasCanceled() ? WaitAnswer::Cancel : WaitAnswer::Continue;
  }

  QWidget* parent_;
  QProgressDialog* box_ = nullptr;
};

// Tells why an action did not run; a cancelled wait needs no word.
void SperreMelden(platform::Dialogs& dialogs, const teacher::AktionsBericht& b) {
  // Any other lock state is reported together with the sentence that the file stayed as it was.
  if (b.sperre != LockState::Cancelled)
    dialogs.Error(b.sperrText + kLb + W("Die Ergebnis-Datei wurde nicht verändert."));
}

}  // namespace

ErgebnisSeite::ErgebnisSeite(LehrerEinstellungen& einst, platform::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), einst_(einst), dialogs_(dialogs) {
  setObjectName(QStringLiteral("TabSheetErgebnis"));
  // The grid is configured before the model is built on it in BaueTabellenPlatz.
  resultsfile::ConfigureTable(StringGridErgebnisse);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(8, 8, 8, 8);
  v->addLayout(BaueKopfzeile());
  v->addWidget(BaueTabellenPlatz(), 1);
  v->addWidget(BaueFusszeile());
  live_ = new LiveTabelle(StringGridErgebnisse, *ErgebnisModel, *TabelleErgebnisse, *this);
  // Runs when a waited-for file appears, so the page switches from the notice to the table.
  live_->Erschienen = [this] { seite::Handler(dialogs_, [this] { TabSheetErgebnisShow(); }); };
  // Rows delivered but not merged yet show live too; a new delivery file
  // counts as a change of the table.
  live_->Ergaenzen = [](TCryptStringGrid& g, const std::string& datei) {
    // Cuts the four characters of ".erg": "Klasse5a.erg" gives "Klasse5a". The name passed in is
    // taken to end in ".erg".
    teacher::ZeigeNichtEingetragene(g, datei.substr(0, datei.size() - 4));
  };
  live_->SetZusatz(AbgabenStempel);
  Verbinden();
}

ErgebnisSeite::~ErgebnisSeite() {
  // The model reads a grid that is a member of this class, and children go
  // only after the members: so the view and the model go first.
  delete TabelleErgebnisse;
  delete ErgebnisModel;
}

// ------------------------------------------------------------ layout

QHBoxLayout* ErgebnisSeite::BaueKopfzeile() {
  auto* top = new QHBoxLayout;
  // Label27 and Label26 form the header "Ergebnis-Datei: <name>.erg". Label26 stretches so the
  // buttons sit at the right.
  Label27 = new QLabel(QStringLiteral("Ergebnis-Datei:"), this);
  Label27->setObjectName(QStringLiteral("Label27"));
  Label26 = seite::RedNameLabel(this);
  Label26->setObjectName(QStringLiteral("Label26"));
  BErgebnisLoeschen = new QPushButton(ToQ(W("löschen")), this);
  BErgebnisLoeschen->setObjectName(QStringLiteral("BErgebnisLoeschen"));
  BErgebnisUmbenennen = new QPushButton(QStringLiteral("umbenennen..."), this);
  BErgebnisUmbenennen->setObjectName(QStringLiteral("BErgebnisUmbenennen"));
  BErgebnisOeffnen = new QPushButton(ToQ(W("öffnen...")), this);
  BErgebnisOeffnen->setObjectName(QStringLiteral("BErgebnisOeffnen"));
  top->addWidget(Label27);
  top->addWidget(Label26, 1);
  // Print and PDF share one widget, so SetTabelleSichtbar and ZeigeGeloescht show and hide them
  // together. The 12 px right margin separates them from the file buttons.
  PDrucken = new QWidget(this);
  auto* druck = new QHBoxLayout(PDrucken);
  druck->setContentsMargins(0, 0, 12, 0);
  BTabelleDrucken = new QPushButton(QStringLiteral("Drucken..."), PDrucken);
  BTabelleDrucken->setObjectName(QStringLiteral("BTabelleDrucken"));
  BTabellePdf = new QPushButton(QStringLiteral("Als PDF speichern..."), PDrucken);
  BTabellePdf->setObjectName(QStringLiteral("BTabellePdf"));
  druck->addWidget(BTabelleDrucken);
  druck->addWidget(BTabellePdf);
  top->addWidget(PDrucken);
  top->addWidget(BErgebnisLoeschen);
  top->addWidget(BErgebnisUmbenennen);
  top->addWidget(BErgebnisOeffnen);
  return top;
}

QWidget* ErgebnisSeite::BaueTabellenPlatz() {
  // Table, "not yet existing" panel and the "deleted" sentence share one
  // place; the sentence lies beneath the other two.
  auto* place = new QWidget(this);
  // All three widgets sit in cell 0,0. A widget added later lies above one added earlier, so
  // Label28 shows only when the other two are hidden.
  auto* pg = new QGridLayout(place);
  pg->setContentsMargins(0, 0, 0, 0);
  Label28 = new QLabel(ToQ(W("Die Ergebnis-Datei wurde gelöscht!")), place);
  Label28->setObjectName(QStringLiteral("Label28"));
  Label28->setAlignment(Qt::AlignCenter);
  QFont f = Label28->font();
  f.setPointSize(f.pointSize() + 3);
  f.setBold(true);
  Label28->setFont(f);
  pg->addWidget(Label28, 0, 0);

  PNotExists = new QWidget(place);
  PNotExists->setObjectName(QStringLiteral("PNotExists"));
  // The filled background keeps the "deleted" sentence beneath from showing through the panel.
  PNotExists->setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(PNotExists);
  auto* box = new QFrame(PNotExists);
  box->setFrameShape(QFrame::StyledPanel);
  box->setFrameShadow(QFrame::Raised);
  auto* bl = new QVBoxLayout(box);
  bl->setContentsMargins(30, 20, 30, 20);
  Label20 = seite::RedLabel(QString(), true, box);
  Label20->setObjectName(QStringLiteral("Label20"));
  for (QLabel* l : {new QLabel(QStringLiteral("HINWEIS:  Die Ergebnis-Datei"), box), Label20,
                    new QLabel(QStringLiteral("existiert noch nicht!"), box),
                    new QLabel(ToQ(W("(es haben noch keine Schüler damit gearbeitet!)")), box)}) {
    l->setAlignment(Qt::AlignCenter);
    bl->addWidget(l);
  }
  outer->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(box);
  row->addStretch(1);
  outer->addLayout(row);
  outer->addStretch(2);
  pg->addWidget(PNotExists, 0, 0);

  // Added last, so the table covers both the panel and the sentence while it is visible.
  TabelleErgebnisse = new TGridView(place);
  TabelleErgebnisse->setObjectName(QStringLiteral("StringGridErgebnisse"));
  ErgebnisModel = new TGridModel(StringGridErgebnisse, this);
  TabelleErgebnisse->setModel(ErgebnisModel);
  TabelleErgebnisse->FitFontTo(QStringLiteral("00000"), 35);
  TabelleErgebnisse->horizontalHeader()->setDefaultSectionSize(20);
  // Column 0 holds the names, column 1 "aR" and column 2 "Pkte" (see BErgHilfeClick). Every task
  // column after them uses the default width of 20.
  TabelleErgebnisse->SetGridColumnWidth(0, 126);
  TabelleErgebnisse->SetGridColumnWidth(1, 20);
  TabelleErgebnisse->SetGridColumnWidth(2, 35);
  TabelleErgebnisse->SetRowHeight(20);
  pg->addWidget(TabelleErgebnisse, 0, 0);
  return place;
}

QWidget* ErgebnisSeite::BaueFusszeile() {
  PErgebnisTab = new QFrame(this);
  PErgebnisTab->setObjectName(QStringLiteral("PErgebnisTab"));
  auto* b = new QHBoxLayout(PErgebnisTab);
  b->setContentsMargins(0, 4, 0, 0);
  b->addWidget(new QLabel(QStringLiteral("Sortiert"), PErgebnisTab));
  b->addWidget(new QLabel(QStringLiteral("nach:"), PErgebnisTab));
  // Both sort buttons share one look; the disabled colour is fixed as olive.
  auto gradBtn = [&](TGradBtn*& g, const char* name, const char* caption) {
    g = new TGradBtn(PErgebnisTab);
    g->setObjectName(QString::fromLatin1(name));
    g->ApplyScheme(TPresets::BrassedOff);
    g->SetDisabledColor(QColor(128, 128, 0));
    g->SetSwapColors(false);
    g->SetCaption(QString::fromLatin1(caption));
    g->setFixedSize(80, 25);
    b->addWidget(g);
  };
  gradBtn(GradBtn1, "GradBtn1", "Namen");
  gradBtn(GradBtn2, "GradBtn2", "Punkten");
  BErgHilfe = seite::HilfeKnopf("BErgHilfe", PErgebnisTab);
  b->addWidget(BErgHilfe);
  b->addStretch(1);
  BExcelSave = new QPushButton(QStringLiteral("Als Excel-Datei speichern"), PErgebnisTab);
  BExcelSave->setObjectName(QStringLiteral("BExcelSave"));
  b->addWidget(BExcelSave);
  LExcelDatei = seite::RedNameLabel(PErgebnisTab);
  LExcelDatei->setFont(PErgebnisTab->font());
  LExcelDatei->setObjectName(QStringLiteral("LExcelDatei"));
  b->addWidget(LExcelDatei);
  BXlsxSave = new QPushButton(QStringLiteral("Als Excel-Datei (.xlsx) speichern"), PErgebnisTab);
  BXlsxSave->setObjectName(QStringLiteral("BXlsxSave"));
  b->addWidget(BXlsxSave);
  return PErgebnisTab;
}

void ErgebnisSeite::Verbinden() {
  const auto on = seite::Verbinder(dialogs_, this);
  on(GradBtn1, &TGradBtn::clicked, &ErgebnisSeite::GradBtn1Click);
  on(GradBtn2, &TGradBtn::clicked, &ErgebnisSeite::GradBtn2Click);
  on(BExcelSave, &QPushButton::clicked, &ErgebnisSeite::BExcelSaveClick);
  on(BErgHilfe, &QPushButton::clicked, &ErgebnisSeite::BErgHilfeClick);
  on(BErgebnisLoeschen, &QPushButton::clicked, &ErgebnisSeite::BErgebnisLoeschenClick);
  on(BErgebnisOeffnen, &QPushButton::clicked, &ErgebnisSeite::BErgebnisOeffnenClick);
  on(BErgebnisUmbenennen, &QPushButton::clicked, &ErgebnisSeite::BErgebnisUmbenennenClick);
  on(BXlsxSave, &QPushButton::clicked, &ErgebnisSeite::BXlsxSaveClick);
  on(BTabelleDrucken, &QPushButton::clicked, &ErgebnisSeite::BTabelleDruckenClick);
  on(BTabellePdf, &QPushButton::clicked, &ErgebnisSeite::BTabellePdfClick);
  connect(&einst_, &LehrerEinstellungen::Gelesen, this, &ErgebnisSeite::NamenAnzeigen);
  connect(&einst_, &LehrerEinstellungen::Geschrieben, this, &ErgebnisSeite::NamenAnzeigen);
}

// ------------------------------------------------------------ states

// The export label names the current settings' file after every read and
// write of the settings, whichever file the table shows.
void ErgebnisSeite::NamenAnzeigen() { LExcelDatei->setText(ToQ("(" + einst_.ErgebnisName() + ".xls)")); }

// BErgebnisOeffnen is not included, so another file can be opened in every state of the page.
void ErgebnisSeite::SetTabelleSichtbar(bool on) {
  TabelleErgebnisse->setVisible(on);
  PErgebnisTab->setVisible(on);
  Label27->setVisible(on);
  Label26->setVisible(on);
  BErgebnisLoeschen->setVisible(on);
  BErgebnisUmbenennen->setVisible(on);
  PDrucken->setVisible(on);
}

void ErgebnisSeite::ZeigeDateinamen(const std::string& name) {
  Label26->setText(ToQ(name + ".erg"));
  // The Excel label follows the shown file here, while NamenAnzeigen sets it from the settings.
  LExcelDatei->setText(ToQ("(" + name + ".xls)"));
}

// Hides the table parts so the "deleted" sentence beneath shows. Unlike SetTabelleSichtbar, this
// leaves the Excel buttons' panel hidden too (PErgebnisTab).
void ErgebnisSeite::ZeigeGeloescht() {
  TabelleErgebnisse->hide();
  PErgebnisTab->hide();
  Label27->hide();
  Label26->hide();
  BErgebnisLoeschen->hide();
  PDrucken->hide();
  // Paints the page at once, before the texts below change.
  repaint();
  Label20->setText(ToQ(einst_.ErgebnisName() + ".erg"));
  Label28->setText(ToQ(W("Die Ergebnis-Datei wurde gelöscht!")));
  BErgebnisUmbenennen->hide();
}

void ErgebnisSeite::ErgebnisseLaden(const std::string& name) {
  // The buttons act on the file whose name the page shows, also when it
  // turns out to be damaged.
  angezeigt_ = name;
  // The grid's file name is set before loading, and before live_ learns which file to follow.
  StringGridErgebnisse.Filename = name + ".erg";
  // Start empty, so a short or damaged file never shows rows of the file
  // shown before.
  StringGridErgebnisse.Clear();
  // The guard reloads the model on every way out, even when LoadFromFile throws on a damaged file.
  // The view then shows the cleared grid and not stale rows.
  struct Refresh {
    TGridModel* m;
    ~Refresh() { m->Reload(); }
  } refresh{ErgebnisModel};
  live_->Geladen(StringGridErgebnisse.Filename);
  StringGridErgebnisse.LoadFromFile();
  // Rows students delivered that no write has merged yet are shown too.
  teacher::ZeigeNichtEingetragene(StringGridErgebnisse, name);
}

void ErgebnisSeite::TabSheetErgebnisShow() {
  // Each showing starts from the file named in the current settings, not from the file opened
  // last.
  const std::string name = einst_.ErgebnisName();
  ZeigeDateinamen(name);
  if (FileExists(name + ".erg")) {
    SetTabelleSichtbar(true);
    PNotExists->hide();
    ErgebnisseLaden(name);
  } else {
    SetTabelleSichtbar(false);
    Label20->setText(ToQ(name + ".erg"));
    PNotExists->show();
    // Waits for the file to appear; the Erschienen callback then calls this function again and
    // loads it.
    live_->Warten(name + ".erg");
  }
}

// ------------------------------------------------------------ handlers

void ErgebnisSeite::GradBtn1Click() {
  // Names sort ascending. live_ is told the order as well, next to the grid itself.
  StringGridErgebnisse.Sort(resultsfile::kColName, true);
  live_->Sortiert(resultsfile::kColName, true);
  ErgebnisModel->Reload();
}

void ErgebnisSeite::GradBtn2Click() {
  // Points sort descending (false), so the best result stands first.
  StringGridErgebnisse.Sort(resultsfile::kColPunkte, false);
  live_->Sortiert(resultsfile::kColPunkte, false);
  ErgebnisModel->Reload();
}

void ErgebnisSeite::BExcelSaveClick() {
  const std::string datei = angezeigt_ + ".xls";
  // A failed export throws with "Datei ... kann nicht erstellt werden" and
  // leaves the previous file in place. Under the lock, so no student's row
  // is half-way into the file meanwhile.
  SperrWarten warten(this);
  const auto b = teacher::UnterSperreExportieren(angezeigt_, warten.Beobachter(), dialogs_, platform::clock(),
                                                 [&] { return WriteXls(StringGridErgebnisse, datei); });
  // Gesperrt means the lock was not taken, Erledigt means the file was written, and any other
  // result means the export itself failed.
  if (b.ergebnis == teacher::Aktion::Gesperrt)
    SperreMelden(dialogs_, b);
  else if (b.ergebnis == teacher::Aktion::Erledigt)
    dialogs_.Notice("Excel Datei " + Quoted(datei) + " geschrieben!");
  else
    dialogs_.Error("Die Excel-Datei " + Quoted(datei) + " konnte nicht geschrieben werden!");
}

void ErgebnisSeite::BErgHilfeClick() {
  dialogs_.Information(W("Die zweite Spalte \"aR\" bedeutet: Auf Anhieb richtige Aufgaben. ") + kLb +
                       "In der dritten Spalte \"Pkte\" stehen die Gesamtpunkte." + kLb +
                       "Die Zahlen in der ersten Zeile geben die Zeilennummern in der Aufgaben-Datei an." + kLb +
                       kLb + "Die Datei wird nach einem Wechsel der Registerkarten neu gelesen." + kLb + kLb +
                       W("Zum Löschen dieser Liste muss die Ergebnis-Datei gelöscht oder umbenannt werden."));
}

void ErgebnisSeite::BErgebnisLoeschenClick() {
  // Nothing happens unless the user answers Yes.
  if (!dialogs_.AskYesNo(MsgKind::Warning,
                         W("Nach dem Löschen der Ergebnis-Datei, sind die aktuellen Schüler-Ergebnisse verloren!") +
                             kLb + kLb +
                             W("Wenn Sie die Daten sichern wollen, müssen Sie die Ergebnis-Datei umbenennen.") + kLb +
                             kLb + W("Wollen Sie die Ergebnis-Datei löschen?")))
    return;
  SperrWarten warten(this);
  const auto b = teacher::ErgebnisLoeschen(angezeigt_, warten.Beobachter(), dialogs_, platform::clock());
  if (b.ergebnis == teacher::Aktion::Gesperrt) {
    SperreMelden(dialogs_, b);
    return;
  }
  if (b.ergebnis != teacher::Aktion::Erledigt) {
    dialogs_.Notice(W("Die Ergebnis-Datei konnte nicht gelöscht werden!"));
    return;
  }
  // Live watching stops before the deleted state is shown, so no reload of the vanished file
  // brings the table back.
  live_->Anhalten();
  ZeigeGeloescht();
}

void ErgebnisSeite::BErgebnisOeffnenClick() {
  // Opening takes no lock: it only reads, and the settings' file name stays as it is.
  const auto neu =
      teacher::WaehleDatei(dialogs_, teacher::Dialog::Oeffnen, teacher::kErgebnisDatei, "Ergebnis-Datei öffnen", "");
  if (!neu) return;
  SetTabelleSichtbar(true);
  ZeigeDateinamen(*neu);
  PNotExists->hide();
  ErgebnisseLaden(*neu);
}

void ErgebnisSeite::BErgebnisUmbenennenClick() {
  const std::string alt = angezeigt_;
  const auto neu = teacher::WaehleDatei(dialogs_, teacher::Dialog::Speichern, teacher::kErgebnisDatei,
                                        "Umbenennen einer Ergebnis-Datei", "");
  if (!neu) return;
  // Replacing applies only to a different name whose file exists. The overwrite question comes
  // before anything is touched, and a No changes nothing.
  const bool ersetzen = *neu != alt && FileExists(*neu + ".erg");
  if (ersetzen && !teacher::UeberschreibenErlaubt(dialogs_, *neu + ".erg")) return;
  // The same name is no rename; it is reported and no lock is taken.
  if (*neu == alt) {
    dialogs_.Notice(W("Dateiname wurde nicht geändert!"));
    return;
  }
  SperrWarten warten(this);
  const auto b = teacher::ErgebnisUmbenennen(alt, *neu, ersetzen, warten.Beobachter(), dialogs_, platform::clock());
  if (b.ergebnis == teacher::Aktion::Gesperrt) {
    SperreMelden(dialogs_, b);
    return;
  }
  if (b.ergebnis != teacher::Aktion::Erledigt) {
    dialogs_.Notice("Ergebnis-Datei konnte nicht umbenannt werden!");
    return;
  }
  ZeigeDateinamen(*neu);
  // Only after a successful rename do the buttons and the live view follow the new name.
  angezeigt_ = *neu;
  live_->Umbenannt(*neu + ".erg");
}

// ------------------------------------------------------------ .xlsx, paper, PDF

void ErgebnisSeite::BXlsxSaveClick() {
  const std::string datei = angezeigt_ + ".xlsx";
  // Checked before the export, so a failure message can say whether an earlier file still exists.
  const bool gab = FileExists(datei);
  // The grid holds the table in its order on screen; the figures carry the
  // task texts of the current task file.
  // Under the lock like the .xls export.
  SperrWarten warten(this);
  const auto b = teacher::UnterSperreExportieren(angezeigt_, warten.Beobachter(), dialogs_, platform::clock(), [&] {
    try {
      // An EInOutError becomes false, which is reported as Fehlgeschlagen. Any other exception
      // passes on after UnterSperreExportieren has released the lock.
      return WriteXlsx(StringGridErgebnisse, datei, {}, AuswertenFuerLehrer(StringGridErgebnisse, einst_.Aktuell()));
    } catch (const EInOutError&) {
      return false;
    }
  });
  if (b.ergebnis == teacher::Aktion::Gesperrt)
    SperreMelden(dialogs_, b);
  else if (b.ergebnis == teacher::Aktion::Erledigt)
    dialogs_.Notice("Excel-Datei " + Quoted(datei) + " geschrieben!");
  else
    dialogs_.Error("Die Excel-Datei " + Quoted(datei) + " konnte nicht geschrieben werden!" +
                   (gab ? kLb + W("Die bisherige Datei ist unverändert.") : std::string()));
}

void ErgebnisSeite::BTabelleDruckenClick() {
  // Prints the grid as it stands in memory, in its order on screen and with delivered rows not yet
  // merged.
  Druckstueck d = ErgebnisDruck(StringGridErgebnisse, angezeigt_ + ".erg");
  MitDruckDialog(dialogs_, d, this);
}

void ErgebnisSeite::BTabellePdfClick() {
  Druckstueck d = ErgebnisDruck(StringGridErgebnisse, angezeigt_ + ".erg");
  // The PDF goes next to the table, under the same base name.
  PdfSpeichern(dialogs_, d, angezeigt_ + ".pdf");
}

}  // namespace lq
