#pragma once
// The teacher's actions on a results table that must not cross a student's
// write: delete, rename and export. Each waits for "_SPERRE_.dat" like a
// student program (holder "Lehrer", on the given clock; the dialogs show the
// notice of a lock that cannot be removed), and takes the table's deliveries with
// it (common/Delivery.h): a deleted or renamed table leaves no row behind
// that could come back in the next lesson's table. No Qt: the page passes a
// LockObserver that pumps its events and shows the waiting message.
#include <functional>
#include <string>
#include <vector>

#include "common/Delivery.h"
#include "common/ResultsLock.h"

namespace lq::teacher {

// First line of the lock while the teacher program holds it.
inline constexpr char kLehrerSperre[] = "Lehrer";

enum class Aktion {
  Erledigt,        // done
  Fehlgeschlagen,  // the file operation itself failed; nothing changed
  Gesperrt,        // the lock was not taken (cancelled, dead lock, ...): nothing changed
};

struct AktionsBericht {
  Aktion ergebnis = Aktion::Erledigt;
  LockState sperre = LockState::Held;
  std::string sperrText;  // German text when the lock was not taken
  int abgaben = 0;        // deliveries merged (rename, export) or removed (delete)
};

// Deletes `name` + ".erg" and every delivery of it, under the lock.
AktionsBericht ErgebnisLoeschen(const std::string& name, const LockObserver& warten, platform::Dialogs& dialogs,
                                platform::Clock& clock);

// Merges the deliveries of `alt` first (so the renamed table misses no row),
// then renames `alt` + ".erg" to `neu` + ".erg" in one step (replacing an
// existing file only when `ersetzen`), then removes the merged deliveries of
// `alt` (the renamed table holds their rows; one that could not be merged
// stays for the next table) and all of `neu` (a replaced table is gone).
AktionsBericht ErgebnisUmbenennen(const std::string& alt, const std::string& neu, bool ersetzen,
                                  const LockObserver& warten, platform::Dialogs& dialogs, platform::Clock& clock);

// Merges the deliveries of `name` + ".erg", then runs `exportieren` (which
// reads the file and writes the export) while the lock is still held.
// `exportieren` returns false when the export failed (then Fehlgeschlagen).
AktionsBericht UnterSperreExportieren(const std::string& name, const LockObserver& warten, platform::Dialogs& dialogs,
                                      platform::Clock& clock, const std::function<bool()>& exportieren);

// Rows delivered for `name` + ".erg" but not merged into it yet.
std::vector<delivery::Delivery> NichtEingetragen(const std::string& name);

// Applies the rows delivered but not merged yet to a table shown on screen
// (nothing is saved); returns how many rows that added or changed.
int ZeigeNichtEingetragene(TCryptStringGrid& tabelle, const std::string& name);

}  // namespace lq::teacher
