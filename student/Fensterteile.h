#pragma once
// Drawing helpers of the student's screen, shared by the task view and the
// window (defined in AufgabenBild.cpp).
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace lq::fenster {

// Font of the student window (points at 96 dots per inch).
QFont Schrift(int pt, bool fett = false);
// A label sizes itself to its caption: the right edge of a control means its
// left plus the width of its caption; an empty caption has width 0.
void Beschrifte(QLabel* l, const QString& s);
// Background (filled) and text colour; an invalid colour is left as it is.
void Farben(QWidget* w, const QColor& hinten, const QColor& vorn = QColor());

}  // namespace lq::fenster
