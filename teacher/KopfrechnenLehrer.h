#pragma once
// The teacher program's one window: the password gate and the four pages
// "Einstellungen", "Aufgaben", "Ergebnis-Tabelle" and "Info".
//
// Controls carry the names of the window description; the settings and the
// page state are public fields so that tests can look at them. Handlers are
// public methods; the connections made by the window wrap each of them once,
// so an error that a handler does not catch ends it and shows the general
// error box.
#include <QWidget>
#include <functional>
#include <string>

#include "common/CryptStringGrid.h"
#include "common/Settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace lq {

class TAOLButton;
class TEditor;
class TGradBtn;
class TGridModel;
class TGridView;
class THeadLabel;
class TRadioGroup;
class TAufgHilfeBox;
class TEinstHilfeBox;

class TFKopfrechnenLehrer : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kUnbenannt = "_UNBENANNT_";

  // Reads the settings and the current task file (FormCreate).
  explicit TFKopfrechnenLehrer(QWidget* parent = nullptr);
  ~TFKopfrechnenLehrer() override;

  // The help windows; created by the program after the main window. Either
  // may be null (the "?" buttons then do nothing).
  void SetHilfeFenster(TAufgHilfeBox* aufgaben, TEinstHilfeBox* einstellungen);

  // Runs fn as an event handler: an error it does not catch ends it and is
  // shown in the general error box.
  static void Handler(const std::function<void()>& fn);

  // ------------------------------------------------------------ state
  Einstellungen Einst;               // settings as held in memory
  std::string ErgebnisName;          // derived by SetNamen
  std::string AngezeigteErgebnisse;  // results file shown in the table (base name)
  bool AufgabenGeaendert = false;    // tasks or task options edited since read/written
  bool Bereit = false;               // settings were read at start

  // ------------------------------------------------------------ frame
  QWidget* PLehrer = nullptr;
  QWidget* PLehrerUeb = nullptr;
  THeadLabel* LLehrerBereich = nullptr;
  QPushButton* BLehrerEnde = nullptr;
  QWidget* PKennwort = nullptr;
  QLineEdit* EKennwort = nullptr;
  QPushButton* BWeiter = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabSheetEinstellungen = nullptr;
  QWidget* TabSheetAufgaben = nullptr;
  QWidget* TabSheetErgebnis = nullptr;
  QWidget* TabSheetInfo = nullptr;

  // ------------------------------------------------------------ settings page
  QLineEdit* EKennwort1 = nullptr;
  QLineEdit* EKennwort2 = nullptr;
  QRadioButton* RBDatei = nullptr;
  QWidget* PNamenDatei = nullptr;
  QLineEdit* ENamenDatei = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QRadioButton* RBGewinnspiel = nullptr;
  QLabel* LErgDatei = nullptr;
  QLineEdit* EErlaubteZeit = nullptr;
  QLineEdit* EStrafZeit = nullptr;
  QLineEdit* EAnzeigeFalsch = nullptr;
  QRadioButton* RBSoundJa = nullptr;
  QRadioButton* RBSoundNein = nullptr;
  TAOLButton* BUebernehmen = nullptr;
  QPushButton* BBisherigeWerte = nullptr;
  QPushButton* BEinstHilfe = nullptr;

  // ------------------------------------------------------------ task page
  QLabel* LAufgabenDatei = nullptr;
  TEditor* Editor1 = nullptr;
  TCryptStringGrid StringGridAufgaben;
  TRadioGroup* RGAufgabentyp = nullptr;
  TRadioGroup* RGNegativ = nullptr;
  TRadioGroup* RGGrossKlein = nullptr;
  TRadioGroup* RGZufall = nullptr;
  QPushButton* BNeu = nullptr;
  QPushButton* BOeffnen = nullptr;
  QPushButton* BTxtDatei = nullptr;
  QPushButton* BAufgHilfe = nullptr;
  TAOLButton* BSpeichern = nullptr;

  // ------------------------------------------------------------ results page
  QLabel* Label27 = nullptr;  // "Ergebnis-Datei:"
  QLabel* Label26 = nullptr;  // file name
  QPushButton* BErgebnisLoeschen = nullptr;
  QPushButton* BErgebnisUmbenennen = nullptr;
  QPushButton* BErgebnisOeffnen = nullptr;
  TCryptStringGrid StringGridErgebnisse;
  TGridModel* ErgebnisModel = nullptr;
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

  // ------------------------------------------------------------ operations
  void FormCreate();
  bool ReadIni();
  bool WriteIni();
  void SetNamen();

  // Password gate.
  void BWeiterClick();
  void Kennwortpruefung();
  void BLehrerEndeClick();
  // Whether the window may close (asks when something is unapplied/unsaved).
  bool FormCloseQuery();

  // Settings page.
  void EEinstellungenChange();
  void RBDateiClick();
  void RBGewinnspielClick();
  void RadioButtonClick();
  void CheckBox1Click();
  void RBSoundClick();
  void BUebernehmenClick();
  void EinstellungenUebernehmen();
  void BBisherigeWerteClick();
  void BEinstHilfeClick();
  // The digit filter of the three time fields: whether a typed character passes.
  static bool ZeitZeichenErlaubt(QChar c);

  // Task page.
  // False (after the message) when the file's header is wrong; load and
  // conversion errors throw.
  bool ReadAufgabendatei();
  void WriteAufgabendatei();
  void BNeuClick();
  void BOeffnenClick();
  void BTxtDateiClick();
  void BSpeichernClick();
  void Editor1Change();
  void StringGridAufgabenClick();
  void BAufgHilfeClick();
  void TabSheetAufgabenEnter() {}

  // Results page.
  void TabSheetErgebnisShow();
  void GradBtn1Click();
  void GradBtn2Click();
  void BExcelSaveClick();
  void BErgHilfeClick();
  void BErgebnisLoeschenClick();
  void BErgebnisOeffnenClick();
  void BErgebnisUmbenennenClick();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildFrame();
  QWidget* BuildEinstellungen();
  QWidget* BuildAufgaben();
  QWidget* BuildErgebnis();
  QWidget* BuildInfo();
  void Connect();

  void MarkEdits();
  void ApplyButtonsOff();
  // The page shows exactly the stored settings (no unapplied text edits).
  bool EinstellungenWieGespeichert() const;
  void SetAufgabenGeaendert(bool on);
  void MittlereBoxAnzeigen();
  void SetOptionen(int zufall, int typ, int negativ, int grossKlein);
  void SetTabelleSichtbar(bool on);
  void ErgebnisseLaden(const std::string& baseName);

  TAufgHilfeBox* aufgHilfe_ = nullptr;
  TEinstHilfeBox* einstHilfe_ = nullptr;
  bool centred_ = false;
};

}  // namespace lq
