#pragma once
// The page "Auswertung": which tasks the class could do and which it could
// not, for the results file the results page shows (or, before it showed
// one, the file of the current settings). A table of per-task figures with
// the hardest tasks marked, the class figures, average points per task as
// bars (hardest in a warning colour) and the totals as a histogram. The page
// follows the file while it is shown, like the results table.
//
// The figures come from Auswerten (teacher/Auswertung.h); the page only
// reads files and draws.
#include <QWidget>
#include <functional>
#include <string>

#include "common/CryptStringGrid.h"
#include "platform/Dialogs.h"
#include "teacher/Auswertung.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace lq {

struct Einstellungen;
class DateiBeobachter;
class LehrerEinstellungen;

// Figures of a results grid with the labels of the current settings' task
// file (read from disk, as the students' programs read it) and the time per
// task as the points a task is worth at most.
Auswertung AuswertenFuerLehrer(const TCryptStringGrid& ergebnisse, const Einstellungen& e);

class AuswertungSeite : public QWidget {
  Q_OBJECT
 public:
  // `datei` gives the base name of the results file to evaluate.
  AuswertungSeite(LehrerEinstellungen& einst, platform::Dialogs& dialogs, std::function<std::string()> datei,
                  QWidget* parent = nullptr);
  ~AuswertungSeite() override;

  // Reads the file and shows its figures (runs each time the page is shown
  // and whenever the file changes while it is shown).
  void Zeigen();

  const Auswertung& Werte() const { return werte_; }
  const std::string& Datei() const { return datei_; }

  // The two charts as images for paper, `faktor` times their screen size.
  QImage BalkenBild(int faktor = 2) const;
  QImage VerteilungBild(int faktor = 2) const;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QWidget* BaueKopfzeile();
  QWidget* BaueTabellen();
  QWidget* BaueDiagramme();
  void Fuellen();
  void TabelleFuellen();
  void KlasseFuellen();
  // The charts, from the module that holds them; false when it is missing.
  bool DiagrammeAnlegen();
  void BalkenFuellen();
  void VerteilungFuellen();
  void Hinweis(const std::string& text);

  void BDruckenClick();
  void BPdfClick();

  LehrerEinstellungen& einst_;
  platform::Dialogs& dialogs_;
  std::function<std::string()> quelle_;
  std::string datei_;
  TCryptStringGrid grid_;
  Auswertung werte_;
  DateiBeobachter* beobachter_;

  QLabel* LAuswertungDatei = nullptr;
  QLabel* LAuswertungHinweis = nullptr;
  QPushButton* BAuswertungDrucken = nullptr;
  QPushButton* BAuswertungPdf = nullptr;
  QWidget* PAuswertung = nullptr;  // everything below the head line
  QTableWidget* TabelleAufgaben = nullptr;
  QLabel* LKlasse = nullptr;
  QWidget* PDiagramme = nullptr;
  QWidget* DiagrammAufgaben = nullptr;  // QChartView
  QWidget* DiagrammVerteilung = nullptr;
  bool diagrammeFehlen_ = false;
};

}  // namespace lq
