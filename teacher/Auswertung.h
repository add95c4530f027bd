#pragma once
// Per-task figures of a results table: which tasks the class could do and
// which it could not, the class's average total and how the totals spread.
// No screen and no Qt: the teacher window draws what Auswerten returns, the
// set-up tool prints it, the .xlsx export puts it on its second sheet.
//
// Texts are Windows-1252 bytes like every text of the core.
//
// Which rows count:
//  - a student with a result: a row 1..100 with a name whose total (column
//    "Pkte") is a whole number; rows with "-" there are listed students
//    without a result yet, rows without a name are unused;
//  - a task column: every column from 3 on whose header cell is not empty;
//    the header holds the task-file row the task came from (several columns
//    may share one row, the columns may come in any order);
//  - a task column counts a student only when the student's cell in it is a
//    whole number (a row written by an earlier, shorter task list has empty
//    cells there).
//
// Hardest tasks ("schwer"): among the tasks that at least one student
// worked, sorted by average points, the lowest fifth (at least one task; a
// task tied with the last one taken is taken too), but only those whose
// average lies below the mean of all task averages. A table in which every
// task has the same average therefore marks none.
#include <string>
#include <vector>

namespace lq {

class TCryptStringGrid;

struct AufgabenAuswertung {
  int spalte = 0;              // grid column (3..102)
  int nummer = 0;              // 1 for the first task column, 2 for the next, ...
  int zeile = 0;               // task-file row from the header (1..100), 0 if the header is no row number
  std::string kopf;            // header cell as stored
  std::string text;            // label: the task as the student saw it, else "Zeile <n>"
  bool textAusAufgabenDatei = false;
  int bearbeitet = 0;          // students with a result and a number in this column
  int mitPunkten = 0;          // of those, the ones with more than 0 points
  long long summe = 0;         // their points added up
  int hoechstwert = 0;         // highest points of a student in this task
  double durchschnitt = 0;     // summe / bearbeitet (0 when nobody worked it)
  double anteilMaximum = 0;    // durchschnitt / reference maximum, 0..1
  bool schwer = false;         // marked as one of the hardest tasks (rule above)
};

// One bar of the distribution of totals: students whose total lies in
// von..bis (both included).
struct PunkteBereich {
  int von = 0;
  int bis = 0;
  int anzahl = 0;
};

struct Auswertung {
  std::vector<AufgabenAuswertung> aufgaben;  // task columns from left to right
  int schuelerMitErgebnis = 0;
  int schuelerOhneErgebnis = 0;              // listed names with "-" or no total
  double durchschnittGesamtpunkte = 0;       // class average total (0 without results)
  double durchschnittAufAnhieb = 0;          // average tasks right at the first attempt
  int niedrigsteGesamtpunkte = 0;
  int hoechsteGesamtpunkte = 0;
  // Points that count as 100 % of a task: the given maximum (the time per
  // task) or, when it is unknown or exceeded, the highest points any
  // student got for any task of the table.
  int maxPunkteProAufgabe = 0;
  // Equal-width ranges from 0 up to the highest reachable or reached total,
  // at most 10; empty without results.
  std::vector<PunkteBereich> verteilung;
  // A task file was given and its rows give the same task columns as the
  // table's header; false means the labels may no longer fit every column.
  bool aufgabenDateiPasst = false;
};

struct AuswertungsVorgaben {
  // The task file the results came from (1 x 105 as loaded from the .auf
  // file), for the labels; nullptr gives "Zeile <n>" everywhere.
  const TCryptStringGrid* aufgabenDatei = nullptr;
  // Points a task is worth at most (the time per task in seconds); 0 when
  // unknown.
  int maxPunkteProAufgabe = 0;
};

// Figures of a results grid (103 x 101 as loaded, any row order).
Auswertung Auswerten(const TCryptStringGrid& ergebnisse, const AuswertungsVorgaben& vorgaben = {});

// Label of task-file row `zeile` as the student saw it: the template of an
// additional-task line, the question of a text task, a fixed task as typed;
// empty when the task file has no task there.
std::string AufgabenText(const TCryptStringGrid& aufgabenDatei, int zeile);

// A total or points cell as a number: an optional "-" and decimal digits,
// nothing else ("00212" -> 212). False for "-", "", "12a", " 12".
bool ZahlAusZelle(const std::string& zelle, long long& wert);

// The per-task figures as text rows for a table or a printout, the header
// row first: "Nr.", "Zeile", "Aufgabe", "mit Punkten", "bearbeitet",
// "Durchschnitt", "Anteil am Maximum", "schwer". Numbers in German form
// ("12,5", "42 %").
std::vector<std::vector<std::string>> AufgabenTabelle(const Auswertung& a);

// The class figures as label/value rows ("Schüler mit Ergebnis", "5").
std::vector<std::vector<std::string>> KlassenTabelle(const Auswertung& a);

// "0–49" or "50" for a range (en dash in Windows-1252).
std::string BereichText(const PunkteBereich& b);

// German number with one decimal ("12,5"), and a share as whole percent ("42 %").
std::string Komma1(double v);
std::string Prozent(double anteil);

// Everything as a plain text report (UTF-8, LF line ends, columns aligned)
// for a terminal.
std::string AuswertungAlsText(const Auswertung& a, const std::string& titelUtf8);

}  // namespace lq
