#pragma once
// The names file (names base name + ".txt"): a title line, then one name per
// line, at most 100. Windows-1252 bytes, kept as they are; a file saved as
// UTF-8 is converted to Windows-1252 first. Also the
// re-admission check against the results file.
#include <string>
#include <vector>

namespace lq {

namespace platform {
class Dialogs;
}

class TCryptStringGrid;

struct NamesFile {
  std::string Titel;                 // first line: caption of LUeberName
  std::vector<std::string> Namen;    // names in file order (entries of CBNamen)
  int SchuelerAnzahl() const { return static_cast<int>(Namen.size()); }
};

// Splits file bytes into lines: CR LF, LF or a lone CR end a line; a last
// line without line end counts; a line end at the very end adds no empty line.
std::vector<std::string> SplitTextLines(const std::string& bytes);

// Reads the names file. Compares each name with column 0 of the matching row
// of `results` unless ErgebnisdateiNeu, and reports only the first difference
// (error box "Die Namenslisten in ..."); reading goes on. Returns false with
// "Fataler Fehler: Namen-Datei ... nicht gefunden!" when the file cannot be
// read, and with "Fataler Fehler: Zu viele Schüler in der Datei! (max. 100)"
// at a 101st name (then `out` holds the first 100 names). False: start-up stops.
// Every message goes to `dialogs`.
bool ReadNamesFile(const std::string& NamenDateiName, const TCryptStringGrid& results,
                   bool ErgebnisdateiNeu, const std::string& ErgebnisDateiName, NamesFile& out,
                   platform::Dialogs& dialogs);

// Normal mode: the student of row SchuelerZeile (1..100) has already worked
// the exercise and needs the teacher password: EinDurchgang is set, the
// results file existed at start-up and column 1 of the row is not exactly "-".
bool NeedsReadmission(const TCryptStringGrid& results, int SchuelerZeile, bool EinDurchgang,
                      bool ErgebnisdateiNeu);

}  // namespace lq
