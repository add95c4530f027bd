/*
 * Drives one student's run as a state machine over LaufPhase and AufgabenStand, with no window
 * involved. Starte reads settings, tasks, results and names, then Bereit opens the name choice. A
 * name, or the teacher's password for a re-admission, leads to BeginneAufgaben. Naechste, Antwort
 * and Tick then move each task through open, penalty, solved or timed out, counting tenths in
 * zehntel_. Closing and writing run through SchliessAnfrage, SchreibenBeginnt, Geschrieben and
 * SchreibenFertig in that order. Each call hands back a LaufFolge with the messages, sound, field
 * text or write request that the window must act on.
 */
#include "student/Lauf.h"

#include <algorithm>

#include "common/Rng.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Texte.h"
#include "student/NamesFile.h"
#include "student/TaskCheck.h"
#include "student/TaskList.h"

namespace lq {
namespace {

using texte::kZeilenumbruch;

}  // namespace

int SekundenAusZehnteln(int zehntel) {
  // Floor division, so negative counts round the same way.
  int q = zehntel / 10, r = zehntel % 10;
  // C++ division truncates toward zero: -7 gives q 0 and r -7, which shift to q -1 and r 3.
  if (r < 0) {
    r += 10;
    --q;
  }
  // Rounds halves to even: 25 tenths gives 2 s, 35 gives 4 s, and 27 gives 3 s.
  if (r > 5 || (r == 5 && (q % 2 != 0))) ++q;
  return q;
}

SchuelerLauf::SchuelerLauf() = default;

int SchuelerLauf::Sekunden() const { return SekundenAusZehnteln(zehntel_); }

// ================================================================ start-up

void SchuelerLauf::Uebernimm(const Einstellungen& e) {
  // Copies the settings. The file names come from the settings' own name methods.
  kennwort_ = e.Lehrerkennwort;
  namenDatei_ = e.NamenDateiName();
  aufgabenDatei_ = e.AufgabenDateiName();
  ergebnisDatei_ = e.ErgebnisDateiName();
  zeitProAufgabe_ = e.ZeitProAufgabe;
  strafzeit_ = e.Strafzeit;
  anzeigezeitFalsch_ = e.AnzeigezeitFalsch;
  gewinnspiel_ = e.GewinnspielModus;
  einDurchgang_ = e.EinDurchgang;
  tonAn_ = e.TonAn;
}

void SchuelerLauf::UebernimmAufgaben(const TaskList& liste) {
  zufall_ = liste.flags.Zufallsreihenfolge;
  rechenaufgaben_ = liste.flags.Rechenaufgaben;
  grossKlein_ = liste.flags.GrossKleinBeachten;
  aufgaben_ = liste.Aufgaben;
  spaltenkoepfe_ = liste.Spaltenkoepfe;
  rechenergebnis_ = liste.Rechenergebnis;
  // Fills the pool of undrawn tasks with 0..n-1 and gives every task a zero score. Calling this
  // again restores the full pool.
  rest_ = AufgabenAnzahl();
  reihenfolge_.resize(rest_);
  for (int i = 0; i < rest_; ++i) reihenfolge_[i] = i;
  punkte_.assign(rest_, 0);
}

void SchuelerLauf::UebernimmNamen(const std::string& titel, const std::vector<std::string>& namen) {
  titel_ = titel;
  namen_ = namen;
  schuelerAnzahl_ = static_cast<int>(namen.size());
}

bool SchuelerLauf::Starte(platform::Dialogs& dialogs, platform::Clock& clock) {
  const bool ok = StarteSchritte(dialogs, clock);
  // The phase becomes Namenswahl only on success. Otherwise it stays Gestoppt and no name can be
  // chosen.
  if (ok) Bereit();
  return ok;
}

bool SchuelerLauf::StarteSchritte(platform::Dialogs& dialogs, platform::Clock& clock) {
  Einstellungen e;
  // Each step has already reported its own failure through dialogs. The order matters: the
  // settings give the file names, the generator is seeded before any draw, and the results grid is
  // loaded before the names file, which is read against it.
  if (!ReadIniStudent(e, dialogs, clock)) return false;
  Uebernimm(e);
  ProgramRng().SeedFromClock(clock);
  if (!CheckTaskFileExists(aufgabenDatei_, dialogs)) return false;
  TaskList liste;
  if (!LoadTaskList(aufgabenDatei_, aufgabenGrid_, rechner_, liste, dialogs)) return false;
  UebernimmAufgaben(liste);
  if (!LoadResultsAtStartup(ergebnisse_, ergebnisDatei_, ergebnisdateiNeu_, dialogs)) return false;
  if (gewinnspiel_) {
    titel_ = "Gewinnspielmodus";
    if (!PrizeGameStartup(ergebnisse_, ergebnisDatei_, schuelerAnzahl_, dialogs)) return false;
  } else {
    NamesFile namen;
    const bool gelesen = ReadNamesFile(namenDatei_, ergebnisse_, ergebnisdateiNeu_, ergebnisDatei_, namen, dialogs);
    // The names are taken even when reading failed, before false is returned.
    UebernimmNamen(namen.Titel, namen.Namen);
    if (!gelesen) return false;
  }
  anzahlR_ = ZaehleKlangdateien('R');
  anzahlF_ = ZaehleKlangdateien('F');
  anzahlZ_ = ZaehleKlangdateien('Z');
  return true;
}

// ================================================================ names

void SchuelerLauf::NameGeaendert() {
  // Typing outside the name choice never offers "Weiter".
  if (phase_ == LaufPhase::Namenswahl) weiterAngeboten_ = true;
}

LaufFolge SchuelerLauf::NameGewaehlt(const std::string& text, int index) {
  // One program run admits one student.
  if (phase_ != LaufPhase::Namenswahl || gewinnspiel_) return {};
  // The typed text must be one of the names of the list.
  const int n = static_cast<int>(namen_.size());
  // The combo's index counts only if it points at an equal name; otherwise the text is searched.
  // Example: text equal to namen_[1] with index -1 finds 1. A miss yields n.
  if (index < 0 || index >= n || namen_[index] != text)
    index = static_cast<int>(std::find(namen_.begin(), namen_.end(), text) - namen_.begin());
  if (index >= n) {
    LaufFolge f;
    f.fehler.push_back(W("Bitte wähle Deinen Namen aus der Liste aus!"));
    return f;
  }
  // Results rows count from 1: list index 0 is row 1.
  schuelerZeile_ = index + 1;
  schuelerName_ = namen_[index];
  // A re-admission switches to the password phase and withdraws "Weiter" until a name is changed
  // again.
  if (NeedsReadmission(ergebnisse_, schuelerZeile_, einDurchgang_, ergebnisdateiNeu_)) {
    phase_ = LaufPhase::Kennwort;
    weiterAngeboten_ = false;
    return {};
  }
  return BeginneAufgaben();
}

LaufFolge SchuelerLauf::NameEingegeben(const std::string& name) {
  if (phase_ != LaufPhase::Namenswahl || !gewinnspiel_) return {};
  // Each typed prize-game name takes the next row after the current count.
  ++schuelerAnzahl_;
  schuelerZeile_ = schuelerAnzahl_;
  schuelerName_ = name;
  return BeginneAufgaben();
}

LaufFolge SchuelerLauf::KennwortEingegeben(const std::string& kennwort, bool darstellbar) {
  if (phase_ != LaufPhase::Kennwort) return {};
  // A password holding a character that became "?" never matches. A wrong one returns to the name
  // choice.
  if (darstellbar && kennwort == kennwort_) return BeginneAufgaben();
  phase_ = LaufPhase::Namenswahl;
  LaufFolge f;
  f.fehler.push_back("Das Lehrerkennwort ist leider falsch!");
  return f;
}

// ================================================================ tasks

LaufFolge SchuelerLauf::BeginneAufgaben() {
  phase_ = LaufPhase::Aufgabe;
  weiterAngeboten_ = false;
  aufgabenNummer_ = 0;
  gesamtpunkte_ = 0;
  aufAnhieb_ = 0;
  // Every score is zeroed, with one entry per task.
  punkte_.assign(AufgabenAnzahl(), 0);
  return Naechste();
}

LaufFolge SchuelerLauf::Naechste() {
  LaufFolge f;
  if (phase_ != LaufPhase::Aufgabe) return f;
  // With no task left the run is over, the final result is to be shown, and the window is asked to
  // write.
  if (rest_ <= 0) {
    sitzungFertig_ = true;
    endergebnisZeigen_ = true;
    f.schreiben = true;
    return f;
  }
  if (aufgabenNummer_ > 0) staendeSichtbar_ = true;
  // With random order, one of the rest_ remaining pool entries is drawn; otherwise the first is
  // taken, giving file order. Erasing it shows each task once.
  const int k = zufall_ ? static_cast<int>(ProgramRng().Draw(static_cast<uint32_t>(rest_))) : 0;
  aktuell_ = reihenfolge_[k];
  reihenfolge_.erase(reihenfolge_.begin() + k);
  --rest_;
  stand_ = AufgabenStand::Offen;
  ersterVersuch_ = true;
  falschGezeigt_ = false;
  unloesbar_ = false;
  zehntel_ = 0;
  strafeEnde_ = 0;
  punkte_[aktuell_] = 0;

  const std::string& aufgabe = aufgaben_[aktuell_];
  const std::string nr = std::to_string(aktuell_ + 1);
  if (rechenaufgaben_) {
    try {
      // A syntax notice is only a hint; the formula is still evaluated and rounded half to even.
      if (!rechner_.SetFormula(aufgabe)) f.hinweise.push_back(TCalcExpress::kSyntaxFehler);
      rechenergebnis_ = RoundHalfEven(rechner_.Evaluate());
    } catch (const std::exception&) {
      // Such a task can only run out of time or be cancelled.
      unloesbar_ = true;
      f.fehler.push_back("Fataler Fehler bei Aufgabe Nr. " + nr + "!");
    }
  } else {
    // Faults in a text task are reported, but the task is still shown with whatever solutions were
    // parsed.
    const TextAufgabe t = ZerlegeTextaufgabe(aufgabe);
    if (t.OhneGleich)
      f.fehler.push_back("Fehler bei Aufgabe Nr. " + nr + ":" + kZeilenumbruch +
                         "Kein =-Zeichen zur Trennung von Frage und Antwort gefunden!");
    if (t.ZuVieleLoesungen)
      f.fehler.push_back("Fehler bei Aufgabe Nr. " + nr + ":" + kZeilenumbruch + "\"" + t.Liste + "\"" + kZeilenumbruch +
                         W("Es sind nur maximal 3 verschiedene Lösungen erlaubt!"));
    loesungen_ = t.Loesungen;
    loesungenAnzahl_ = t.LoesungenAnzahl;
  }
  ++aufgabenNummer_;
  sitzungFertig_ = false;
  ergebnisOffen_ = true;
  f.neueAufgabe = true;
  f.feldSetzen = true;
  return f;
}

LaufFolge SchuelerLauf::Antwort(const std::string& eintrag) {
  LaufFolge f;
  // An answer is ignored when input is not possible or the field is empty.
  if (!EingabeMoeglich() || eintrag.empty()) return f;
  bool richtig = false;
  if (rechenaufgaben_) {
    // Compares the parsed number with the integer result as long double, so only an exactly equal
    // value counts.
    richtig = StrToFloat(eintrag) == static_cast<long double>(rechenergebnis_);
  } else {
    const std::string getrimmt = OhneRandBlanks(eintrag);
    const int i = PassendeLoesung(getrimmt, loesungen_, loesungenAnzahl_, grossKlein_);
    richtig = i >= 0;
    f.feldSetzen = true;
    // On a match the field shows the stored spelling of the solution; otherwise it shows the
    // trimmed entry.
    f.feldText = richtig ? loesungen_[i] : getrimmt;
  }
  if (richtig) {
    stand_ = AufgabenStand::Richtig;
    // Example: a 30 s limit answered at 124 tenths, rounded to 12 s, gives 18 points. The count is
    // then set to the limit.
    const int punkte = zeitProAufgabe_ - Sekunden();
    punkte_[aktuell_] = punkte;
    gesamtpunkte_ += punkte;
    zehntel_ = zeitProAufgabe_ * 10;
    if (ersterVersuch_) ++aufAnhieb_;
    staendeSichtbar_ = true;
    if (rest_ == 0) sitzungFertig_ = true;
    Klang(f, 'R', anzahlR_);
  } else {
    // The penalty is added at once; the smiley's showing time is part of it.
    stand_ = AufgabenStand::Strafe;
    falschGezeigt_ = true;
    // Example: penalty 5 s, smiley 2 s, wrong at tenth 40: the count jumps to 70 and strafeEnde_
    // is 90. Tick returns to Offen at tenth 90.
    zehntel_ += (strafzeit_ - anzeigezeitFalsch_) * 10;
    strafeEnde_ = zehntel_ + anzeigezeitFalsch_ * 10;
    Klang(f, 'F', anzahlF_);
  }
  // After the first answer, right or wrong, a later right answer no longer counts as first try.
  ersterVersuch_ = false;
  return f;
}

LaufFolge SchuelerLauf::Tick() {
  LaufFolge f;
  if (!UhrLaeuft()) return f;
  ++zehntel_;
  // Example: with 30 s the task times out on tick 300. A penalty that pushed the count past the
  // limit times out on the next tick.
  if (zehntel_ < zeitProAufgabe_ * 10) {
    if (stand_ == AufgabenStand::Strafe && zehntel_ >= strafeEnde_) {
      stand_ = AufgabenStand::Offen;
      falschGezeigt_ = false;
    }
  } else {
    ZeitAbgelaufen(f);
  }
  return f;
}

void SchuelerLauf::ZeitAbgelaufen(LaufFolge& f) {
  zehntel_ = zeitProAufgabe_ * 10;
  stand_ = AufgabenStand::Abgelaufen;
  f.feldSetzen = true;
  // An unsolvable task leaves the field empty instead of showing a solution.
  f.feldText = unloesbar_ ? std::string()
                          : Loesungsanzeige(rechenaufgaben_, rechenergebnis_, loesungen_, loesungenAnzahl_);
  if (rest_ == 0) sitzungFertig_ = true;
  Klang(f, 'Z', anzahlZ_);
}

void SchuelerLauf::Klang(LaufFolge& f, char buchstabe, int anzahl) const {
  // The draw is made with sound off too, so the order of random tasks does
  // not depend on the sound setting.
  f.klang = buchstabe;
  f.klangNummer = static_cast<int>(ProgramRng().Draw(static_cast<uint32_t>(std::max(anzahl, 0)))) + 1;
}

// ================================================================ end of the run

SchliessAntwort SchuelerLauf::SchliessAnfrage() {
  // A close during a write is deferred; SchreibenFertig reports it afterwards.
  if (schreibtGerade_) {
    schliessenNachEnde_ = true;
    return SchliessAntwort::Bleiben;
  }
  switch (DecideCloseRequest(sitzungFertig_, ergebnisOffen_)) {
    case CloseAction::Close:
      // The final gauge is requested only if the run finished.
      if (sitzungFertig_) endergebnisZeigen_ = true;
      return SchliessAntwort::Schliessen;
    case CloseAction::WriteAndStay:
      endergebnisZeigen_ = true;
      return SchliessAntwort::SchreibenUndBleiben;
    case CloseAction::Ask:
      return SchliessAntwort::Fragen;
  }
  return SchliessAntwort::Schliessen;
}

LaufFolge SchuelerLauf::SchliessenBestaetigt() {
  // A confirmed cancel writes without the final gauge.
  endergebnisZeigen_ = false;
  LaufFolge f;
  f.schreiben = true;
  return f;
}

bool SchuelerLauf::SchreibenBeginnt() {
  if (schreibtGerade_) return false;
  schreibtGerade_ = true;
  // Only the task phase moves to Ende; a write from any other phase leaves the phase unchanged.
  if (phase_ == LaufPhase::Aufgabe) phase_ = LaufPhase::Ende;
  return true;
}

ResultsInput SchuelerLauf::Schreibdaten() const {
  ResultsInput in;
  in.ErgebnisDateiName = ergebnisDatei_;
  in.SchuelerName = schuelerName_;
  in.Spaltenkoepfe = spaltenkoepfe_;
  in.Namen = namen_;
  in.AufgabenPunkte = punkte_;
  in.Gesamtpunkte = gesamtpunkte_;
  in.AufAnhiebRichtig = aufAnhieb_;
  return in;
}

bool SchuelerLauf::Geschrieben(bool gespeichert) {
  // Written or not, this run's results are settled: a failed write has been
  // reported, and the student must be able to leave.
  ergebnisOffen_ = false;
  // The gauge comes only when the results were saved, the run finished and the gauge was
  // requested. Clearing the flag shows it once.
  const bool gauge = gespeichert && sitzungFertig_ && endergebnisZeigen_;
  if (gauge) endergebnisZeigen_ = false;
  return gauge;
}

bool SchuelerLauf::SchreibenFertig() {
  schreibtGerade_ = false;
  // Reads the pending close request and clears it in the same step.
  const bool schliessen = schliessenNachEnde_;
  schliessenNachEnde_ = false;
  return schliessen;
}

}  // namespace lq
