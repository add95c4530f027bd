/*
 * Checks the values of a new class folder, creates the folder and writes its settings file and
 * optional sample files. Each check turns UTF-8 input into Windows-1252 and returns an empty
 * string on success or a German message otherwise. KlassenordnerAnlegen creates the folder, makes
 * it current through an ImOrdner, refuses a folder that already has a settings file, and writes
 * the settings through WriteIni. It then calls BeispieleAnlegen, whose relative file names from
 * Einstellungen therefore land in the new folder. When the ImOrdner goes out of scope, the
 * previous current folder is restored.
 */
#include "tools/Klassenordner.h"

#include <filesystem>
#include <ostream>

#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "platform/Dialogs.h"

namespace lq::tools {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxKennwort = 15;  // as the teacher's settings page allows
constexpr size_t kMaxName = 40;      // field size of the settings record
constexpr int kMaxZeit = 9999;       // four digits, as the settings page allows

// File names are held in Windows-1252, so they are turned back into UTF-8 before they go to the
// UTF-8 output streams.
std::string U(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

// UTF-8 -> Windows-1252; refuses what the code page cannot hold and control
// characters (neither can be typed into the programs' fields).
std::string Cp1252(const std::string& utf8, const std::string& was, std::string& out) {
  // `out` is filled here, so the control-character check below looks at the Windows-1252 bytes and
  // not at the UTF-8 input.
  if (!Utf8ToCp1252Exact(utf8, out))
    return was + " enthält ein Zeichen, das nicht gespeichert werden kann "
                 "(erlaubt sind nur Zeichen des Zeichensatzes Windows-1252).";
  // Codes below 32 and 127 are refused, which takes in tab, CR and LF, so a value can never break
  // a line of a file.
  for (unsigned char c : out)
    if (c < 32 || c == 127) return was + " enthält ein Steuerzeichen.";
  return {};
}

// Each name becomes one CRLF-terminated line, with the title entry of BeispielNamen first.
std::string NamenDateiInhalt() {
  std::string s;
  for (const auto& zeile : BeispielNamen()) s += zeile + "\r\n";
  return s;
}

// The header goes in its row and each sample task goes in one row from kFirstTaskRow on; the
// options are stored in the grid before the file name is set and the grid is saved.
void AufgabenDateiSchreiben(const std::string& datei) {
  TCryptStringGrid grid;
  taskfile::ConfigureGrid(grid);
  grid.SetCell(0, taskfile::kHeaderRow, taskfile::kHeader);
  const auto zeilen = BeispielAufgaben();
  for (size_t i = 0; i < zeilen.size(); ++i)
    grid.SetCell(0, taskfile::kFirstTaskRow + static_cast<int>(i), zeilen[i]);
  taskfile::Options o;
  o.order = 1;
  o.type = 0;
  o.positive = 1;
  o.ignoreCase = 1;
  taskfile::WriteOptions(grid, o);
  grid.Filename = datei;
  grid.SaveToFile();
}


}  // namespace

// If the current folder cannot be read, alt_ stays empty and the destructor changes nothing.
ImOrdner::ImOrdner() {
  std::error_code ec;
  alt_ = fs::current_path(ec);
}

ImOrdner::~ImOrdner() {
  std::error_code ec;
  if (!alt_.empty()) fs::current_path(alt_, ec);
}

// Returns false and leaves the current folder as it was when the change fails.
bool ImOrdner::Betreten(const std::string& dir) {
  std::error_code ec;
  fs::current_path(dir, ec);
  return !ec;
}


std::vector<std::string> BeispielNamen() {
  std::vector<std::string> v;
  for (const char* n : {"Beispielklasse (Namen bitte anpassen)", "Anna", "Ben", "Clara", "Dörte", "Emil",
                        "Frieda", "Jörg", "Jürgen", "Lena", "Max", "Sören", "Zoë"})
    v.push_back(W(n));
  return v;
}

std::vector<std::string> BeispielAufgaben() {
  // Fixed tasks, then generated ones; ":" is a division sign, and
  // ":[2..9]=[2..9]" draws divisor and quotient so the division comes out even.
  return {"12*3-4", "7+8*2", "100:4+7", "(25+5):6", "#5 [2..9]*[2..9]", "#3 :[2..9]=[2..9]",
          "#4 [20..99]-[10..50]", "#3 [10..99]+[10..99]"};
}

// The checks run in this order: character set, then empty, then length. The length is counted
// after conversion, so "Müller" (7 UTF-8 bytes) counts as 6 characters and passes the 15-character
// limit.
std::string KennwortPruefen(const std::string& utf8, std::string& cp1252) {
  const std::string was = "Das Kennwort";
  if (auto f = Cp1252(utf8, was, cp1252); !f.empty()) return f;
  if (cp1252.empty()) return "Das Kennwort darf nicht leer sein.";
  if (cp1252.size() > kMaxKennwort)
    return "Das Kennwort darf höchstens " + std::to_string(kMaxKennwort) + " Zeichen lang sein (angegeben: " +
           std::to_string(cp1252.size()) + " Zeichen).";
  return {};
}

// A base name of a file in the class folder: no folder parts, nothing that
// Windows refuses in a file name.
std::string DateinamePruefen(const std::string& utf8, const std::string& was, std::string& name) {
  // The value is converted and checked for control characters first, so the later length and
  // character checks see the Windows-1252 bytes.
  if (auto f = Cp1252(utf8, was, name); !f.empty()) return f;
  if (name.empty()) return was + " darf nicht leer sein.";
  if (name.size() > kMaxName)
    return was + " darf höchstens " + std::to_string(kMaxName) + " Zeichen lang sein (angegeben: " +
           std::to_string(name.size()) + " Zeichen).";
  // Each byte is tested against the characters that Windows forbids in file names, which also
  // rules out the folder separators.
  for (char c : name)
    if (std::string("/\\:*?\"<>|").find(c) != std::string::npos)
      return was + " enthält das Zeichen \"" + std::string(1, c) + "\", das in Dateinamen nicht erlaubt ist.";
  // "." and ".." get through every check above, yet they name folders, not files.
  if (name == "." || name == "..") return was + " ist kein gültiger Dateiname.";
  return {};
}

// The text must be 1 to 4 ASCII digits with no sign, so std::stoi cannot fail and the result
// always lies in 0..9999; "0007" gives 7.
std::string SekundenPruefen(const std::string& text, const std::string& was, int& sekunden) {
  bool ok = !text.empty() && text.size() <= 4;
  for (char c : text) ok = ok && c >= '0' && c <= '9';
  if (!ok)
    return was + " muss eine ganze Zahl von 0 bis " + std::to_string(kMaxZeit) + " sein (Sekunden), angegeben: \"" +
           text + "\".";
  sekunden = std::stoi(text);
  return {};
}

// Each of the two files is handled on its own, so an existing names file does not stop a missing
// task file from being written.
void BeispieleAnlegen(const Einstellungen& e, std::ostream& out) {
  const std::string namen = e.NamenDateiName();
  if (FileExists(namen)) {
    out << "Namen-Datei \"" << U(namen) << "\" ist schon vorhanden und bleibt unverändert.\n";
  } else {
    WriteFileAtomically(namen, NamenDateiInhalt());
    out << "Beispiel-Namen-Datei \"" << U(namen) << "\" angelegt.\n";
  }
  const std::string aufgaben = e.AufgabenDateiName();
  if (FileExists(aufgaben)) {
    out << "Aufgaben-Datei \"" << U(aufgaben) << "\" ist schon vorhanden und bleibt unverändert.\n";
  } else {
    AufgabenDateiSchreiben(aufgaben);
    out << "Beispiel-Aufgaben-Datei \"" << U(aufgaben) << "\" angelegt.\n";
  }
}

// The steps run in a fixed order: check the path, create the folder, enter it, refuse an existing
// settings file, write the settings, then the samples. Every early return before the settings are
// written leaves no new file behind.
bool KlassenordnerAnlegen(const std::string& dir, const Einstellungen& e, bool beispiele, std::ostream& out,
                          std::ostream& err) {
  if (dir.empty()) {
    err << "Bitte einen Ordner angeben.\n";
    return false;
  }
  std::error_code ec;
  const auto st = fs::status(dir, ec);
  if (fs::exists(st) && !fs::is_directory(st)) {
    err << "\"" << dir << "\" ist kein Ordner, sondern eine Datei.\n";
    return false;
  }
  if (!fs::exists(st)) fs::create_directories(dir, ec);
  ImOrdner ordner;
  // The ImOrdner is built before Betreten, so every return below restores the old current folder.
  // The error from create_directories is checked here as well.
  if (ec || !ordner.Betreten(dir)) {
    err << "Der Ordner \"" << dir << "\" kann nicht angelegt oder geöffnet werden.\n";
    return false;
  }
  // symlink_status also detects a link with the settings file name, even a dangling one. The name
  // is relative, so it is looked up in the newly entered folder.
  if (fs::exists(fs::symlink_status(kSettingsFileName, ec))) {
    err << "Im Ordner \"" << dir << "\" gibt es schon eine Einstellungs-Datei \"Lernquelle.ini\"; "
        << "sie wird nicht überschrieben. Bitte den Ordner mit \"Klassenordner öffnen ...\" öffnen "
        << "oder einen anderen Ordner wählen.\n";
    return false;
  }
  if (!WriteIni(e, platform::dialogs())) {
    err << "Die Einstellungs-Datei \"Lernquelle.ini\" konnte im Ordner \"" << dir
        << "\" nicht geschrieben werden.\n";
    return false;
  }
  // The path is built from `dir` only for the message; the file itself was written relative to the
  // current folder.
  out << "Einstellungs-Datei \"" << (fs::path(dir) / kSettingsFileName).string() << "\" geschrieben.\n";
  if (beispiele) {
    // Only lq::Exception is caught. The settings file that was already written stays in place when
    // a sample file fails.
    try {
      BeispieleAnlegen(e, out);
    } catch (const Exception& ex) {
      err << U(ex.what()) << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace lq::tools
