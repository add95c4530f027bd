// Grid file reader: the bytes of a task or results file are loaded into the
// task grid (1 x 105), the student's results grid and the teacher's results
// table (103 x 101), sorted and written again.
//
// Input: byte 0 picks the sort column, byte 1 the sort flags (bit 0
// ascending, 1 case-sensitive, 2 no empty-row pass, 3 no encryption, 4 the
// teacher's table instead of the student's results grid), the rest is the
// grid file.
//
// Properties: only lq::Exception kinds escape loading and sorting; a sort
// permutes whole rows (the fixed columns stay unless SortByFixedCol) and an
// ascending sort without the empty-row pass leaves the column in order; what
// Serialize writes loads back to the same cells (a plain 0 byte may come
// back as 255, as the cipher does).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "fuzz/FuzzSupport.h"

namespace {

using lq::TCryptStringGrid;
using lq::fuzz::Check;

enum class Layout { Task, Results, Table };

void Configure(TCryptStringGrid& g, Layout layout) {
  switch (layout) {
    case Layout::Task: lq::taskfile::ConfigureGrid(g); break;
    case Layout::Results: lq::resultsfile::ConfigureGrid(g); break;
    case Layout::Table: lq::resultsfile::ConfigureTable(g); break;
  }
}

// Same order as the grid's sort: a-z folded unless case-sensitive, bytes by
// code, a proper prefix first.
int Compare(const std::string& a, const std::string& b, bool caseSensitive) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (!caseSensitive) {
      if (x >= 'a' && x <= 'z') x -= 32;
      if (y >= 'a' && y <= 'z') y -= 32;
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// One text per row (each cell with its length in front), so a snapshot of
// the 101-row grid costs a hundred strings, not ten thousand.
using Rows = std::vector<std::string>;

void AppendCell(std::string& out, const std::string& cell) {
  const uint32_t n = static_cast<uint32_t>(cell.size());
  out.append(reinterpret_cast<const char*>(&n), sizeof n);
  out += cell;
}

// Cells of the rows a sort may move, and the cells it must leave alone.
void Snapshot(const TCryptStringGrid& g, Rows& movable, std::string& fixed) {
  movable.clear();
  fixed.clear();
  const int firstCol = g.SortByFixedCol ? 0 : std::max(g.FixedCols, 0);
  for (int r = 0; r < g.RowCount(); ++r) {
    const bool sortedRow = r >= std::max(g.FixedRows, 0);
    std::string row;
    for (int c = 0; c < g.ColCount(); ++c) {
      if (sortedRow && c >= firstCol) AppendCell(row, g.Cell(c, r));
      else AppendCell(fixed, g.Cell(c, r));
    }
    if (sortedRow) movable.push_back(std::move(row));
  }
}

struct Snap {
  Rows movable;
  std::string fixed;
};

// `snap` holds the grid as it is before the sort and afterwards as it is
// after it, so a series of sorts takes one snapshot per sort.
void SortAndCheck(TCryptStringGrid& g, int col, bool ascending, Snap& snap) {
  Snap after;
  try {
    g.Sort(col, ascending);
  } catch (const lq::EWrongCol&) {
    Snapshot(g, after.movable, after.fixed);
    Check(after.movable == snap.movable && after.fixed == snap.fixed, "refused sort changed the grid");
    return;
  }
  Snapshot(g, after.movable, after.fixed);
  Check(after.fixed == snap.fixed, "sort moved fixed cells");
  Rows a = snap.movable, b = after.movable;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  Check(a == b, "sort is not a permutation of whole rows");
  if (ascending && !g.BlanksDown && col >= 0 && col < g.ColCount()) {
    for (int r = std::max(g.FixedRows, 0) + 1; r < g.RowCount(); ++r)
      Check(Compare(g.Cell(col, r - 1), g.Cell(col, r), g.CaseSensitive) <= 0, "ascending sort out of order");
  }
  snap = std::move(after);
}

void RoundTrip(const TCryptStringGrid& g, Layout layout) {
  const std::string bytes = g.Serialize(0);
  TCryptStringGrid back;
  Configure(back, layout);
  back.Encryption = g.Encryption;
  back.Deserialize(bytes);  // must not throw: our own output
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c)
      Check(lq::fuzz::CipherRoundTripMatches(g.Cell(c, r), back.Cell(c, r)),
            "grid cell changed through save and load");
}

void Run(Layout layout, std::string_view file, uint8_t colByte, uint8_t flags) {
  TCryptStringGrid g;
  Configure(g, layout);
  if (flags & 8) g.Encryption = false;
  try {
    g.Deserialize(file);
  } catch (const lq::Exception&) {
    // Damaged file: the cells read so far stay, the rest keeps its old text.
  }
  Snap snap;
  Snapshot(g, snap.movable, snap.fixed);
  if (layout == Layout::Table) {
    // What the results page does.
    SortAndCheck(g, 0, true, snap);
    SortAndCheck(g, 2, false, snap);
  }
  g.CaseSensitive = (flags & 2) != 0;
  g.BlanksDown = (flags & 4) == 0;
  const int col = static_cast<int>(colByte % (g.ColCount() + 3)) - 1;  // -1 .. ColCount + 1
  SortAndCheck(g, col, (flags & 1) != 0, snap);
  // A cell loaded without encryption may hold a line break; such a grid
  // cannot come back line by line, and the system never writes one.
  if (g.Encryption) RoundTrip(g, layout);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lq::fuzz::BeginInput();
  lq::fuzz::Reader in(data, size);
  const uint8_t colByte = in.Byte();
  const uint8_t flags = in.Byte();
  const std::string_view file = in.Rest();
  // Every input goes through the task grid and one of the two results grids.
  Run(Layout::Task, file, colByte, flags);
  Run((flags & 16) ? Layout::Table : Layout::Results, file, colByte, flags);
  return 0;
}
