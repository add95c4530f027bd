#pragma once
// LernquelleEinrichten --export / --auswertung: a results file as a
// spreadsheet or as per-task figures, for administrators and scripts.
#include <iosfwd>
#include <string>
#include <vector>

namespace lq::tools {

// The command line asks for an export or the figures (--export, --auswertung).
bool IstExportAufruf(const std::vector<std::string>& args);

// Runs such a command line (arguments after the program name, UTF-8).
// Exit codes as Einrichten: 0 done, 1 a file could not be read or written,
// 2 refused command line (nothing written).
int ExportAufruf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The help lines of these options (UTF-8), appended to the tool's help.
std::string ExportHilfetext();

}  // namespace lq::tools
