#pragma once
// Modules the programs load when first needed (the sound player, the
// teacher's charts and printing), so their libraries are no part of the
// start. Installed in ../lib/lernquelle/plugins beside the program's
// folder; in the build tree where the build puts them.
#include <QLibrary>
#include <QString>
#include <QStringList>

namespace lq::platform {

// Where module `datei` ("liblq_qtsound.so") is looked for, in order.
QStringList ModulOrte(const QString& datei, const QString& buildPfad);

// The function `eintritt` of the first of `orte` that exists and loads;
// the module then stays loaded. Null otherwise, with the reason (German)
// in `fehler`: not installed, or the first place that failed and why.
QFunctionPointer ModulEintritt(const QStringList& orte, const char* eintritt, QString* fehler);

}  // namespace lq::platform
