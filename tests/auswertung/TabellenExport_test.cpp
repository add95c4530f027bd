// The .xlsx and .csv exports, read back the way a spreadsheet program reads
// them: openpyxl for the workbook, Python's csv module for the CSV file.
#include "teacher/TabellenExport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <filesystem>

#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/Text.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

using test::TempDir;

// What the reader script makes of a file (see tabelle_lesen.py). Debian's
// own Python, which has the python3-openpyxl package, even where another
// python3 comes first on the path.
QJsonObject Zuruecklesen(const std::string& datei) {
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  // The script path comes from the LQ_TABELLE_LESEN macro pasted in as a string literal, and both
  // it and the file name are wrapped in single quotes so that blanks in either survive the shell.
  const std::string cmd = python + " '" LQ_TABELLE_LESEN "' '" + datei + "'";
  // When no process can be started, the helper returns an empty object, so later lookups yield
  // empty arrays and the comparisons fail instead of crashing.
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string json;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) json.append(buf, n);
  // pclose yields the child's wait status, so any non-zero value marks a script that failed; the
  // failure is recorded, but whatever was printed is still parsed.
  const int rc = ::pclose(p);
  EXPECT_EQ(rc, 0) << cmd;
  // Invalid JSON or a top-level array gives an empty object, which the next check reports.
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  EXPECT_FALSE(o.isEmpty()) << cmd;
  return o;
}

// Rows of sheet `blatt`, empty when the file could not be read.
QJsonArray Blatt(const QJsonObject& mappe, int blatt) {
  // Out-of-range indexes and missing keys turn into empty values along the chain, so a short or
  // unreadable workbook gives an empty row list rather than an exception.
  return mappe["sheets"].toArray().at(blatt).toObject()["rows"].toArray();
}

// A cell as the script reports it: "n:212", "s:Anna", "" for an empty cell.
std::string Zelle(const QJsonValue& v) {
  if (v.isNull()) return "";
  const QJsonArray a = v.toArray();
  // Non-empty cells arrive as a two-element array: the type tag, then the value.
  const QString typ = a[0].toString();
  // Numbers are printed with at most 12 significant digits in 'g' form, so 212.0 becomes "n:212"
  // and 0.28 becomes "n:0.28", hiding float round-off from the comparisons.
  if (typ == "n") return "n:" + QString::number(a[1].toDouble(), 'g', 12).toStdString();
  return typ.toStdString() + ":" + a[1].toString().toStdString();
}

// Turns sheet rows into string vectors so whole tables compare with one EXPECT_EQ; plain string
// entries, as the CSV reader gives them, are kept as they are, and typed cells go through Zelle.
std::vector<std::vector<std::string>> Zeilen(const QJsonArray& rows) {
  std::vector<std::vector<std::string>> out;
  for (const auto& r : rows) {
    std::vector<std::string> z;
    for (const auto& c : r.toArray()) z.push_back(c.isString() ? c.toString().toStdString() : Zelle(c));
    out.push_back(z);
  }
  return out;
}

// Header "Name aR Pkte 1 2 2"; row 3 unused, row 5 a name that looks like a
// formula, row 6 a name a CSV file must quote.
TCryptStringGrid Beispiel() {
  TCryptStringGrid g;
  resultsfile::ConfigureTable(g);
  // Row 0 is the header, row 2 has only three cells and row 3 none, so the exporters must pad
  // short rows and skip empty ones.
  const std::vector<std::vector<std::string>> zeilen = {
      {"Name", "aR", "Pkte", "1", "2", "2"},
      {"Jörg Müßig-Ärger", "2", "00212", "100", "12", "100"},
      {"Anna", "-", "-"},
      {},
      {"Zoë €uro", "0", "00000", "0", "0", "0"},
      {"=1+1", "1", "00005", "5", "0", "0"},
      {"Ben \"B;C\"", "1", "00007", "7", "0", "0"},
  };
  // Each cell goes to column c, row r; cells past the end of a short row stay unset.
  for (size_t r = 0; r < zeilen.size(); ++r)
    for (size_t c = 0; c < zeilen[r].size(); ++c)
      g.SetCell(static_cast<int>(c), static_cast<int>(r), W(zeilen[r][c]));
  return g;
}

TEST(TabellenExport, XlsxHoldsNumbersTextsFrozenPanesAndBothSheets) {
  TempDir dir;
  const TCryptStringGrid g = Beispiel();
  // The table as sorted on screen: Zoë, Anna, Jörg, then the rest; the
  // unused row 3 is left out.
  ASSERT_TRUE(WriteXlsx(g, "7aBruch.xlsx", {4, 2, 1, 5, 3, 6}));
  const QJsonObject mappe = Zuruecklesen("7aBruch.xlsx");
  const QJsonArray blaetter = mappe["sheets"].toArray();
  // Exactly two sheets: the results, then the evaluation.
  ASSERT_EQ(blaetter.size(), 2);

  const QJsonObject erg = blaetter[0].toObject();
  EXPECT_EQ(erg["name"].toString(), "Ergebnisse");
  EXPECT_EQ(erg["frozen"].toString(), "B2");  // header row and name column
  using Z = std::vector<std::string>;
  // "00212" comes back as the number 212, so the points column is written numerically, while "-",
  // the names and the formula-like "=1+1" stay text cells.
  const std::vector<Z> erwartet = {
      {"s:Name", "s:aR", "s:Pkte", "s:1", "s:2", "s:2"},
      {"s:Zoë €uro", "n:0", "n:0", "n:0", "n:0", "n:0"},
      {"s:Anna", "s:-", "s:-", "", "", ""},
      {"s:Jörg Müßig-Ärger", "n:2", "n:212", "n:100", "n:12", "n:100"},
      {"s:=1+1", "n:1", "n:5", "n:5", "n:0", "n:0"},
      {"s:Ben \"B;C\"", "n:1", "n:7", "n:7", "n:0", "n:0"},
  };
  EXPECT_EQ(Zeilen(erg["rows"].toArray()), erwartet);
  for (const auto& fett : erg["bold_header"].toArray()) EXPECT_TRUE(fett.toBool());
  const QJsonObject breite = erg["widths"].toObject();
  // Widths are checked against bounds rather than exact values.
  EXPECT_GE(breite["A"].toDouble(), 18);  // the longest name fits
  EXPECT_LE(breite["D"].toDouble(), 8);
  EXPECT_GE(breite["D"].toDouble(), 4);

  const QJsonObject ausw = blaetter[1].toObject();
  EXPECT_EQ(ausw["name"].toString(), "Auswertung");
  // The evaluation sheet freezes only its header row.
  EXPECT_EQ(ausw["frozen"].toString(), "A2");
  const auto zeilen = Zeilen(ausw["rows"].toArray());
  ASSERT_GE(zeilen.size(), 4u);
  EXPECT_EQ(zeilen[0], (Z{"s:Nr.", "s:Zeile", "s:Aufgabe", "s:mit Punkten", "s:bearbeitet", "s:Durchschnitt",
                          "s:Anteil am Maximum", "s:schwer"}));
  // Task 1: 100, 0, 5, 7 from four students with a result; the best task
  // score (100) is 100 %.
  EXPECT_EQ(zeilen[1], (Z{"n:1", "n:1", "s:Zeile 1", "n:3", "n:4", "n:28", "n:0.28", ""}));
  // Task 2 had 12, 0, 0, 0, so one student has points and the average is 12/4 = 3, which is 0.03
  // of the maximum of 100 and is marked "ja"; task 3 had 100, 0, 0, 0, giving 25 and 0.25.
  EXPECT_EQ(zeilen[2], (Z{"n:2", "n:2", "s:Zeile 2", "n:1", "n:4", "n:3", "n:0.03", "s:ja"}));
  EXPECT_EQ(zeilen[3], (Z{"n:3", "n:2", "s:Zeile 2", "n:1", "n:4", "n:25", "n:0.25", ""}));
  const QJsonArray formate = ausw["formats"].toArray()[1].toArray();
  // Formats of data row 1: the average has one decimal, and the share is shown as a whole percent.
  EXPECT_EQ(formate[5].toString(), "0.0");
  EXPECT_EQ(formate[6].toString(), "0%");
  bool klasse = false, verteilung = false;
  // Looks for the class summary row and the score-distribution bucket; only Jörg's 212 points fall
  // into the "200–212" bucket, whose label uses an en dash.
  for (const auto& z : zeilen) {
    if (z.size() > 3 && z[2] == "s:Schüler mit Ergebnis") klasse = z[3] == "n:4";
    if (z.size() > 3 && z[2] == "s:200–212") verteilung = z[3] == "n:1";
  }
  EXPECT_TRUE(klasse);
  EXPECT_TRUE(verteilung);
}

TEST(TabellenExport, XlsxWithoutOrderKeepsTheGridOrderAndFigures) {
  TempDir dir;
  TCryptStringGrid g = Beispiel();
  g.Sort(resultsfile::kColPunkte, false);  // the teacher's "Punkten" button
  // The evaluation is computed first and its first task text is then changed, so the expected text
  // in the output proves WriteXlsx uses the Auswertung it is given instead of recomputing one.
  Auswertung a = Auswerten(g);
  a.aufgaben[0].text = W("7·8 (geändert)");
  // An empty order keeps the grid's own row order, here the one left by the sort: 212, 7, 5, 0,
  // then Anna's "-".
  ASSERT_TRUE(WriteXlsx(g, "p.xlsx", {}, a));
  const QJsonObject mappe = Zuruecklesen("p.xlsx");
  const auto zeilen = Zeilen(Blatt(mappe, 0));
  std::vector<std::string> namen;
  for (const auto& z : zeilen) namen.push_back(z[0]);
  EXPECT_EQ(namen, (std::vector<std::string>{"s:Name", "s:Jörg Müßig-Ärger", "s:Ben \"B;C\"", "s:=1+1",
                                             "s:Zoë €uro", "s:Anna"}));
  const auto auswertung = Zeilen(Blatt(mappe, 1));
  ASSERT_GE(auswertung.size(), 2u);
  EXPECT_EQ(auswertung[1][2], "s:7·8 (geändert)");
}

TEST(TabellenExport, OverlongCellIsCutNotFatal) {
  TempDir dir;
  TCryptStringGrid g = Beispiel();
  g.SetCell(0, 2, std::string(40000, '\xE4'));  // "ä" x 40000 from a damaged file
  ASSERT_TRUE(WriteXlsx(g, "lang.xlsx"));
  const auto zeilen = Zeilen(Blatt(Zuruecklesen("lang.xlsx"), 0));
  ASSERT_GE(zeilen.size(), 3u);
  const std::string name = zeilen[2][0];
  EXPECT_EQ(name.substr(0, 4), "s:ä");
  // The 2 subtracted is the "s:" prefix; the length is in UTF-8 bytes, and each "ä" takes 2, so a
  // cut that keeps whole characters under 32767 lands on 32766.
  EXPECT_LE(name.size() - 2, 32767u);
  EXPECT_GE(name.size() - 2, 32766u);
}

TEST(TabellenExport, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  const TCryptStringGrid g = Beispiel();
  struct Ziel {
    const char* datei;
    std::function<void()> vorbereiten;
    // A test case: the target name, a step that prepares the obstacle, and the content expected to
    // survive.
    const char* bleibt;  // content that must survive, or nullptr
  };
  const Ziel ziele[] = {
      {"schreibgeschuetzt.xlsx",
       [] {
         // An old read-only file: the write must fail and leave its content untouched.
         TempDir::Write("schreibgeschuetzt.xlsx", "alte Datei");
         ::chmod("schreibgeschuetzt.xlsx", 0444);
       },
       "alte Datei"},
      {"ordner.xlsx", [] { std::filesystem::create_directory("ordner.xlsx"); }, nullptr},
      {"fehlt/x.xlsx", [] {}, nullptr},
  };
  for (const auto& z : ziele) {
    SCOPED_TRACE(z.datei);
    z.vorbereiten();
    // Pass 0 writes the .xlsx and pass 1 the .csv; both must throw EInOutError with the same
    // message.
    for (int art = 0; art < 2; ++art) {
      try {
        if (art == 0) WriteXlsx(g, z.datei);
        else WriteCsv(g, z.datei);
        // Reached only when the write did not throw.
        ADD_FAILURE() << "no error";
      } catch (const EInOutError& e) {
        // The message is converted from CP1252 to UTF-8 before it is compared.
        EXPECT_EQ(Cp1252ToUtf8(e.what()), std::string("Datei ") + z.datei + " kann nicht erstellt werden");
      }
    }
    if (z.bleibt) {
      EXPECT_EQ(TempDir::Read(z.datei), z.bleibt);
    }
  }
  // No partial output may land in the directory, and the missing parent must not be created.
  EXPECT_TRUE(std::filesystem::is_directory("ordner.xlsx"));
  EXPECT_TRUE(std::filesystem::is_empty("ordner.xlsx"));
  EXPECT_FALSE(std::filesystem::exists("fehlt"));
  // Nothing of the attempts is left beside the files.
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_TRUE(e.path().filename() == "schreibgeschuetzt.xlsx" || e.path().filename() == "ordner.xlsx")
        << e.path();
}

TEST(TabellenExport, CsvOpensInGermanSpreadsheets) {
  TempDir dir;
  const TCryptStringGrid g = Beispiel();
  // Row indexes are given in output order; the header row comes first even though 0 is not listed.
  const std::string csv = BuildCsv(g, {1, 2, 5, 6, 4});
  // The UTF-8 byte order mark lets spreadsheet programs detect the encoding.
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  // From offset 3, a length of find('\n') - 2 reaches just past the '\n', so the whole header line
  // including CRLF is compared, with semicolons as separators.
  EXPECT_EQ(csv.substr(3, csv.find('\n') - 2), "Name;aR;Pkte;1;2;2\r\n");
  ASSERT_TRUE(WriteCsv(g, "7aBruch.csv", {1, 2, 5, 6, 4}));
  // WriteCsv must store exactly the bytes BuildCsv returns.
  EXPECT_EQ(TempDir::Read("7aBruch.csv"), csv);

  const QJsonObject gelesen = Zuruecklesen("7aBruch.csv");
  EXPECT_TRUE(gelesen["bom"].toBool());
  EXPECT_TRUE(gelesen["crlf"].toBool());
  using Z = std::vector<std::string>;
  // Leading zeros are gone, "=1+1" gains an apostrophe, the quoted field with ';' and '"' reads
  // back intact, and Anna's short row is padded to six fields.
  EXPECT_EQ(Zeilen(gelesen["rows"].toArray()), (std::vector<Z>{
                                                    {"Name", "aR", "Pkte", "1", "2", "2"},
                                                    {"Jörg Müßig-Ärger", "2", "212", "100", "12", "100"},
                                                    {"Anna", "-", "-", "", "", ""},
                                                    {"'=1+1", "1", "5", "5", "0", "0"},
                                                    {"Ben \"B;C\"", "1", "7", "7", "0", "0"},
                                                    {"Zoë €uro", "0", "0", "0", "0", "0"},
                                                }));
}

TEST(TabellenExport, CsvGuardsEveryFormulaStart) {
  TCryptStringGrid g;
  resultsfile::ConfigureTable(g);
  // Pairs of a name and the expected first field: a leading '=', '+', '@' or '-' gets an
  // apostrophe, and the HYPERLINK case is additionally quoted with its inner quotes doubled; a
  // lone "-" and an inner hyphen stay as they are.
  const std::pair<const char*, const char*> faelle[] = {
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+49", "'+49"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"-Max", "'-Max"},
      {"-", "-"},
      {"Max-Paul", "Max-Paul"},
  };
  int r = 1;
  // Names go into column 0 of rows 1 to 6; the header row stays empty.
  for (const auto& [name, _] : faelle) g.SetCell(0, r++, name);
  const std::string csv = BuildCsv(g);
  r = 0;
  // Skips the header line.
  size_t pos = csv.find("\r\n") + 2;
  for (const auto& [name, erwartet] : faelle) {
    const size_t ende = csv.find("\r\n", pos);
    // With no other cells set, each row has the three minimum columns, so two empty fields follow
    // the name.
    EXPECT_EQ(csv.substr(pos, ende - pos), std::string(erwartet) + ";;") << name;
    pos = ende + 2;
  }
}

TEST(TabellenExport, RangeFollowsTheOrderAndTheUsedColumns) {
  TCryptStringGrid g;
  resultsfile::ConfigureTable(g);
  g.SetCell(0, 0, "Name");
  g.SetCell(3, 0, "1");
  g.SetCell(0, 1, "Anna");
  g.SetCell(0, 2, "Ben");
  // A stray cell in column 7 widens the export to 8 columns.
  g.SetCell(7, 2, "9");  // left over from a longer task list
  g.SetCell(0, 100, "Zoe");
  // The duplicate 2, the out-of-range 500 and -1, and the empty row 3 are dropped, while the other
  // rows keep the given order.
  ExportBereich b = ExportUmfang(g, {0, 2, 2, 500, -1, 100, 1, 3});
  EXPECT_EQ(b.zeilen, (std::vector<int>{0, 2, 100, 1}));
  EXPECT_EQ(b.spalten, 8);
  // With no order, used rows follow in grid order and the empty rows 3 to 99 are skipped.
  b = ExportUmfang(g, {});
  EXPECT_EQ(b.zeilen, (std::vector<int>{0, 1, 2, 100}));

  TCryptStringGrid leer;
  resultsfile::ConfigureTable(leer);
  // An empty grid still exports its header row and the three fixed columns.
  b = ExportUmfang(leer, {});
  EXPECT_EQ(b.zeilen, (std::vector<int>{0}));
  EXPECT_EQ(b.spalten, 3);  // Name, aR, Pkte at least
}

}  // namespace
}  // namespace lq
