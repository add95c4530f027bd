#pragma once
// Text grid that saves itself to an enciphered grid file, loads itself from
// one, and sorts its rows. No drawing: the teacher's table is a Qt view over it.
#include <functional>
#include <string>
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
  // EConvertError as the file format describes.
  void LoadFromFile();
  // Throws EWrongCol.
  void Sort(int ACol, bool Ascending);

  // The bytes SaveToFile would write (CR LF line ends).
  std::string Serialize() const;

 private:
  int colCount_ = 5;
  int rowCount_ = 5;
  std::vector<std::string> cells_;  // row-major
  mutable TStringCipher cipher_;
  int sortCol_ = -1;
};

}  // namespace lq
