#pragma once
// The fixed texts of the two help windows and of the "Info" page, and the
// builder of that page. Texts are UTF-8; "\n" is a line break as shown.
#include <QString>
#include <string>

class QWidget;

namespace lq::hilfe {

// Window titles.
extern const char* const kAufgHilfeTitel;  // "  Info über Aufgaben-Dateien"
extern const char* const kEinstHilfeTitel;
// Page captions of the task-file help, with their spaces.
extern const char* const kSeiteAllgemein;
extern const char* const kSeiteRechenausdruecke;
extern const char* const kSeiteText;
extern const char* const kSchliessen;      // "Schließen"
extern const char* const kWichtig;         // two lines
extern const char* const kNichtVergessen;  // settings note, one line

// The information message of the "Info" page's picture button, as
// Windows-1252 bytes with its line breaks (line feed, carriage return).
std::string InfoMeldung();

// Builds the content of the "Info" page: a notebook-look panel with the
// program's icon, the texts and the picture button "ImageButton1" (whose
// click runs ImageButton1Click). The caller puts it into its page.
QWidget* BaueInfoSeite(QWidget* parent = nullptr);

// Click on the picture button: shows InfoMeldung() as an information box.
void ImageButton1Click();

}  // namespace lq::hilfe
