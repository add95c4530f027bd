#pragma once
// The results file of the student program: loading it at start-up, and
// writing the student's row at the end of a run under the lock file
// "_SPERRE_.dat" (reload, change one row, safe save, remove the lock).
// Messages go through the Dialogs the caller passes, waits (the lock) and the
// ciphers' seeds through its Clock.
#include <string>
#include <vector>

#include "common/Delivery.h"
#include "common/ResultsLock.h"

namespace lq {

class TCryptStringGrid;
namespace platform {
class Clock;
class Dialogs;
}  // namespace platform

// ------------------------------------------------------------- start-up

// Configures the grid (103 x 101, one fixed row), sets its Filename and loads
// the file when it exists. ErgebnisdateiNeu := the file did not exist. A load
// error is shown in the general error box and gives false (start-up stops).
bool LoadResultsAtStartup(TCryptStringGrid& StringGridErgebnisse, const std::string& ErgebnisDateiName,
                          bool& ErgebnisdateiNeu, platform::Dialogs& dialogs);

// Highest row 1..100 whose column 0 is not empty; 0 when none.
int LastUsedResultRow(const TCryptStringGrid& StringGridErgebnisse);

// Prize-game start-up: SchuelerAnzahl := LastUsedResultRow. When all 100 rows
// are used, shows "Fehler: Die maximale Anzahl der Schüler (100) ist
// erreicht. ..." and returns false (start-up stops).
bool PrizeGameStartup(const TCryptStringGrid& StringGridErgebnisse, const std::string& ErgebnisDateiName,
                      int& SchuelerAnzahl, platform::Dialogs& dialogs);

// ------------------------------------------------------- end of the run

// What the window hands over when the results are written.
struct ResultsInput {
  std::string ErgebnisDateiName;
  std::string SchuelerName;
  std::vector<std::string> Spaltenkoepfe;  // header row, 103 entries (fewer: rest empty)
  std::vector<std::string> Namen;          // names-file mode: the names list in file order
  std::vector<int> AufgabenPunkte;         // AufgabenAnzahl entries, task-list order
  int Gesamtpunkte = 0;
  int AufAnhiebRichtig = 0;
  // The user's own data folder: where the row is kept when not even its
  // delivery can be written into the class folder ("" = nowhere, the error
  // is thrown).
  std::string Ausweichordner;
  // Called every 100 ms while another program holds the lock: pump the
  // window's events, show the waiting state, answer Cancel for "Abbrechen".
  LockObserver Warten;
};

enum class WriteStatus {
  Saved,      // row written, file saved and read back
  TableFull,  // prize-game append with all 100 rows used: message shown, nothing saved
  Delivered,  // row safe in its delivery file, not merged yet (lock not taken): message shown
  Kept,       // row kept in the user's own folder (keptPath): message shown; offer "Erneut versuchen"
};

struct WriteReport {
  WriteStatus status = WriteStatus::Saved;
  bool lockTimedOut = false;  // a stale lock of another program was taken over
  std::string deliveryFile;   // the row's delivery in the class folder
  std::string keptPath;       // Kept: the file in the user's own folder
  delivery::MergeReport merge;
};

// Steps of writing the results after the window has stopped the timer and
// hidden the task panel: deliver the row into a file of its own, take the
// lock, reload the results file (or start a new one), apply the row with
// every other delivery of the table, save safely, read back, remove the lock
// (common/Delivery.h). SchuelerZeile and GewinnspielModus are the window's run fields and
// are updated (a name missing from the file switches to appending for the
// rest of the program run). Shows every message of writing itself through
// `dialogs`; waits for the lock on `clock`.
// On TableFull the window must not show the end panel; it should treat the
// run's results as settled (ErgebnisOffen := false) so the next close request
// closes. Errors of file access throw (lq::Exception, for the general error
// box) after this program's own lock has been removed.
WriteReport WriteResults(TCryptStringGrid& StringGridErgebnisse, const ResultsInput& in, int& SchuelerZeile,
                         bool& GewinnspielModus, platform::Dialogs& dialogs, platform::Clock& clock);

// "Erneut versuchen" after WriteStatus::Kept: delivers the kept row into the
// class folder and merges it, as WriteResults does; Kept again (message
// shown) while the class folder still refuses it.
WriteReport RetryKept(TCryptStringGrid& StringGridErgebnisse, const ResultsInput& in, const std::string& keptPath,
                      int& SchuelerZeile, bool& GewinnspielModus, platform::Dialogs& dialogs,
                      platform::Clock& clock);

// The part of WriteResults between taking the lock and saving, on the grid
// alone: `fileExisted` says whether the grid was just reloaded from the file.
// Shows the "Name ... nicht gefunden!" and table-full messages.
WriteStatus FillResultsGrid(TCryptStringGrid& StringGridErgebnisse, const ResultsInput& in, bool fileExisted,
                            int& SchuelerZeile, bool& GewinnspielModus, platform::Dialogs& dialogs);

// ----------------------------------------------------- window decisions

// What a close request of the window does (without a question answered yet).
enum class CloseAction {
  Close,         // nothing open: close at once
  WriteAndStay,  // last task over, results open: write, show the end panel, refuse this close
  Ask,           // a task is open: ask "Durch vorzeitiges Beenden ..."; Ja: write without end panel, close
};
CloseAction DecideCloseRequest(bool SitzungFertig, bool ErgebnisOffen);

// The warning question of the close request (CR LF inside).
std::string CloseQuestionText();

// Percentage of tasks right at the first attempt for the gauge, rounded half
// to even; 0 for an empty task list.
int AufAnhiebProzent(int AufAnhiebRichtig, int AufgabenAnzahl);

// "Ergebnisdatei \"<name>\" geschrieben!" for LAufgabendatei.
std::string WrittenCaption(const std::string& ErgebnisDateiName);

}  // namespace lq
