/*
 * Finds and loads plugin libraries. ModulOrte lists the installed path beside the executable first
 * and the build path second. ModulEintritt tries each existing path in that order and returns the
 * entry point from the first path that resolves it.
 */
#include "platform/qt/Modul.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lq::platform {

QStringList ModulOrte(const QString& datei, const QString& buildPfad) {
  return {QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/lernquelle/plugins/") + datei, buildPfad};
}

QFunctionPointer ModulEintritt(const QStringList& orte, const char* eintritt, QString* fehler) {
  QString warum;
  for (const QString& ort : orte) {
    if (!QFileInfo::exists(ort)) continue;
    // Never unloaded: what it made may live as long as the program.
    QLibrary lib(ort);
    if (QFunctionPointer f = lib.resolve(eintritt)) return f;
    // Only the first failure's reason is kept, so a later place that also fails does not overwrite
    // it.
    if (warum.isEmpty())
      warum = QStringLiteral("Die Programmdatei %1 kann nicht geladen werden (%2).").arg(ort, lib.errorString());
  }
  if (warum.isEmpty())
    warum = QStringLiteral("Die Programmdatei %1 ist nicht installiert.")
                .arg(orte.isEmpty() ? QString() : QFileInfo(orte.front()).fileName());
  if (fehler) *fehler = warum;
  return nullptr;
}

}  // namespace lq::platform
