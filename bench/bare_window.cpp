// The floor of the start-up benchmark: a bare Qt window of the student
// window's size, shown and ended the same way as the programs.
#include <QApplication>
#include <QWidget>

#include "app/AppStart.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lq::app::EndeNachErstemFensterWennVerlangt(app);
  QWidget w;
  w.resize(640, 480);
  w.show();
  return app.exec();
}
