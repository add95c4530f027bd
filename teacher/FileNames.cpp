/*
 * Reduces chosen paths to bare file names and checks their four-character extension against two
 * exact spellings.
 */
#include "teacher/FileNames.h"

namespace lq::teacher {

std::string Basisname(const std::string& path) {
  if (path.size() <= 4) return {};
  const size_t end = path.size() - 4;
  // Searching before end skips separators inside the extension: "a/b.txt" gives end 3, sep 1,
  // result "b".
  const size_t sep = path.find_last_of("\\/", end - 1);
  const size_t start = sep == std::string::npos ? 0 : sep + 1;
  return path.substr(start, end - start);
}

bool HasExtension(const std::string& path, const std::string& lower, const std::string& upper) {
  if (path.size() < 4) return false;
  const std::string tail = path.substr(path.size() - 4);
  return tail == lower || tail == upper;
}

}  // namespace lq::teacher
