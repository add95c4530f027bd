#pragma once
// The fixed texts of the two help windows and of the "Info" page, the
// builders of their pages, and the frame both help windows share.
//
// Every text block is a read-only QLabel whose object name is the block's
// number ("A1", "B4", "E8", "I2", ...), so tests and the windows can find it.
// Body blocks are rich text (highlights); headings and examples are plain.
#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <string>

#include "platform/Dialogs.h"

class QCloseEvent;
class QShowEvent;

class QPushButton;

namespace lq::hilfe {

// Window titles (UTF-8, with their leading spaces).
extern const char* const kAufgHilfeTitel;   // "  Info über Aufgaben-Dateien"
extern const char* const kEinstHilfeTitel;  // "  Info über Einstellungen für das Programm LERNQUELLE"
// Page captions of the task-file help, with their leading and trailing spaces.
extern const char* const kSeiteAllgemein;         // "     Allgemein     "
extern const char* const kSeiteRechenausdruecke;  // "   Rechenausdrücke   "
extern const char* const kSeiteText;              // "  Aufgaben aus reinem Text  "
extern const char* const kSchliessen;             // "Schließen"
extern const char* const kWichtig;                // two lines, "\n" between them
extern const char* const kNichtVergessen;         // one line

// Light green of the example boxes (the task editor's colour).
QColor BeispielFarbe();
// Background of the help pages.
QColor SeitenFarbe();

// The pages of the help windows, each a plain widget of text blocks.
QWidget* BaueSeiteAllgemein(QWidget* parent = nullptr);
QWidget* BaueSeiteRechenausdruecke(QWidget* parent = nullptr);
QWidget* BaueSeiteText(QWidget* parent = nullptr);
QWidget* BaueSeiteEinstellungen(QWidget* parent = nullptr);

// Frame of a help window: title, only the close and minimise buttons,
// non-modal, and it does not keep the program alive on its own.
void RichteHilfeFensterEin(QWidget* w, const char* titelUtf8);
// Puts a top-level window in the middle of the desktop it is on.
void ZentriereAufDesktop(QWidget* w);

// The program's icon (drawn, no file needed).
QIcon ProgrammSymbol();

// The information message of the "Info" page's picture button, as
// Windows-1252 bytes with its line breaks (line feed, carriage return).
std::string InfoMeldung();

// Builds the content of the "Info" page: a notebook-look panel with the
// program's icon, the texts I1..I6 and the picture button "ImageButton1"
// (whose click runs ImageButton1Click on `dialogs`). The caller puts it into
// its page, e.g. layout->addWidget(BaueInfoSeite(dialogs_, TabSheetInfo)).
QWidget* BaueInfoSeite(platform::Dialogs& dialogs, QWidget* parent = nullptr);

// Click on the picture button: shows InfoMeldung() as an information box.
void ImageButton1Click(platform::Dialogs& dialogs);

}  // namespace lq::hilfe

namespace lq {

// What both help windows share: shown non-modal and brought to the front,
// centred on their first showing, closing only hides them.
class THilfeFenster : public QWidget {
  Q_OBJECT
 public:
  explicit THilfeFenster(QWidget* parent = nullptr) : QWidget(parent) {}

  QPushButton* BSchliessen = nullptr;

  // Shows the window (or brings it to the front when already open). Does not
  // block the caller.
  void Zeige();
  // Closes (hides) the window.
  void BSchliessenClick();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  bool centred_ = false;
};

}  // namespace lq
