#pragma once
// The page "Ergebnis-Tabelle": the results file of the current settings (or
// another one the teacher opened) as a table, sorted on request, exported to
// a spreadsheet file, renamed or deleted. The page reads the file afresh each
// time it is shown.
//
// Three visible states: the table; "not yet existing" (PNotExists); deleted
// (only the sentence Label28 and "öffnen..."). Each handler is a few steps
// around one plain file operation. While the page is shown the table follows
// its file (LiveTabelle), keeping the teacher's sort.
#include <QWidget>
#include <string>

#include "common/CryptStringGrid.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace lq {

namespace platform {
class Dialogs;
}
class LehrerEinstellungen;
class LiveTabelle;
class TGradBtn;
class TGridModel;
class TGridView;

class ErgebnisSeite : public QWidget {
  Q_OBJECT
 public:
  ErgebnisSeite(LehrerEinstellungen& einst, platform::Dialogs& dialogs, QWidget* parent = nullptr);
  ~ErgebnisSeite() override;

  // Shows the results file of the current settings, read afresh, or the
  // "not yet existing" panel. Runs each time the teacher turns to the page.
  void TabSheetErgebnisShow();

  // The file the table shows (without ".erg"); export, rename and delete act on it.
  const std::string& AngezeigteErgebnisse() const { return angezeigt_; }
  // The table as loaded and sorted.
  const TCryptStringGrid& Tabelle() const { return StringGridErgebnisse; }

 private:
  QHBoxLayout* BaueKopfzeile();
  QWidget* BaueTabellenPlatz();
  QWidget* BaueFusszeile();
  void Verbinden();

  void SetTabelleSichtbar(bool on);
  void ZeigeDateinamen(const std::string& name);
  void ZeigeGeloescht();
  void ErgebnisseLaden(const std::string& name);
  void NamenAnzeigen();

  // Handlers.
  void GradBtn1Click();
  void GradBtn2Click();
  void BExcelSaveClick();
  void BErgHilfeClick();
  void BErgebnisLoeschenClick();
  void BErgebnisOeffnenClick();
  void BErgebnisUmbenennenClick();
  // Beside the classic export: .xlsx with numbers, paper and PDF.
  void BXlsxSaveClick();
  void BTabelleDruckenClick();
  void BTabellePdfClick();

  LehrerEinstellungen& einst_;
  platform::Dialogs& dialogs_;
  std::string angezeigt_;  // AngezeigteErgebnisse
  TCryptStringGrid StringGridErgebnisse;
  TGridModel* ErgebnisModel = nullptr;

  QLabel* Label27 = nullptr;  // "Ergebnis-Datei:"
  QLabel* Label26 = nullptr;  // the shown file's name
  QPushButton* BErgebnisLoeschen = nullptr;
  QPushButton* BErgebnisUmbenennen = nullptr;
  QPushButton* BErgebnisOeffnen = nullptr;
  TGridView* TabelleErgebnisse = nullptr;  // the view of StringGridErgebnisse
  QWidget* PNotExists = nullptr;
  QLabel* Label20 = nullptr;  // file name on PNotExists
  QLabel* Label28 = nullptr;  // "Die Ergebnis-Datei wurde gelöscht!"
  QWidget* PErgebnisTab = nullptr;
  TGradBtn* GradBtn1 = nullptr;  // sort by names
  TGradBtn* GradBtn2 = nullptr;  // sort by points
  QPushButton* BErgHilfe = nullptr;
  QPushButton* BExcelSave = nullptr;
  QLabel* LExcelDatei = nullptr;
  QPushButton* BXlsxSave = nullptr;
  QWidget* PDrucken = nullptr;  // "Drucken..." and "Als PDF speichern..."
  QPushButton* BTabelleDrucken = nullptr;
  QPushButton* BTabellePdf = nullptr;
  LiveTabelle* live_ = nullptr;  // follows the shown file while the page is shown
};

}  // namespace lq
