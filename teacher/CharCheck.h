#pragma once
// The character check of arithmetic task lines: after saving a task file of
// type "Rechenausdrücke" the teacher learns about the first character that
// cannot belong to an arithmetic task. It does not check the syntax.
#include <optional>
#include <string>
#include <string_view>

namespace lq {
class TCryptStringGrid;
}

namespace lq::teacher {

// Digits and + - * / ( ) space [ ] . : # =
bool IsArithChar(char c);
// Every character of the line is allowed (an empty line is, too).
bool IsArithmeticLine(std::string_view line);

struct CharFault {
  int row = 0;  // task row 1..100
  int pos = 0;  // character position in the row, from 1
};

// The first forbidden character in task rows 1..100 of a task grid, skipping
// empty rows; nothing when every row is fine.
std::optional<CharFault> FindForbiddenChar(const TCryptStringGrid& taskGrid);

// "Aufgabe Nr. <row> Zeichen Nr. <pos>:" LF CR "Unerlaubtes Zeichen für einen
// Rechenausdruck!" (Windows-1252).
std::string CharFaultMessage(const CharFault& f);

}  // namespace lq::teacher
