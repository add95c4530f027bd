// LernquelleLehrer: the teacher program.
#include <QApplication>
#include <clocale>

#include "common/Delivery.h"
#include "platform/qt/QtPlatform.h"
#include "teacher/AufgHilfe.h"
#include "teacher/EinstHilfe.h"
#include "teacher/KopfrechnenLehrer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("LernquelleLehrer"));
  lq::platform::InstallQtPlatform(QStringLiteral("LernquelleLehrer"));

  // Rows a student program of this account kept in its own folder go into
  // this class folder now.
  lq::delivery::DeliverKept(lq::delivery::UserFolder(), "Lehrer");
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
