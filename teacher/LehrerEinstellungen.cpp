/*
 * Holds the teacher's settings and moves them between memory and the ini file; the Gelesen and
 * Geschrieben signals follow only a read or write that succeeded.
 */
#include "teacher/LehrerEinstellungen.h"

#include "common/SafeFile.h"

namespace lq {

LehrerEinstellungen::LehrerEinstellungen(platform::Dialogs& dialogs, QObject* parent)
    : QObject(parent), dialogs_(dialogs) {}

bool LehrerEinstellungen::Lesen() {
  // Reads into a copy, so a failed read leaves the current settings untouched.
  Einstellungen gelesen = einst_;
  if (!ReadIniTeacher(gelesen, dialogs_)) return false;
  einst_ = gelesen;
  emit Gelesen();
  return true;
}

bool LehrerEinstellungen::Schreiben() {
  if (!WriteIni(einst_, dialogs_)) return false;
  emit Geschrieben();
  NamenDateiPruefen();
  return true;
}

bool LehrerEinstellungen::Uebernehmen(const Einstellungen& neu) {
  // Written before adopted: if the write fails, einst_ still matches the file.
  if (!WriteIni(neu, dialogs_)) return false;
  einst_ = neu;
  emit Geschrieben();
  NamenDateiPruefen();
  return true;
}

void LehrerEinstellungen::AufgabenNameZuruecksetzen(const std::string& name) {
  einst_.AufgabenName = name;
  if (WriteIni(einst_, dialogs_)) emit Geschrieben();
}

void LehrerEinstellungen::NamenDateiPruefen() {
  if (!FileExists(einst_.NamenDateiName()))
    dialogs_.Warning("Die Namen-Datei \"" + einst_.NamenDateiName() + "\" existiert nicht im aktuellen Ordner!");
}

}  // namespace lq
