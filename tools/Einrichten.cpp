/*
 * Implements the LernquelleEinrichten command line. Einrichten first hands --pruefen and export
 * calls to their own code. For the rest, Lesen turns the arguments into an Aufruf, Pruefen
 * converts its values into Werte, and only then does Anzeigen or Schreiben touch a folder. Every
 * refusal is thrown as Ablehnung and caught once in Einrichten, which turns it into exit code 2
 * before anything is written. Settings are held in Windows-1252 and converted with U for output;
 * reader and file failures are printed to err and give exit code 1.
 */
#include "tools/Einrichten.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/Texte.h"
#include "tools/Klassenordner.h"
#include "tools/Pruefen.h"
#include "tools/Export.h"

namespace lq::tools {
namespace {

namespace fs = std::filesystem;

// A refused command line: the message (UTF-8) and exit code 2.
struct Ablehnung {
  // UTF-8 text of the refusal; Einrichten puts "Fehler: " in front of it and adds a pointer to
  // --help.
  std::string text;
};

// The parsed command line before any checking. An unset optional means the option was not given,
// so Schreiben keeps the value from an existing Lernquelle.ini or the default.
struct Aufruf {
  bool hilfe = false;
  bool zeigen = false;
  bool mitKennwort = false;
  bool beispiele = false;
  // Kept apart from the other values because it alone leaves nurAnzeigeOptionen set, so --zeigen
  // may be combined with it.
  std::optional<std::string> ordner;
  // Values as given (UTF-8).
  std::optional<std::string> kennwort, namen, aufgaben, zeit, strafzeit, anzeigezeit;
  // Filled only through the kSchalter pairs, each of which writes true or false into one of these.
  std::optional<bool> gewinnspiel, einDurchgang, tonAn;
  bool nurAnzeigeOptionen = true;  // nothing but --ordner / --mit-kennwort / --zeigen
};

// Value options and where they go.
std::optional<std::string>* WertOption(Aufruf& a, const std::string& name) {
  if (name == "--ordner") return &a.ordner;
  if (name == "--kennwort") return &a.kennwort;
  if (name == "--namen") return &a.namen;
  if (name == "--aufgaben") return &a.aufgaben;
  if (name == "--zeit") return &a.zeit;
  if (name == "--strafzeit") return &a.strafzeit;
  if (name == "--anzeigezeit") return &a.anzeigezeit;
  // Null means the name is not a value option, and Lesen goes on to test it as a flag.
  return nullptr;
}

// One flag of an exclusive pair: ziel is the Aufruf member it sets, wert the value stored there,
// and gegenteil the other flag of the pair, which may not appear on the same line.
struct Schalter {
  const char* name;
  std::optional<bool> Aufruf::*ziel;
  bool wert;
  const char* gegenteil;
};
constexpr Schalter kSchalter[] = {
    {"--gewinnspiel", &Aufruf::gewinnspiel, true, "--namendatei"},
    {"--namendatei", &Aufruf::gewinnspiel, false, "--gewinnspiel"},
    {"--ein-durchgang", &Aufruf::einDurchgang, true, "--mehrere-durchgaenge"},
    {"--mehrere-durchgaenge", &Aufruf::einDurchgang, false, "--ein-durchgang"},
    {"--ton", &Aufruf::tonAn, true, "--kein-ton"},
    {"--kein-ton", &Aufruf::tonAn, false, "--ton"},
};

// Reads the arguments in order and throws Ablehnung at the first problem. A value option takes its
// value after "=" or from the next argument, whatever that looks like: {"--zeit=30", "--kennwort",
// "--ton"} stores zeit "30" and kennwort "--ton". Help flags are never counted as duplicates.
Aufruf Lesen(const std::vector<std::string>& args) {
  Aufruf a;
  std::map<std::string, bool> gesehen;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> wert;
    // Only arguments starting with "--" are split, and only at the first "=": "--namen=a=b" gives
    // the value "a=b", while "-h=x" stays whole and ends as an unknown option.
    if (arg.rfind("--", 0) == 0) {
      const auto eq = arg.find('=');
      if (eq != std::string::npos) {
        wert = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    if (arg == "--help" || arg == "-h" || arg == "--hilfe") {
      a.hilfe = true;
      continue;
    }
    // Duplicates are checked by name after the split, so "--zeit=5 --zeit 6" is refused just like
    // two plain ones.
    if (gesehen[arg]) throw Ablehnung{"Die Option " + arg + " ist mehrfach angegeben."};
    gesehen[arg] = true;

    if (auto* ziel = WertOption(a, arg)) {
      if (!wert) {
        // A value option as the last argument has nothing left to take.
        if (i + 1 >= args.size()) throw Ablehnung{"Bei der Option " + arg + " fehlt der Wert."};
        wert = args[++i];
      }
      *ziel = *wert;
      // Any value option except --ordner makes this a writing call, which the check after the loop
      // forbids together with --zeigen.
      if (arg != "--ordner") a.nurAnzeigeOptionen = false;
      continue;
    }
    // A flag written with "=", such as "--ton=ja", is refused instead of the value being dropped.
    if (wert) throw Ablehnung{"Die Option " + arg + " hat keinen Wert."};
    if (arg == "--zeigen") {
      a.zeigen = true;
      continue;
    }
    if (arg == "--mit-kennwort") {
      a.mitKennwort = true;
      continue;
    }
    if (arg == "--beispiele") {
      a.beispiele = true;
      a.nurAnzeigeOptionen = false;
      continue;
    }
    bool bekannt = false;
    for (const auto& s : kSchalter) {
      if (arg != s.name) continue;
      // Looking up gesehen here inserts the opposite name as false, which does not count as seen.
      // "--ton --kein-ton" stops at --kein-ton because --ton is already marked.
      if (gesehen[s.gegenteil])
        throw Ablehnung{std::string("Die Optionen ") + s.gegenteil + " und " + s.name +
                        " schließen sich aus."};
      a.*(s.ziel) = s.wert;
      a.nurAnzeigeOptionen = false;
      bekannt = true;
    }
    if (bekannt) continue;
    // Anything left that starts with "-" is reported as an option, everything else as a stray
    // word.
    if (arg.rfind("-", 0) == 0) throw Ablehnung{"Unbekannte Option: " + arg};
    throw Ablehnung{"Unerwartetes Argument: " + arg};
  }
  // Checked after all arguments, so the position of --zeigen among the other options does not
  // matter.
  if (a.zeigen && !a.nurAnzeigeOptionen)
    throw Ablehnung{"Mit --zeigen sind nur --ordner und --mit-kennwort erlaubt."};
  if (a.mitKennwort && !a.zeigen) throw Ablehnung{"--mit-kennwort gibt es nur zusammen mit --zeigen."};
  return a;
}

// Kennwort, Dateiname and Sekunden turn the error text of the shared checks into an Ablehnung; an
// empty text means the value passed, and the converted result is returned.
std::string Kennwort(const std::string& utf8) {
  std::string pw;
  if (auto f = KennwortPruefen(utf8, pw); !f.empty()) throw Ablehnung{f};
  return pw;
}

std::string Dateiname(const std::string& utf8, const std::string& was) {
  std::string name;
  if (auto f = DateinamePruefen(utf8, was, name); !f.empty()) throw Ablehnung{f};
  return name;
}

int Sekunden(const std::string& text, const std::string& was, const std::string& option) {
  int s = 0;
  // The label joins description and option, e.g. "Die Zeit pro Aufgabe (--zeit)", so the message
  // names the option at fault.
  if (auto f = SekundenPruefen(text, was + " (" + option + ")", s); !f.empty()) throw Ablehnung{f};
  return s;
}

// Everything the command line sets, checked before anything is written.
struct Werte {
  std::optional<std::string> kennwort, namen, aufgaben;
  std::optional<int> zeit, strafzeit, anzeigezeit;
};

// Runs the checks in a fixed order and stops at the first refusal. Einrichten calls it before
// Schreiben, so a bad --zeit leaves the folder untouched even when --kennwort was fine.
Werte Pruefen(const Aufruf& a) {
  Werte w;
  if (a.kennwort) w.kennwort = Kennwort(*a.kennwort);
  if (a.namen) w.namen = Dateiname(*a.namen, "Der Name der Namen-Datei (--namen)");
  if (a.aufgaben) w.aufgaben = Dateiname(*a.aufgaben, "Der Name der Aufgaben-Datei (--aufgaben)");
  if (a.zeit) w.zeit = Sekunden(*a.zeit, "Die Zeit pro Aufgabe", "--zeit");
  if (a.strafzeit) w.strafzeit = Sekunden(*a.strafzeit, "Die Strafzeit", "--strafzeit");
  if (a.anzeigezeit) w.anzeigezeit = Sekunden(*a.anzeigezeit, "Die Anzeigezeit", "--anzeigezeit");
  return w;
}


// Settings strings are Windows-1252; every one that is printed goes through here to become UTF-8.
std::string U(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

void Zeigen(const Einstellungen& e, bool mitKennwort, std::ostream& out) {
  auto janein = [](bool b) { return b ? "ja" : "nein"; };
  // Without --mit-kennwort the password itself is never printed, only whether it is empty.
  std::string kennwort = mitKennwort ? U(e.Lehrerkennwort) : e.Lehrerkennwort.empty() ? "(leer)" : "(gesetzt)";
  out << "Lehrerkennwort: " << kennwort << "\n"
      << "NamenDatei: " << U(e.NamenDatei) << "\n"
      << "AufgabenName: " << U(e.AufgabenName) << "\n"
      << "ZeitProAufgabe: " << e.ZeitProAufgabe << "\n"
      << "Strafzeit: " << e.Strafzeit << "\n"
      << "AnzeigezeitFalsch: " << e.AnzeigezeitFalsch << "\n"
      << "GewinnspielModus: " << janein(e.GewinnspielModus) << "\n"
      << "EinDurchgang: " << janein(e.EinDurchgang) << "\n"
      << "TonAn: " << janein(e.TonAn) << "\n"
      << "NamenDateiName: " << U(e.NamenDateiName()) << "\n"
      << "AufgabenDateiName: " << U(e.AufgabenDateiName()) << "\n"
      << "ErgebnisDateiName: " << U(e.ErgebnisDateiName()) << "\n";
}

// Reads the settings of the current folder as the teacher program does;
// the reader has already reported any failure.
bool Einlesen(Einstellungen& e, platform::Dialogs& dialoge, std::ostream& err) {
  // Exceptions from the reader become a message on err and false, so callers only test the result.
  try {
    return ReadIniTeacher(e, dialoge);
  } catch (const Exception& ex) {
    err << U(ex.what()) << "\n";
    return false;
  }
}

int Anzeigen(const Aufruf& a, platform::Dialogs& dialoge, std::ostream& out, std::ostream& err) {
  ImOrdner ordner;
  // Without --ordner the current folder is read as it is; a folder that cannot be entered is
  // reported and, unlike in Schreiben, not created.
  if (a.ordner && !ordner.Betreten(*a.ordner)) {
    err << "Fehler: Der Ordner \"" << *a.ordner << "\" existiert nicht.\n";
    return kExitFehler;
  }
  Einstellungen e;
  if (!Einlesen(e, dialoge, err)) return kExitFehler;
  Zeigen(e, a.mitKennwort, out);
  return kExitOk;
}

int Schreiben(const Aufruf& a, const Werte& w, platform::Dialogs& dialoge, std::ostream& out, std::ostream& err) {
  ImOrdner ordner;
  const std::string dir = a.ordner.value_or(".");
  std::error_code ec;
  // A creation error stays in ec; a folder that still cannot be entered is caught by Betreten
  // below.
  if (!fs::is_directory(dir, ec)) fs::create_directories(dir, ec);
  if (!ordner.Betreten(dir)) {
    err << "Fehler: Der Ordner \"" << dir << "\" kann nicht angelegt oder geöffnet werden.\n";
    return kExitFehler;
  }

  // Starting from the defaults and then reading any existing file keeps the values of options not
  // given: "--zeit 20" on a folder with Strafzeit 5 writes Zeit 20 and keeps Strafzeit 5.
  Einstellungen e = StandardEinstellungen();
  // A present but unreadable Lernquelle.ini is never overwritten; the reader has already reported
  // why.
  if (FileExists(kSettingsFileName) && !Einlesen(e, dialoge, err)) {
    err << "Die vorhandene Einstellungs-Datei \"Lernquelle.ini\" wird nicht überschrieben. "
           "Bitte umbenennen oder löschen und erneut aufrufen.\n";
    return kExitFehler;
  }
  // Only values given on the command line replace those in e.
  if (w.kennwort) e.Lehrerkennwort = *w.kennwort;
  if (w.namen) e.NamenDatei = *w.namen;
  if (w.aufgaben) e.AufgabenName = *w.aufgaben;
  if (w.zeit) e.ZeitProAufgabe = *w.zeit;
  if (w.strafzeit) e.Strafzeit = *w.strafzeit;
  if (w.anzeigezeit) e.AnzeigezeitFalsch = *w.anzeigezeit;
  if (a.gewinnspiel) e.GewinnspielModus = *a.gewinnspiel;
  if (a.einDurchgang) e.EinDurchgang = *a.einDurchgang;
  if (a.tonAn) e.TonAn = *a.tonAn;

  // A failed write gives exit code 1 with no further message here.
  if (!WriteIni(e, dialoge)) return kExitFehler;
  out << "Einstellungs-Datei \"" << (fs::path(dir) / kSettingsFileName).string() << "\" geschrieben:\n";
  // The summary leaves out the password even when it was just set.
  Zeigen(e, false, out);

  // The sample files are created after the settings file and are handed the settings just written.
  if (a.beispiele) {
    try {
      BeispieleAnlegen(e, out);
    } catch (const Exception& ex) {
      err << U(ex.what()) << "\n";
      return kExitFehler;
    }
  }
  // The names file only matters when GewinnspielModus is off. Both checks print hints to err and
  // leave the exit code at 0.
  if (!e.GewinnspielModus && !FileExists(e.NamenDateiName()))
    err << "Hinweis: Die Namen-Datei \"" << U(e.NamenDateiName()) << "\" existiert nicht im Ordner.\n";
  if (!FileExists(e.AufgabenDateiName()))
    err << "Hinweis: Die Aufgaben-Datei \"" << U(e.AufgabenDateiName())
        << "\" existiert nicht im Ordner (mit --beispiele wird eine angelegt).\n";
  return kExitOk;
}

}  // namespace

// Builds the help from StandardEinstellungen so the listed defaults match a new folder; standard
// appends a value, and wenn marks which flag of each pair is the default.
std::string Hilfetext() {
  // The defaults are those of a new class folder, written out only there.
  const Einstellungen d = StandardEinstellungen();
  auto standard = [](const std::string& wert) { return " (Standard: " + wert + ")\n"; };
  auto wenn = [](bool ja) { return std::string(ja ? " (Standard)" : ""); };
  return "LernquelleEinrichten - richtet einen Klassen-Ordner für Lernquelle ein.\n"
         "\n"
         "Aufruf:\n"
         "  LernquelleEinrichten [--ordner DIR] [--kennwort PW] [--namen NAME] [--aufgaben NAME]\n"
         "                       [--zeit S] [--strafzeit S] [--anzeigezeit S]\n"
         "                       [--gewinnspiel | --namendatei] [--ein-durchgang | --mehrere-durchgaenge]\n"
         "                       [--ton | --kein-ton] [--beispiele]\n"
         "  LernquelleEinrichten --zeigen [--ordner DIR] [--mit-kennwort]\n"
         "  LernquelleEinrichten --help\n"
         "\n"
         "Schreibt die Einstellungs-Datei Lernquelle.ini in den Ordner DIR (Standard: der aktuelle\n"
         "Ordner; ein fehlender Ordner wird angelegt). Was nicht angegeben ist, bleibt wie in einer\n"
         "vorhandenen Lernquelle.ini, sonst gilt der Standardwert.\n"
         "\n"
         "  --ordner DIR            Klassen-Ordner\n"
         "  --kennwort PW           Lehrerkennwort, 1 bis 15 Zeichen" + standard(U(d.Lehrerkennwort)) +
         "  --namen NAME            Namen-Datei NAME.txt, höchstens 40 Zeichen" + standard(U(d.NamenDatei)) +
         "  --aufgaben NAME         Aufgaben-Datei NAME.auf, höchstens 40 Zeichen" + standard(U(d.AufgabenName)) +
         "  --zeit S                erlaubte Zeit pro Aufgabe in Sekunden, 0 bis 9999" +
         standard(std::to_string(d.ZeitProAufgabe)) +
         "  --strafzeit S           Strafzeit bei falschem Ergebnis in Sekunden" + standard(std::to_string(d.Strafzeit)) +
         "  --anzeigezeit S         Anzeigezeit des Falsch-Smilies in Sekunden" +
         standard(std::to_string(d.AnzeigezeitFalsch)) +
         "  --gewinnspiel           Namen müssen jedes Mal eingegeben werden (Gewinnspiel-Modus)" +
         wenn(d.GewinnspielModus) + "\n" +
         "  --namendatei            Namen kommen aus der Namen-Datei" + wenn(!d.GewinnspielModus) + "\n" +
         "  --ein-durchgang         nur einen Durchgang pro Schüler zulassen" + wenn(d.EinDurchgang) + "\n" +
         "  --mehrere-durchgaenge   beliebig viele Durchgänge" + wenn(!d.EinDurchgang) + "\n" +
         "  --ton, --kein-ton       akustische Signale ein" + wenn(d.TonAn) + " oder aus" + wenn(!d.TonAn) + "\n" +
         "  --beispiele             legt zusätzlich eine Beispiel-Namen-Datei und eine Beispiel-\n"
         "                          Aufgaben-Datei an, falls sie noch nicht vorhanden sind\n"
         "  --zeigen                zeigt die Einstellungen des Ordners (ohne Kennwort)\n"
         "  --mit-kennwort          zeigt mit --zeigen auch das Lehrerkennwort\n"
         "\n"
         "Texte werden als Windows-1252 gespeichert; Zeichen außerhalb dieses Zeichensatzes werden\n"
         "abgelehnt.\n"
         "Rückgabewert: 0 erfolgreich, 1 Einstellungs-Datei fehlt, ist beschädigt oder kann nicht\n"
         "geschrieben werden, 2 ungültiger Aufruf (dann wird nichts geschrieben).\n" +
         PruefenHilfetext();
}

platform::Answer StreamDialogs::Message(platform::MsgKind, const std::string& text, platform::Buttons buttons) {
  // The message texts break lines with LF CR; a terminal wants LF only.
  std::string clean;
  // prev holds the last raw character, not the one written, so "\n\r" gives one break, "a\rb"
  // gives "a\nb", and "\r\r" gives two breaks.
  char prev = 0;
  for (char c : Cp1252ToUtf8(text)) {
    if (c != '\r') clean += c;
    else if (prev != '\n') clean += '\n';  // LF CR is one break, a lone CR another
    prev = c;
  }
  out_ << clean << "\n";
  out_.flush();
  // With no one to ask, a yes/no question is answered No and every other message Ok.
  return buttons == platform::Buttons::YesNo ? platform::Answer::No : platform::Answer::Ok;
}

int Einrichten(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  StreamDialogs dialoge(err);
  // --pruefen anywhere on the line sends the rest to Pruefen before any other parsing; only that
  // one occurrence is removed.
  if (const auto p = std::find(args.begin(), args.end(), "--pruefen"); p != args.end()) {
    std::vector<std::string> rest(args.begin(), p);
    rest.insert(rest.end(), p + 1, args.end());
    return Pruefen(rest, out, err);
  }
  // Export calls have their own reader, since --zeit means something different there.
  if (IstExportAufruf(args)) return ExportAufruf(args, out, err);
  Aufruf a;
  Werte w;
  try {
    a = Lesen(args);
    // Help is honoured only if the whole line parses; "--help --foo" is still refused with code 2.
    if (a.hilfe) {
      out << Hilfetext() << ExportHilfetext();
      return kExitOk;
    }
    // --zeigen permits no values to check, so Pruefen is skipped.
    if (!a.zeigen) w = Pruefen(a);
  } catch (const Ablehnung& ab) {
    err << "Fehler: " << ab.text << "\n"
        << "Es wurde nichts geschrieben. Hilfe: LernquelleEinrichten --help\n";
    return kExitUngueltig;
  }
  return a.zeigen ? Anzeigen(a, dialoge, out, err) : Schreiben(a, w, dialoge, out, err);
}

}  // namespace lq::tools
