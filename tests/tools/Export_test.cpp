// LernquelleEinrichten --export and --auswertung, run in-process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "teacher/TabellenExport.h"
#include "teacher/XlsExport.h"
#include "tests/support/TempDir.h"
#include "tests/tools/Starte.h"
#include "tools/Einrichten.h"

namespace lq::tools {
namespace {

using test::TempDir;

// Builds the test results table. Row 0 names each task column by its task-file row, so row 2, a
// "#2" generator line, heads two columns. "Ben" has "-" and no task scores, so he counts as a
// student without a result.
TCryptStringGrid Ergebnisse() {
  TCryptStringGrid g;
  resultsfile::ConfigureTable(g);
  const std::vector<std::vector<std::string>> zeilen = {
      {"Name", "aR", "Pkte", "1", "2", "2", "3"},
      {"Dörte", "3", "00075", "25", "20", "30", "0"},
      {"Ben", "-", "-"},
      {"Emil", "1", "00012", "0", "12", "0", "0"},
  };
  for (size_t r = 0; r < zeilen.size(); ++r)
    for (size_t c = 0; c < zeilen[r].size(); ++c)
      g.SetCell(static_cast<int>(c), static_cast<int>(r), W(zeilen[r][c]));
  return g;
}

class ExportTest : public ::testing::Test {
 protected:
  // Writes the results file and a task file to the current folder before each test.
  void SetUp() override {
    TCryptStringGrid g = Ergebnisse();
    g.Filename = W("7aBrüche.erg");
    g.SaveToFile();
    TCryptStringGrid auf;
    taskfile::ConfigureGrid(auf);
    // The first cell must hold the header; the fremd.auf case shows that any other text there is
    // refused.
    auf.SetCell(0, 0, taskfile::kHeader);
    auf.SetCell(0, 1, "12:4");
    // A generator line, which the evaluation lists as two tasks, 2 and 3, both on row 2 and shown
    // without the "#2 " prefix.
    auf.SetCell(0, 2, "#2 [2..9]*[2..9]");
    auf.SetCell(0, 3, "7+8*2");
    taskfile::WriteOptions(auf, {});
    auf.Filename = W("Brüche.auf");
    auf.SaveToFile();
  }
  platform::FakePlatform fake;
  TempDir dir;
};

TEST_F(ExportTest, WritesEachFormat) {
  std::filesystem::create_directory("aus");
  // The target path is echoed as given, while the file itself resolves to 7a.xlsx in the current
  // folder.
  Lauf l = Starte({"--export", "7aBrüche.erg", "--xlsx", "aus/../7a.xlsx"});
  EXPECT_EQ(l.rc, kExitOk) << l.err;
  EXPECT_EQ(l.out, "Excel-Datei \"aus/../7a.xlsx\" geschrieben.\n");
  EXPECT_EQ(TempDir::Read("7a.xlsx").substr(0, 2), "PK");  // zip container

  l = Starte({"--export=7aBrüche.erg", "--csv=aus/7a.csv"});
  EXPECT_EQ(l.rc, kExitOk) << l.err;
  EXPECT_EQ(l.out, "CSV-Datei \"aus/7a.csv\" geschrieben.\n");
  EXPECT_EQ(TempDir::Read("aus/7a.csv"), BuildCsv(Ergebnisse()));

  // Options may come in any order; the .xls bytes must equal BuildXls on the same table.
  l = Starte({"--xls", "7a.xls", "--export", "7aBrüche.erg"});
  EXPECT_EQ(l.rc, kExitOk) << l.err;
  EXPECT_EQ(TempDir::Read("7a.xls"), BuildXls(Ergebnisse()));  // as the teacher's button writes it
  EXPECT_TRUE(l.err.empty());
}

TEST_F(ExportTest, PrintsThePerTaskFigures) {
  // Worked numbers with 30 points per task. Task 1 has 25 and 0: 1 student with points, average
  // 12,5, and 12.5/30 rounds to 42 %. Task 4 has 0 and 0, below the mean (12.5+16+15+0)/4 =
  // 10.875, so it alone is marked schwer. The totals 75 and 12 average 43,5, the aR values 3 and 1
  // average 2,0, and the bins of 20 end at 120, which is four tasks times 30.
  const Lauf l = Starte({"--auswertung", "7aBrüche.erg", "--aufgabendatei", "Brüche.auf", "--zeit", "30"});
  EXPECT_EQ(l.rc, kExitOk) << l.err;
  EXPECT_EQ(l.out,
            "Auswertung: 7aBrüche.erg\n"
            "\n"
            "Nr.  Zeile  Aufgabe        mit Punkten  bearbeitet  Durchschnitt  Anteil am Maximum  schwer\n"
            "  1      1  12:4                     1           2          12,5               42 %\n"
            "  2      2  [2..9]*[2..9]            2           2          16,0               53 %\n"
            "  3      2  [2..9]*[2..9]            1           2          15,0               50 %\n"
            "  4      3  7+8*2                    0           2           0,0                0 %  ja\n"
            "\n"
            "(schwer: das Fünftel der Aufgaben mit den wenigsten Durchschnittspunkten, sofern unter dem Mittel "
            "aller Aufgaben)\n"
            "\n"
            "Schüler mit Ergebnis:                2\n"
            "Schüler ohne Ergebnis:               1\n"
            "Durchschnitt Gesamtpunkte:        43,5\n"
            "Niedrigste Gesamtpunkte:            12\n"
            "Höchste Gesamtpunkte:               75\n"
            "Durchschnitt auf Anhieb richtig:   2,0\n"
            "Punkte je Aufgabe für 100 %:        30\n"
            "\n"
            "Verteilung der Gesamtpunkte:\n"
            "  0–19     1  #\n"
            "  20–39    0\n"
            "  40–59    0\n"
            "  60–79    1  #\n"
            "  80–99    0\n"
            "  100–119  0\n"
            "  120      0\n");

  // Without the task file: row numbers, and the best task score is 100 %.
  const Lauf ohne = Starte({"--auswertung", "7aBrüche.erg"});
  EXPECT_EQ(ohne.rc, kExitOk);
  EXPECT_NE(ohne.out.find("  1      1  Zeile 1  "), std::string::npos) << ohne.out;
  EXPECT_NE(ohne.out.find("Punkte je Aufgabe für 100 %:        30\n"), std::string::npos) << ohne.out;
}

// Every refused command line exits with kExitUngueltig, prints only to err, and leaves just the
// two files from SetUp.
TEST_F(ExportTest, RefusesBadCommandLinesAndWritesNothing) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> faelle = {
      {{"--export", "7aBrüche.erg"}, "Bei --export fehlt das Format"},
      {{"--export", "7aBrüche.erg", "--xlsx", "a.xlsx", "--csv", "a.csv"}, "nur ein Format"},
      {{"--export", "7aBrüche.erg", "--xlsx"}, "Bei der Option --xlsx fehlt der Wert."},
      {{"--export", "7aBrüche.erg", "--xlsx", "7aBrüche.erg"}, "die Ergebnis-Datei selbst"},
      {{"--export", "7aBrüche.erg", "--xlsx", "./7aBrüche.erg"}, "die Ergebnis-Datei selbst"},
      {{"--auswertung", "7aBrüche.erg", "--csv", "a.csv"}, "nur zusammen mit --export"},
      {{"--auswertung", "7aBrüche.erg", "--export", "7aBrüche.erg"}, "schließen sich aus"},
      {{"--auswertung", "7aBrüche.erg", "--zeit", "3x"}, "--zeit"},
      {{"--auswertung", "7aBrüche.erg", "--kennwort", "x"}, "nicht --kennwort"},
      {{"--auswertung", "7aBrüche.erg", "weiter"}, "Unerwartetes Argument: weiter"},
      {{"--auswertung", "7aBrüche.erg", "--auswertung", "7aBrüche.erg"}, "mehrfach"},
      {{"--export", "7aBrüche.erg", "--csv", "Грамм.csv"}, "Windows-1252"},
  };
  // Snapshot used to prove that the results file itself is never rewritten.
  const std::string vorher = TempDir::Read("7aBrüche.erg");
  for (const auto& [args, text] : faelle) {
    const Lauf l = Starte(args);
    EXPECT_EQ(l.rc, kExitUngueltig) << args[2];
    EXPECT_NE(l.err.find(text), std::string::npos) << l.err;
    EXPECT_TRUE(l.out.empty());
  }
  EXPECT_EQ(TempDir::Read("7aBrüche.erg"), vorher);
  std::vector<std::string> dateien;
  for (const auto& e : std::filesystem::directory_iterator(".")) dateien.push_back(e.path().filename().string());
  std::sort(dateien.begin(), dateien.end());
  EXPECT_EQ(dateien, (std::vector<std::string>{"7aBrüche.erg", "Brüche.auf"}));
}

// Covers read and write failures, which exit with kExitFehler; each expected text is a prefix,
// because read errors append their cause.
TEST_F(ExportTest, ReportsFilesItCannotReadOrWrite) {
  ::mkfifo("rohr.erg", 0644);
  std::filesystem::create_directory("ordner.erg");
  TempDir::Write("kaputt.erg", "keine Tabelle\r\n");
  TempDir::Write("alt.csv", "alte Datei");
  ::chmod("alt.csv", 0444);
  const std::vector<std::pair<std::vector<std::string>, std::string>> faelle = {
      {{"--auswertung", "fehlt.erg"}, "Fehler: Die Ergebnis-Datei \"fehlt.erg\" existiert nicht.\n"},
      {{"--auswertung", "rohr.erg"}, "Fehler: \"rohr.erg\" ist keine Datei.\n"},
      {{"--export", "ordner.erg", "--csv", "x.csv"}, "Fehler: \"ordner.erg\" ist keine Datei.\n"},
      {{"--auswertung", "kaputt.erg"}, "Fehler: Die Ergebnis-Datei \"kaputt.erg\" kann nicht gelesen werden: "},
      {{"--auswertung", "7aBrüche.erg", "--aufgabendatei", "7aBrüche.erg"},
       "Fehler: Die Aufgaben-Datei \"7aBrüche.erg\" kann nicht gelesen werden: "},
      {{"--export", "7aBrüche.erg", "--csv", "alt.csv"},
       "Fehler: Datei alt.csv kann nicht erstellt werden (eine vorhandene Datei bleibt unverändert)\n"},
      {{"--export", "7aBrüche.erg", "--xlsx", "fehlt/x.xlsx"},
       "Fehler: Datei fehlt/x.xlsx kann nicht erstellt werden (eine vorhandene Datei bleibt unverändert)\n"},
  };
  for (const auto& [args, text] : faelle) {
    const Lauf l = Starte(args);
    EXPECT_EQ(l.rc, kExitFehler) << args[1];
    EXPECT_EQ(l.err.substr(0, text.size()), text);
  }
  EXPECT_EQ(TempDir::Read("alt.csv"), "alte Datei");

  // A task file with another first line is no task file.
  TCryptStringGrid fremd;
  taskfile::ConfigureGrid(fremd);
  fremd.SetCell(0, 0, "Aufgaben-Datei");
  fremd.Filename = "fremd.auf";
  fremd.SaveToFile();
  const Lauf l = Starte({"--auswertung", "7aBrüche.erg", "--aufgabendatei", "fremd.auf"});
  EXPECT_EQ(l.rc, kExitFehler);
  EXPECT_EQ(l.err, "Fehler: \"fremd.auf\" ist keine Aufgaben-Datei von Lernquelle.\n");
}

TEST_F(ExportTest, HelpNamesTheNewOptions) {
  // --help wins even after --export with a name it never checks, and exits with kExitOk.
  for (const auto& args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"--export", "x", "--help"}}) {
    const Lauf l = Starte(args);
    EXPECT_EQ(l.rc, kExitOk);
    EXPECT_NE(l.out.find("LernquelleEinrichten --zeigen"), std::string::npos);
    EXPECT_NE(l.out.find("LernquelleEinrichten --export DATEI.erg (--xlsx | --xls | --csv) ZIEL"), std::string::npos);
    EXPECT_NE(l.out.find("LernquelleEinrichten --auswertung DATEI.erg"), std::string::npos);
  }
}

}  // namespace
}  // namespace lq::tools
