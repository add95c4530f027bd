// Task list of the student program: BuildTaskList on fuzzed task rows (both
// task types, both NegativErlaubt values), and LoadTaskList on a task file,
// once made of the raw input and once written by the grid from the rows.
//
// Input: byte 0: bit 0 writes the four option rows from the defaults instead
// of lines 101-104; the rest is used twice: as the bytes of a task file, and
// as lines (line k is task row k + 1, lines 101-104 the option rows).
//
// Properties: nothing escapes; the list holds at most 100 tasks, each with
// the task-file row it came from (1..100, in order), and a header row of 103
// entries naming those rows; LoadTaskList leaves the grid at 1 x 105.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/CalcExpress.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "fuzz/FuzzSupport.h"
#include "student/TaskList.h"

namespace {

using lq::TaskList;
using lq::fuzz::Check;

constexpr char kFile[] = "Fuzz.auf";

void CheckList(const TaskList& list, size_t rowCount) {
  Check(list.AufgabenAnzahl() <= lq::taskfile::kMaxTasks, "more than 100 tasks");
  Check(list.Zeilen.size() == list.Aufgaben.size(), "rows and tasks differ in number");
  Check(list.Spaltenkoepfe.size() == static_cast<size_t>(lq::resultsfile::kColCount), "header row size");
  Check(list.Spaltenkoepfe[0] == "Name" && list.Spaltenkoepfe[1] == "aR" && list.Spaltenkoepfe[2] == "Pkte",
        "header row start");
  int previous = 0;
  for (size_t j = 0; j < list.Zeilen.size(); ++j) {
    const int r = list.Zeilen[j];
    Check(r >= 1 && r <= static_cast<int>(rowCount) && r >= previous, "task row out of order or range");
    previous = r;
    Check(list.Spaltenkoepfe[lq::resultsfile::kFirstTaskCol + j] == std::to_string(r), "header names the row");
    Check(!list.Aufgaben[j].empty(), "empty task");
  }
  for (size_t c = lq::resultsfile::kFirstTaskCol + list.Zeilen.size(); c < list.Spaltenkoepfe.size(); ++c)
    Check(list.Spaltenkoepfe[c].empty(), "header beyond the tasks");
}

void Build(const std::vector<std::string>& rows, bool Rechenaufgaben, bool NegativErlaubt) {
  lq::ProgramRng().state = 0;
  lq::TCalcExpress calc;
  TaskList list;
  const bool ok = lq::BuildTaskList(rows, Rechenaufgaben, NegativErlaubt, kFile, calc, list, lq::fuzz::Platform().dialogs);
  if (ok) CheckList(list, rows.size());
  Check(list.Spaltenkoepfe.size() == static_cast<size_t>(lq::resultsfile::kColCount), "header row size");
}

void Load() {
  lq::ProgramRng().state = 0;
  lq::TCalcExpress calc;
  lq::TCryptStringGrid grid;
  TaskList list;
  if (lq::LoadTaskList(kFile, grid, calc, list, lq::fuzz::Platform().dialogs)) CheckList(list, lq::taskfile::kLastTaskRow);
  Check(grid.ColCount() == lq::taskfile::kColCount && grid.RowCount() == lq::taskfile::kRowCount, "grid size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lq::fuzz::EnterPrivateFolder();
  lq::fuzz::BeginInput();
  lq::fuzz::Reader in(data, size);
  const uint8_t control = in.Byte();
  const std::string_view rest = in.Rest();

  // The raw bytes as a task file.
  lq::fuzz::WriteFile(kFile, rest);
  Load();

  // The lines as task rows.
  std::vector<std::string> lines = lq::fuzz::SplitLines(rest);
  std::vector<std::string> rows(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 100));
  for (bool arithmetic : {true, false})
    for (bool negative : {false, true}) Build(rows, arithmetic, negative);

  // The rows in a task file written by the grid, with the option rows.
  lq::TCryptStringGrid grid;
  lq::taskfile::ConfigureGrid(grid);
  grid.SetCell(0, lq::taskfile::kHeaderRow, lq::taskfile::kHeader);
  for (size_t r = 0; r < rows.size(); ++r) grid.SetCell(0, static_cast<int>(r) + 1, rows[r]);
  lq::taskfile::WriteOptions(grid, {});
  if (!(control & 1))
    for (size_t k = 100; k < lines.size() && k < 104; ++k) grid.SetCell(0, static_cast<int>(k) + 1, lines[k]);
  lq::fuzz::WriteFile(kFile, grid.Serialize(0));
  Load();
  return 0;
}
