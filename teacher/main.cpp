// LernquelleLehrer: the teacher program.
#include <QApplication>
#include <clocale>

#include "platform/qt/QtPlatform.h"
#include "teacher/AufgHilfe.h"
#include "teacher/EinstHilfe.h"
#include "teacher/KopfrechnenLehrer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("LernquelleLehrer"));
  lq::platform::InstallQtPlatform(QStringLiteral("LernquelleLehrer"));

  lq::TFKopfrechnenLehrer window;
  // Message boxes and file dialogs open over the teacher window.
  if (auto* d = dynamic_cast<lq::platform::QtDialogs*>(&lq::platform::dialogs())) d->SetParent(&window);
  // The help windows come after the main window and stay hidden until called.
  lq::TAufgHilfeBox aufgHilfe(&window);
  lq::TEinstHilfeBox einstHilfe(&window);
  window.SetHilfeFenster(&aufgHilfe, &einstHilfe);
  window.show();
  return app.exec();
}
