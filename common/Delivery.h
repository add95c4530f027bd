#pragma once
// Results rows that are never lost: delivered first, merged second.
//
// At the end of a run the student's finished row is written as a small file
// of its own into the class folder (the current folder), before any lock is
// taken: "_ABGABE_<table>_<host>_<pid>_<random>.neu", where <table> is a hash
// of the results file's name. It is written under a temporary name, flushed
// and renamed, and enciphered like the results file (a grid file). It holds
// the results file's name, how the row is placed (the row of a name of the
// names file, or appended in the prize game), the row's cells, the header
// row, the names list (to start a new file) and an order stamp taken from the
// share's clock, so a later run of the same student wins.
//
// Merging happens under "_SPERRE_.dat" (common/ResultsLock.h): load the
// results file, apply every delivery present for it, save it through a
// temporary file, but only if the file on disk is still the one that was
// loaded (else load again and re-apply), then read it back. Applying is
// idempotent: a row already there is left alone, a prize-game delivery is
// appended once (a delivery counts as there when as many equal rows stand in
// the table as there are equal deliveries). A delivery whose row was read
// back is renamed to "....ein" (merged). Merged deliveries stay and are
// applied again by every merge, so a save of a stale copy that slipped past
// the check (a program frozen between check and rename) is repaired by the
// next write. They are removed when the teacher deletes or renames the table,
// when the results file is found missing (the table was deleted or renamed by
// other means: rows of an earlier lesson never come back), or when older than
// a day by the share's clock.
//
// When not even the delivery can be written into the class folder, it is
// kept in the user's own data folder (passed in by the caller) and delivered
// at the next start of either program in that class folder.
#include <optional>
#include <string>
#include <vector>

#include "common/ResultsLock.h"

namespace lq {

class TCryptStringGrid;

namespace delivery {

enum class Placement {
  NamesRow,  // the first row whose name cell equals the student's name
  Append,    // after the last used row (prize game)
};

struct Delivery {
  std::string ErgebnisDateiName;
  Placement placement = Placement::NamesRow;
  std::vector<std::string> Zeile;          // cells from column 0 (name, aR, Pkte, task points)
  std::vector<std::string> Spaltenkoepfe;  // header row
  std::vector<std::string> Namen;          // names-file list, to start a new file
  int SchuelerZeile = 0;                   // row chosen at name selection (new file, duplicate names)
  std::string stamp;                       // order: share time, then a unique part
  std::string classFolder;                 // absolute class folder (kept deliveries only)

  // Set by reading.
  std::string file;     // file name in the folder it was read from
  bool merged = false;  // read back from the saved results file once
  const std::string& Name() const;
};

// Bytes of a delivery file and back; nothing for bytes that are not one.
// The cipher is seeded from `clock`, as the grid's own save does.
std::string Encode(const Delivery& d, platform::Clock& clock);
std::optional<Delivery> Decode(const std::string& bytes);

// Writes `d` into `folder` ("" = the class folder, the current folder) under
// a fresh unique name, stamping it with the share's clock (`clock` seeds the
// cipher only); returns the file's
// path. Throws EInOutError naming the results file ("Datei X kann nicht
// erstellt werden") when it cannot be written; nothing is left behind.
// `keepStamp`: a row kept elsewhere keeps the stamp of its run.
std::string Deliver(Delivery& d, platform::Clock& clock, const std::string& folder = "", bool keepStamp = false);

// Deliveries of one results file in the class folder, oldest stamp first;
// `pendingOnly`: only those not merged yet (for the teacher's table).
std::vector<Delivery> Deliveries(const std::string& ErgebnisDateiName, bool pendingOnly = false);

enum class MergeStatus {
  Saved,        // every delivery of the table stands in the results file, read back
  TableFull,    // the own prize-game row found all 100 rows used: own delivery removed
  NotMerged,    // no lock: the rows stay delivered, the next write merges them
};

struct MergeReport {
  MergeStatus status = MergeStatus::Saved;
  LockState lock = LockState::Held;
  std::string lockMessage;     // German text when the lock was not taken
  bool lockTakenOver = false;  // a stale lock of another program was removed
  std::string holder;          // that lock's holder, or the one in the way
  bool nameNotFound = false;   // own names-file row was not found: appended
  int ownRow = 0;              // row of the own delivery in the file (0: none)
  int rounds = 0;              // loads it took (more than 1: the file changed under us)
  int applied = 0;             // rows written by this merge
  uint32_t waitedMs = 0;
};

// Takes the lock (holder `holderName`, waiting through `observer` on `clock`;
// `dialogs` shows the notice of a lock that cannot be removed), merges
// every delivery of `ErgebnisDateiName`, releases the lock. `ownFile` is the
// path Deliver returned for this program's row ("" for none). `grid`, when
// given, receives the results as saved. Errors of the results file itself
// (damaged, not writable) throw after the lock is released; the deliveries
// stay for the next write.
MergeReport Merge(const std::string& ErgebnisDateiName, const std::string& ownFile, const std::string& holderName,
                  platform::Dialogs& dialogs, platform::Clock& clock, const LockObserver& observer = nullptr,
                  TCryptStringGrid* grid = nullptr);

// The same without taking the lock: for callers that hold it already.
MergeReport MergeLocked(const std::string& ErgebnisDateiName, const std::string& ownFile, platform::Clock& clock,
                        TCryptStringGrid* grid = nullptr);

// Applies the deliveries of a table to `g` (loaded from that file) as a
// merge would, without saving: the teacher's view of rows delivered but not
// merged yet. Returns how many rows that wrote.
int ApplyInMemory(TCryptStringGrid& g, const std::string& ErgebnisDateiName);

// Removes the deliveries of a table (the teacher deleted or renamed it);
// `mergedOnly`: only those whose row stands in the file.
int RemoveDeliveries(const std::string& ErgebnisDateiName, bool mergedOnly = false);

// ------------------------------------------------ the user's own folder

// Keeps `d` in `userFolder` (created if missing) with the class folder's
// absolute path; returns the kept file's path. Throws EInOutError.
std::string Keep(Delivery& d, const std::string& userFolder, platform::Clock& clock);

// At start-up of either program in the class folder: moves every delivery
// kept in `userFolder` for this class folder into it and merges the tables
// concerned. Returns how many rows were delivered; failures leave them kept.
int DeliverKept(const std::string& userFolder, const std::string& holderName, platform::Dialogs& dialogs,
                platform::Clock& clock, const LockObserver& observer = nullptr);

// The user's own folder for kept rows: "$XDG_DATA_HOME/Lernquelle/Abgaben",
// else "$HOME/.local/share/Lernquelle/Abgaben"; "" when neither is set.
std::string UserFolder();

// "Die Ergebnisse konnten nicht in den Klassenordner geschrieben werden. ..."
std::string KeptMessage(const std::string& keptPath);

}  // namespace delivery
}  // namespace lq
