#pragma once
// What the hardening writer processes write, shared by the writer program
// (tests/hardening/writer_main.cpp) and the tests that check its files.
// Every write carries a sequence number, so a checker knows exactly which
// content belongs to which completed save.
#include <cstdio>
#include <string>
#include <vector>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Settings.h"
#include "student/Results.h"

namespace lq::hardening {

// ------------------------------------------------------- crash writers

inline constexpr char kNamesResults[] = "7aBruch.erg";  // names-file mode: rows are updated
inline constexpr char kPrizeResults[] = "GS_Bruch.erg"; // prize game: rows are appended
inline constexpr char kPrizeArchivePrefix[] = "GS_Bruch_A";  // full prize tables are renamed to this
inline constexpr char kTaskFile[] = "Bruch.auf";
inline constexpr int kCrashNames = 30;
inline constexpr int kTasks = 3;

// Even sequence numbers update a student of the names file, odd ones append
// a prize-game row.
inline bool IsNamesWrite(long seq) { return seq % 2 == 0; }

inline std::string NamesStudent(int index) {  // index 0..kCrashNames-1
  char buf[16];
  std::snprintf(buf, sizeof buf, "S%02d", index + 1);
  return buf;
}
inline int NamesIndexOf(long seq) { return static_cast<int>((seq / 2) % kCrashNames); }
inline std::string PrizeStudent(long seq) { return "G" + std::to_string(seq); }

inline std::vector<std::string> CrashNamesList() {
  std::vector<std::string> names;
  for (int i = 0; i < kCrashNames; ++i) names.push_back(NamesStudent(i));
  return names;
}

inline std::vector<std::string> HeaderRow() {
  auto row = resultsfile::InitialHeaderRow();
  for (int j = 0; j < kTasks; ++j) row[static_cast<size_t>(resultsfile::kFirstTaskCol + j)] = std::to_string(j + 1);
  return row;
}

// The total is the sequence number itself; the task points derive from it.
inline std::vector<int> SeqPoints(long seq) {
  return {static_cast<int>(seq % 97), static_cast<int>(seq % 89), static_cast<int>(seq / 97 % 83)};
}

inline ResultsInput CrashResultsInput(long seq) {
  ResultsInput in;
  in.ErgebnisDateiName = IsNamesWrite(seq) ? kNamesResults : kPrizeResults;
  in.SchuelerName = IsNamesWrite(seq) ? NamesStudent(NamesIndexOf(seq)) : PrizeStudent(seq);
  in.Spaltenkoepfe = HeaderRow();
  if (IsNamesWrite(seq)) in.Namen = CrashNamesList();
  in.AufgabenPunkte = SeqPoints(seq);
  in.Gesamtpunkte = static_cast<int>(seq);
  in.AufAnhiebRichtig = static_cast<int>(seq % 4);
  return in;
}

// True when row `row` of a results grid holds exactly what write `seq` put there.
inline bool RowHolds(const TCryptStringGrid& g, int row, long seq) {
  const auto p = SeqPoints(seq);
  if (g.Cell(resultsfile::kColAufAnhieb, row) != std::to_string(seq % 4)) return false;
  if (g.Cell(resultsfile::kColPunkte, row) != resultsfile::PunkteText(static_cast<int>(seq))) return false;
  for (int j = 0; j < kTasks; ++j)
    if (g.Cell(resultsfile::kFirstTaskCol + j, row) != std::to_string(p[static_cast<size_t>(j)])) return false;
  return true;
}

inline Einstellungen CrashSettings(long seq) {
  Einstellungen e;
  e.Lehrerkennwort = "K" + std::to_string(seq % 1000);
  e.NamenDatei = "N" + std::to_string(seq);
  e.AufgabenName = "A" + std::to_string(seq);
  e.ZeitProAufgabe = static_cast<int>(seq % 99991);
  e.Strafzeit = static_cast<int>(seq % 61);
  e.AnzeigezeitFalsch = static_cast<int>(seq % 7);
  e.GewinnspielModus = (seq & 1) != 0;
  e.EinDurchgang = (seq & 2) != 0;
  e.TonAn = (seq & 4) != 0;
  return e;
}

// A task file whose number of task lines and every text depend on seq.
inline void FillCrashTasks(TCryptStringGrid& g, long seq) {
  taskfile::ConfigureGrid(g);
  g.Clear();
  g.Filename = kTaskFile;
  g.SetCell(0, taskfile::kHeaderRow, taskfile::kHeader);
  const int n = static_cast<int>(seq % taskfile::kMaxTasks) + 1;
  for (int r = 1; r <= n; ++r)
    g.SetCell(0, r, "#" + std::to_string(r % 5 + 1) + " [2.." + std::to_string(seq % 50 + 3) + "]*" +
                        std::to_string(r) + " ;" + std::to_string(seq));
  taskfile::Options o;
  o.order = static_cast<int>(seq % 2);
  o.type = 0;
  o.positive = static_cast<int>(seq / 2 % 2);
  o.ignoreCase = static_cast<int>(seq / 4 % 2);
  taskfile::WriteOptions(g, o);
}

// --------------------------------------------------------- load writers

inline std::string LoadStudent(int i) {  // i = 1..n
  char buf[16];
  std::snprintf(buf, sizeof buf, "L%02d", i);
  return buf;
}
inline std::vector<int> LoadPoints(int i) { return {i % 31, (3 * i) % 29, 100 - i}; }

inline ResultsInput LoadResultsInput(int i, int programs, bool prizeGame, const std::string& file) {
  ResultsInput in;
  in.ErgebnisDateiName = file;
  in.SchuelerName = LoadStudent(i);
  in.Spaltenkoepfe = HeaderRow();
  if (!prizeGame)
    for (int k = 1; k <= programs; ++k) in.Namen.push_back(LoadStudent(k));
  in.AufgabenPunkte = LoadPoints(i);
  for (int p : in.AufgabenPunkte) in.Gesamtpunkte += p;
  in.AufAnhiebRichtig = i % 4;
  return in;
}

inline bool LoadRowHolds(const TCryptStringGrid& g, int row, int i) {
  const auto in = LoadResultsInput(i, 0, true, "");
  if (g.Cell(resultsfile::kColName, row) != in.SchuelerName) return false;
  if (g.Cell(resultsfile::kColAufAnhieb, row) != std::to_string(in.AufAnhiebRichtig)) return false;
  if (g.Cell(resultsfile::kColPunkte, row) != resultsfile::PunkteText(in.Gesamtpunkte)) return false;
  for (int j = 0; j < kTasks; ++j)
    if (g.Cell(resultsfile::kFirstTaskCol + j, row) != std::to_string(in.AufgabenPunkte[static_cast<size_t>(j)]))
      return false;
  return true;
}

// Exit codes of the writer program.
enum WriterExit {
  kExitSaved = 0,
  kExitUsage = 1,
  kExitTableFull = 3,
  kExitThrew = 4,
  kExitNotReady = 5,
};

}  // namespace lq::hardening
