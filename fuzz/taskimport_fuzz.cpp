// Text import of the teacher program: SplitTextFile then ClassifyImport on
// the bytes of any text file.
//
// Properties: nothing escapes; no line holds a line break; the taken lines
// are the lines that are not skipped, in file order; the kind follows the
// lines (all arithmetic, all text with "=", else mixed); a file of plain
// ASCII splits exactly as the student program splits its names file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "student/NamesFile.h"
#include "teacher/CharCheck.h"
#include "teacher/TaskImport.h"

using lq::fuzz::Check;
using lq::teacher::ImportKind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lq::fuzz::BeginInput();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = lq::teacher::SplitTextFile(bytes);
  for (const auto& l : lines)
    Check(l.find('\n') == std::string::npos && l.find('\r') == std::string::npos, "line break in a line");

  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c < 0x80;
  if (ascii) Check(lines == lq::SplitTextLines(bytes), "splits differently from the names file");

  const lq::teacher::ImportResult r = lq::teacher::ClassifyImport(lines);
  std::vector<std::string> taken;
  bool allArithmetic = true, allText = true;
  for (const auto& l : lines) {
    if (lq::teacher::IsSkippedImportLine(l)) continue;
    taken.push_back(l);
    const bool arithmetic = lq::teacher::IsArithmeticLine(l);
    allArithmetic = allArithmetic && arithmetic;
    allText = allText && !arithmetic && l.find('=') != std::string::npos;
  }
  Check(r.lines == taken, "taken lines");
  ImportKind expected = ImportKind::Mixed;
  if (allArithmetic) expected = ImportKind::Arithmetic;
  else if (allText) expected = ImportKind::Text;
  Check(r.kind == expected, "import kind");
  return 0;
}
