// Per-task figures of small results tables, computed by hand.
#include "teacher/Auswertung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Text.h"

namespace lq {
namespace {

using Zeile = std::vector<std::string>;

// A results grid as the student program writes it: header "Name", "aR",
// "Pkte", then the task-file rows; the student rows from row 1 on.
TCryptStringGrid Tabelle(const std::vector<std::string>& koepfe, const std::vector<Zeile>& schueler) {
  // Builds the grid like the student program does. The first three header cells come from the
  // standard header, and the task headers fill columns 3 onward. Students are placed from row 1,
  // and a short row leaves its remaining cells empty.
  TCryptStringGrid g;
  resultsfile::ConfigureTable(g);
  const auto kopf = resultsfile::InitialHeaderRow();
  for (int c = 0; c < 3; ++c) g.SetCell(c, 0, kopf[c]);
  for (size_t j = 0; j < koepfe.size(); ++j) g.SetCell(3 + static_cast<int>(j), 0, koepfe[j]);
  for (size_t r = 0; r < schueler.size(); ++r)
    for (size_t c = 0; c < schueler[r].size(); ++c)
      g.SetCell(static_cast<int>(c), 1 + static_cast<int>(r), schueler[r][c]);
  return g;
}

// Task file with its header in row 0 and one line per row from row 1. Option type 1 marks a
// text-list file, 0 an arithmetic one.
TCryptStringGrid AufgabenDatei(const std::vector<std::string>& zeilen, bool text = false) {
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.SetCell(0, 0, taskfile::kHeader);
  for (size_t i = 0; i < zeilen.size(); ++i) g.SetCell(0, 1 + static_cast<int>(i), zeilen[i]);
  taskfile::Options o;
  o.type = text ? 1 : 0;
  taskfile::WriteOptions(g, o);
  return g;
}

struct Erwartet {
  int bearbeitet, mitPunkten;
  double durchschnitt, anteil;
  bool schwer;
};

struct Fall {
  const char* name;
  std::vector<std::string> koepfe;
  std::vector<Zeile> schueler;
  int maxPunkte;
  std::vector<Erwartet> aufgaben;
  int mit, ohne;
  double schnitt, aufAnhieb;
  std::vector<PunkteBereich> verteilung;
};

// Worked case 3: Anna scores 10, 5, 0 (15 points, 2 right at first try) and Cem 0, 8, 0 (8 points,
// 1). Ben's dash row counts as a student without a result, while the empty row and the nameless
// row are ignored. Task 1 averages (10+0)/2 = 5, and 5/10 = 0.5, where 10 is the best task score.
// The class averages are (15+8)/2 = 11.5 and (2+1)/2 = 1.5. Case 4's task averages are 25/3, 16/3,
// 32/3 and 20/3, with a mean of 7.75.
const Fall kFaelle[] = {
    {"niemand fertig",
     {"1", "2", "3"},
     {{"Anna", "-", "-"}, {"Ben", "-", "-"}},
     30,
     {{0, 0, 0, 0, false}, {0, 0, 0, 0, false}, {0, 0, 0, 0, false}},
     0, 2, 0, 0, {}},
    {"alle volle Punkte",
     {"1", "2", "3"},
     {{"Anna", "3", "00030", "10", "10", "10"}, {"Ben", "3", "00030", "10", "10", "10"}},
     10,
     {{2, 2, 10, 1, false}, {2, 2, 10, 1, false}, {2, 2, 10, 1, false}},
     2, 0, 30, 3,
     // Up to 3 x 10 points: width 5, the full score alone in the last range.
     {{0, 4, 0}, {5, 9, 0}, {10, 14, 0}, {15, 19, 0}, {20, 24, 0}, {25, 29, 0}, {30, 30, 2}}},
    {"Strich-Zeilen, leere Zeilen, Reste ohne Namen",
     {"1", "2", "3"},
     {{"Anna", "2", "00015", "10", "5", "0"},
      {"Ben", "-", "-"},
      {},
      {"Cem", "1", "00008", "0", "8", "0"},
      {"", "3", "00099", "30", "30", "30"}},
     0,
     // Without a given maximum the best task score (10) is 100 %.
     {{2, 1, 5, 0.5, false}, {2, 2, 6.5, 0.65, false}, {2, 0, 0, 0, true}},
     2, 1, 11.5, 1.5,
     {{0, 1, 0}, {2, 3, 0}, {4, 5, 0}, {6, 7, 0}, {8, 9, 1}, {10, 11, 0}, {12, 13, 0}, {14, 15, 1}}},
    {"Spalten in beliebiger Reihenfolge, eine Zeile mehrfach",
     {"5", "2", "5", "9"},
     {{"Dörte", "2", "00032", "20", "0", "12", "0"}, {"Emil", "1", "00026", "0", "6", "20", "0"},
      {"Frieda", "3", "00035", "5", "10", "0", "20"}},
     20,
     // Lowest average 5.3 lies below the mean 7.75: the one hard task.
     {{3, 2, 25.0 / 3, 25.0 / 60, false},
      {3, 2, 16.0 / 3, 16.0 / 60, true},
      {3, 2, 32.0 / 3, 32.0 / 60, false},
      {3, 1, 20.0 / 3, 20.0 / 60, false}},
     3, 0, 31, 2,
     // 4 x 20 = 80 reachable: width 10.
     {{0, 9, 0}, {10, 19, 0}, {20, 29, 1}, {30, 39, 2}, {40, 49, 0}, {50, 59, 0}, {60, 69, 0}, {70, 79, 0},
      {80, 80, 0}}},
    {"ältere kürzere Zeile: leere Zellen zählen nicht",
     {"1", "2"},
     {{"Gül", "1", "00009", "9"}, {"Hans", "2", "00017", "9", "8"}},
     10,
     {{2, 2, 9, 0.9, false}, {1, 1, 8, 0.8, true}},
     2, 0, 13, 1.5,
     // 2 x 10 = 20 reachable: width 5.
     {{0, 4, 0}, {5, 9, 1}, {10, 14, 0}, {15, 19, 1}, {20, 20, 0}}},
};

TEST(Auswertung, HandComputedTables) {
  for (const Fall& f : kFaelle) {
    SCOPED_TRACE(f.name);
    std::vector<Zeile> schueler;
    for (const auto& z : f.schueler) {
      Zeile w;
      for (const auto& c : z) w.push_back(W(c));
      schueler.push_back(w);
    }
    AuswertungsVorgaben v;
    v.maxPunkteProAufgabe = f.maxPunkte;
    const Auswertung a = Auswerten(Tabelle(f.koepfe, schueler), v);
    ASSERT_EQ(a.aufgaben.size(), f.aufgaben.size());
    for (size_t j = 0; j < f.aufgaben.size(); ++j) {
      SCOPED_TRACE("Aufgabe " + std::to_string(j + 1));
      const auto& t = a.aufgaben[j];
      // Without a task file, a column's row comes from its header, and its text is "Zeile"
      // followed by that header.
      EXPECT_EQ(t.spalte, 3 + static_cast<int>(j));
      EXPECT_EQ(t.nummer, static_cast<int>(j) + 1);
      EXPECT_EQ(t.zeile, std::stoi(f.koepfe[j]));
      EXPECT_EQ(t.text, "Zeile " + f.koepfe[j]);
      EXPECT_EQ(t.bearbeitet, f.aufgaben[j].bearbeitet);
      EXPECT_EQ(t.mitPunkten, f.aufgaben[j].mitPunkten);
      EXPECT_NEAR(t.durchschnitt, f.aufgaben[j].durchschnitt, 1e-9);
      EXPECT_NEAR(t.anteilMaximum, f.aufgaben[j].anteil, 1e-9);
      EXPECT_EQ(t.schwer, f.aufgaben[j].schwer);
    }
    EXPECT_EQ(a.schuelerMitErgebnis, f.mit);
    EXPECT_EQ(a.schuelerOhneErgebnis, f.ohne);
    EXPECT_NEAR(a.durchschnittGesamtpunkte, f.schnitt, 1e-9);
    EXPECT_NEAR(a.durchschnittAufAnhieb, f.aufAnhieb, 1e-9);
    ASSERT_EQ(a.verteilung.size(), f.verteilung.size());
    int summe = 0;
    for (size_t i = 0; i < f.verteilung.size(); ++i) {
      EXPECT_EQ(a.verteilung[i].von, f.verteilung[i].von) << i;
      EXPECT_EQ(a.verteilung[i].bis, f.verteilung[i].bis) << i;
      EXPECT_EQ(a.verteilung[i].anzahl, f.verteilung[i].anzahl) << i;
      summe += a.verteilung[i].anzahl;
    }
    // Every student with a result falls into exactly one range, so the counts add up to that
    // number of students.
    EXPECT_EQ(summe, f.mit);
  }
}

TEST(Auswertung, RowOrderDoesNotChangeTheFigures) {
  const Fall& f = kFaelle[2];
  std::vector<Zeile> schueler(f.schueler.begin(), f.schueler.end());
  // Twenty extra students make the order matter more. Shuffling with the fixed seed 7 repeats the
  // same orders on every run, and odd rounds also sort by total points.
  for (int i = 0; i < 20; ++i) schueler.push_back({"Name" + std::to_string(i), "1", "000" + std::to_string(10 + i),
                                                    std::to_string(i % 11), "3", std::to_string(i % 2)});
  const Auswertung vorher = Auswerten(Tabelle(f.koepfe, schueler));
  std::mt19937 rng(7);
  for (int runde = 0; runde < 5; ++runde) {
    std::shuffle(schueler.begin(), schueler.end(), rng);
    TCryptStringGrid g = Tabelle(f.koepfe, schueler);
    if (runde % 2) g.Sort(resultsfile::kColPunkte, false);  // as the teacher's "Punkten" button
    const Auswertung a = Auswerten(g);
    ASSERT_EQ(a.aufgaben.size(), vorher.aufgaben.size());
    for (size_t j = 0; j < a.aufgaben.size(); ++j) {
      EXPECT_EQ(a.aufgaben[j].summe, vorher.aufgaben[j].summe);
      EXPECT_EQ(a.aufgaben[j].mitPunkten, vorher.aufgaben[j].mitPunkten);
      EXPECT_EQ(a.aufgaben[j].schwer, vorher.aufgaben[j].schwer);
    }
    EXPECT_EQ(a.schuelerMitErgebnis, vorher.schuelerMitErgebnis);
    EXPECT_DOUBLE_EQ(a.durchschnittGesamtpunkte, vorher.durchschnittGesamtpunkte);
  }
}

// Hardest tasks: the lowest fifth by average, ties included, only below the
// mean of all task averages.
TEST(Auswertung, HardestTasksRule) {
  // Ten distinct scores: 10/5 = 2 hard tasks. Three tasks still give one. The three tied lowest
  // scores of 1 all count. Equal scores, or a single task, lie nowhere below the mean. An unworked
  // task is left out of the mean: 6 and 2 give 4, so only the task with 2 is hard.
  struct Regel {
    const char* name;
    std::vector<int> punkte;  // one student; a negative entry leaves the cell empty
    std::vector<bool> schwer;
  };
  const Regel faelle[] = {
      {"zehn verschiedene: die zwei schwächsten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {true, true, false, false, false, false, false, false, false, false}},
      {"Gleichstand an der Grenze zählt mit", {5, 1, 5, 1, 5, 5, 1, 5, 5, 5},
       {false, true, false, true, false, false, true, false, false, false}},
      {"alle gleich: keine", {4, 4, 4, 4}, {false, false, false, false}},
      {"eine Aufgabe: nie unter dem Mittel", {0}, {false}},
      {"drei Aufgaben: genau eine", {3, 0, 6}, {false, true, false}},
      {"unbearbeitete Aufgabe zählt nicht", {6, -1, 2}, {false, false, true}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    std::vector<std::string> koepfe;
    Zeile z = {"Anna", "0", "00000"};
    for (size_t j = 0; j < f.punkte.size(); ++j) {
      koepfe.push_back(std::to_string(j + 1));
      z.push_back(f.punkte[j] < 0 ? "" : std::to_string(f.punkte[j]));
    }
    const Auswertung a = Auswerten(Tabelle(koepfe, {z}));
    ASSERT_EQ(a.aufgaben.size(), f.schwer.size());
    for (size_t j = 0; j < f.schwer.size(); ++j) EXPECT_EQ(a.aufgaben[j].schwer, f.schwer[j]) << "Aufgabe " << j + 1;
  }
}

// Arithmetic lines lose a "#n " count and the spaces around it. A text-list line keeps the
// question before its first '=', trimmed, unless nothing stands before it. Empty and blank lines,
// "#0", "#5" without a space, and rows 0 and 101 give an empty text.
TEST(Auswertung, LabelsFromTheTaskFile) {
  struct Text {
    std::vector<std::string> zeilen;
    bool textListe;
    int zeile;
    std::string erwartet;  // UTF-8
  };
  const Text faelle[] = {
      {{"12:4+(3*5)"}, false, 1, "12:4+(3*5)"},
      {{"#5 [2..9]*[2..9]"}, false, 1, "[2..9]*[2..9]"},
      {{"#2  [1..10] + [1..10] "}, false, 1, "[1..10] + [1..10]"},
      {{"Hauptstadt von Österreich?=[Wien]"}, true, 1, "Hauptstadt von Österreich?"},
      {{"1 m = ? cm=[100]"}, true, 1, "1 m"},
      {{"=[ohne Frage]"}, true, 1, "=[ohne Frage]"},
      {{"#2 [1..5]"}, true, 1, "#2 [1..5]"},
      {{"a", "", "c"}, false, 2, ""},
      {{" "}, false, 1, ""},
      {{"#0 [1..3]"}, false, 1, ""},
      {{"#5[1..10]"}, false, 1, ""},
      {{"a"}, false, 0, ""},
      {{"a"}, false, 101, ""},
  };
  for (const auto& f : faelle) {
    std::vector<std::string> zeilen;
    for (const auto& z : f.zeilen) zeilen.push_back(W(z));
    EXPECT_EQ(Cp1252ToUtf8(AufgabenText(AufgabenDatei(zeilen, f.textListe), f.zeile)), f.erwartet)
        << f.zeilen[0] << " Zeile " << f.zeile;
  }
}

// Row 2 with "#3" yields three columns with header 2, and the empty row 3 yields none. In the
// changed file, row 2 yields only two tasks, so the file no longer fits. From that column on the
// texts stay "Zeile N", while row 1 still gets its text. The header "x" keeps its text, has row 0,
// and still sums Anna's 6.
TEST(Auswertung, TaskTextsOnlyWhereTheTaskFileStillFits) {
  const Zeile anna = {"Anna", "1", "00010", "1", "2", "3", "4", "5", "6"};
  // Row 1 fixed, row 2 an additional-task line of 3, row 4 a fixed task.
  const auto koepfe = std::vector<std::string>{"1", "2", "2", "2", "4", "x"};
  {
    SCOPED_TRACE("passende Aufgaben-Datei");
    const auto auf = AufgabenDatei({W("7·8"), "#3 [1..9]+[1..9]", "", "100:4"});
    AuswertungsVorgaben v;
    v.aufgabenDatei = &auf;
    const Auswertung a = Auswerten(Tabelle({"1", "2", "2", "2", "4"}, {anna}), v);
    EXPECT_TRUE(a.aufgabenDateiPasst);
    std::vector<std::string> texte;
    for (const auto& t : a.aufgaben) texte.push_back(Cp1252ToUtf8(t.text));
    EXPECT_EQ(texte, (std::vector<std::string>{"7·8", "[1..9]+[1..9]", "[1..9]+[1..9]", "[1..9]+[1..9]", "100:4"}));
    for (const auto& t : a.aufgaben) EXPECT_TRUE(t.textAusAufgabenDatei);
  }
  {
    SCOPED_TRACE("geänderte Aufgaben-Datei");
    // Row 2 now gives 2 tasks instead of 3, row 4 is empty: those columns
    // keep their row numbers; a header that is no row number stays as it is.
    const auto auf = AufgabenDatei({"1+1", "#2 [1..9]+[1..9]"});
    AuswertungsVorgaben v;
    v.aufgabenDatei = &auf;
    const Auswertung a = Auswerten(Tabelle(koepfe, {anna}), v);
    EXPECT_FALSE(a.aufgabenDateiPasst);
    std::vector<std::string> texte;
    for (const auto& t : a.aufgaben) texte.push_back(t.text);
    EXPECT_EQ(texte, (std::vector<std::string>{"1+1", "Zeile 2", "Zeile 2", "Zeile 2", "Zeile 4", "x"}));
    EXPECT_EQ(a.aufgaben[5].zeile, 0);
    EXPECT_EQ(a.aufgaben[5].summe, 6);
  }
  {
    SCOPED_TRACE("ohne Aufgaben-Datei");
    const Auswertung a = Auswerten(Tabelle(koepfe, {anna}));
    EXPECT_FALSE(a.aufgabenDateiPasst);
    EXPECT_EQ(a.aufgaben[0].text, "Zeile 1");
    EXPECT_FALSE(a.aufgaben[0].textAusAufgabenDatei);
  }
}

// Accepted cells: an optional leading minus, digits with leading zeros, and values up to
// 2147483647. Refused cells: empty cells, a lone or doubled minus, spaces, a plus sign, a comma,
// other characters, and values past that limit. A refused cell leaves the output at -99.
TEST(Auswertung, CellsThatAreNumbers) {
  const std::pair<std::string, long long> zahlen[] = {
      {"00212", 212}, {"0", 0}, {"7", 7}, {"-0005", -5}, {"123456", 123456}, {"2147483647", 2147483647}};
  for (const auto& [t, v] : zahlen) {
    long long w = -99;
    EXPECT_TRUE(ZahlAusZelle(t, w)) << t;
    EXPECT_EQ(w, v) << t;
  }
  for (const char* t : {"", "-", "--1", " 12", "12 ", "12a", "1,5", "$10", "+3", "2147483648", "99999999999999999999"}) {
    long long w = -99;
    EXPECT_FALSE(ZahlAusZelle(t, w)) << t;
    EXPECT_EQ(w, -99);
  }
}

// Worked cases. Totals 7 and 3 with nothing reachable known give width 1 and ranges 0 to 7. A
// 30-point maximum with 20 tasks gives 600: width 100, with 600 alone at the end. Totals -5 and 6
// give width 2, with the lower end rounded down to -6. Totals -5 and 14 give width 5 from -5, four
// ranges.
TEST(Auswertung, DistributionRanges) {
  struct Vert {
    std::vector<std::string> summen;
    int maxPunkte, aufgaben;
    std::vector<PunkteBereich> erwartet;
  };
  const Vert faelle[] = {
      // All totals 0 and nothing known: one range "0".
      {{"00000", "00000"}, 0, 1, {{0, 0, 2}}},
      // Up to 7: width 1, eight ranges.
      {{"00007", "00003"}, 0, 1, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 1}, {4, 4, 0}, {5, 5, 0}, {6, 6, 0}, {7, 7, 1}}},
      // 30 s x 20 tasks = 600: width 100, the full score alone at the end.
      {{"00599", "00100", "00099"},
       30,
       20,
       {{0, 99, 1}, {100, 199, 1}, {200, 299, 0}, {300, 399, 0}, {400, 499, 0}, {500, 599, 1}, {600, 600, 0}}},
      // A negative total (a damaged or foreign file) gets its own range below 0.
      {{"-0005", "00006"}, 0, 1, {{-6, -5, 1}, {-4, -3, 0}, {-2, -1, 0}, {0, 1, 0}, {2, 3, 0}, {4, 5, 0}, {6, 6, 1}}},
      // Rounding the lower end down must not push past ten ranges.
      {{"-0005", "00014"},
       0,
       1,
       {{-5, -1, 1}, {0, 4, 0}, {5, 9, 0}, {10, 14, 1}}},
  };
  for (const auto& f : faelle) {
    std::vector<Zeile> schueler;
    // Each student has only one task cell, so the header count serves only, together with the
    // per-task maximum, to set the reachable total.
    for (size_t i = 0; i < f.summen.size(); ++i) schueler.push_back({"S" + std::to_string(i), "0", f.summen[i], "0"});
    std::vector<std::string> koepfe;
    for (int j = 0; j < f.aufgaben; ++j) koepfe.push_back(std::to_string(j + 1));
    AuswertungsVorgaben v;
    v.maxPunkteProAufgabe = f.maxPunkte;
    const Auswertung a = Auswerten(Tabelle(koepfe, schueler), v);
    ASSERT_EQ(a.verteilung.size(), f.erwartet.size()) << f.summen[0];
    for (size_t i = 0; i < f.erwartet.size(); ++i) {
      EXPECT_EQ(a.verteilung[i].von, f.erwartet[i].von) << f.summen[0] << " " << i;
      EXPECT_EQ(a.verteilung[i].bis, f.erwartet[i].bis) << f.summen[0] << " " << i;
      EXPECT_EQ(a.verteilung[i].anzahl, f.erwartet[i].anzahl) << f.summen[0] << " " << i;
    }
  }
}

// Uses case 3: a decimal comma, whole percentages, and "ja" for a hard task. Where nobody worked a
// task, dashes replace the figures.
TEST(Auswertung, TableRowsAndTextReport) {
  const Fall& f = kFaelle[2];
  const Auswertung a = Auswerten(Tabelle(f.koepfe, f.schueler));
  const auto rows = AufgabenTabelle(a);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (Zeile{"Nr.", "Zeile", "Aufgabe", "mit Punkten", "bearbeitet", "Durchschnitt",
                             "Anteil am Maximum", "schwer"}));
  EXPECT_EQ(rows[2], (Zeile{"2", "2", "Zeile 2", "2", "2", "6,5", "65 %", ""}));
  EXPECT_EQ(rows[3], (Zeile{"3", "3", "Zeile 3", "0", "2", "0,0", "0 %", "ja"}));
  const auto klasse = KlassenTabelle(a);
  EXPECT_EQ(klasse[0], (Zeile{W("Schüler mit Ergebnis"), "2"}));
  EXPECT_EQ(klasse[2], (Zeile{"Durchschnitt Gesamtpunkte", "11,5"}));
  EXPECT_EQ(Cp1252ToUtf8(BereichText({0, 49, 3})), "0–49");
  EXPECT_EQ(BereichText({50, 50, 3}), "50");

  // Nobody worked a task: dashes instead of figures.
  const Auswertung leer = Auswerten(Tabelle({"1"}, {{"Anna", "-", "-"}}));
  EXPECT_EQ(AufgabenTabelle(leer)[1], (Zeile{"1", "1", "Zeile 1", "0", "0", "-", "-", ""}));
  EXPECT_EQ(KlassenTabelle(leer)[2][1], "-");

  const std::string text = AuswertungAlsText(a, "7aBruch.erg");
  EXPECT_NE(text.find("Auswertung: 7aBruch.erg\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Nr.  Zeile  Aufgabe  mit Punkten  bearbeitet  Durchschnitt  Anteil am Maximum  schwer\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  3      3  Zeile 3            0           2           0,0                0 %  ja\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Schüler mit Ergebnis:                2\n"), std::string::npos) << text;
  // The range 14–15 holds one student and is drawn as a single '#'.
  EXPECT_NE(text.find("  14–15  1  #\n"), std::string::npos) << text;

  // A table without task columns still produces a report, which says so.
  EXPECT_NE(AuswertungAlsText(Auswerten(Tabelle({}, {})), "x").find("keine Aufgaben-Spalten"), std::string::npos);
}

TEST(Auswertung, GermanNumbers) {
  // 12.25 is exact in binary, so the half goes to the even digit 2.
  EXPECT_EQ(Komma1(12.25), "12,2");  // an exact half goes to the even digit, as printf does
  EXPECT_EQ(Komma1(6.5), "6,5");
  // A negative value that rounds to zero is written without a minus sign.
  EXPECT_EQ(Komma1(-0.01), "0,0");
  EXPECT_EQ(Prozent(0.654), "65 %");
  EXPECT_EQ(Prozent(1), "100 %");
}

}  // namespace
}  // namespace lq
