/*
 * Keeps a row-major table of texts and round-trips it through a file made of four header lines
 * followed by one line per cell; when Encryption is set, each nonempty cell is enciphered with the
 * grid key. Serialize builds the whole file in memory and SaveToFile writes it at once.
 * LoadFromFile reads the file whole, and Deserialize fills the cells row by row. Sort reorders
 * whole rows by the text of one column, then either reverses them or moves a leading block of
 * blank rows down, and finally calls the matching callback.
 */
#include "common/CryptStringGrid.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "common/Rng.h"
#include "common/SafeFile.h"

namespace lq {
namespace {

// Becomes the cipher key when the constructor is given an empty key.
constexpr const char* kDefaultGridKey = "pWqlbzeh";
// Written before the cells; loading skips them unread and checks only that four lines exist.
constexpr std::string_view kHeaderLines[4] = {
    "encrypted StringGrid - do not change data!!! (Tilko Marrwede)", "1", "0", "0"};

// Cell returns a reference, so an out-of-range read needs an object that outlives the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

std::string MsgCannotRead(const std::string& file) { return "Datei " + file + " kann nicht gelesen werden"; }

// Whole file; throws EInOutError when it cannot be read.
std::string ReadGridFile(const std::string& name) {
  bool notRegular = false;
  // A path that exists but is not a regular file, a missing file or folder, and any other failure
  // each get their own message.
  const int fd = OpenRegularForReading(name, &notRegular);
  if (fd < 0) {
    if (notRegular) throw EInOutError(MsgNotRegular(name));
    if (errno == ENOENT || errno == ENOTDIR) throw EInOutError(MsgFileNotFound());
    throw EInOutError(MsgCannotRead(name));
  }
  std::string data;
  struct stat st;
  // The size only sizes the reservation; the loop reads until read returns 0, however long the
  // file actually is.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      // An interrupted read is retried rather than reported as a failure.
      if (errno == EINTR) continue;
      ::close(fd);
      throw EInOutError(MsgCannotRead(name));
    }
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

// Line reader over the file's bytes: a line ends at LF, a CR before it is
// dropped, and a last line without line end still counts.
class LineReader {
 public:
  explicit LineReader(std::string_view data) : data_(data) {}
  bool Eof() const { return pos_ >= data_.size(); }
  // For "a\r\nb" the first call gives "a" and the second "b", after which Eof is true; a trailing
  // LF yields no extra empty line.
  std::string_view Next() {
    const size_t lf = data_.find('\n', pos_);
    const size_t end = lf == std::string_view::npos ? data_.size() : lf;
    std::string_view line = data_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = lf == std::string_view::npos ? data_.size() : lf + 1;
    return line;
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

// Sort order: a proper prefix comes first; without case sensitivity only
// a-z are folded to A-Z, every other byte compares by its code.
int CompareTexts(const std::string& a, const std::string& b, bool caseSensitive) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned x = static_cast<unsigned char>(a[i]);
    unsigned y = static_cast<unsigned char>(b[i]);
    if (!caseSensitive) {
      // Subtracting 32 maps a..z onto A..Z; bytes above 127 stay as they are, so they sort after
      // all ASCII letters.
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
    // Bytes 0..32 and 127 count as blank, so a cell holding only spaces, tabs or control bytes is
    // empty for BlanksDown.
    if (c > 32 && c != 127) return false;
  }
  return true;
}

}  // namespace

TCryptStringGrid::TCryptStringGrid(const std::string& encryptionKey)
    : EncryptionKey(encryptionKey), cells_(static_cast<size_t>(colCount_ * rowCount_)) {
  cipher_.Key = encryptionKey.empty() ? std::string(kDefaultGridKey) : encryptionKey;
}

void TCryptStringGrid::SetColCount(int n) {
  if (n < 0) n = 0;
  if (n == colCount_) return;
  // Changing the column count changes the row stride, so row r moves to r*n in a new vector. Only
  // the first min(n, old) columns survive; going from 3 columns to 2 drops column 2 of every row.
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
  // Rows are the outer index, so resizing keeps existing rows in place and adds empty rows or cuts
  // rows from the end.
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

std::string TCryptStringGrid::Serialize() const {
  size_t size = 0;
  for (auto h : kHeaderLines) size += h.size() + 2;
  // The reservation assumes an enciphered cell takes 2 plus 2 characters per byte and a plain cell
  // its own length, each followed by CR LF.
  for (const auto& c : cells_) size += (Encryption && !c.empty() ? 2 + 2 * c.size() : c.size()) + 2;
  std::string out;
  out.reserve(size);
  for (auto h : kHeaderLines) {
    out += h;
    out += "\r\n";
  }
  Rng& rng = ProgramRng();
  for (const auto& c : cells_) {
    if (Encryption && !c.empty()) {
      // One cipher run per cell, each with its own first byte; an empty cell
      // draws nothing.
      rng.SeedFromClock();
      TStringCipher::EncryptAppend(out, c, cipher_.Key, static_cast<uint8_t>(rng.Draw(256)));
    } else {
      out += c;
    }
    out += "\r\n";
  }
  return out;
}

void TCryptStringGrid::SaveToFile() {
  // Built in memory first, then written next to the target and renamed over
  // it: a crash or a full disk leaves the old file or the new one.
  WriteFileAtomically(Filename, Serialize());
}

void TCryptStringGrid::Deserialize(std::string_view bytes) {
  LineReader in(bytes);
  for (int i = 0; i < 4; ++i) {
    // Fewer than four lines is rejected before any cell is touched.
    if (in.Eof()) throw EInvalidFile("Invalid file. Program cannot read data");
    in.Next();
  }
  std::string plain;
  for (auto& cell : cells_) {
    if (in.Eof()) return;  // the remaining cells keep their texts
    const std::string_view line = in.Next();
    if (Encryption && !line.empty()) {
      plain.clear();
      TStringCipher::DecryptAppend(plain, line, cipher_.Key);  // a bad line propagates
      cell.assign(plain);
    } else {
      cell.assign(line);
    }
  }
  // When this is thrown, every cell already holds its part of the file.
  if (!in.Eof()) throw ETooSmallGrid("Grid too small. Could not load all data");
}

void TCryptStringGrid::LoadFromFile() { Deserialize(ReadGridFile(Filename)); }

void TCryptStringGrid::Sort(int ACol, bool Ascending) {
  // This check runs before the range check, so with FixedCols at zero or above a negative ACol
  // throws when SortByFixedCol is false.
  if (ACol < FixedCols && !SortByFixedCol)
    throw EWrongCol(
        "You cannot sort by one of the fixed columns when the SortByFixedCol property is set to false.");
  if (ACol < 0 || ACol >= colCount_) return;
  sortCol_ = ACol;

  const int cols = colCount_;
  // When fixed columns are excluded, exchange swaps only from firstCol on, so the fixed-column
  // texts stay at their row positions.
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
      // The pivot is a copy because exchange moves texts under the scans. Summing as unsigned
      // keeps L+R from overflowing.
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
  // Rows before FixedRows never move; with fewer than two sortable rows nothing is sorted.
  if (first < last) quickSort(quickSort, first, last);

  if (!Ascending) {
    // Descending order reverses the ascending result, and BlanksDown is not applied.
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
        // Each nonempty row swaps into the next front slot. For rows E E A B C this gives A E E B
        // C, then A B E E C, then A B C E E.
        for (int k = f; k <= last; ++k) exchange(p++, k);
      }
    }
  }

  if (!Ascending) {
    // Exactly one callback runs per call, after the rows are in their final order.
    if (OnSortedDesc) OnSortedDesc(*this);
  } else if (OnSortedAsc) {
    OnSortedAsc(*this);
  }
}

}  // namespace lq
