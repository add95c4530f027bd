// LernquelleLehrer: the teacher program.
#include <QApplication>
#include <QTimer>
#include <clocale>

#include "app/AppStart.h"
#include "app/Klassenordner.h"
#include "common/Delivery.h"
#include "common/Text_qt.h"
#include "platform/qt/QtPlatform.h"
#include "teacher/AufgHilfe.h"
#include "teacher/EinstHilfe.h"
#include "teacher/KopfrechnenLehrer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("LernquelleLehrer"));
  QApplication::setDesktopFileName(QStringLiteral("de.lernquelle.LernquelleLehrer"));
  lq::app::QtUebersetzungLaden(app);
  lq::app::KennwortSternchen(app);
  lq::app::EndeNachErstemFensterWennVerlangt(app);
  lq::platform::InstallQtPlatform(QStringLiteral("LernquelleLehrer"));

  // The program works on the files of the class folder; without one it
  // offers to create or open one.
  lq::app::ZuletztGeoeffnet zuletzt;
  const QString ordner = lq::app::LehrerOrdnerWaehlen(QApplication::arguments().mid(1), zuletzt);
  if (ordner.isEmpty()) return 0;
  if (!lq::app::OrdnerBetreten(ordner)) {
    lq::platform::dialogs().Error(lq::FromQ(QStringLiteral("Der Ordner \"%1\" kann nicht geöffnet werden.").arg(ordner)));
    return 1;
  }

  // Rows a student program of this account kept in its own folder go into
  // this class folder now.
  lq::delivery::DeliverKept(lq::delivery::UserFolder(), "Lehrer", lq::platform::dialogs(), lq::platform::clock());
  lq::TFKopfrechnenLehrer window;
  // Message boxes and file dialogs open over the teacher window.
  if (auto* d = dynamic_cast<lq::platform::QtDialogs*>(&lq::platform::dialogs())) d->SetParent(&window);
  window.show();
  // What the first picture does not show comes right after it: the pages
  // behind the password gate (most of the window's cost, and the task file
  // read into the editor) and the folder noted as opened last, then the
  // help windows with their long texts.
  // The window owns them.
  lq::app::NachDemErstenBild(window, [&window, &zuletzt, ordner] {
    window.SeitenBauen();
    zuletzt.Merken(ordner);
    QTimer::singleShot(0, &window, [&window] {
      window.SetHilfeFenster(new lq::TAufgHilfeBox(&window), new lq::TEinstHilfeBox(&window));
    });
  });
  return app.exec();
}
