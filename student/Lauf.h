#pragma once
// One student's run, without a window: start-up, name selection and
// re-admission, the tasks one after the other with the answer check, the
// penalty wait and the time-out, cancelling, the end of the run and what is
// to be written. Each operation changes the state and returns what the
// window has to do besides drawing the new state (messages, a sound, a new
// task to lay out, writing the results).
//
// Time is counted in whole tenths of a second: one Tick() per tenth.
#include <array>
#include <string>
#include <vector>

#include "calc/CalcExpress.h"
#include "common/CryptStringGrid.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "student/Results.h"

namespace lq {

struct Einstellungen;
struct TaskList;

enum class LaufPhase {
  Gestoppt,    // start-up stopped (or not yet run): nothing can be chosen
  Namenswahl,  // waiting for a name (from the list, or typed in the prize game)
  Kennwort,    // the chosen student needs the teacher's password
  Aufgabe,     // tasks are being worked on
  Ende,        // the run is over; the results are written or being written
};

enum class AufgabenStand {
  Offen,       // waiting for an answer, the clock runs
  Strafe,      // wrong answer: the sad smiley shows while the clock runs on
  Richtig,     // solved; the clock has stopped
  Abgelaufen,  // the time is over; the clock has stopped
};

// What the window answers to a close request.
enum class SchliessAntwort {
  Schliessen,            // close now
  Bleiben,               // stay (a write is running; the window closes after it)
  SchreibenUndBleiben,   // write the results, stay open for the end gauge
  Fragen,                // ask the close question; on "Ja" SchliessenBestaetigt()
};

// What an operation asks of the window besides drawing the state.
struct LaufFolge {
  bool neueAufgabe = false;          // lay out the current task
  bool schreiben = false;            // write the results now
  bool feldSetzen = false;           // put feldText into the answer field
  std::string feldText;
  char klang = 0;                    // 'R', 'F' or 'Z': play sound klangNummer of that kind
  int klangNummer = 0;
  std::vector<std::string> hinweise;  // plain notices, shown after drawing, before the errors
  std::vector<std::string> fehler;   // error boxes, shown after drawing
};

class SchuelerLauf {
 public:
  SchuelerLauf();

  // Reads the settings, the task file, the results file and the names file
  // of the current folder; every problem is shown through `dialogs`, the
  // settings file's retries wait on `clock`. False when the start-up stopped.
  bool Starte(platform::Dialogs& dialogs, platform::Clock& clock);
  // The parts of Starte for callers that already hold the data; Bereit()
  // then opens the name selection.
  void Uebernimm(const Einstellungen& e);
  void UebernimmAufgaben(const TaskList& liste);
  void UebernimmNamen(const std::string& titel, const std::vector<std::string>& namen);
  void Bereit() { phase_ = LaufPhase::Namenswahl; }

  // ------------------------------------------------------------ names
  // A name was changed in the list or typed: "Weiter" is offered.
  void NameGeaendert();
  // "Weiter" with the text of the name box and the index it selected.
  LaufFolge NameGewaehlt(const std::string& text, int index);
  // "Weiter" in the prize game with the typed name.
  LaufFolge NameEingegeben(const std::string& name);
  // The teacher's password for a re-admission.
  // `darstellbar` false: what was typed held a character Windows-1252 cannot
  // hold; it became "?" on the way and must not match a stored "?".
  LaufFolge KennwortEingegeben(const std::string& kennwort, bool darstellbar = true);

  // ------------------------------------------------------------ tasks
  // An answer (Ok or Enter with a non-empty field).
  LaufFolge Antwort(const std::string& eintrag);
  // One tenth of a second passed.
  LaufFolge Tick();
  // The task on screen is over: the next one follows without a question.
  bool AufgabeVorbei() const { return stand_ == AufgabenStand::Richtig || stand_ == AufgabenStand::Abgelaufen; }
  // Next task (after a finished task or a confirmed cancel); the end of the
  // list ends the run.
  LaufFolge Naechste();
  bool UhrLaeuft() const {
    return phase_ == LaufPhase::Aufgabe && (stand_ == AufgabenStand::Offen || stand_ == AufgabenStand::Strafe);
  }
  bool EingabeMoeglich() const { return phase_ == LaufPhase::Aufgabe && stand_ == AufgabenStand::Offen && !unloesbar_; }

  // ------------------------------------------------------------ end
  SchliessAntwort SchliessAnfrage();
  // "Ja" to the close question.
  LaufFolge SchliessenBestaetigt();
  // Writing begins (false when a write is already running).
  bool SchreibenBeginnt();
  // What the results writer gets.
  ResultsInput Schreibdaten() const;
  TCryptStringGrid& Ergebnisse() { return ergebnisse_; }
  // The writer may move the student's row and switch to the prize game's
  // way of writing (a name not found in the file).
  int& SchuelerZeileFuerSchreiben() { return schuelerZeile_; }
  bool& GewinnspielFuerSchreiben() { return gewinnspiel_; }
  // The write is done (saved or not): true when the end gauge is to be shown.
  bool Geschrieben(bool gespeichert);
  // The writing (and gauge) finished: true when a close request came meanwhile.
  bool SchreibenFertig();

  // ------------------------------------------------------------ state
  LaufPhase Phase() const { return phase_; }
  AufgabenStand Stand() const { return stand_; }
  bool Gewinnspiel() const { return gewinnspiel_; }
  bool TonAn() const { return tonAn_; }
  bool Rechenaufgaben() const { return rechenaufgaben_; }
  bool WeiterAngeboten() const { return weiterAngeboten_; }
  bool StaendeSichtbar() const { return staendeSichtbar_; }
  bool FalschGezeigt() const { return falschGezeigt_; }
  bool SitzungFertig() const { return sitzungFertig_; }
  bool ErgebnisOffen() const { return ergebnisOffen_; }
  bool Unloesbar() const { return unloesbar_; }
  const std::string& Titel() const { return titel_; }
  const std::string& AufgabenDateiName() const { return aufgabenDatei_; }
  const std::string& ErgebnisDateiName() const { return ergebnisDatei_; }
  const std::vector<std::string>& Namen() const { return namen_; }
  const std::string& SchuelerName() const { return schuelerName_; }
  int SchuelerZeile() const { return schuelerZeile_; }
  int ZeitProAufgabe() const { return zeitProAufgabe_; }
  int SchuelerAnzahl() const { return schuelerAnzahl_; }
  bool ErsterVersuch() const { return ersterVersuch_; }
  int AnzahlKlaenge(char buchstabe) const {
    return buchstabe == 'R' ? anzahlR_ : buchstabe == 'F' ? anzahlF_ : buchstabe == 'Z' ? anzahlZ_ : 0;
  }
  int Strafzeit() const { return strafzeit_; }
  int AufgabenAnzahl() const { return static_cast<int>(aufgaben_.size()); }
  const std::vector<std::string>& Aufgaben() const { return aufgaben_; }
  int AufgabenNummer() const { return aufgabenNummer_; }  // 1 for the first task shown
  int AktuelleAufgabe() const { return aktuell_; }         // index into Aufgaben()
  int RestAufgaben() const { return rest_; }
  const std::string& AufgabenText() const { return aufgaben_.at(aktuell_); }
  int Rechenergebnis() const { return rechenergebnis_; }
  const std::vector<int>& AufgabenPunkte() const { return punkte_; }
  int Gesamtpunkte() const { return gesamtpunkte_; }
  int AufAnhiebRichtig() const { return aufAnhieb_; }
  int Zehntel() const { return zehntel_; }
  // Elapsed seconds as shown ("12 s"): whole seconds, halves to even.
  int Sekunden() const;

 private:
  bool StarteSchritte(platform::Dialogs& dialogs, platform::Clock& clock);
  LaufFolge BeginneAufgaben();
  void Klang(LaufFolge& f, char buchstabe, int anzahl) const;
  void ZeitAbgelaufen(LaufFolge& f);

  LaufPhase phase_ = LaufPhase::Gestoppt;
  AufgabenStand stand_ = AufgabenStand::Offen;

  // Settings and files.
  std::string kennwort_, namenDatei_, aufgabenDatei_, ergebnisDatei_;
  int zeitProAufgabe_ = 0, strafzeit_ = 0, anzeigezeitFalsch_ = 0;
  bool gewinnspiel_ = false, einDurchgang_ = false, tonAn_ = false;
  bool zufall_ = false, rechenaufgaben_ = true, grossKlein_ = false;
  std::string titel_;
  std::vector<std::string> aufgaben_, spaltenkoepfe_, namen_;
  int anzahlR_ = 0, anzahlF_ = 0, anzahlZ_ = 0;
  TCryptStringGrid aufgabenGrid_, ergebnisse_;
  TCalcExpress rechner_;
  bool ergebnisdateiNeu_ = true;

  // The student.
  int schuelerAnzahl_ = 0, schuelerZeile_ = 0;
  std::string schuelerName_;
  bool weiterAngeboten_ = false;

  // The run.
  int rest_ = 0;
  std::vector<int> reihenfolge_, punkte_;
  int gesamtpunkte_ = 0, aufAnhieb_ = 0;
  bool staendeSichtbar_ = false;
  bool sitzungFertig_ = true, endergebnisZeigen_ = false, ergebnisOffen_ = false;
  bool schreibtGerade_ = false, schliessenNachEnde_ = false;

  // The task on screen.
  int aufgabenNummer_ = 0, aktuell_ = 0;
  int rechenergebnis_ = 0;
  std::array<std::string, 3> loesungen_;
  int loesungenAnzahl_ = 0;
  bool ersterVersuch_ = true, unloesbar_ = false, falschGezeigt_ = false;
  int zehntel_ = 0;
  int strafeEnde_ = 0;  // tenth at which the penalty's smiley goes
};

// Whole seconds of a count of tenths, halves rounded to even.
int SekundenAusZehnteln(int zehntel);

}  // namespace lq
