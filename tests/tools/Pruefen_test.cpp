// LernquelleEinrichten --pruefen: the output per broken line, the exit
// codes, files that cannot be read, the command line.
#include "tools/Pruefen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/tools/Starte.h"
#include "tools/Einrichten.h"

namespace lq::tools {
namespace {

using test::TempDir;

// A task file; rows and file name UTF-8, type 0 arithmetic / 1 text,
// positive 1 = results may not be negative.
void Aufgabendatei(const std::string& datei, const std::vector<std::string>& zeilen, int type = 0,
                   int positive = 1, const std::string& kopf = taskfile::kHeader) {
  // Writes a grid in the task-file layout: the header in its row, the tasks from row 1 down
  // converted with W, then the options. The header can be replaced to produce a foreign file.
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.SetCell(0, taskfile::kHeaderRow, kopf);
  // Task i of the list lands in grid row 1 + i. The number after "Bruch.auf:" in the expected
  // output is that row, so "5+*3", the third task, is reported as ":3".
  for (size_t i = 0; i < zeilen.size(); ++i) g.SetCell(0, 1 + static_cast<int>(i), W(zeilen[i]));
  taskfile::Options o;
  o.type = type;
  o.positive = positive;
  taskfile::WriteOptions(g, o);
  g.Filename = W(datei);
  g.SaveToFile();
}

class PruefenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory("Klasse");
    // Gut.auf has no errors. Bruch.auf and Erdkunde.AUF have several, and Erdkunde.AUF is a text
    // task file with an upper-case extension that must still be found. Minus.auf allows negative
    // results.
    Aufgabendatei("Klasse/Gut.auf", {"12*3-4", "#5 [2..9]*[2..9]", "#3 :[2..9]=[2..9]"});
    Aufgabendatei("Klasse/Bruch.auf", {"1+1", "#3 [2..]*5", "5+*3", "", "#1 [1..1]-[5..5]",
                                       "1+2+3+4+5+6+7+8+9+10+11+12+13+14"});
    Aufgabendatei("Klasse/Erdkunde.AUF", {"Hauptstadt von Italien = [Rom]", "Hauptstadt von Frankreich",
                                          "Fluss=[a|b|c|d]"},
                  1);
    // With positive 0 the result 1 - 5 = -4 is accepted. The same task in Bruch.auf row 5 fails
    // with "keine positive Lösung" because there positive is 1.
    Aufgabendatei("Klasse/Minus.auf", {"#2 [1..1]-[5..5]"}, 0, 0);
  }

  // The fake platform catches any dialog, so the command-line checks can prove that no message box
  // appears.
  platform::FakePlatform fake;
  TempDir dir;
};

// The empty row 4 produces no line. Row 6 is "1+2+...+14", 18 + 14 = 32 characters, which is above
// the 30 that read well, so it only draws a warning.
const std::string kBruch =
    "Bruch.auf:2: Fehler in Zeile 3 in Datei \"Bruch.auf\": Syntaxfehler bei der 1. Zufallszahl! (Muss z.B. "
    "heißen: [1..10])\n"
    "Bruch.auf:3: Fehler im Funktionsterm. Fataler Fehler bei Aufgabe Nr. 2!\n"
    "Bruch.auf:5: Aufgabendatei-Zeile 5: Auch nach 1000 Versuchen keine positive Lösung gefunden!\n"
    "Bruch.auf:6: Warnung: Die Aufgabe ist bis zu 32 Zeichen lang: im Schülerprogramm wird sie kleiner oder "
    "umbrochen gezeigt (gut lesbar bis 30 Zeichen).\n";
// Row 1 is a valid text task with its answer in brackets. Row 3 offers four alternatives where at
// most 3 are allowed.
const std::string kErdkunde =
    "Erdkunde.AUF:2: Fehler bei Aufgabe Nr. 2: Kein =-Zeichen zur Trennung von Frage und Antwort gefunden!\n"
    "Erdkunde.AUF:3: Fehler bei Aufgabe Nr. 3: \"a|b|c|d\" Es sind nur maximal 3 verschiedene Lösungen "
    "erlaubt!\n";

TEST_F(PruefenTest, OutputAndExitCodes) {
  struct Fall {
    const char* name;
    std::vector<std::string> args;
    int rc;
    std::string out;
    std::string errEnde;
  };
  // Only the per-line messages go to stdout, with file names as given or relative to --ordner. The
  // summary goes to stderr, and only its end is compared. Files are listed in name order, so Bruch
  // comes before Erdkunde.
  const std::vector<Fall> faelle = {
      {"whole folder, files in name order", {"--pruefen", "--ordner", "Klasse"}, 1, kBruch + kErdkunde,
       "4 Aufgaben-Dateien geprüft, 2 mit Fehlern.\n"},
      {"options in any order", {"--ordner=Klasse", "--pruefen"}, 1, kBruch + kErdkunde,
       "4 Aufgaben-Dateien geprüft, 2 mit Fehlern.\n"},
      {"good files only", {"--pruefen", "--ordner", "Klasse", "Gut.auf", "Minus.auf"}, 0, "",
       "2 Aufgaben-Dateien geprüft, alle in Ordnung.\n"},
      {"warnings alone do not fail", {"--pruefen", "Klasse/Gut.auf"}, 0, "",
       "1 Aufgaben-Datei geprüft, alle in Ordnung.\n"},
      {"file given with its folder", {"--pruefen", "Klasse/Erdkunde.AUF"}, 1,
       "Klasse/Erdkunde.AUF:2: Fehler bei Aufgabe Nr. 2: Kein =-Zeichen zur Trennung von Frage und Antwort "
       "gefunden!\n"
       "Klasse/Erdkunde.AUF:3: Fehler bei Aufgabe Nr. 3: \"a|b|c|d\" Es sind nur maximal 3 verschiedene "
       "Lösungen erlaubt!\n",
       "1 Aufgaben-Datei geprüft, 1 mit Fehlern.\n"},
      {"missing file", {"--pruefen", "--ordner", "Klasse", "Fehlt.auf", "Gut.auf"}, 1,
       "Fehlt.auf: Datei nicht gefunden.\n", "2 Aufgaben-Dateien geprüft, 1 mit Fehlern.\n"},
      {"folder without task files", {"--pruefen"}, 0, "",
       "Im Ordner \".\" gibt es keine Aufgaben-Datei (*.auf).\n"},
      {"missing folder", {"--pruefen", "--ordner", "Nirgends"}, 1, "",
       "Fehler: Der Ordner \"Nirgends\" existiert nicht.\n"},
  };
  // Each case runs in-process through Starte, and SCOPED_TRACE names the case that fails.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Lauf l = Starte(f.args);
    EXPECT_EQ(l.rc, f.rc);
    EXPECT_EQ(l.out, f.out);
    EXPECT_TRUE(l.err.ends_with(f.errEnde)) << l.err;
  }
  // Across all cases the fake platform must have recorded no message.
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(PruefenTest, FilesThatCannotBeRead) {
  // The header differs from taskfile::kHeader, so the reader refuses the file as wrongly
  // formatted. Gut.auf, listed last, adds no line, and exit code 1 comes from the two unreadable
  // entries.
  Aufgabendatei("Klasse/Alt.auf", {"1+1"}, 0, 1, "Aufgaben-Datei von jemand anderem");
  std::filesystem::create_directory("Klasse/Ordner.auf");
  // Raw text rather than a grid. The reader's wording is not fixed here, so only the file-name
  // prefix and the single line are checked.
  TempDir::Write("Klasse/Kaputt.auf", "kein Gitter\r\n");
  const Lauf l = Starte({"--pruefen", "--ordner", "Klasse", "Alt.auf", "Ordner.auf", "Gut.auf"});
  EXPECT_EQ(l.rc, 1);
  EXPECT_EQ(l.out,
            "Alt.auf: Fehler: Falsches Format der Datei \"Klasse/Alt.auf\"!\n"
            "Ordner.auf: ist keine gewöhnliche Datei.\n");
  // Damaged content: one line naming the file, whatever the reader says.
  const Lauf k = Starte({"--pruefen", "--ordner", "Klasse", "Kaputt.auf"});
  EXPECT_EQ(k.rc, 1);
  EXPECT_TRUE(k.out.starts_with("Kaputt.auf: ")) << k.out;
  EXPECT_EQ(std::count(k.out.begin(), k.out.end(), '\n'), 1) << k.out;
}

TEST_F(PruefenTest, RefusedCommandLines) {
  // Cases: --ordner without a value, --ordner given twice, --kennwort together with --pruefen, and
  // the unknown -v. Each must fail with exit code 2, an empty stdout and an error on stderr.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--pruefen", "--ordner"},
           {"--pruefen", "--ordner", "Klasse", "--ordner", "Klasse"},
           {"--pruefen", "--kennwort", "x"},
           {"--pruefen", "-v"}}) {
    const Lauf l = Starte(args);
    EXPECT_EQ(l.rc, 2) << args.back();
    EXPECT_EQ(l.out, "");
    EXPECT_TRUE(l.err.starts_with("Fehler: ")) << l.err;
  }
  // The help text must document the --pruefen syntax.
  EXPECT_NE(Starte({"--help"}).out.find("--pruefen [--ordner DIR] [DATEI.auf ...]"), std::string::npos);
}

}  // namespace
}  // namespace lq::tools
