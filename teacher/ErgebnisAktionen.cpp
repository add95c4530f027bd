#include "teacher/ErgebnisAktionen.h"

#include <exception>

#include "common/SafeFile.h"

namespace lq::teacher {

namespace {

// Whether the action may go on. Where no lock can be created at all (a
// folder read-only for this account) no student of this account can write
// either; the action goes on and fails with its own message.
bool Weiter(const ResultsLock& lock) { return lock.Held() || lock.State() == LockState::CannotCreate; }

AktionsBericht Gesperrt(const ResultsLock& lock) {
  AktionsBericht b;
  b.ergebnis = Aktion::Gesperrt;
  b.sperre = lock.State();
  b.sperrText = lock.StateMessage();
  return b;
}

// Merges what students delivered; a damaged file is left to the caller's
// own load, which reports it.
int Eintragen(const std::string& erg, platform::Clock& clock) {
  try {
    return delivery::MergeLocked(erg, "", clock).applied;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

AktionsBericht ErgebnisLoeschen(const std::string& name, const LockObserver& warten, platform::Dialogs& dialogs,
                                platform::Clock& clock) {
  ResultsLock lock(kLehrerSperre, warten, dialogs, clock);
  if (!Weiter(lock)) return Gesperrt(lock);
  AktionsBericht b;
  const std::string erg = name + ".erg";
  if (!DeleteFile(erg)) {
    b.ergebnis = Aktion::Fehlgeschlagen;
  } else {
    b.abgaben = delivery::RemoveDeliveries(erg);
  }
  lock.Release();
  return b;
}

AktionsBericht ErgebnisUmbenennen(const std::string& alt, const std::string& neu, bool ersetzen,
                                  const LockObserver& warten, platform::Dialogs& dialogs, platform::Clock& clock) {
  ResultsLock lock(kLehrerSperre, warten, dialogs, clock);
  if (!Weiter(lock)) return Gesperrt(lock);
  AktionsBericht b;
  const std::string von = alt + ".erg", nach = neu + ".erg";
  const bool daVorher = FileExists(von);
  // Only an existing table is renamed; merging into a missing one would
  // create it first.
  if (daVorher) b.abgaben = Eintragen(von, clock);
  // One rename(2): no moment in which the table is under both names or none.
  const bool ok = daVorher && (ersetzen ? ReplaceFile(von, nach) : RenameFile(von, nach));
  if (!ok) {
    b.ergebnis = Aktion::Fehlgeschlagen;
  } else {
    // The renamed table holds every merged row; a row that could not be
    // merged (a full prize table, a damaged file) stays for the next table.
    delivery::RemoveDeliveries(von, true);
    delivery::RemoveDeliveries(nach);
  }
  lock.Release();
  return b;
}

AktionsBericht UnterSperreExportieren(const std::string& name, const LockObserver& warten, platform::Dialogs& dialogs,
                                      platform::Clock& clock, const std::function<bool()>& exportieren) {
  ResultsLock lock(kLehrerSperre, warten, dialogs, clock);
  if (!Weiter(lock)) return Gesperrt(lock);
  AktionsBericht b;
  const std::string erg = name + ".erg";
  if (FileExists(erg)) b.abgaben = Eintragen(erg, clock);
  bool ok = false;
  try {
    ok = exportieren();
  } catch (...) {
    lock.Release();
    throw;
  }
  if (!ok) b.ergebnis = Aktion::Fehlgeschlagen;
  lock.Release();
  return b;
}

std::vector<delivery::Delivery> NichtEingetragen(const std::string& name) {
  return delivery::Deliveries(name + ".erg", true);
}

int ZeigeNichtEingetragene(TCryptStringGrid& tabelle, const std::string& name) {
  if (NichtEingetragen(name).empty()) return 0;
  return delivery::ApplyInMemory(tabelle, name + ".erg");
}

}  // namespace lq::teacher
