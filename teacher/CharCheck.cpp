/*
 * Checks the lines of an arithmetic task file character by character. IsArithChar judges one
 * character, IsArithmeticLine and FindForbiddenChar apply it to a line or to the grid's task rows,
 * and CharFaultMessage words the first hit.
 */
#include "teacher/CharCheck.h"

#include <algorithm>
#include <cstring>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Text.h"
#include "common/Texte.h"

namespace lq::teacher {

bool IsArithChar(char c) {
  if (c >= '0' && c <= '9') return true;
  // The '\0' test is needed because strchr also finds the string's terminator, which would let a
  // NUL byte through.
  return c != '\0' && std::strchr("+-*/() [].:#=", c) != nullptr;
}

bool IsArithmeticLine(std::string_view line) {
  for (char c : line)
    if (!IsArithChar(c)) return false;
  return true;
}

std::optional<CharFault> FindForbiddenChar(const TCryptStringGrid& taskGrid) {
  // Rows beyond the grid's end are not read; the reported position is 1-based.
  const int last = std::min(taskfile::kLastTaskRow, taskGrid.RowCount() - 1);
  for (int row = taskfile::kFirstTaskRow; row <= last; ++row) {
    const std::string& line = taskGrid.Cell(0, row);
    for (size_t i = 0; i < line.size(); ++i)
      if (!IsArithChar(line[i])) return CharFault{row, static_cast<int>(i) + 1};
  }
  return std::nullopt;
}

std::string CharFaultMessage(const CharFault& f) {
  return "Aufgabe Nr. " + std::to_string(f.row) + " Zeichen Nr. " + std::to_string(f.pos) +
         ":" + texte::kZeilenumbruch + W("Unerlaubtes Zeichen für einen Rechenausdruck!");
}

}  // namespace lq::teacher
