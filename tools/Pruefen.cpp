/*
 * Implements the task-file check of the set-up tool. Pruefen parses the arguments into an Aufruf,
 * then builds a list of paths with display names: either the files that were given, or every *.auf
 * of the folder sorted by name. PruefeDatei reads each file with the student program's
 * ReadTaskFile and checks its rows with PruefeAufgabenzeilenCp1252. Findings go to `out` and the
 * summary goes to `err`, and the counts decide the exit code.
 */
#include "tools/Pruefen.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>

#include "common/CryptStringGrid.h"
#include "common/Text.h"
#include "student/TaskLineCheck.h"
#include "student/TaskList.h"

namespace lq::tools {
namespace {

namespace fs = std::filesystem;

// These match the exit codes of the help text: 0 for all files in order, 1 for broken lines or
// unreadable files, 2 for a refused command line.
constexpr int kOk = 0;
constexpr int kFehlerhaft = 1;
constexpr int kUngueltig = 2;

struct Aufruf {
  std::optional<std::string> ordner;
  std::vector<std::string> dateien;
};

// The name must be longer than the four-character extension itself. Only an all-lowercase or
// all-uppercase ".auf" counts, so "x.Auf" is not picked up.
bool IstAufgabenDatei(const std::string& name) {
  return name.size() > 4 && (name.ends_with(".auf") || name.ends_with(".AUF"));
}

// One file: its findings on `out`. False when a line is broken or the file
// cannot be read.
bool PruefeDatei(const fs::path& pfad, const std::string& anzeige, std::ostream& out) {
  std::error_code ec;
  const fs::file_status st = fs::status(pfad, ec);
  if (ec || !fs::exists(st)) {
    out << anzeige << ": Datei nicht gefunden.\n";
    return false;
  }
  if (!fs::is_regular_file(st)) {
    out << anzeige << ": ist keine gewöhnliche Datei.\n";
    return false;
  }
  std::string name;
  // ReadTaskFile gets the Windows-1252 form of the path. A path it cannot represent is reported
  // and counted as failed.
  if (!Utf8ToCp1252Exact(pfad.string(), name)) {
    out << anzeige << ": Der Dateiname enthält ein Zeichen außerhalb des Zeichensatzes Windows-1252.\n";
    return false;
  }
  TCryptStringGrid grid;
  TaskFileFlags flags;
  std::vector<std::string> rows;
  std::string meldung;
  bool allgemein = false;
  // The reader's message is in Windows-1252; it is converted and put on one line to keep the
  // "DATEI: message" format.
  if (!ReadTaskFile(name, grid, flags, rows, meldung, allgemein)) {
    out << anzeige << ": " << EinZeilig(Cp1252ToUtf8(meldung)) << "\n";
    return false;
  }
  // The checks are set up only from the flags that were read from the file and from its bare file
  // name.
  PruefEinstellungen e;
  e.Rechenaufgaben = flags.Rechenaufgaben;
  e.NegativErlaubt = flags.NegativErlaubt;
  e.AufgabenDateiName = pfad.filename().string();
  bool gut = true;
  const std::vector<Befund> befunde = PruefeAufgabenzeilenCp1252(rows, e);
  for (size_t i = 0; i < befunde.size();) {
    const Befund& b = befunde[i++];
    std::string zeile = anzeige + ":" + std::to_string(b.zeile) + ": ";
    if (b.art == Befundart::Warnung) {
      out << zeile << "Warnung: " << EinZeilig(b.meldung) << "\n";
      continue;
    }
    gut = false;
    // The messages of one broken line go on one output line.
    zeile += EinZeilig(b.meldung);
    // Grouping stops at the first finding of another line or at a warning, so it relies on the
    // findings of one line coming one after another.
    for (; i < befunde.size() && befunde[i].zeile == b.zeile && befunde[i].art == Befundart::Fehler; ++i)
      zeile += " " + EinZeilig(befunde[i].meldung);
    out << zeile << "\n";
  }
  return gut;
}

}  // namespace

int Pruefen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Aufruf a;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Both "--ordner DIR" and "--ordner=DIR" are accepted, and a second occurrence of either form
    // is refused.
    if (arg == "--ordner" || arg.rfind("--ordner=", 0) == 0) {
      if (a.ordner) {
        err << "Fehler: Die Option --ordner ist mehrfach angegeben.\n";
        return kUngueltig;
      }
      if (arg == "--ordner") {
        if (i + 1 >= args.size()) {
          err << "Fehler: Bei der Option --ordner fehlt der Wert.\n";
          return kUngueltig;
        }
        a.ordner = args[++i];
      } else {
        // 9 is the length of "--ordner=". An empty value gives an empty path, which fails the
        // folder check below with exit code 1.
        a.ordner = arg.substr(9);
      }
    } else if (arg.rfind("-", 0) == 0 && arg != "-") {
      err << "Fehler: Mit --pruefen sind nur --ordner und Dateinamen erlaubt, nicht " << arg << ".\n"
          << "Hilfe: LernquelleEinrichten --help\n";
      return kUngueltig;
    } else {
      a.dateien.push_back(arg);
    }
  }
  const fs::path ordner = a.ordner.value_or(".");
  std::error_code ec;
  // A missing folder is a file problem (1), not a refused command line (2).
  if (!fs::is_directory(ordner, ec)) {
    err << "Fehler: Der Ordner \"" << ordner.string() << "\" existiert nicht.\n";
    return kFehlerhaft;
  }

  std::vector<std::pair<fs::path, std::string>> dateien;  // path, name as printed
  if (a.dateien.empty()) {
    // An error while listing the folder simply ends the loop, so it checks only what was listed up
    // to that point.
    for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (IstAufgabenDatei(name)) dateien.emplace_back(it->path(), name);
    }
    // The files are sorted by their byte-wise names, so the output order does not depend on the
    // order of the directory.
    std::sort(dateien.begin(), dateien.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    if (dateien.empty()) {
      err << "Im Ordner \"" << ordner.string() << "\" gibt es keine Aufgaben-Datei (*.auf).\n";
      // A folder with no task files is not an error and returns 0.
      return kOk;
    }
  } else {
    // With --ordner, each name is joined to the folder; an absolute name replaces the folder
    // there, as std::filesystem's operator/ does. The name is printed as it was given.
    for (const auto& d : a.dateien) dateien.emplace_back(a.ordner ? ordner / d : fs::path(d), d);
  }

  int fehlerhaft = 0;
  for (const auto& [pfad, anzeige] : dateien)
    if (!PruefeDatei(pfad, anzeige, out)) ++fehlerhaft;
  // `out` is flushed before the summary goes to `err`, so the summary follows the findings when
  // both streams go to one terminal.
  out.flush();
  err << dateien.size() << (dateien.size() == 1 ? " Aufgaben-Datei" : " Aufgaben-Dateien") << " geprüft, "
      << (fehlerhaft == 0 ? std::string("alle in Ordnung") : std::to_string(fehlerhaft) + " mit Fehlern") << ".\n";
  return fehlerhaft == 0 ? kOk : kFehlerhaft;
}

std::string PruefenHilfetext() {
  return "\n"
         "  LernquelleEinrichten --pruefen [--ordner DIR] [DATEI.auf ...]\n"
         "\n"
         "Prüft Aufgaben-Dateien (ohne DATEI: alle *.auf des Ordners) so, wie das Schülerprogramm\n"
         "sie liest, und gibt für jede fehlerhafte Zeile \"DATEI:ZEILE: Meldung\" mit der Meldung\n"
         "des Schülerprogramms aus (Hinweise als \"DATEI:ZEILE: Warnung: ...\").\n"
         "Rückgabewert: 0 alle Zeilen in Ordnung, 1 fehlerhafte Zeilen oder unlesbare Dateien,\n"
         "2 ungültiger Aufruf.\n";
}

}  // namespace lq::tools
