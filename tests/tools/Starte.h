#pragma once
// Runs the set-up tool in-process, as its command line would.
#include <sstream>
#include <string>
#include <vector>

#include "tools/Einrichten.h"

namespace lq::tools {

struct Lauf {
  int rc;
  std::string out, err;
};

inline Lauf Starte(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int rc = Einrichten(args, out, err);
  return {rc, out.str(), err.str()};
}

}  // namespace lq::tools
