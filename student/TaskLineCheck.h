#pragma once
// The check of task lines for the teacher: what the student program would
// say about each line, found by the student's own code (task-line syntax,
// templates with their 1000 attempts, the evaluator, the split of text
// tasks) without showing anything. Also what the student never reports but
// the teacher loses: lines beyond the 100th, characters the task file cannot
// hold, lines that no longer fit into the list of 100 tasks, and tasks too
// long for the student's screen.
//
// Templates are generated with a generator of their own, seeded from the
// line's text, so a line is judged the same at every check and the
// program's generator is left alone. A line that can fail only by chance is
// judged by that one run of the student's attempts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lq {

// Longest arithmetic task (characters of the task text) that the student's screen
// shows at full size in one line; a longer one gets a warning, as it is shown
// smaller or wrapped.
inline constexpr int kLesbareAufgabenLaenge = 30;

enum class Befundart {
  Fehler,  // the student gets a message, start-up stops, or the line is lost
  Warnung  // the line works but not as the teacher may expect
};

struct Befund {
  int zeile = 0;  // line of the editor (task-file row), from 1
  Befundart art = Befundart::Fehler;
  // UTF-8. Where the student would get a message, exactly its text (line
  // breaks LF CR, as in the message box); EinZeilig() makes one line of it.
  std::string meldung;
  int zeichen = 0;  // character in the line, from 1, where one is meant; else 0

  bool operator==(const Befund&) const = default;
};

struct PruefEinstellungen {
  bool Rechenaufgaben = true;   // task type 0 (arithmetic) or 1 (text)
  bool NegativErlaubt = false;  // "results may be negative"
  // The task file's name as the student's messages give it (UTF-8), e.g.
  // "Bruch.auf".
  std::string AufgabenDateiName = "Aufgaben.auf";
};

// The whole editor, one entry per line (UTF-8). Findings in line order; a
// line may have several. Lines that give no finding are fine.
std::vector<Befund> PruefeAufgabenzeilen(const std::vector<std::string>& zeilenUtf8,
                                         const PruefEinstellungen& e);
// The same for one text; lines end with LF or CR LF.
std::vector<Befund> PruefeAufgabentext(std::string_view textUtf8, const PruefEinstellungen& e);
// One line as line `zeile` of the editor, when the lines before it give
// `aufgabenDavor` tasks (the student's task numbers count from there).
std::vector<Befund> PruefeAufgabenzeile(std::string_view zeileUtf8, int zeile, const PruefEinstellungen& e,
                                        int aufgabenDavor = 0);
// Task-file rows 1..L as stored (Windows-1252).
std::vector<Befund> PruefeAufgabenzeilenCp1252(const std::vector<std::string>& zeilen,
                                               const PruefEinstellungen& e);

// The first character of a UTF-8 line that Windows-1252 cannot hold (a
// malformed byte counts as one): its position from 1, counted in characters,
// and the character itself (UTF-8; U+FFFD for a malformed byte).
struct FremdesZeichen {
  int position = 0;
  std::string zeichen;
};
std::optional<FremdesZeichen> ErstesFremdesZeichen(std::string_view utf8);

// A message on one line: every line break becomes one blank.
std::string EinZeilig(std::string_view meldung);

// Messages of the student's task presentation (Windows-1252), made in one
// place so the window and the check say the same. `nr` is the task's place
// in the task list, from 1.
std::string MeldungUnloesbareAufgabe(int nr);
std::string MeldungOhneGleichzeichen(int nr);
std::string MeldungZuVieleLoesungen(int nr, const std::string& liste);

}  // namespace lq
