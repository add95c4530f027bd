#pragma once
// The student program's one window. The run itself (names, tasks, answers,
// clock, end) is SchuelerLauf; the window builds the controls, forwards
// clicks, keys and clock ticks to it and draws the state it has. Controls
// carry the names of the window description as object names.
#include <QWidget>
#include <array>
#include <string>

#include "student/Lauf.h"

class QComboBox;
class QFrame;
class QLabel;
class QProgressDialog;
class QLineEdit;
class QPushButton;
class QTimer;

namespace lq {

class THeadLabel;
class TAOLButton;
class TAufgabenBild;
class TLEDDisplay;
class TLEDMeter;
class TPlayWav;
class TTachoBild;

class TFKopfrechnen : public QWidget {
  Q_OBJECT
 public:
  // Builds the controls and starts the run (reads the files of the current
  // folder; every message through platform::dialogs()). `Spaeter` builds
  // only what the first picture shows (the name choice); the program builds
  // the rest right after that picture (BaueRest), and any handler before
  // that builds it first.
  enum class Aufbau { Ganz, Spaeter };
  explicit TFKopfrechnen(QWidget* parent = nullptr, Aufbau aufbau = Aufbau::Ganz);
  // The panels the name choice does not show: task, standings, password,
  // end result. Does nothing when they are there already.
  void BaueRest();
  ~TFKopfrechnen() override;

  const SchuelerLauf& Lauf() const { return lauf_; }
  // The user's own folder where a row is kept when the class folder refuses
  // even its delivery ("" = none; the write then fails with a message).
  void SetzeEigenerOrdner(const std::string& ordner) { eigenerOrdner_ = ordner; }
  bool StartKomplett() const { return lauf_.Phase() != LaufPhase::Gestoppt; }

  // ------------------------------------------------------------ handlers
  // Each handler is the boundary for errors: an uncaught failure ends it and
  // shows the general error box with its text.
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

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Layout builders (KopfrechnenAufbau.cpp).
  void BaueFenster();
  void BauePName();
  void BauePAufgabe();
  void BauePZeit();
  void BauePStandings();
  void BauePKennwort();
  void BauePNamenEingeben();
  void BauePEndergebnis();
  void BenenneSteuerelemente();
  void AltTaste(int taste, QPushButton* knopf);

  void ZeigeStart();
  // The part of the start that goes onto the panels built later.
  void ZeigeStartRest();
  void Weiter();
  void Kennwortpruefung();
  void Antworten();
  // Draws the run's state; then does what the operation asked for.
  void Zeichne();
  void Folge(const LaufFolge& f);
  void ZeichneAufgabe();
  void ZeigeNeueAufgabe();
  // The one place where the results are written.
  void ErgebnisseSchreiben();
  // Between the tests of a lock held by another program: keeps the window
  // alive and shows who is writing; false when the student cancels.
  bool WarteAufSperre(const std::string& holder, uint32_t elapsedMs);
  void Spiele(char buchstabe, int nummer);
  template <class F>
  void Handler(F&& f);

  SchuelerLauf lauf_;
  std::string eigenerOrdner_;
  QProgressDialog* warteBox_ = nullptr;
  bool inEErgebnisChange_ = false;
  bool restGebaut_ = false;
  bool imAufbau_ = true;   // the constructor runs: no handler builds the rest
  bool gestartet_ = false; // the run has read its files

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
  QLineEdit* EErgebnis = nullptr;
  TAOLButton* BOk = nullptr;
  QLabel* ISmile1 = nullptr;
  QLabel* ISmile2 = nullptr;
  QLabel* LFalsch = nullptr;
  QLabel* LAbgelaufen = nullptr;
  QFrame* PZeit = nullptr;
  QLabel* LZeit1 = nullptr;
  QLabel* LZeit2 = nullptr;
  TLEDMeter* LEDMeter = nullptr;
  QPushButton* BNaechste = nullptr;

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

  TPlayWav* PlayWav = nullptr;
  QTimer* Timer1 = nullptr;
};

}  // namespace lq
