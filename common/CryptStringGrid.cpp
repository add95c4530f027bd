#include "common/CryptStringGrid.h"

#include <utility>

#include "common/Rng.h"
#include "common/SafeFile.h"

namespace lq {
namespace {

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

// Sort order: a proper prefix comes first; without case sensitivity only
// a-z are folded to A-Z, every other byte compares by its code.
int CompareTexts(const std::string& a, const std::string& b, bool caseSensitive) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned x = static_cast<unsigned char>(a[i]);
    unsigned y = static_cast<unsigned char>(b[i]);
    if (!caseSensitive) {
      if (x >= 'a' && x <= 'z') x -= 32;
      if (y >= 'a' && y <= 'z') y -= 32;
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool IsBlank(const std::string& s) {
  for (char ch : s) {
    const unsigned c = static_cast<unsigned char>(ch);
    if (c > 32 && c != 127) return false;
  }
  return true;
}

}  // namespace

TCryptStringGrid::TCryptStringGrid() : cells_(static_cast<size_t>(colCount_ * rowCount_)) {}

void TCryptStringGrid::SetColCount(int n) {
  if (n < 0) n = 0;
  if (n == colCount_) return;
  std::vector<std::string> cells(static_cast<size_t>(n) * static_cast<size_t>(rowCount_));
  const int keep = n < colCount_ ? n : colCount_;
  for (int r = 0; r < rowCount_; ++r)
    for (int c = 0; c < keep; ++c)
      cells[static_cast<size_t>(r) * n + c] = std::move(cells_[static_cast<size_t>(r) * colCount_ + c]);
  cells_ = std::move(cells);
  colCount_ = n;
}

void TCryptStringGrid::SetRowCount(int n) {
  if (n < 0) n = 0;
  rowCount_ = n;
  cells_.resize(static_cast<size_t>(colCount_) * static_cast<size_t>(rowCount_));
}

const std::string& TCryptStringGrid::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return EmptyText();
  return cells_[static_cast<size_t>(row) * colCount_ + col];
}

void TCryptStringGrid::SetCell(int col, int row, const std::string& text) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
  cells_[static_cast<size_t>(row) * colCount_ + col] = text;
}

void TCryptStringGrid::Clear() {
  for (auto& c : cells_) c.clear();
}

std::string TCryptStringGrid::Serialize(uint32_t seed) const { return gridfile::Write(cells_, Encryption, seed); }

void TCryptStringGrid::SaveToFile(platform::Clock& clock) {
  // Built in memory first, then written next to the target and renamed over
  // it: a crash or a full disk leaves the old file or the new one.
  const auto t = clock.TimeOfDayUtc();
  WriteFileAtomically(Filename, Serialize(Rng::SeedFor(t.hour, t.minute, t.second, t.millisecond)));
}

void TCryptStringGrid::Deserialize(std::string_view bytes) { gridfile::Read(bytes, cells_, Encryption); }

void TCryptStringGrid::LoadFromFile() { Deserialize(gridfile::Load(Filename)); }

void TCryptStringGrid::Sort(int ACol, bool Ascending) {
  if (ACol < FixedCols && !SortByFixedCol)
    throw EWrongCol(
        "You cannot sort by one of the fixed columns when the SortByFixedCol property is set to false.");
  if (ACol < 0 || ACol >= colCount_) return;

  const int cols = colCount_;
  const int firstCol = SortByFixedCol ? 0 : (FixedCols < 0 ? 0 : FixedCols);
  auto text = [&](int row) -> const std::string& { return cells_[static_cast<size_t>(row) * cols + ACol]; };
  auto exchange = [&](int a, int b) {
    for (int c = firstCol; c < cols; ++c)
      std::swap(cells_[static_cast<size_t>(a) * cols + c], cells_[static_cast<size_t>(b) * cols + c]);
  };
  const bool caseSensitive = CaseSensitive;

  // Hoare partition, recursive on the left part and iterative on the right.
  auto quickSort = [&](auto& self, int L, int R) -> void {
    int i, j;
    do {
      i = L;
      j = R;
      const std::string pivot = text(static_cast<int>((static_cast<unsigned>(L) + static_cast<unsigned>(R)) >> 1));
      do {
        while (CompareTexts(text(i), pivot, caseSensitive) < 0) ++i;
        while (CompareTexts(text(j), pivot, caseSensitive) > 0) --j;
        if (i <= j) {
          if (i != j) exchange(i, j);
          ++i;
          --j;
        }
      } while (i <= j);
      if (L < j) self(self, L, j);
      L = i;
    } while (i < R);
  };

  const int first = FixedRows < 0 ? 0 : FixedRows;
  const int last = rowCount_ - 1;
  if (first < last) quickSort(quickSort, first, last);

  if (!Ascending) {
    for (int i = first, j = last; i < j; ++i, --j) exchange(i, j);
  } else if (BlanksDown && first <= last) {
    // Only a leading block of empty rows moves; the others keep their order.
    auto rowEmpty = [&](int row) {
      for (int c = firstCol; c < cols; ++c)
        if (!IsBlank(cells_[static_cast<size_t>(row) * cols + c])) return false;
      return true;
    };
    if (rowEmpty(first)) {
      int f = first + 1;
      while (f <= last && rowEmpty(f)) ++f;
      if (f <= last) {
        int p = first;
        for (int k = f; k <= last; ++k) exchange(p++, k);
      }
    }
  }
}

}  // namespace lq
