// The floors of the start-up benchmark: a bare Qt window of the student
// window's size, shown and ended the same way as the programs; with
// "--text", the same window showing one line of text, which adds what any
// window with text pays first (the system's font configuration read, one
// font loaded).
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "app/AppStart.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lq::app::EndeNachErstemFensterWennVerlangt(app);
  QWidget w;
  if (QApplication::arguments().contains(QStringLiteral("--text")))
    (new QLabel(QStringLiteral("Bitte wähle deinen Namen aus:"), &w))->move(20, 20);
  w.resize(640, 480);
  w.show();
  return app.exec();
}
