#pragma once
// The student program's one window: start-up, name selection, the timed run
// through the tasks, writing the results and the end gauge. Controls carry
// the names of the window description, the run state the names of the data
// model; the methods are the window's handlers and operations.
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "calc/CalcExpress.h"
#include "common/CryptStringGrid.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace lq {

class THeadLabel;
class TAOLButton;
class TLEDDisplay;
class TLEDMeter;
class TPlayWav;
class TTachoBild;
class TAufgabenBild;

class TFKopfrechnen : public QWidget {
  Q_OBJECT
 public:
  // Builds the controls and runs FormCreate (reads the files of the current
  // folder through platform::dialogs() for every message).
  explicit TFKopfrechnen(QWidget* parent = nullptr);
  ~TFKopfrechnen() override;

  // ------------------------------------------------------------ controls
  QFrame* PName = nullptr;
  THeadLabel* LUeberName = nullptr;
  THeadLabel* LName = nullptr;
  THeadLabel* LAufgabendatei = nullptr;
  QComboBox* CBNamen = nullptr;
  QPushButton* BWeiter = nullptr;
  QPushButton* Bende = nullptr;

  QFrame* PAufgabe = nullptr;
  QLabel* LUeberL = nullptr;
  TAufgabenBild* Aufgabenbild = nullptr;
  QWidget* SAufgabe = nullptr;
  QLabel* LAufgabe = nullptr;
  QLabel* LAufgabe2 = nullptr;
  QLabel* LIstGleich = nullptr;
  QLineEdit* EErgebnis = nullptr;
  TAOLButton* BOk = nullptr;
  QLabel* LAntwortL = nullptr;
  QLabel* LAntwortR = nullptr;
  QLabel* ISmile1 = nullptr;
  QLabel* ISmile2 = nullptr;
  QLabel* LFalsch = nullptr;
  QLabel* LAbgelaufen = nullptr;
  QFrame* PZeit = nullptr;
  QLabel* LZeit1 = nullptr;
  QLabel* LZeit2 = nullptr;
  TLEDMeter* LEDMeter = nullptr;
  QPushButton* BNaechste = nullptr;
  std::array<QWidget*, 10> MalPunkte{};
  std::array<QLabel*, 10> MinusStriche{};
  std::array<std::array<QWidget*, 2>, 10> GeteiltPunkte{};

  QFrame* PStandings = nullptr;
  QLabel* LAnhieb = nullptr;
  TLEDDisplay* LEDDisplay2 = nullptr;
  QLabel* LGesamt = nullptr;
  TLEDDisplay* LEDDisplay1 = nullptr;

  QFrame* PKennwort = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* EKennwort = nullptr;
  QPushButton* BKennwortWeiter = nullptr;

  QFrame* PNamenEingeben = nullptr;
  QLineEdit* EName = nullptr;

  QFrame* PEndergebnis = nullptr;
  QLabel* Label10 = nullptr;
  TTachoBild* ITacho = nullptr;

  // Data components.
  TCryptStringGrid StringGridAufgaben;
  TCryptStringGrid StringGridErgebnisse;
  TCalcExpress CalcExpress;
  TPlayWav* PlayWav = nullptr;
  QTimer* Timer1 = nullptr;

  // ------------------------------------------------------------ run state
  std::string Lehrerkennwort;
  std::string NamenDateiName;
  std::string AufgabenDateiName;
  std::string ErgebnisDateiName;
  int ZeitProAufgabe = 0;
  int Strafzeit = 0;
  int AnzeigezeitFalsch = 0;
  bool GewinnspielModus = false;
  bool EinDurchgang = false;
  bool TonAn = false;
  bool Zufallsreihenfolge = false;
  bool Rechenaufgaben = true;
  bool NegativErlaubt = false;
  bool GrossKleinBeachten = false;
  std::vector<std::string> Aufgaben;  // AufgabenAnzahl entries
  int AufgabenAnzahl = 0;
  int RestAufgaben = 0;
  std::vector<int> Reihenfolge;
  std::vector<int> AufgabenPunkte;
  std::vector<std::string> Spaltenkoepfe;
  int Rechenergebnis = 0;
  int SchuelerAnzahl = 0;
  int SchuelerZeile = 0;
  std::string SchuelerName;
  bool ErgebnisdateiNeu = true;
  int Gesamtpunkte = 0;
  int AufAnhiebRichtig = 0;
  bool SitzungFertig = true;
  bool EndergebnisZeigen = false;
  bool ErgebnisOffen = false;
  int AnzahlR = 0, AnzahlF = 0, AnzahlZ = 0;
  std::vector<std::string> Namen;  // entries of CBNamen, names-file order

  // The running task.
  int AufgabenNummer = 0;
  int AktuelleAufgabe = 0;
  std::array<std::string, 3> Loesungen;
  int LoesungenAnzahl = 0;
  bool ErsterVersuch = true;
  double VerstricheneZeit = 0;
  double ZeitNachStrafe = 0;
  // The task on screen could not be evaluated: it can only run out of time
  // or be cancelled.
  bool AufgabeUnloesbar = false;

  // Start-up finished without a stop.
  bool StartKomplett = false;
  // A student was admitted; one program run serves one student.
  bool LaufBegonnen = false;
  // Results are being written or the gauge animates; a close request then
  // only remembers that it came, and the window closes afterwards.
  bool BeendeLaeuft = false;
  bool SchliessenNachEnde = false;

  // ------------------------------------------------------------ handlers
  // Each handler is the boundary for errors: an uncaught failure ends it and
  // shows the general error box with its text.
  void FormCreate();
  void FormCloseQuery(bool& CanClose);
  void BendeClick();
  void CBNamenChange();
  void ENameChange();
  // Key handlers take the typed character (Windows-1252; '\r' for Enter,
  // '\b' for Backspace) and set it to 0 to swallow it.
  void ENameKeyPress(char& Key);
  void BWeiterClick();
  void EKennwortKeyPress(char& Key);
  void BKennwortWeiterClick();
  void EErgebnisKeyPress(char& Key);
  void EErgebnisChange();
  void BOkClick();
  void Timer1Timer();
  void BNaechsteClick();

  // ------------------------------------------------------------ operations
  bool ReadIni();
  void Weiter();
  void Kennwortpruefung();
  void AufgabeInit();
  void Aufgabe();
  void ErgebnisPruefung();
  // Penalty for a wrong answer.
  void Strafe();
  // Writes the results; true when they were saved. After a failure the run's
  // results count as settled, so the window can be closed.
  bool BeendeProgramm();

  // Draws a random sound of the kind (R, F, Z) and plays it when sound is on
  // and the file exists.
  void ZufallsKlang(char buchstabe, int anzahl);

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BaueFenster();
  void BauePName();
  void BauePAufgabe();
  void BauePStandings();
  void BauePKennwort();
  void BauePNamenEingeben();
  void BauePEndergebnis();
  bool FormCreateSchritte();
  void AufgabeVorbei();  // caption of BNaechste once a task is over
  template <class F>
  void Handler(F&& f);

  bool inEErgebnisChange_ = false;
};

}  // namespace lq
