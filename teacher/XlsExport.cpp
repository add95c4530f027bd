/*
 * Builds the classic export in memory as a fixed start block, one text record per cell in
 * column-major order and a fixed end block, then hands the bytes to the atomic file writer.
 */
#include "teacher/XlsExport.h"

#include <algorithm>
#include <cstdint>

#include "common/CryptStringGrid.h"
#include "common/SafeFile.h"

namespace lq {
namespace {

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

void WriteXlsCell(std::string& out, int col, int row, const std::string& text) {
  // The record length is 16 bits; an over-long text is cut so the record
  // stays readable (a results cell is never near this size).
  const size_t n = std::min<size_t>(text.size(), 0xFFFF - 8);
  Put16(out, 0x0204);
  // The length counts the four 16-bit fields after it plus the text: "Anna" gives 12.
  Put16(out, static_cast<uint32_t>(8 + n));
  Put16(out, static_cast<uint32_t>(row));
  Put16(out, static_cast<uint32_t>(col));
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(n));
  out.append(text, 0, n);
}

std::string BuildXls(const TCryptStringGrid& grid) {
  std::string out;
  // Twelve bytes per cell cover each record's fixed part, 16 the start and end blocks; the 4096 is
  // room for the texts.
  out.reserve(16 + 12 * static_cast<size_t>(grid.ColCount()) * grid.RowCount() + 4096);
  static const char kStart[] = {0x09, 0x08, 0x08, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00};
  out.append(kStart, sizeof kStart);
  for (int c = 0; c < grid.ColCount(); ++c)
    for (int r = 0; r < grid.RowCount(); ++r) WriteXlsCell(out, c, r, grid.Cell(c, r));
  static const char kEnd[] = {0x0A, 0x00, 0x00, 0x00};
  out.append(kEnd, sizeof kEnd);
  return out;
}

bool WriteXls(const TCryptStringGrid& grid, const std::string& fileName) {
  WriteFileAtomically(fileName, BuildXls(grid));
  return true;
}

}  // namespace lq
