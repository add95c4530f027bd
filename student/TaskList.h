#pragma once
// Building the concrete task list of a run from the rows of the task file:
// fixed tasks, additional-task lines "#n template" with random ranges, text
// tasks. No screen: the start-up functions show their messages through the
// Dialogs they are given.
//
// The generation itself (AufgabenErzeuger) shows nothing: it reports what a
// row gave, and the message texts are made by the functions below, so the
// start-up and the teacher's line check (TaskLineCheck.h) say the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Rng.h"

namespace lq {

namespace platform {
class Dialogs;
}

class TCryptStringGrid;
class TCalcExpress;

// Nearest integer, an exact half going to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -0.5 -> 0). Values beyond the 32-bit range are clamped to it;
// NaN gives 0.
int RoundHalfEven(long double v);

// The four option rows 101..104 of the task file, as the student reads them.
struct TaskFileFlags {
  bool Zufallsreihenfolge = false;  // row 101 = 1
  bool Rechenaufgaben = true;       // row 102 = 0
  bool NegativErlaubt = false;      // row 103 = 0
  bool GrossKleinBeachten = false;  // row 104 = 0
};

// The task list of one run.
struct TaskList {
  TaskFileFlags flags;
  // Concrete task texts in task-file order; size() is AufgabenAnzahl (<= 100).
  std::vector<std::string> Aufgaben;
  // Task-file row (1..100) each task came from, parallel to Aufgaben.
  std::vector<int> Zeilen;
  // Header row of the results grid: "Name", "aR", "Pkte", then the row
  // number of each task as decimal text, then empty texts; always 103 entries.
  std::vector<std::string> Spaltenkoepfe;
  // Rounded result of the last evaluation made while generating.
  int Rechenergebnis = 0;

  int AufgabenAnzahl() const { return static_cast<int>(Aufgaben.size()); }
};

// ------------------------------------------------------------ generation

// Attempts per task to find a result that is not negative.
inline constexpr int kMaxVersuche = 1000;
// Longest template (blanks removed) that is generated. Every attempt costs
// time in proportion to it; a longer line gives no task. Far beyond any task
// the student's screen can show.
inline constexpr std::size_t kMaxVorlagenLaenge = 255;
// Work allowed for the attempts of one task list, counted as the length of
// every built expression plus kVersuchsKosten per attempt (parsing and
// evaluating take about the same time per character). Enough for dozens of
// lines that each need all 1000 attempts; once it is spent, every further
// task gets one attempt. Keeps the generation of any task file to a few
// milliseconds (bench/taskfile_startup_bench).
inline constexpr long kErzeugungsBudget = 200'000;
inline constexpr long kVersuchsKosten = 4;

// A syntax fault of an additional-task line, in the order of checking.
enum class ZeilenFehler {
  Keiner,
  Kopf,         // "#" not followed by a count and a blank; the row gives no task
  Zufallszahl,  // a bad random range (number `k`); start-up stops
  Division,     // division form without "=" after the divisor; start-up stops
  Zahl          // count or bound that is no integer (`zahlMeldung`); start-up stops
};

// Why tasks of a line ended without a usable result (bits, a line may have
// several).
enum Aufgegeben : unsigned {
  kVersuche = 1,       // still negative after 1000 attempts
  kFunktionsterm = 2,  // the evaluator refused a built expression
  kAufwand = 4,        // the work allowed for the list was spent
  kZuLang = 8          // template longer than kMaxVorlagenLaenge: no task
};

// What one additional-task line gave.
struct ZeilenErgebnis {
  ZeilenFehler fehler = ZeilenFehler::Keiner;
  int k = 0;                // ZeilenFehler::Zufallszahl: number of the range, from 1
  std::string zahlMeldung;  // ZeilenFehler::Zahl: the conversion's text (Windows-1252)
  std::vector<std::string> aufgaben;  // the expressions stored, in order
  // Index into `aufgaben` of the first expression that cannot be evaluated
  // (the student gets "Fataler Fehler bei Aufgabe Nr. ..." for it), or -1.
  int ersteUnloesbare = -1;
  unsigned aufgegeben = 0;            // Aufgegeben bits
  std::string funktionstermMeldung;   // the evaluator's own notice (Windows-1252)
  int nichtUntergebracht = 0;         // tasks of the count that no longer fitted
};

// Generates the tasks of additional-task lines. Shows no message: a formula
// the evaluator refuses is reported in the result.
class AufgabenErzeuger {
 public:
  AufgabenErzeuger(TCalcExpress& calc, Rng& rng, bool NegativErlaubt)
      : calc_(calc), rng_(rng), negativErlaubt_(NegativErlaubt) {}

  // One row whose first character is "#" (":" already replaced by "/").
  // At most `platz` tasks are generated.
  ZeilenErgebnis Zusatzaufgaben(const std::string& row, int platz);

  // Evaluates a task as the student program does: false when the evaluator
  // refuses it (its notice text goes to `meldung`) or the evaluation fails.
  bool Auswerten(const std::string& aufgabe, int& ergebnis, std::string* meldung = nullptr);

  // The longest expression the template of a well-formed line can give
  // (every range at its widest bound); 0 for a line with a syntax fault.
  std::size_t LaengsteAufgabe(const std::string& row);

  int Rechenergebnis = 0;  // rounded result of the last evaluation
  long budget = kErzeugungsBudget;

 private:
  TCalcExpress& calc_;
  Rng& rng_;
  bool negativErlaubt_;
};

// Message texts (Windows-1252; the line break is texte::kZeilenumbruch). `r` is the task-file
// row 1..100, `datei` the task file's name.
std::string ZeilenFehlerMeldung(const ZeilenErgebnis& e, int r, const std::string& datei);
// The text after the row numbers for one reason of Aufgegeben.
std::string AufgegebenText(Aufgegeben grund, const std::string& funktionstermMeldung);

// The rows that gave up, for the one notice of a start-up.
struct AufgegebeneZeilen {
  std::vector<int> versuche, funktionsterm, aufwand, zuLang;
  std::string funktionstermMeldung;
  void Merken(int r, const ZeilenErgebnis& e);
  bool Leer() const { return versuche.empty() && funktionsterm.empty() && aufwand.empty() && zuLang.empty(); }
  // "Aufgabendatei-Zeile 3:" + LF CR + text, one paragraph per reason; rows
  // in order, runs written "4-9".
  std::string Meldung() const;
};

// ------------------------------------------------------------ start-up

// Builds the list from task rows 1..L (rows[0] is task row 1). Shows every
// message of task generation: syntax errors with their row numbers as they
// come, and one notice naming the rows that gave up (after 1000 attempts,
// refused by the evaluator, too long, too much work), shown at the end or
// before a message that stops start-up. Returns false when start-up must
// stop: a bad random range, a division without "=", or a count or range
// bound that is not a valid integer (that one is shown in the general error
// box with the conversion's text). On false `out` holds what was built so
// far and must not be used. Stops quietly at 100 tasks.
bool BuildTaskList(const std::vector<std::string>& rows, bool Rechenaufgaben, bool NegativErlaubt,
                   const std::string& AufgabenDateiName, TCalcExpress& calc, TaskList& out,
                   platform::Dialogs& dialogs);

// Start-up, task file missing: shows "Fataler Fehler: Aufgaben-Datei ..."
// and returns false when the file does not exist.
bool CheckTaskFileExists(const std::string& AufgabenDateiName, platform::Dialogs& dialogs);

// Reads a task file into the grid (1 x 105), checks the header row and
// reads the four flags and the rows 1..last non-empty row. Shows nothing:
// on false `meldung` holds the message (Windows-1252) and `allgemein` tells
// whether it belongs in the general error box.
bool ReadTaskFile(const std::string& AufgabenDateiName, TCryptStringGrid& grid, TaskFileFlags& flags,
                  std::vector<std::string>& rows, std::string& meldung, bool& allgemein);

// Start-up after the caption of LAufgabendatei is set: configures the task
// grid (1 x 105), sets its Filename, loads it, checks the header row, reads
// the four flags, finds the last task row and builds the list into `out`
// (flags included). Shows every message itself; errors of loading or of the
// flag rows go to the general error box. False: start-up stops.
bool LoadTaskList(const std::string& AufgabenDateiName, TCryptStringGrid& StringGridAufgaben,
                  TCalcExpress& calc, TaskList& out, platform::Dialogs& dialogs);

}  // namespace lq
