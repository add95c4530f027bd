#pragma once
// Creating a class folder: the checks of the values, the defaults and the
// sample files. Shared by the set-up tool and the teacher program's
// "new class folder" dialog; no Qt.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "common/Settings.h"

namespace lq::tools {

// Makes a folder the current folder for a scope, as both programs work on
// the current folder; the old one is current again at the end.
class ImOrdner {
 public:
  ImOrdner();
  ~ImOrdner();
  ImOrdner(const ImOrdner&) = delete;
  ImOrdner& operator=(const ImOrdner&) = delete;
  bool Betreten(const std::string& dir);

 private:
  std::filesystem::path alt_;
};

// The names of the sample names file (title line first), Windows-1252.
std::vector<std::string> BeispielNamen();
// The sample task lines (rows 1, 2, ...), Windows-1252.
std::vector<std::string> BeispielAufgaben();

// Checks of one value each. Input UTF-8; on success the result is stored
// (Windows-1252 or seconds) and the return value is empty, otherwise it is
// the German message (UTF-8). `was` names the value in the message, e.g.
// "Der Name der Namen-Datei".
std::string KennwortPruefen(const std::string& utf8, std::string& cp1252);
std::string DateinamePruefen(const std::string& utf8, const std::string& was, std::string& cp1252);
std::string SekundenPruefen(const std::string& text, const std::string& was, int& sekunden);

// Writes the sample names file and task file of `e` into the current folder
// unless they exist; reports each on `out` (UTF-8). Throws lq::Exception
// when a file cannot be written.
void BeispieleAnlegen(const Einstellungen& e, std::ostream& out);

// Creates `dir` (with missing parents) and writes a new settings file there,
// with the sample files if asked. Refuses a folder that already holds a
// settings file, so nothing of an existing class is overwritten. The
// current folder is the same afterwards. False with a German message on
// `err` (UTF-8) when something failed.
bool KlassenordnerAnlegen(const std::string& dir, const Einstellungen& e, bool beispiele, std::ostream& out,
                          std::ostream& err);

}  // namespace lq::tools
