/*
 * Loads the module once through the platform's module lookup and calls its entry point for the
 * function table; the first result, or the reason for failure, is kept for all later calls.
 */
#include "teacher/Zusatz.h"

#include "platform/qt/Modul.h"

namespace lq::zusatz {

const Funktionen* Laden(const QStringList& orte, QString* fehler) {
  using Eintritt = const Funktionen* (*)();
  const auto e = reinterpret_cast<Eintritt>(platform::ModulEintritt(orte, "lq_lehrerzusatz", fehler));
  return e ? e() : nullptr;
}

const Funktionen* Modul(QString* fehler) {
  static QString warum;
  static const Funktionen* const f = Laden(
      platform::ModulOrte(QStringLiteral("liblq_lehrerzusatz.so"), QStringLiteral(LQ_LEHRERZUSATZ_BUILD_PATH)), &warum);
  if (!f && fehler) *fehler = warum;
  return f;
}

}  // namespace lq::zusatz
