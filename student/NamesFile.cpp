#include "student/NamesFile.h"

#include "common/CryptStringGrid.h"

namespace lq {

std::vector<std::string> SplitTextLines(const std::string&) { return {}; }
bool ReadNamesFile(const std::string&, const TCryptStringGrid&, bool, const std::string&, NamesFile&) {
  return false;
}
bool NeedsReadmission(const TCryptStringGrid&, int, bool, bool) { return false; }

}  // namespace lq
