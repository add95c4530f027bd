#include "teacher/HelpText.h"

#include <QWidget>

namespace lq::hilfe {

const char* const kAufgHilfeTitel = "  Info über Aufgaben-Dateien";
const char* const kEinstHilfeTitel = "  Info über Einstellungen für das Programm LERNQUELLE";
const char* const kSeiteAllgemein = "     Allgemein     ";
const char* const kSeiteRechenausdruecke = "   Rechenausdrücke   ";
const char* const kSeiteText = "  Aufgaben aus reinem Text  ";
const char* const kSchliessen = "Schließen";
const char* const kWichtig = "WICHTIG: Ein Syntax-Check wird erst im\nSchülerprogramm durchgeführt!";
const char* const kNichtVergessen = "Nicht vergessen geänderte Einstellungen zu Übernehmen !";

std::string InfoMeldung() { return {}; }
QWidget* BaueInfoSeite(QWidget* parent) { return new QWidget(parent); }
void ImageButton1Click() {}

}  // namespace lq::hilfe
