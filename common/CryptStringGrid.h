#pragma once
// Text grid that saves itself to an enciphered grid file, loads itself from
// one, and sorts its rows. No drawing: the teacher's table is a Qt view over it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Errors.h"
#include "common/StringCipher.h"

namespace lq {

class EInvalidFile : public Exception {
  using Exception::Exception;
};
class ETooSmallGrid : public Exception {
  using Exception::Exception;
};
class EWrongCol : public Exception {
  using Exception::Exception;
};

class TCryptStringGrid {
 public:
  // The cipher key is fixed here: encryptionKey if non-empty, else "pWqlbzeh".
  // Defaults as a standard string grid: 5 x 5 with one fixed row and column.
  explicit TCryptStringGrid(const std::string& encryptionKey = "");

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
  std::string EncryptionKey;  // stored only; does not reach the cipher
  bool CaseSensitive = false;
  bool SortByFixedCol = false;
  bool BlanksDown = true;

  std::function<void(TCryptStringGrid&)> OnSortedAsc;
  std::function<void(TCryptStringGrid&)> OnSortedDesc;
  std::function<void(TCryptStringGrid&, int col, int row, const std::string& text)> OnUserChangedCell;

  // Safe save: the whole file is written to a temporary file in the same
  // folder and renamed over Filename. Throws EInOutError on failure; the old
  // file is then unchanged.
  void SaveToFile();
  // Throws EInOutError ("Datei nicht gefunden"), EInvalidFile, ETooSmallGrid,
  // EConvertError as the file format describes. Reading never changes the
  // file; LF-only line ends and a last line without line end are accepted.
  void LoadFromFile();
  // Sorts the non-fixed rows by column ACol. Throws EWrongCol. A column
  // outside the grid sorts nothing.
  void Sort(int ACol, bool Ascending);

  // The bytes SaveToFile would write (CR LF line ends). With Encryption each
  // non-empty cell re-seeds the program generator from the clock, as the
  // cipher's Execute does.
  std::string Serialize() const;
  // Fills the grid from the bytes of a grid file, exactly as LoadFromFile
  // does after reading them.
  void Deserialize(std::string_view bytes);

  // Column of the last Sort call (-1 before the first).
  int SortCol() const { return sortCol_; }

 private:
  int colCount_ = 5;
  int rowCount_ = 5;
  std::vector<std::string> cells_;  // row-major
  mutable TStringCipher cipher_;
  int sortCol_ = -1;
};

}  // namespace lq
