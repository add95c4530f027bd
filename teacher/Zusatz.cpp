#include "teacher/Zusatz.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace lq::zusatz {

const Funktionen* Laden(const QStringList& orte, QString* fehler) {
  QString warum;
  for (const QString& ort : orte) {
    if (!QFileInfo::exists(ort)) continue;
    // Never unloaded: its widgets live as long as the window.
    QLibrary lib(ort);
    using Eintritt = const Funktionen* (*)();
    if (auto e = reinterpret_cast<Eintritt>(lib.resolve("lq_lehrerzusatz"))) return e();
    warum = QStringLiteral("Die Programmdatei %1 kann nicht geladen werden (%2).").arg(ort, lib.errorString());
    break;
  }
  if (warum.isEmpty()) warum = QStringLiteral("Die Programmdatei liblq_lehrerzusatz.so ist nicht installiert.");
  if (fehler) *fehler = warum;
  return nullptr;
}

const Funktionen* Modul(QString* fehler) {
  static QString warum;
  // Installed beside the sound module; in the build tree where it is built.
  static const Funktionen* const f = Laden(
      {QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/lernquelle/plugins/liblq_lehrerzusatz.so"),
       QStringLiteral(LQ_LEHRERZUSATZ_BUILD_PATH)},
      &warum);
  if (!f && fehler) *fehler = warum;
  return f;
}

}  // namespace lq::zusatz
