/*
 * Applies the cell layouts of task files and results files to a grid, and writes the cells whose
 * meaning those layouts fix. ConfigureGrid sizes a grid so that the row and column constants
 * address valid cells; ConfigureTable builds the teacher's table on top of it.
 */
#include "common/FileLayouts.h"

#include <cstdint>
#include <cstdio>

namespace lq {

namespace taskfile {

void ConfigureGrid(TCryptStringGrid& grid) {
  grid.SetColCount(kColCount);
  grid.SetRowCount(kRowCount);
  grid.FixedCols = 0;
  grid.FixedRows = 0;
}

bool HasHeader(const TCryptStringGrid& grid) { return grid.Cell(0, kHeaderRow) == kHeader; }

// Scans from row 100 downward, so empty rows between tasks count up to the last filled one. The
// header row 0 is never returned.
int LastTaskRow(const TCryptStringGrid& grid) {
  for (int row = kLastTaskRow; row >= kFirstTaskRow; --row)
    if (!grid.Cell(0, row).empty()) return row;
  return 0;
}

void WriteOptions(TCryptStringGrid& grid, const Options& options) {
  grid.SetCell(0, kRowOrder, std::to_string(options.order));
  grid.SetCell(0, kRowType, std::to_string(options.type));
  grid.SetCell(0, kRowPositive, std::to_string(options.positive));
  grid.SetCell(0, kRowIgnoreCase, std::to_string(options.ignoreCase));
}

}  // namespace taskfile

namespace resultsfile {

void ConfigureGrid(TCryptStringGrid& grid) {
  grid.SetColCount(kColCount);
  grid.SetRowCount(kRowCount);
  grid.FixedRows = kFixedRows;
  grid.FixedCols = 0;
}

// Runs ConfigureGrid first, then overrides its FixedCols of 0, so the name column becomes the
// fixed column that sorting uses.
void ConfigureTable(TCryptStringGrid& grid) {
  ConfigureGrid(grid);
  grid.FixedCols = 1;
  grid.SortByFixedCol = true;
  grid.CaseSensitive = false;
  grid.BlanksDown = true;
}

std::vector<std::string> InitialHeaderRow() {
  std::vector<std::string> row(kColCount);
  row[kColName] = kHeaderName;
  row[kColAufAnhieb] = kHeaderAufAnhieb;
  row[kColPunkte] = kHeaderPunkte;
  return row;
}

std::string PunkteText(int points) {
  char buf[16];
  if (points >= 0) {
    std::snprintf(buf, sizeof buf, "%05d", points);
  } else {
    // Widened to 64 bits before negating, so INT_MIN cannot overflow. For example, -5 is written
    // as "-0005".
    const int64_t magnitude = -static_cast<int64_t>(points);
    std::snprintf(buf, sizeof buf, "-%04lld", static_cast<long long>(magnitude));
  }
  return buf;
}

}  // namespace resultsfile

}  // namespace lq
