// Writes the seed corpus of every fuzz target, made with the programs' own
// writers: task and results files from the grid, settings files from
// WriteIni, names files, formulas and task lines as the tests use them, text
// import files. Usage: make_seeds <folder>; creates <folder>/<target>/.
#include <sys/stat.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/StringCipher.h"
#include "common/Text.h"
#include "fuzz/FuzzSupport.h"

namespace {

using lq::W;

std::string gRoot;

void MakeDir(const std::string& path) {
  // An existing folder counts as success, so Seed can call this for every file of a target and
  // main for a folder made by an earlier run; any other failure ends the program with status 1.
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// Writes one seed file to gRoot/target/name in binary mode, so the CR bytes of the grid and names
// seeds reach the file unchanged; a failed open, short write or failed close ends the program.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  MakeDir(gRoot + "/" + target);
  const std::string path = gRoot + "/" + target + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// Every line, the last one included, gets the end-of-line mark: Lines({"a", ""}) gives "a\n\n",
// and an empty vector gives an empty string.
std::string Lines(const std::vector<std::string>& lines, const char* eol = "\n") {
  std::string s;
  for (const auto& l : lines) s += l + eol;
  return s;
}

// The empty entry becomes task row 8, so the seeds hold a blank row between filled ones.
const std::vector<std::string> kTaskRows = {
    "#5 [2..9]*[2..9]", "3+4", "12:4", "#3 /[1..10]=[3..9]", "#2 ([1..5]+[4..8])*[2..3]",
    "#1 [1..1]-[5..5]", "7*8", "", "#2 [-5..5]+[10..1]", "100-1"};
const std::vector<std::string> kTextRows = {
    W("Hauptstadt von Frankreich?=Paris"), W("Größte Zahl unter 10?=9=neun=Neun"), W("Farbe des Himmels?=blau"),
    "#2 [1..5]"};

// The header goes into kHeaderRow, the rows into grid rows 1 and up, then WriteOptions adds the
// option rows before the grid is serialized.
std::string TaskFile(const std::vector<std::string>& rows, const lq::taskfile::Options& options) {
  lq::TCryptStringGrid g;
  lq::taskfile::ConfigureGrid(g);
  g.SetCell(0, lq::taskfile::kHeaderRow, lq::taskfile::kHeader);
  for (size_t r = 0; r < rows.size(); ++r) g.SetCell(0, static_cast<int>(r) + 1, rows[r]);
  lq::taskfile::WriteOptions(g, options);
  return g.Serialize(1);
}

// Row 0 takes the initial header, with the first five task columns renamed "1".."5"; student s
// goes into row s + 1.
std::string ResultsFile(int students) {
  lq::TCryptStringGrid g;
  lq::resultsfile::ConfigureGrid(g);
  const auto header = lq::resultsfile::InitialHeaderRow();
  for (int c = 0; c < lq::resultsfile::kColCount; ++c) g.SetCell(c, 0, header[c]);
  for (int t = 0; t < 5; ++t) g.SetCell(lq::resultsfile::kFirstTaskCol + t, 0, std::to_string(t + 1));
  const std::string names[] = {"Anna", "Ben", W("Jörg"), "carla", "Dana"};
  for (int s = 0; s < students; ++s) {
    g.SetCell(0, s + 1, s < 5 ? names[s] : "Kind " + std::to_string(s));
    // Every third student (s = 2, 5, 8, ...) gets "-" in columns 1 and 2 and no task cells, so the
    // seeds mix filled rows with dash rows.
    if (s % 3 == 2) {
      g.SetCell(1, s + 1, "-");
      g.SetCell(2, s + 1, "-");
      continue;
    }
    // For s = 4: column 1 is "4", column 2 is PunkteText(148), and task t holds (4 + t) % 30.
    g.SetCell(1, s + 1, std::to_string(s % 6));
    g.SetCell(2, s + 1, lq::resultsfile::PunkteText(s * 37));
    for (int t = 0; t < 5; ++t) g.SetCell(lq::resultsfile::kFirstTaskCol + t, s + 1, std::to_string((s + t) % 30));
  }
  return g.Serialize(1);
}

// A title line, then count names, each ending in CR LF; count 101 gives one name more than the
// names-file target's limit of 100.
std::string NamesText(int count) {
  std::vector<std::string> lines = {"Klasse 7a"};
  const char* names[] = {"Anna", "Ben", "carla", "Dana"};
  for (int i = 0; i < count; ++i) lines.push_back(i < 4 ? std::string(names[i]) : W("Schüler ") + std::to_string(i));
  return Lines(lines, "\r\n");
}

void GridSeeds() {
  Seed("grid", "task", std::string("\x00\x01", 2) + TaskFile(kTaskRows, {}));
  Seed("grid", "task-text", std::string("\x01\x00", 2) + TaskFile(kTextRows, {0, 1, 0, 0}));
  Seed("grid", "results", std::string("\x03\x10", 2) + ResultsFile(5));
  Seed("grid", "results-full", std::string("\x02\x15", 2) + ResultsFile(100));
  // Drops every CR so the seed carries a results file with bare LF line ends.
  std::string lf = ResultsFile(3);
  std::string noCr;
  for (char c : lf)
    if (c != '\r') noCr += c;
  Seed("grid", "results-lf", std::string("\x00\x02", 2) + noCr);
  Seed("grid", "short", std::string("\x00\x00", 2) + "encrypted StringGrid - do not change data!!! (Tilko Marrwede)\r\n1\r\n0\r\n0\r\n");
}

void CipherSeeds() {
  struct {
    const char* name;
    std::string key;
    std::string plain;
    uint8_t first;
  } cases[] = {
      {"grid-key", "pWqlbzeh", W("Aufgaben-Datei für Programm Lernquelle"), 0x5A},
      {"default-key", "", "Hallo Welt", 0xF0},
      {"all-bytes", "K", "", 0xFF},
      {"short", "Vod Hum", "x", 0x00},
  };
  // The layout matches the stringcipher target: key length byte, first cipher byte, key, then
  // text. Because the text is Encrypt's output, the seed starts on the path where decryption
  // succeeds. Key lengths 8, 0, 1 and 7 stay below 17, so the target's mod 17 keeps them.
  for (auto& c : cases) {
    std::string plain = c.plain;
    if (std::string(c.name) == "all-bytes")
      for (int b = 1; b < 256; ++b) plain += static_cast<char>(b);
    std::string seed;
    seed += static_cast<char>(c.key.size());
    seed += static_cast<char>(c.first);
    seed += c.key;
    seed += lq::TStringCipher::Encrypt(plain, c.key, c.first);
    Seed("stringcipher", c.name, seed);
  }
  // A key length of 0 selects the default key; the text is lower-case hex.
  Seed("stringcipher", "lower-hex", std::string("\x00\x00", 2) + "0a1b2c3d4e5f");
}

void SettingsSeeds() {
  lq::fuzz::EnterPrivateFolder();
  lq::Einstellungen a;
  a.Lehrerkennwort = "lehrer";
  a.NamenDatei = "7a";
  a.AufgabenName = "Bruch";
  lq::Einstellungen b;
  b.Lehrerkennwort = W("Geheimnis-Äöü12345");
  b.NamenDatei = "";
  b.AufgabenName = "Einmaleins";
  b.ZeitProAufgabe = 99999;
  b.Strafzeit = 0;
  b.AnzeigezeitFalsch = 12;
  b.GewinnspielModus = true;
  b.EinDurchgang = true;
  b.TonAn = false;
  int n = 0;
  // For each of a and b, WriteIni writes the settings file to the current folder. Its bytes become
  // one seed and the plain record another, matching the settings target's two readings of its
  // input. Any failure ends the program.
  for (const auto& e : {a, b}) {
    if (!lq::WriteIni(e, lq::fuzz::Platform().dialogs)) std::exit(1);
    const auto bytes = lq::ReadWholeFile(lq::kSettingsFileName);
    if (!bytes) std::exit(1);
    Seed("settings", "ini-" + std::to_string(n), *bytes);
    Seed("settings", "record-" + std::to_string(n), lq::BuildSettingsRecord(e));
    ++n;
  }
  std::string hexTime = lq::BuildSettingsRecord(a);
  // Replaces six bytes of a's record with a fixed six-byte string, so that seed differs from any
  // record BuildSettingsRecord writes.
  hexTime.replace(293, 6, std::string("\x05$FFFF", 6));
  Seed("settings", "record-hex-time", hexTime);
}

void CalcSeeds() {
  struct {
    const char* name;
    uint8_t control;
    uint8_t pick;
    std::vector<std::string> vars;
    std::string formula;
  } cases[] = {
      {"precedence", 0x00, 0, {}, "12/4+(3*5)-2^3^2"},
      {"functions", 0x00, 0, {}, "SIN(0)+abs(-2.5)*sqrt(16)-ln(exp(2))+arcctg(0)+cth(1)+heaviside(-1)+sgn(-5)"},
      {"literals", 0x00, 0, {}, "2.5+0.25e1+2.50000000000000000000000-1e-5000+12345678901234567890123"},
      {"powers", 0x00, 0, {}, "(-1)^10001+2^(-1)+0.5^1000000000+2^(0.5)"},
      {"faults", 0x00, 0, {}, "1/(2-2)+ln(-1)+arcsin(2)+exp(20000)"},
      {"vars", 0x0A, 0x1B, {"x", "y"}, "x*x+y*y-X/Y"},
      {"three-vars", 0x1F, 0xE4, {"a1", "b_2", "Zeit"}, "(a1+b_2)*zeit^2-sh(a1)"},
      {"too-few-values", 0x07, 0x05, {"x", "y", "z"}, "x+y+z"},
      {"nested", 0x00, 0, {}, "((((((1+2)*3)-4)/5)^2)*-(3))"},
      {"refused", 0x00, 0, {}, "2*-3"},
  };
  // Seed layout: control byte, pick byte, each variable name followed by "\n", then the formula
  // without a line end.
  for (auto& c : cases) {
    std::string seed;
    seed += static_cast<char>(c.control);
    seed += static_cast<char>(c.pick);
    for (const auto& v : c.vars) seed += v + "\n";
    seed += c.formula;
    Seed("calc", c.name, seed);
  }
}

void TaskListSeeds() {
  // With bit 0 of byte 0 set, the target writes the option rows from the defaults. The rest is
  // used both as raw file bytes and as lines.
  Seed("tasklist", "rows", std::string("\x01", 1) + Lines(kTaskRows));
  Seed("tasklist", "text-rows", std::string("\x01", 1) + Lines(kTextRows));
  Seed("tasklist", "file", std::string("\x00", 1) + TaskFile(kTaskRows, {}));
  Seed("tasklist", "file-text", std::string("\x00", 1) + TaskFile(kTextRows, {0, 1, 0, 0}));
  // 100 rows and the four option lines after them.
  std::vector<std::string> full;
  // Rows with i % 7 == 0 (0, 7, 14, ...) are "#2 [1..9]-[1..9]", the others are like "3+1" for i =
  // 3.
  for (int i = 0; i < 100; ++i) full.push_back(i % 7 == 0 ? "#2 [1..9]-[1..9]" : std::to_string(i) + "+1");
  for (const char* o : {"1", "0", "1", "0"}) full.push_back(o);
  Seed("tasklist", "full", std::string("\x00", 1) + Lines(full));
}

void NamesSeeds() {
  // Builds the namesfile input: control, pick, then the names length as two little-endian bytes.
  // For NamesText(4) the length is 35, so pick is 35 % 7 = 0 and the length bytes are 35 and 0.
  auto seed = [](uint8_t control, const std::string& names, const std::string& results) {
    std::string s;
    s += static_cast<char>(control);
    s += static_cast<char>(names.size() % 7);
    s += static_cast<char>(names.size() & 0xFF);
    s += static_cast<char>((names.size() >> 8) & 0xFF);
    return s + names + results;
  };
  // Control 2 loads the results bytes as at start-up; 1 marks the results file as new; 0 builds
  // the grid from name and column-1 line pairs; 6 adds prize-game mode to 2.
  Seed("namesfile", "grid", seed(2, NamesText(4), ResultsFile(4)));
  Seed("namesfile", "grid-differs", seed(2, NamesText(6), ResultsFile(5)));
  Seed("namesfile", "new", seed(1, NamesText(3), ""));
  Seed("namesfile", "lines", seed(0, NamesText(3), "Anna\n1\nBen\n-\ncarla\n3\n"));
  Seed("namesfile", "too-many", seed(2, NamesText(101), ResultsFile(100)));
  Seed("namesfile", "lone-cr", seed(0, "Titel\rAnna\rBen", "Anna\n-\n"));
  Seed("namesfile", "prize", seed(6, NamesText(2), ResultsFile(7)));
  Seed("namesfile", "prize-full", seed(6, NamesText(0), ResultsFile(100)));
}

void ImportSeeds() {
  // Mixes CR LF and LF endings, a blank and an all-space line, and ends without a line break.
  Seed("taskimport", "arithmetic", "3+4\r\n5*6\n\n   \n(7-2):5\n#5 [2..9]*[2..9]");
  Seed("taskimport", "text", W("Hauptstadt von Frankreich?=Paris\r\nGrößte Zahl?=9=neun\r\n"));
  Seed("taskimport", "utf8-bom", "\xEF\xBB\xBF" "Gr\xC3\xB6\xC3\x9F" "e?=gro\xC3\x9F\r\nFarbe?=blau\n");
  Seed("taskimport", "utf8", "M\xC3\xA4rz?=3\nApril?=4");
  Seed("taskimport", "mixed", "3+4\nHauptstadt?=Paris\nohne Gleichheitszeichen\r 1 \r\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <folder>\n");
    return 2;
  }
  MakeDir(argv[1]);
  // Runs after MakeDir because realpath needs an existing path. The absolute root keeps Seed's
  // paths independent of the current folder. The malloc'd result is freed once copied into gRoot.
  char* absolute = ::realpath(argv[1], nullptr);
  if (!absolute) {
    std::perror(argv[1]);
    return 1;
  }
  gRoot = absolute;
  std::free(absolute);
  lq::fuzz::BeginInput();
  GridSeeds();
  CipherSeeds();
  CalcSeeds();
  TaskListSeeds();
  NamesSeeds();
  ImportSeeds();
  SettingsSeeds();  // last: works in a private folder
  return 0;
}
