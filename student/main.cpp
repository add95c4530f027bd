// Lernquelle: the student program.
#include <QApplication>
#include <clocale>

#include "app/AppStart.h"
#include "common/Delivery.h"
#include "platform/qt/QtPlatform.h"
#include "student/Kopfrechnen.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes LC_ALL from the environment; the program's numbers are
  // locale-free.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Lernquelle"));
  QApplication::setDesktopFileName(QStringLiteral("de.lernquelle.Lernquelle"));
  lq::app::QtUebersetzungLaden(app);
  lq::app::KennwortSternchen(app);
  lq::app::EndeNachErstemFensterWennVerlangt(app);
  lq::platform::InstallQtPlatform(QStringLiteral("Lernquelle"));
  // The program works on the files of the class folder.
  if (!lq::app::SchuelerOrdnerWaehlen(QApplication::arguments().mid(1))) return 1;
  // Rows this account had to keep in its own folder go into this class
  // folder now.
  lq::delivery::DeliverKept(lq::delivery::UserFolder(), "Lernquelle", lq::platform::dialogs(), lq::platform::clock());
  // The first picture is the name choice; the panels of the run come right
  // after it.
  lq::TFKopfrechnen FKopfrechnen(nullptr, lq::TFKopfrechnen::Aufbau::Spaeter);
  FKopfrechnen.SetzeEigenerOrdner(lq::delivery::UserFolder());
  FKopfrechnen.show();
  lq::app::NachDemErstenBild(FKopfrechnen, [&FKopfrechnen] { FKopfrechnen.BaueRest(); });
  return app.exec();
}
