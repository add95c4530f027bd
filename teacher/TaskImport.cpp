/*
 * Splits the raw file into Windows-1252 lines and classifies the non-blank ones in file order; the
 * int state holds 0, 1 or 2 and is cast to ImportKind at the end.
 */
#include "teacher/TaskImport.h"

#include "common/Text.h"
#include "teacher/CharCheck.h"

namespace lq::teacher {

std::vector<std::string> SplitTextFile(const std::string& raw) {
  const std::string bytes = TextFileToCp1252(raw);

  std::vector<std::string> lines;
  std::string cur;
  bool open = false;  // a line has begun that is not yet ended
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      open = false;
      // A CR directly followed by LF ends only one line, so "a\r\n\r\nb" gives "a", "" and "b".
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
      open = true;
    }
  }
  // A final line end leaves open false, so a trailing newline adds no empty last line.
  if (open) lines.push_back(cur);
  return lines;
}

bool IsSkippedImportLine(const std::string& line) {
  return line.empty() || line == " " || line == "  " || line == "   ";
}

ImportResult ClassifyImport(const std::vector<std::string>& fileLines) {
  ImportResult r;
  int state = 0;
  for (const std::string& line : fileLines) {
    if (IsSkippedImportLine(line)) continue;
    const bool arithmetic = IsArithmeticLine(line);
    const bool hasEquals = line.find('=') != std::string::npos;
    if (arithmetic) {
      if (state != 0) state = 2;
    } else if (!hasEquals) {
      state = 2;
    } else {
      // A line with "=" keeps the set text only while every taken line so far was text; "Hund=dog"
      // after "3+4" makes it mixed.
      state = (state == 1 || r.lines.empty()) ? 1 : 2;
    }
    r.lines.push_back(line);
  }
  r.kind = static_cast<ImportKind>(state);
  return r;
}

}  // namespace lq::teacher
