// LernquelleEinrichten: prepares a class folder for Lernquelle from the
// command line. Messages go to stderr, both streams are UTF-8.
#include <iostream>
#include <string>
#include <vector>

#include "tools/Einrichten.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  lq::tools::StreamDialogs dialogs(std::cerr);
  lq::platform::setDialogs(&dialogs);
  const int rc = lq::tools::Einrichten(args, std::cout, std::cerr);
  std::cout.flush();
  lq::platform::setDialogs(nullptr);
  return rc;
}
