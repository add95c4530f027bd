#pragma once
// LernquelleEinrichten --pruefen: checks task files with the student
// program's own code, so an administrator can check a whole share before
// the lesson.
#include <iosfwd>
#include <string>
#include <vector>

namespace lq::tools {

// Runs the check with the arguments that followed "--pruefen" (UTF-8):
// [--ordner DIR] [DATEI.auf ...]. Without files every *.auf of the folder
// is checked; relative file names are taken in the folder. Prints to `out`
// one line per finding, "DATEI:ZEILE: message" (the student's message on
// one line; a warning as "DATEI:ZEILE: Warnung: message"), and "DATEI:
// message" for a file that cannot be read. Exit code 0 when no line is
// broken, 1 when one is or a file cannot be read, 2 for a refused command
// line (message on `err`).
int Pruefen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Lines for the tool's help text (UTF-8).
std::string PruefenHilfetext();

}  // namespace lq::tools
