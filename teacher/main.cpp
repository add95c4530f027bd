// LernquelleLehrer: the teacher program.
#include <QApplication>
#include <clocale>

#include "platform/qt/QtPlatform.h"
#include "teacher/KopfrechnenLehrer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("LernquelleLehrer"));
  lq::platform::InstallQtPlatform(QStringLiteral("LernquelleLehrer"));

  lq::TFKopfrechnenLehrer window;
  // HELP-WINDOW: the two help windows are created here, after the main
  // window, and handed to it with SetHilfeFenster.
  window.show();
  return app.exec();
}
