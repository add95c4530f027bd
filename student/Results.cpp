/*
 * Connects the student window to the results file. At start-up the grid is configured and loaded.
 * At the end of a run, MakeDelivery and delivery::Deliver first write the student's row to a
 * delivery file of its own, and delivery::Merge then merges it into the results file on the same
 * grid. When the class folder refuses the delivery, the row is kept in the user's own folder, and
 * RetryKept later sends it the same way. SchuelerZeile and GewinnspielModus are passed by
 * reference through every writing step and updated there.
 */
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
#include "common/Delivery.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "student/TaskList.h"

namespace lq {

namespace {

constexpr char kLineBreak[] = "\n\r";

using namespace resultsfile;

// Shared opening of the table-full message at start-up, in FillGrid and after a merge.
std::string TableFullStart() { return W("Fehler: Die maximale Anzahl der Schüler (100) ist erreicht."); }

}  // namespace

// ------------------------------------------------------------- start-up

bool LoadResultsAtStartup(TCryptStringGrid& StringGridErgebnisse, const std::string& ErgebnisDateiName,
                          bool& ErgebnisdateiNeu, platform::Dialogs& dialogs) {
  // The grid gets its layout and Filename before any early return, so it has both even when no
  // file is loaded.
  ConfigureGrid(StringGridErgebnisse);
  StringGridErgebnisse.Filename = ErgebnisDateiName;
  // A path that exists but is not a regular file stops start-up; ErgebnisdateiNeu is then left as
  // the caller had it.
  if (KindOf(ErgebnisDateiName) == FileKind::Other) {
    dialogs.General(MsgNotRegular(ErgebnisDateiName));
    return false;
  }
  // No file yet: the grid stays empty and true is returned without loading.
  ErgebnisdateiNeu = !FileExists(ErgebnisDateiName);
  if (ErgebnisdateiNeu) return true;
  try {
    StringGridErgebnisse.LoadFromFile();
  } catch (const std::exception& e) {
    dialogs.General(e.what());
    return false;
  }
  return true;
}

int LastUsedResultRow(const TCryptStringGrid& StringGridErgebnisse) {
  // Scans from the bottom, so empty rows under the highest filled one are skipped: names in rows
  // 1, 2 and 5 give 5.
  for (int r = kLastStudentRow; r >= kFirstStudentRow; --r)
    if (!StringGridErgebnisse.Cell(kColName, r).empty()) return r;
  return 0;
}

bool PrizeGameStartup(const TCryptStringGrid& StringGridErgebnisse, const std::string& ErgebnisDateiName,
                      int& SchuelerAnzahl, platform::Dialogs& dialogs) {
  SchuelerAnzahl = LastUsedResultRow(StringGridErgebnisse);
  // For example, a last used row of 37 gives SchuelerAnzahl 37 and true; only a count that reaches
  // kMaxStudents stops start-up.
  if (SchuelerAnzahl < kMaxStudents) return true;
  dialogs.Error(TableFullStart() + " Bitte Ergebnisdatei \"" + ErgebnisDateiName + W("\" löschen oder umbenennen!"));
  return false;
}

// ------------------------------------------------------- writing a row

namespace {

// FillResultsGrid with its error messages collected in `errors` instead of
// shown.
WriteStatus FillGrid(TCryptStringGrid& grid, const ResultsInput& in, bool fileExisted, int& SchuelerZeile,
                     bool& GewinnspielModus, std::vector<std::string>& errors) {
  if (fileExisted) {
    if (!GewinnspielModus) {
      // found stays 0 when no row matches; the loop stops at the first match, so with duplicate
      // names the topmost row wins.
      int found = 0;
      for (int r = kFirstStudentRow; r <= kLastStudentRow && found == 0; ++r)
        if (grid.Cell(kColName, r) == in.SchuelerName) found = r;
      if (found != 0) {
        SchuelerZeile = found;
      } else {
        errors.push_back("Name \"" + in.SchuelerName + "\" in Datei \"" + in.ErgebnisDateiName +
                         "\" nicht gefunden!" + kLineBreak + W("Ergebnisse werden hinten angehängt."));
        // From here on the row is appended below the last used row by the GewinnspielModus branch
        // further down.
        GewinnspielModus = true;
      }
    }
  } else {
    // A new file: no row of an earlier image may survive into it.
    for (int r = kFirstStudentRow; r <= kLastStudentRow; ++r)
      for (int c = 0; c < kColCount; ++c) grid.SetCell(c, r, "");
    if (!GewinnspielModus) {
      // Names mode on a new file: every listed name gets its row with kNoResult in both result
      // columns, at most kMaxStudents rows; SchuelerZeile keeps the caller's value.
      for (size_t k = 0; k < in.Namen.size() && k < static_cast<size_t>(kMaxStudents); ++k) {
        const int r = kFirstStudentRow + static_cast<int>(k);
        grid.SetCell(kColName, r, in.Namen[k]);
        grid.SetCell(kColAufAnhieb, r, kNoResult);
        grid.SetCell(kColPunkte, r, kNoResult);
      }
    }
  }
  // The header row is rewritten on every call; entries missing from Spaltenkoepfe become empty
  // cells.
  for (int c = 0; c < kColCount; ++c)
    grid.SetCell(c, kHeaderRow, c < static_cast<int>(in.Spaltenkoepfe.size()) ? in.Spaltenkoepfe[c] : "");
  if (GewinnspielModus) {
    int r = kLastStudentRow;
    while (r > 0 && grid.Cell(kColName, r).empty()) --r;
    // A filled last row ends here before the student's row is touched, though the header and, on a
    // new file, the cleared rows are already in the grid.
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
  // Task points fill columns from kFirstTaskCol in task-list order; entries beyond kMaxTasks are
  // dropped.
  for (size_t j = 0; j < in.AufgabenPunkte.size() && j < static_cast<size_t>(kMaxTasks); ++j)
    grid.SetCell(kFirstTaskCol + static_cast<int>(j), row, std::to_string(in.AufgabenPunkte[j]));
  return WriteStatus::Saved;
}

void ShowErrors(platform::Dialogs& dialogs, const std::vector<std::string>& errors) {
  for (const std::string& text : errors) dialogs.Error(text);
}

}  // namespace

WriteStatus FillResultsGrid(TCryptStringGrid& grid, const ResultsInput& in, bool fileExisted, int& SchuelerZeile,
                            bool& GewinnspielModus, platform::Dialogs& dialogs) {
  std::vector<std::string> errors;
  // Messages are collected and shown only after the grid is complete, in the order they arose.
  const WriteStatus status = FillGrid(grid, in, fileExisted, SchuelerZeile, GewinnspielModus, errors);
  ShowErrors(dialogs, errors);
  return status;
}

delivery::Delivery MakeDelivery(const ResultsInput& in, int SchuelerZeile, bool GewinnspielModus) {
  delivery::Delivery d;
  d.ErgebnisDateiName = in.ErgebnisDateiName;
  // Append in prize-game mode, otherwise the names row; the names list travels only in names mode.
  d.placement = GewinnspielModus ? delivery::Placement::Append : delivery::Placement::NamesRow;
  // The row layout matches FillGrid: name, first-attempt count, total points text, then one entry
  // per task up to kMaxTasks.
  d.Zeile = {in.SchuelerName, std::to_string(in.AufAnhiebRichtig), PunkteText(in.Gesamtpunkte)};
  for (size_t j = 0; j < in.AufgabenPunkte.size() && j < static_cast<size_t>(kMaxTasks); ++j)
    d.Zeile.push_back(std::to_string(in.AufgabenPunkte[j]));
  for (int c = 0; c < kColCount; ++c)
    d.Spaltenkoepfe.push_back(c < static_cast<int>(in.Spaltenkoepfe.size()) ? in.Spaltenkoepfe[c] : "");
  if (!GewinnspielModus) d.Namen = in.Namen;
  d.SchuelerZeile = SchuelerZeile;
  return d;
}

std::string DeliveredMessage(const std::string& why) {
  return why + kLineBreak +
         W("Deine Ergebnisse sind sicher abgegeben und werden beim nächsten Schreiben in die Ergebnisdatei "
           "eingetragen.");
}

namespace {

// Merges the delivered row `own` and shows what the student must know.
WriteReport MergeAndTell(TCryptStringGrid& grid, const ResultsInput& in, const std::string& own, int& SchuelerZeile,
                         bool& GewinnspielModus, platform::Dialogs& dialogs, platform::Clock& clock) {
  WriteReport report;
  report.deliveryFile = own;
  // Messages wait until the lock is gone: a message box stays open until the
  // student clicks it, and a lock held all that time would look like a dead
  // program's to the others waiting.
  ConfigureGrid(grid);
  // The grid is configured and pointed at the results file before Merge, which receives it by
  // pointer.
  grid.Filename = in.ErgebnisDateiName;
  const delivery::MergeReport m = delivery::Merge(in.ErgebnisDateiName, own, in.SchuelerName, dialogs, clock, in.Warten, &grid);
  report.lockTimedOut = m.lockTakenOver;
  report.merge = m;
  // A lock taken over from another program is reported, and writing still goes on.
  if (m.lockTakenOver)
    dialogs.Error("Zugriff auch nach 10 Versuchen durch " + m.holder + " blockiert!" + kLineBreak +
                  "Ergebnisdatei wird trotzdem geschrieben!");
  if (m.nameNotFound) {
    dialogs.Error("Name \"" + in.SchuelerName + "\" in Datei \"" + in.ErgebnisDateiName + "\" nicht gefunden!" +
                  kLineBreak + W("Ergebnisse werden hinten angehängt."));
    // Stays set for the rest of the run, so later writes append instead of searching for the name.
    GewinnspielModus = true;
  }
  switch (m.status) {
    case delivery::MergeStatus::Saved:
      report.status = WriteStatus::Saved;
      // A Saved merge without a positive row number leaves SchuelerZeile as it was.
      if (m.ownRow > 0) SchuelerZeile = m.ownRow;
      break;
    case delivery::MergeStatus::TableFull:
      report.status = WriteStatus::TableFull;
      dialogs.Error(TableFullStart() + kLineBreak + "Bitte Ergebnisdatei \"" + in.ErgebnisDateiName +
                    W("\" löschen oder umbenennen!") + kLineBreak +
                    "Die Ergebnisse konnten leider nicht gespeichert werden!");
      break;
    case delivery::MergeStatus::NotMerged:
      report.status = WriteStatus::Delivered;
      // When the lock gives no message of its own, the row is reported as delivered because the
      // file kept changing.
      dialogs.Error(DeliveredMessage(m.lockMessage.empty() ? W("Die Ergebnisdatei wurde ständig geändert.")
                                                           : m.lockMessage));
      break;
  }
  return report;
}

}  // namespace

WriteReport WriteResults(TCryptStringGrid& StringGridErgebnisse, const ResultsInput& in, int& SchuelerZeile,
                         bool& GewinnspielModus, platform::Dialogs& dialogs, platform::Clock& clock) {
  delivery::Delivery d = MakeDelivery(in, SchuelerZeile, GewinnspielModus);
  // First the row goes into a file of its own; from then on it is safe,
  // whatever happens to the lock or the results file.
  std::string own;
  try {
    own = delivery::Deliver(d, clock);
  } catch (const EInOutError&) {
    // Without a fallback folder the file error goes on to the caller; otherwise the row is kept
    // there and nothing is merged, so the grid stays as it was.
    if (in.Ausweichordner.empty()) throw;
    WriteReport report;
    report.keptPath = delivery::Keep(d, in.Ausweichordner, clock);  // throws when even that fails
    report.status = WriteStatus::Kept;
    dialogs.Error(delivery::KeptMessage(report.keptPath));
    return report;
  }
  return MergeAndTell(StringGridErgebnisse, in, own, SchuelerZeile, GewinnspielModus, dialogs, clock);
}

WriteReport RetryKept(TCryptStringGrid& StringGridErgebnisse, const ResultsInput& in, const std::string& keptPath,
                      int& SchuelerZeile, bool& GewinnspielModus, platform::Dialogs& dialogs,
                      platform::Clock& clock) {
  const auto bytes = ReadWholeFile(keptPath);
  auto d = bytes ? delivery::Decode(*bytes) : std::nullopt;
  // An unreadable or undecodable kept file ends the retry with an exception naming the path;
  // nothing is shown through dialogs.
  if (!d) throw EInOutError("Datei " + keptPath + " kann nicht gelesen werden");
  d->classFolder.clear();
  std::string own;
  try {
    own = delivery::Deliver(*d, clock, "", true);
  } catch (const EInOutError&) {
    WriteReport report;
    report.keptPath = keptPath;
    report.status = WriteStatus::Kept;
    dialogs.Error(delivery::KeptMessage(keptPath));
    return report;
  }
  // The kept file is removed only after a delivery into the class folder succeeded, so the row
  // exists on disk at every step.
  DeleteFile(keptPath);
  return MergeAndTell(StringGridErgebnisse, in, own, SchuelerZeile, GewinnspielModus, dialogs, clock);
}

// ----------------------------------------------------- window decisions

CloseAction DecideCloseRequest(bool SitzungFertig, bool ErgebnisOffen) {
  // Session not done asks; done with results open writes and stays; done with nothing open closes.
  if (!SitzungFertig) return CloseAction::Ask;
  return ErgebnisOffen ? CloseAction::WriteAndStay : CloseAction::Close;
}

std::string CloseQuestionText() {
  return "Durch vorzeitiges Beenden des Programms verlierst Du Punkte!\r\n"
         "Willst Du das Programm trotzdem beenden?";
}

int AufAnhiebProzent(int AufAnhiebRichtig, int AufgabenAnzahl) {
  // Zero or negative task counts give 0 instead of dividing by them.
  if (AufgabenAnzahl <= 0) return 0;
  // Percent with half to even: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives 38.
  return RoundHalfEven(static_cast<long double>(AufAnhiebRichtig) * 100 / AufgabenAnzahl);
}

std::string WrittenCaption(const std::string& ErgebnisDateiName) {
  return "Ergebnisdatei \"" + ErgebnisDateiName + "\" geschrieben!";
}

}  // namespace lq
