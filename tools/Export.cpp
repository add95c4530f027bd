/*
 * Handles the --export and --auswertung calls of LernquelleEinrichten. Lesen parses the arguments
 * into an ExportWunsch. Ausfuehren converts the file names to Windows-1252, loads the results file
 * and an optional task file, and then either prints the evaluation or writes one spreadsheet file.
 * Command-line mistakes are thrown as Ablehnung and give exit code 2, while reading or writing
 * failures are thrown as Dateifehler and give code 1; ExportAufruf is the only place that catches
 * either.
 */
#include "tools/Export.h"

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/Text.h"
#include "teacher/Auswertung.h"
#include "teacher/TabellenExport.h"
#include "teacher/XlsExport.h"
#include "tools/Einrichten.h"

namespace lq::tools {
namespace {

namespace fs = std::filesystem;

// Refused call; the UTF-8 text is printed by ExportAufruf, which returns exit code 2.
struct Ablehnung {
  std::string text;
};
// A file that could not be read or written; the text is UTF-8.
struct Dateifehler {
  std::string text;
};

enum class Format { Xlsx, Xls, Csv };

// ziel is the target path, taken as the value of whichever format option was given; format starts
// as Xlsx but is only used when ziel is set.
struct ExportWunsch {
  bool hilfe = false;
  std::optional<std::string> export_, auswertung, ziel, aufgabendatei, zeit;
  Format format = Format::Xlsx;
};

// Unlike the setup reader, every option here takes a value and no flags exist; an empty value such
// as "--zeit=" is refused.
ExportWunsch Lesen(const std::vector<std::string>& args) {
  ExportWunsch w;
  std::map<std::string, bool> gesehen;
  const std::map<std::string, Format> formate = {{"--xlsx", Format::Xlsx}, {"--xls", Format::Xls}, {"--csv", Format::Csv}};
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> wert;
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      wert = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    if (arg == "--help" || arg == "-h" || arg == "--hilfe") {
      w.hilfe = true;
      continue;
    }
    std::optional<std::string>* ziel = nullptr;
    if (arg == "--export") ziel = &w.export_;
    else if (arg == "--auswertung") ziel = &w.auswertung;
    else if (arg == "--aufgabendatei") ziel = &w.aufgabendatei;
    else if (arg == "--zeit") ziel = &w.zeit;
    else if (formate.count(arg)) {
      // A second format option is caught because ziel is already set, so "--xlsx a --xlsx b" gets
      // this message rather than the duplicate one.
      if (w.ziel) throw Ablehnung{"Es ist nur ein Format (--xlsx, --xls oder --csv) erlaubt."};
      w.format = formate.at(arg);
      ziel = &w.ziel;
    } else if (arg.rfind("-", 0) == 0) {
      throw Ablehnung{"Mit --export und --auswertung sind nur --xlsx, --xls, --csv, --aufgabendatei und --zeit "
                      "erlaubt, nicht " + arg + "."};
    } else {
      throw Ablehnung{"Unerwartetes Argument: " + arg};
    }
    if (gesehen[arg]) throw Ablehnung{"Die Option " + arg + " ist mehrfach angegeben."};
    gesehen[arg] = true;
    if (!wert) {
      if (i + 1 >= args.size()) throw Ablehnung{"Bei der Option " + arg + " fehlt der Wert."};
      wert = args[++i];
    }
    if (wert->empty()) throw Ablehnung{"Bei der Option " + arg + " fehlt der Wert."};
    *ziel = *wert;
  }
  // With help the combination rules are skipped, so "--auswertung x --help" only prints the help.
  if (w.hilfe) return w;
  if (w.export_ && w.auswertung) throw Ablehnung{"--export und --auswertung schließen sich aus."};
  // --export needs a format with its target, and --auswertung must not have one.
  if (w.export_ && !w.ziel) throw Ablehnung{"Bei --export fehlt das Format mit der Ziel-Datei (--xlsx, --xls oder --csv)."};
  if (w.auswertung && w.ziel) throw Ablehnung{"--xlsx, --xls und --csv gibt es nur zusammen mit --export."};
  return w;
}

// A file name from the command line in the programs' code page.
std::string Cp1252Pfad(const std::string& utf8) {
  std::string out;
  if (!Utf8ToCp1252Exact(utf8, out))
    throw Ablehnung{"Der Dateiname \"" + utf8 + "\" enthält Zeichen außerhalb des Zeichensatzes Windows-1252."};
  return out;
}

// Accepts one to four digits only, so the result lies in 0..9999 and stoi cannot overflow: "0030"
// gives 30, while "-1" and "12345" are refused.
int Sekunden(const std::string& text) {
  bool ok = !text.empty() && text.size() <= 4;
  for (char c : text) ok = ok && c >= '0' && c <= '9';
  if (!ok) throw Ablehnung{"Die Zeit pro Aufgabe (--zeit) muss eine ganze Zahl von 0 bis 9999 sein, angegeben: \"" +
                           text + "\"."};
  return std::stoi(text);
}

// Loads a grid file; reading never waits on a pipe or takes a folder.
void Laden(TCryptStringGrid& g, const std::string& utf8, const std::string& cp1252, const char* was) {
  std::error_code ec;
  // The status check comes first so that a folder or pipe gets its own message instead of reaching
  // LoadFromFile; the grid is given the Windows-1252 name, the messages keep the UTF-8 one.
  const auto st = fs::status(fs::path(utf8), ec);
  if (ec || !fs::exists(st)) throw Dateifehler{std::string(was) + " \"" + utf8 + "\" existiert nicht."};
  if (!fs::is_regular_file(st)) throw Dateifehler{"\"" + utf8 + "\" ist keine Datei."};
  g.Filename = cp1252;
  try {
    g.LoadFromFile();
  } catch (const Exception& e) {
    throw Dateifehler{std::string(was) + " \"" + utf8 + "\" kann nicht gelesen werden: " + Cp1252ToUtf8(e.what())};
  }
}

// All names and the time are converted before any file is read, so mistakes in them still give
// code 2.
int Ausfuehren(const ExportWunsch& w, std::ostream& out) {
  const std::string ergUtf8 = w.export_ ? *w.export_ : *w.auswertung;
  const std::string erg = Cp1252Pfad(ergUtf8);
  const std::string ziel = w.ziel ? Cp1252Pfad(*w.ziel) : "";
  const std::string auf = w.aufgabendatei ? Cp1252Pfad(*w.aufgabendatei) : "";
  AuswertungsVorgaben vorgaben;
  if (w.zeit) vorgaben.maxPunkteProAufgabe = Sekunden(*w.zeit);
  if (w.ziel) {
    std::error_code ec;
    // equivalent is true only when both paths exist and name the same file; on error it returns
    // false, so a target that does not exist yet passes.
    if (fs::equivalent(fs::path(ergUtf8), fs::path(*w.ziel), ec))
      throw Ablehnung{"Die Ziel-Datei ist die Ergebnis-Datei selbst; sie würde überschrieben."};
  }

  TCryptStringGrid ergebnisse;
  resultsfile::ConfigureTable(ergebnisse);
  Laden(ergebnisse, ergUtf8, erg, "Die Ergebnis-Datei");
  TCryptStringGrid aufgaben;
  if (w.aufgabendatei) {
    taskfile::ConfigureGrid(aufgaben);
    Laden(aufgaben, *w.aufgabendatei, auf, "Die Aufgaben-Datei");
    // A file that loads but lacks the task-file header is refused instead of being used for the
    // task texts.
    if (!taskfile::HasHeader(aufgaben))
      throw Dateifehler{"\"" + *w.aufgabendatei + "\" ist keine Aufgaben-Datei von Lernquelle."};
    // vorgaben keeps only a pointer; aufgaben lives until the end of this function, past every use
    // of vorgaben.
    vorgaben.aufgabenDatei = &aufgaben;
  }

  // The evaluation only prints, needs no target, and returns before any writing.
  if (w.auswertung) {
    const Auswertung a = Auswerten(ergebnisse, vorgaben);
    out << AuswertungAlsText(a, ergUtf8);
    if (w.aufgabendatei && !a.aufgabenDateiPasst)
      out << "\nHinweis: Die Aufgaben-Datei passt nicht zu allen Spalten der Ergebnis-Datei; "
             "wo sie nicht passt, steht die Zeilennummer.\n";
    return kExitOk;
  }
  try {
    switch (w.format) {
      case Format::Xlsx:
        // Only the xlsx writer also receives the evaluation, computed from the same vorgaben as
        // --auswertung would use.
        WriteXlsx(ergebnisse, ziel, {}, Auswerten(ergebnisse, vorgaben));
        out << "Excel-Datei \"" << *w.ziel << "\" geschrieben.\n";
        break;
      case Format::Xls:
        WriteXls(ergebnisse, ziel);
        out << "Excel-Datei \"" << *w.ziel << "\" geschrieben.\n";
        break;
      case Format::Csv:
        WriteCsv(ergebnisse, ziel);
        out << "CSV-Datei \"" << *w.ziel << "\" geschrieben.\n";
        break;
    }
  } catch (const Exception& e) {
    // Writer errors become Dateifehler and exit code 1, with the Windows-1252 message converted to
    // UTF-8.
    throw Dateifehler{Cp1252ToUtf8(e.what()) + " (eine vorhandene Datei bleibt unverändert)"};
  }
  return kExitOk;
}

}  // namespace

// Checks every argument, including values of other options, and matches both "--export" and
// "--export=..." forms.
bool IstExportAufruf(const std::vector<std::string>& args) {
  for (const auto& a : args)
    for (const char* o : {"--export", "--auswertung"})
      if (a == o || a.rfind(std::string(o) + "=", 0) == 0) return true;
  return false;
}

std::string ExportHilfetext() {
  return "\n"
         "Ergebnisse ausgeben:\n"
         "  LernquelleEinrichten --export DATEI.erg (--xlsx | --xls | --csv) ZIEL\n"
         "                       [--aufgabendatei DATEI.auf] [--zeit S]\n"
         "  LernquelleEinrichten --auswertung DATEI.erg [--aufgabendatei DATEI.auf] [--zeit S]\n"
         "\n"
         "  --export DATEI.erg      schreibt die Ergebnis-Tabelle als Tabellenkalkulations-Datei ZIEL:\n"
         "  --xlsx ZIEL             Excel-Arbeitsmappe mit Zahlen und dem Blatt \"Auswertung\"\n"
         "  --xls ZIEL              Excel-Datei wie \"Als Excel-Datei speichern\" im Lehrerprogramm\n"
         "  --csv ZIEL              CSV-Datei (UTF-8, Trennzeichen \";\")\n"
         "  --auswertung DATEI.erg  zeigt je Aufgabe, wie viele Schüler Punkte bekamen, den\n"
         "                          Durchschnitt und den Anteil am Maximum; markiert die schwersten\n"
         "  --aufgabendatei DATEI   Aufgaben-Datei, aus der die Aufgabentexte kommen\n"
         "  --zeit S                erlaubte Zeit pro Aufgabe = höchste Punktzahl einer Aufgabe\n"
         "Rückgabewert: 0 erfolgreich, 1 Datei fehlt, ist beschädigt oder kann nicht geschrieben\n"
         "werden (eine vorhandene Ziel-Datei bleibt dann unverändert), 2 ungültiger Aufruf.\n";
}

// --help prints both help texts, the same as the main tool does.
int ExportAufruf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const ExportWunsch w = Lesen(args);
    if (w.hilfe) {
      out << Hilfetext() << ExportHilfetext();
      return kExitOk;
    }
    return Ausfuehren(w, out);
  } catch (const Ablehnung& ab) {
    err << "Fehler: " << ab.text << "\n"
        << "Es wurde nichts geschrieben. Hilfe: LernquelleEinrichten --help\n";
    return kExitUngueltig;
  } catch (const Dateifehler& f) {
    err << "Fehler: " << f.text << "\n";
    return kExitFehler;
  }
}

}  // namespace lq::tools
