#pragma once
// The results file of the student program: loading it at start-up, and
// writing the student's row at the end of a run under the lock file
// "_SPERRE_.dat" (reload, change one row, safe save, remove the lock).
// Messages go through platform::dialogs(), waits through platform::clock().
#include <string>
#include <vector>

namespace lq {

class TCryptStringGrid;

inline constexpr char kLockFileName[] = "_SPERRE_.dat";

// ------------------------------------------------------------- start-up

// Configures the grid (103 x 101, one fixed row), sets its Filename and loads
// the file when it exists. ErgebnisdateiNeu := the file did not exist. A load
// error is shown in the general error box and gives false (start-up stops).
bool LoadResultsAtStartup(TCryptStringGrid& StringGridErgebnisse, const std::string& ErgebnisDateiName,
                          bool& ErgebnisdateiNeu);

// Highest row 1..100 whose column 0 is not empty; 0 when none.
int LastUsedResultRow(const TCryptStringGrid& StringGridErgebnisse);

// Prize-game start-up: SchuelerAnzahl := LastUsedResultRow. When all 100 rows
// are used, shows "Fehler: Die maximale Anzahl der Schüler (100) ist
// erreicht. ..." and returns false (start-up stops).
bool PrizeGameStartup(const TCryptStringGrid& StringGridErgebnisse, const std::string& ErgebnisDateiName,
                      int& SchuelerAnzahl);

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
};

enum class WriteStatus {
  Saved,      // row written and file saved
  TableFull,  // prize-game append with all 100 rows used: message shown, nothing saved
};

struct WriteReport {
  WriteStatus status = WriteStatus::Saved;
  bool lockTimedOut = false;  // another program held the lock through all 11 tests
};

// Steps of writing the results after the window has stopped the timer and
// hidden the task panel: take the lock, reload the results file (or start a
// new one), write the header row and the student's row, save safely, remove
// the lock. SchuelerZeile and GewinnspielModus are the window's run fields and
// are updated (a name missing from the file switches to appending for the
// rest of the program run). Shows every message of writing itself.
// On TableFull the window must not show the end panel; it should treat the
// run's results as settled (ErgebnisOffen := false) so the next close request
// closes. Errors of file access throw (lq::Exception, for the general error
// box) after this program's own lock has been removed.
WriteReport WriteResults(TCryptStringGrid& StringGridErgebnisse, const ResultsInput& in, int& SchuelerZeile,
                         bool& GewinnspielModus);

// The part of WriteResults between taking the lock and saving, on the grid
// alone: `fileExisted` says whether the grid was just reloaded from the file.
// Shows the "Name ... nicht gefunden!" and table-full messages.
WriteStatus FillResultsGrid(TCryptStringGrid& StringGridErgebnisse, const ResultsInput& in, bool fileExisted,
                            int& SchuelerZeile, bool& GewinnspielModus);

// The lock file, held for one write. Taking it tests up to 11 times, 100 ms
// apart, whether it can be created (create-exclusive, so two programs never
// both hold it). After the 11th failed test the error box "Zugriff auch nach
// 10 Versuchen durch <holder> blockiert! ..." is shown. Then testing goes on:
// a lock that stayed the same through all 11 tests is stale and is taken over
// by replacing it with this program's own; while other writers keep taking
// and releasing it, this program waits its turn (at most about 30 s).
// Only a lock this object created is ever deleted.
class ResultsLock {
 public:
  explicit ResultsLock(const std::string& SchuelerName);
  ~ResultsLock();  // releases silently if Release was not called
  ResultsLock(const ResultsLock&) = delete;
  ResultsLock& operator=(const ResultsLock&) = delete;

  bool TimedOut() const { return timedOut_; }
  // Deletes the lock file if it is still this object's. If that fails, shows
  // the plain notice "Fehler beim Löschen der Sperre-Datei _SPERRE_.dat!" and
  // returns false. A lock replaced meanwhile by another program stays.
  bool Release();

  // The file's first line (holder's name) and this object's full content.
  static std::string HolderName();
  const std::string& Content() const { return content_; }

 private:
  bool Owned() const;
  std::string content_;
  bool held_ = false;
  bool timedOut_ = false;
};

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
