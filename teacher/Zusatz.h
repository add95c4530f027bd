#pragma once
// The charts of the Auswertung (Qt Charts) and printing (Qt Print Support)
// live in a module of their own, liblq_lehrerzusatz.so, that the teacher
// program loads when the Auswertung is first filled or a printer is first
// asked for: Qt Charts, Qt Print Support and the OpenGL libraries Qt Charts
// brings are then no part of the program's start.
//
// The module speaks Qt types and the plain data below only, so it is built
// from Qt alone.
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QPrinter;
class QTextDocument;
class QWidget;

namespace lq::zusatz {

// Average points per task as stacked bars: a task's bar is in `normal` or,
// for the hardest tasks, in `schwer` (the other holds 0 there).
struct Balken {
  QList<double> normal;
  QList<double> schwer;
  QStringList nummern;  // task numbers, one per bar
  double hoechst = 1;   // the value axis reaches at least this far
};

// The distribution of totals: one bar per range.
struct Verteilung {
  QList<int> anzahl;
  QStringList bereiche;  // "0–9", ...
  QStringList ab;        // "0", ... where the ranges do not fit under their bars
  int hoechst = 1;
};

// What the module gives; every call is made on the GUI thread.
struct Funktionen {
  // An empty chart widget named `name` (a QChartView).
  QWidget* (*diagramm)(const char* name, QWidget* parent);
  void (*balken)(QWidget* diagramm, const Balken& b);
  void (*verteilung)(QWidget* diagramm, const Verteilung& v);
  // The chart drawn afresh at `faktor` times its size on screen.
  QImage (*bild)(QWidget* diagramm, int faktor);
  // Prints `doc` on a printer set up already.
  void (*drucken)(QTextDocument& doc, QPageLayout::Orientation o, const QString& titel, QPrinter& printer);
  // Qt's print dialog over `parent`, then prints; false when cancelled.
  bool (*druckdialog)(QTextDocument& doc, QPageLayout::Orientation o, const QString& titel, QWidget* parent);
};

// The module, loaded with the first call. Null when it cannot be loaded;
// `fehler` then says why (German).
const Funktionen* Modul(QString* fehler = nullptr);
// Loads it from the first of `orte` that exists, each time it is called.
const Funktionen* Laden(const QStringList& orte, QString* fehler);

}  // namespace lq::zusatz

// The module's one entry point.
extern "C" const lq::zusatz::Funktionen* lq_lehrerzusatz();
