#include "teacher/TaskImport.h"

#include "common/Text.h"
#include "teacher/CharCheck.h"

namespace lq::teacher {

namespace {

// Well-formed UTF-8 with at least one multi-byte sequence. Windows-1252 text
// with umlauts is practically never well-formed UTF-8 (a lone 0xE4 is not).
bool LooksLikeUtf8(std::string_view s) {
  bool multi = false;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3;
    } else {
      return false;
    }
    for (int k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return false;
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
    }
    multi = true;
    i += n + 1;
  }
  return multi;
}

}  // namespace

std::vector<std::string> SplitTextFile(const std::string& raw) {
  std::string bytes = raw;
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes = Utf8ToCp1252(std::string_view(bytes).substr(3));
  else if (LooksLikeUtf8(bytes)) bytes = Utf8ToCp1252(bytes);

  std::vector<std::string> lines;
  std::string cur;
  bool open = false;  // a line has begun that is not yet ended
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
      open = true;
    }
  }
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
      state = (state == 1 || r.lines.empty()) ? 1 : 2;
    }
    r.lines.push_back(line);
  }
  r.kind = static_cast<ImportKind>(state);
  return r;
}

}  // namespace lq::teacher
