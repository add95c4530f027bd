// One exercise through the window-free units: names file "7a", task file
// "Bruch" with "#5 [2..9]*[2..9]", 30 s per task; a student's run is written,
// and the next program start sees the result for re-admission.
#include <gtest/gtest.h>

#include <regex>

#include "calc/CalcExpress.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Settings.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/NamesFile.h"
#include "student/Results.h"
#include "student/TaskList.h"
#include "tests/support/TempDir.h"

using namespace lq;

namespace {

TEST(Exercise, SevenABruchFromStartToResultsRow) {
  platform::FakePlatform fake;
  test::TempDir dir;
  Einstellungen e;
  e.NamenDatei = "7a";
  e.AufgabenName = "Bruch";
  e.ZeitProAufgabe = 30;
  e.EinDurchgang = true;
  ASSERT_EQ(e.ErgebnisDateiName(), "7aBruch.erg");

  {
    TCryptStringGrid auf;
    taskfile::ConfigureGrid(auf);
    auf.Filename = e.AufgabenDateiName();
    auf.SetCell(0, 0, taskfile::kHeader);
    auf.SetCell(0, 1, "#5 [2..9]*[2..9]");
    taskfile::WriteOptions(auf, taskfile::Options{});
    auf.SaveToFile();
  }
  test::TempDir::Write("7a.txt", "Klasse 7a\r\nAnna\r\nBen\r\nCem\r\n");

  // Start-up of the first program.
  TCalcExpress calc;
  TCryptStringGrid aufgaben, ergebnisse;
  TaskList list;
  ASSERT_TRUE(CheckTaskFileExists(e.AufgabenDateiName(), fake.dialogs));
  ASSERT_TRUE(LoadTaskList(e.AufgabenDateiName(), aufgaben, calc, list, fake.dialogs));
  EXPECT_TRUE(list.flags.Zufallsreihenfolge);
  EXPECT_TRUE(list.flags.Rechenaufgaben);
  EXPECT_FALSE(list.flags.NegativErlaubt);
  ASSERT_EQ(list.AufgabenAnzahl(), 5);
  const std::regex product(R"([2-9]\*[2-9])");
  for (const auto& t : list.Aufgaben) EXPECT_TRUE(std::regex_match(t, product)) << t;
  bool neu = false;
  ASSERT_TRUE(LoadResultsAtStartup(ergebnisse, e.ErgebnisDateiName(), neu, fake.dialogs));
  EXPECT_TRUE(neu);
  NamesFile names;
  ASSERT_TRUE(ReadNamesFile(e.NamenDateiName(), ergebnisse, neu, e.ErgebnisDateiName(), names, fake.dialogs));
  EXPECT_EQ(names.Titel, "Klasse 7a");
  EXPECT_EQ(names.Namen, (std::vector<std::string>{"Anna", "Ben", "Cem"}));

  // Ben (row 2) starts at once: there is no results file yet.
  int SchuelerZeile = 2;
  bool GewinnspielModus = false;
  EXPECT_FALSE(NeedsReadmission(ergebnisse, SchuelerZeile, e.EinDurchgang, neu));

  // The run: the first task right at once after 7.3 s, the fourth after
  // 0.2 s, the third after a wrong answer, two tasks timed out.
  ResultsInput in;
  in.ErgebnisDateiName = e.ErgebnisDateiName();
  in.SchuelerName = "Ben";
  in.Namen = names.Namen;
  in.Spaltenkoepfe = list.Spaltenkoepfe;
  in.AufgabenPunkte = {e.ZeitProAufgabe - RoundHalfEven(7.3L), 0, 12, e.ZeitProAufgabe - RoundHalfEven(0.2L), 0};
  in.Gesamtpunkte = 23 + 12 + 30;
  in.AufAnhiebRichtig = 2;
  const WriteReport rep = WriteResults(ergebnisse, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock);
  EXPECT_EQ(rep.status, WriteStatus::Saved);
  EXPECT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
  EXPECT_EQ(AufAnhiebProzent(in.AufAnhiebRichtig, list.AufgabenAnzahl()), 40);

  TCryptStringGrid f;
  resultsfile::ConfigureGrid(f);
  f.Filename = "7aBruch.erg";
  f.LoadFromFile();
  auto row = [&](int r, int n) {
    std::vector<std::string> v;
    for (int c = 0; c < n; ++c) v.push_back(f.Cell(c, r));
    return v;
  };
  EXPECT_EQ(row(0, 9), (std::vector<std::string>{"Name", "aR", "Pkte", "1", "1", "1", "1", "1", ""}));
  EXPECT_EQ(row(1, 4), (std::vector<std::string>{"Anna", "-", "-", ""}));
  EXPECT_EQ(row(2, 9), (std::vector<std::string>{"Ben", "2", "00065", "23", "0", "12", "30", "0", ""}));
  EXPECT_EQ(row(3, 4), (std::vector<std::string>{"Cem", "-", "-", ""}));

  // The next program start: the lists agree, Ben needs the teacher password,
  // Anna does not.
  TCryptStringGrid ergebnisse2;
  ASSERT_TRUE(LoadResultsAtStartup(ergebnisse2, e.ErgebnisDateiName(), neu, fake.dialogs));
  EXPECT_FALSE(neu);
  ASSERT_TRUE(ReadNamesFile(e.NamenDateiName(), ergebnisse2, neu, e.ErgebnisDateiName(), names, fake.dialogs));
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_TRUE(NeedsReadmission(ergebnisse2, 2, true, neu));
  EXPECT_FALSE(NeedsReadmission(ergebnisse2, 1, true, neu));
  EXPECT_FALSE(NeedsReadmission(ergebnisse2, 2, false, neu));
}

}  // namespace
