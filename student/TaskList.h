#pragma once
// Building the concrete task list of a run from the rows of the task file:
// fixed tasks, additional-task lines "#n template" with random ranges, text
// tasks. No screen: messages go through platform::dialogs().
#include <string>
#include <vector>

namespace lq {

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

// Builds the list from task rows 1..L (rows[0] is task row 1). Shows every
// message of task generation (syntax errors with their row numbers, the
// notice after 1000 attempts, the evaluator's own notice). Returns false when
// start-up must stop: a bad random range, a division without "=", or a count
// or range bound that is not a valid integer (that one is shown in the
// general error box with the conversion's text). On false `out` holds what
// was built so far and must not be used. Stops quietly at 100 tasks.
bool BuildTaskList(const std::vector<std::string>& rows, bool Rechenaufgaben, bool NegativErlaubt,
                   const std::string& AufgabenDateiName, TCalcExpress& calc, TaskList& out);

// Start-up, task file missing: shows "Fataler Fehler: Aufgaben-Datei ..."
// and returns false when the file does not exist.
bool CheckTaskFileExists(const std::string& AufgabenDateiName);

// Start-up after the caption of LAufgabendatei is set: configures the task
// grid (1 x 105), sets its Filename, loads it, checks the header row, reads
// the four flags, finds the last task row and builds the list into `out`
// (flags included). Shows every message itself; errors of loading or of the
// flag rows go to the general error box. False: start-up stops.
bool LoadTaskList(const std::string& AufgabenDateiName, TCryptStringGrid& StringGridAufgaben,
                  TCalcExpress& calc, TaskList& out);

}  // namespace lq
