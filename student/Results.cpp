#include "student/Results.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <random>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "student/TaskList.h"

namespace lq {

namespace {

constexpr char kLineBreak[] = "\n\r";
constexpr int kLockTests = 11;
constexpr int kLockWaitMs = 100;
// Bound on waiting for a queue of writers that keeps moving (30 s).
constexpr int kLockTestsAtMost = 300;

using namespace resultsfile;

std::string TableFullStart() { return W("Fehler: Die maximale Anzahl der Schüler (100) ist erreicht."); }

// A token that tells this program's lock from any other, even one of a
// student with the same name. Drawn outside the program generator, whose
// sequence belongs to the tasks and the ciphers.
std::string UniqueToken() {
  std::random_device rd;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char buf[96];
  std::snprintf(buf, sizeof buf, "%ld-%08x%08x-%llx", static_cast<long>(::getpid()), rd(), rd(),
                static_cast<unsigned long long>(now));
  return buf;
}

bool WriteContent(const char* file, const std::string& content) {
  std::ofstream f(OsPath(file), std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f << content;
  f.flush();
  return static_cast<bool>(f);
}

// What one test of a file saw: its bytes and the identity of the file (inode,
// change times). A file created anew differs even with the same bytes, as
// every lock does in the moment after it was created and before its holder
// wrote its name: waiters that test in step with each other keep finding
// such empty new locks, and must not take them for one that stayed.
std::optional<std::string> Snapshot(const char* file) {
  struct stat st;
  if (::stat(OsPath(file).c_str(), &st) != 0) return std::nullopt;
  std::optional<std::string> bytes = ReadWholeFile(file);
  if (!bytes) return std::nullopt;
  char id[128];
  std::snprintf(id, sizeof id, "|%llu|%lld.%09ld|%lld.%09ld", static_cast<unsigned long long>(st.st_ino),
                static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec),
                static_cast<long long>(st.st_ctim.tv_sec), static_cast<long>(st.st_ctim.tv_nsec));
  return *bytes + id;
}

// Removing a stale lock is claimed first by creating this file exclusively.
// Several programs usually wait behind a dead holder's lock and find it stale
// at the same moment; if each of them replaced it, all would write the
// results file at once and all rows but one would be lost.
constexpr char kStaleClaimName[] = "_SPERRE_.alt";

struct StaleClaim {
  std::optional<std::string> seen;
  int same = 0;
};

enum class StaleRemoval {
  Removed,     // this call deleted the stale lock
  NotRemoved,  // another program holds the claim, or the lock changed meanwhile
  NoClaim,     // no file can be created here at all
};

// Deletes the lock if it is still the `stale` one (Snapshot), under the
// claim; then the caller competes for a fresh lock like any other program. A
// claim lives for a few file operations, so one that stays the same through a
// whole wait belongs to a program that died holding it.
StaleRemoval RemoveStaleLock(const std::string& stale, const std::string& token, StaleClaim& claim) {
  if (!CreateExclusive(kStaleClaimName)) {
    if (errno != EEXIST) return StaleRemoval::NoClaim;
    const auto now = Snapshot(kStaleClaimName);
    claim.same = (now && claim.seen && *now == *claim.seen) ? claim.same + 1 : 1;
    claim.seen = now;
    if (claim.same > kLockTests) {
      DeleteFile(kStaleClaimName);
      claim = {};
    }
    return StaleRemoval::NotRemoved;
  }
  WriteContent(kStaleClaimName, token);
  const auto now = Snapshot(kLockFileName);
  const bool removed = now && *now == stale && DeleteFile(kLockFileName);
  DeleteFile(kStaleClaimName);
  return removed ? StaleRemoval::Removed : StaleRemoval::NotRemoved;
}

}  // namespace

// ------------------------------------------------------------- start-up

bool LoadResultsAtStartup(TCryptStringGrid& StringGridErgebnisse, const std::string& ErgebnisDateiName,
                          bool& ErgebnisdateiNeu) {
  ConfigureGrid(StringGridErgebnisse);
  StringGridErgebnisse.Filename = ErgebnisDateiName;
  ErgebnisdateiNeu = !FileExists(ErgebnisDateiName);
  if (ErgebnisdateiNeu) return true;
  try {
    StringGridErgebnisse.LoadFromFile();
  } catch (const std::exception& e) {
    platform::dialogs().General(e.what());
    return false;
  }
  return true;
}

int LastUsedResultRow(const TCryptStringGrid& StringGridErgebnisse) {
  for (int r = kLastStudentRow; r >= kFirstStudentRow; --r)
    if (!StringGridErgebnisse.Cell(kColName, r).empty()) return r;
  return 0;
}

bool PrizeGameStartup(const TCryptStringGrid& StringGridErgebnisse, const std::string& ErgebnisDateiName,
                      int& SchuelerAnzahl) {
  SchuelerAnzahl = LastUsedResultRow(StringGridErgebnisse);
  if (SchuelerAnzahl < kMaxStudents) return true;
  platform::dialogs().Error(TableFullStart() + " Bitte Ergebnisdatei \"" + ErgebnisDateiName +
                            W("\" löschen oder umbenennen!"));
  return false;
}

// ------------------------------------------------------------ lock file

ResultsLock::ResultsLock(const std::string& SchuelerName)
    : content_(SchuelerName + "\r\n" + UniqueToken() + "\r\n") {
  // `same` counts the consecutive tests that found the very same lock (the
  // same file with the same bytes, which include the holder's token): a lock
  // that stays through the whole wait is stale and is removed (under a claim,
  // so only one waiter removes it), after which the lock is taken as usual; a
  // changing one means a queue of writers that is moving, and taking it over
  // would lose another student's row.
  std::optional<std::string> seen;
  int same = 0;
  StaleClaim claim;
  for (int test = 1;; ++test) {
    if (CreateExclusive(kLockFileName)) {
      if (!WriteContent(kLockFileName, content_)) {
        DeleteFile(kLockFileName);
        throw EInOutError(MsgCannotCreate(kLockFileName));
      }
      break;
    }
    // Only a lock that is there is waited for. Where none can be created at
    // all (a folder read-only for this student) writing fails at once,
    // without naming someone who blocks it.
    if (errno != EEXIST) throw EInOutError(MsgCannotCreate(kLockFileName));
    const auto now = Snapshot(kLockFileName);
    same = (now && seen && *now == *seen) ? same + 1 : 1;
    seen = now;
    StaleRemoval removal = StaleRemoval::NotRemoved;
    if (test > kLockTests && same > kLockTests && now) removal = RemoveStaleLock(*now, content_, claim);
    if (removal == StaleRemoval::Removed) {
      seen.reset();
      same = 0;
      continue;  // compete for the freed lock at once
    }
    if (removal == StaleRemoval::NoClaim || test >= kLockTestsAtMost) {
      WriteFileAtomically(kLockFileName, content_);
      break;
    }
    platform::clock().Sleep(kLockWaitMs);
    if (test == kLockTests) {
      timedOut_ = true;
      platform::dialogs().Error("Zugriff auch nach 10 Versuchen durch " + HolderName() + " blockiert!" +
                                kLineBreak + "Ergebnisdatei wird trotzdem geschrieben!");
    }
  }
  held_ = true;
}

ResultsLock::~ResultsLock() {
  if (held_ && Owned()) DeleteFile(kLockFileName);
}

bool ResultsLock::Owned() const {
  const auto now = ReadWholeFile(kLockFileName);
  return now && *now == content_;
}

bool ResultsLock::Release() {
  if (!held_) return true;
  held_ = false;
  // A lock that another program put in place of ours is theirs to remove.
  if (!Owned()) return true;
  if (DeleteFile(kLockFileName)) return true;
  platform::dialogs().Notice(W("Fehler beim Löschen der Sperre-Datei _SPERRE_.dat!"));
  return false;
}

std::string ResultsLock::HolderName() {
  const auto bytes = ReadWholeFile(kLockFileName);
  if (!bytes) return {};
  const size_t end = bytes->find_first_of("\r\n");
  return end == std::string::npos ? *bytes : bytes->substr(0, end);
}

// ------------------------------------------------------- writing a row

namespace {

// FillResultsGrid with its error messages collected in `errors` instead of
// shown.
WriteStatus FillGrid(TCryptStringGrid& grid, const ResultsInput& in, bool fileExisted, int& SchuelerZeile,
                     bool& GewinnspielModus, std::vector<std::string>& errors) {
  if (fileExisted) {
    if (!GewinnspielModus) {
      int found = 0;
      for (int r = kFirstStudentRow; r <= kLastStudentRow && found == 0; ++r)
        if (grid.Cell(kColName, r) == in.SchuelerName) found = r;
      if (found != 0) {
        SchuelerZeile = found;
      } else {
        errors.push_back("Name \"" + in.SchuelerName + "\" in Datei \"" + in.ErgebnisDateiName +
                         "\" nicht gefunden!" + kLineBreak + W("Ergebnisse werden hinten angehängt."));
        GewinnspielModus = true;
      }
    }
  } else {
    // A new file: no row of an earlier image may survive into it.
    for (int r = kFirstStudentRow; r <= kLastStudentRow; ++r)
      for (int c = 0; c < kColCount; ++c) grid.SetCell(c, r, "");
    if (!GewinnspielModus) {
      for (size_t k = 0; k < in.Namen.size() && k < static_cast<size_t>(kMaxStudents); ++k) {
        const int r = kFirstStudentRow + static_cast<int>(k);
        grid.SetCell(kColName, r, in.Namen[k]);
        grid.SetCell(kColAufAnhieb, r, kNoResult);
        grid.SetCell(kColPunkte, r, kNoResult);
      }
    }
  }
  for (int c = 0; c < kColCount; ++c)
    grid.SetCell(c, kHeaderRow, c < static_cast<int>(in.Spaltenkoepfe.size()) ? in.Spaltenkoepfe[c] : "");
  if (GewinnspielModus) {
    int r = kLastStudentRow;
    while (r > 0 && grid.Cell(kColName, r).empty()) --r;
    if (r == kLastStudentRow) {
      errors.push_back(TableFullStart() + kLineBreak + "Bitte Ergebnisdatei \"" + in.ErgebnisDateiName +
                       W("\" löschen oder umbenennen!") + kLineBreak +
                       "Die Ergebnisse konnten leider nicht gespeichert werden!");
      return WriteStatus::TableFull;
    }
    SchuelerZeile = r + 1;
  }
  const int row = SchuelerZeile;
  grid.SetCell(kColName, row, in.SchuelerName);
  grid.SetCell(kColAufAnhieb, row, std::to_string(in.AufAnhiebRichtig));
  grid.SetCell(kColPunkte, row, PunkteText(in.Gesamtpunkte));
  for (size_t j = 0; j < in.AufgabenPunkte.size() && j < static_cast<size_t>(kMaxTasks); ++j)
    grid.SetCell(kFirstTaskCol + static_cast<int>(j), row, std::to_string(in.AufgabenPunkte[j]));
  return WriteStatus::Saved;
}

void ShowErrors(const std::vector<std::string>& errors) {
  for (const std::string& text : errors) platform::dialogs().Error(text);
}

}  // namespace

WriteStatus FillResultsGrid(TCryptStringGrid& grid, const ResultsInput& in, bool fileExisted, int& SchuelerZeile,
                            bool& GewinnspielModus) {
  std::vector<std::string> errors;
  const WriteStatus status = FillGrid(grid, in, fileExisted, SchuelerZeile, GewinnspielModus, errors);
  ShowErrors(errors);
  return status;
}

WriteReport WriteResults(TCryptStringGrid& StringGridErgebnisse, const ResultsInput& in, int& SchuelerZeile,
                         bool& GewinnspielModus) {
  auto& grid = StringGridErgebnisse;
  WriteReport report;
  // The messages of filling the row wait until the lock is gone: a message
  // box stays open until the student clicks it, and a lock held all that time
  // would look like a dead program's to the others waiting, who would then
  // write their rows and lose them to this program's save.
  std::vector<std::string> errors;
  try {
    ResultsLock lock(in.SchuelerName);  // removes its own lock on every way out
    report.lockTimedOut = lock.TimedOut();
    ConfigureGrid(grid);
    grid.Filename = in.ErgebnisDateiName;
    const bool existed = FileExists(in.ErgebnisDateiName);
    if (existed) grid.LoadFromFile();
    report.status = FillGrid(grid, in, existed, SchuelerZeile, GewinnspielModus, errors);
    if (report.status == WriteStatus::Saved) grid.SaveToFile();
    lock.Release();
  } catch (...) {
    ShowErrors(errors);
    throw;
  }
  ShowErrors(errors);
  return report;
}

// ----------------------------------------------------- window decisions

CloseAction DecideCloseRequest(bool SitzungFertig, bool ErgebnisOffen) {
  if (!SitzungFertig) return CloseAction::Ask;
  return ErgebnisOffen ? CloseAction::WriteAndStay : CloseAction::Close;
}

std::string CloseQuestionText() {
  return "Durch vorzeitiges Beenden des Programms verlierst Du Punkte!\r\n"
         "Willst Du das Programm trotzdem beenden?";
}

int AufAnhiebProzent(int AufAnhiebRichtig, int AufgabenAnzahl) {
  if (AufgabenAnzahl <= 0) return 0;
  return RoundHalfEven(static_cast<long double>(AufAnhiebRichtig) * 100 / AufgabenAnzahl);
}

std::string WrittenCaption(const std::string& ErgebnisDateiName) {
  return "Ergebnisdatei \"" + ErgebnisDateiName + "\" geschrieben!";
}

}  // namespace lq
