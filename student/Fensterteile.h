#pragma once
// Drawing helpers shared by the student window's files.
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

}  // namespace lq::fenster
