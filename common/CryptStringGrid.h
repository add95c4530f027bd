#pragma once
// Text grid that saves itself to a grid file (GridFile.h), loads itself from
// one, and sorts its rows. No drawing: the teacher's table is a Qt view over it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Errors.h"
#include "common/GridFile.h"
#include "platform/Clock.h"

namespace lq {

class EWrongCol : public Exception {
  using Exception::Exception;
};

class TCryptStringGrid {
 public:
  // Defaults as a standard string grid: 5 x 5 with one fixed row and column.
  TCryptStringGrid();

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  void SetColCount(int n);  // keeps the cells that still fit; new cells empty
  void SetRowCount(int n);
  int FixedCols = 1;
  int FixedRows = 1;

  // Outside the grid a cell reads as empty and a write is ignored, as with
  // the standard grid's cells beyond its size.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);
  // Empties every cell.
  void Clear();

  std::string Filename = "CellStore.txt";
  bool Encryption = true;
  bool CaseSensitive = false;
  bool SortByFixedCol = false;
  bool BlanksDown = true;

  // Safe save: the whole file is written to a temporary file in the same
  // folder and renamed over Filename. Throws EInOutError on failure; the old
  // file is then unchanged. The clock's time of day seeds the cipher.
  void SaveToFile(platform::Clock& clock = platform::clock());
  // Throws EInOutError ("Datei nicht gefunden", or "... kann nicht gelesen
  // werden" for a file that cannot be read or is no regular file),
  // EInvalidFile, ETooSmallGrid, EConvertError as gridfile::Read describes. Reading never changes the
  // file; LF-only line ends and a last line without line end are accepted.
  void LoadFromFile();
  // Sorts the non-fixed rows by column ACol. Throws EWrongCol. A column
  // outside the grid sorts nothing.
  void Sort(int ACol, bool Ascending);

  // The bytes SaveToFile would write with this seed (gridfile::Write).
  std::string Serialize(uint32_t seed) const;
  // Fills the grid from the bytes of a grid file, exactly as LoadFromFile
  // does after reading them.
  void Deserialize(std::string_view bytes);

 private:
  int colCount_ = 5;
  int rowCount_ = 5;
  std::vector<std::string> cells_;  // row-major
};

}  // namespace lq
