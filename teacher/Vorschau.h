#pragma once
// "Vorschau": the task list a student would get from the page right now,
// built by the student's own start-up (templates drawn with fresh random
// numbers, as many tasks as each line asks for), in the order the student
// would see it, each task drawn by the student's own task drawing
// (TAufgabenBild) with its result or accepted answers. The student's start-up
// messages are listed above the tasks. "Neu würfeln" draws again.
#include <QDialog>
#include <string>
#include <vector>

#include "common/Rng.h"
#include "student/TaskList.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace lq {

struct VorschauDaten {
  std::vector<std::string> zeilen;  // task rows 1..100 (Windows-1252)
  TaskFileFlags flags;
  std::string aufgabenDateiName;    // as the student's messages name it
};

struct VorschauAufgabe {
  int zeile = 0;         // task-file row it came from
  int nr = 0;            // its number in task-file order, as messages count
  std::string text;      // the task as stored (Windows-1252)
  bool loesbar = true;   // arithmetic: the evaluator gives a result
  int ergebnis = 0;      // arithmetic: the rounded result
  std::vector<std::string> loesungen;  // text: the accepted answers
};

struct VorschauListe {
  std::vector<VorschauAufgabe> aufgaben;  // in the order the student sees them
  std::vector<std::string> meldungen;     // the start-up's messages (Windows-1252)
  bool abgebrochen = false;               // the student's start-up would stop
};

// Builds the list as the student's start-up and task order would, drawing
// from `rng` (which runs on, so each call draws anew). Shows nothing.
VorschauListe BaueVorschau(const VorschauDaten& d, Rng& rng);

class TVorschau : public QDialog {
  Q_OBJECT
 public:
  explicit TVorschau(VorschauDaten daten, QWidget* parent = nullptr);

  const VorschauListe& Liste() const { return liste_; }
  void NeuWuerfeln();

 private:
  void Zeigen();

  VorschauDaten daten_;
  Rng rng_;
  VorschauListe liste_;
  QLabel* LVorschauKopf = nullptr;
  QLabel* LVorschauMeldungen = nullptr;
  QScrollArea* SBAufgaben = nullptr;
  QPushButton* BNeuWuerfeln = nullptr;
  QPushButton* BSchliessen = nullptr;
};

}  // namespace lq
