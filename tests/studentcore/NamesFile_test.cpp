// The names file: line ends, 100/101 names, the one mismatch message, and the
// re-admission check against the results file.
#include "student/NamesFile.h"

#include <gtest/gtest.h>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

using namespace lq;
using lq::platform::MsgKind;

namespace {

// Each of CR LF, LF alone and CR alone ends a line. A final line end adds no empty line, but a
// blank line before it does: "7a\r\nAnna\r\n\r\n" gives three lines, the last one empty. Empty
// input gives no lines, and blanks are kept as they stand.
TEST(SplitTextLines, LineEnds) {
  using V = std::vector<std::string>;
  const std::vector<std::pair<std::string, V>> cases = {
      {"", {}},
      {"7a", {"7a"}},
      {"7a\r\n", {"7a"}},
      {"7a\r\nAnna", {"7a", "Anna"}},
      {"7a\r\nAnna\r\n", {"7a", "Anna"}},
      {"7a\r\nAnna\r\n\r\n", {"7a", "Anna", ""}},
      {"7a\nAnna\nBen\n", {"7a", "Anna", "Ben"}},
      {"7a\rAnna\r", {"7a", "Anna"}},
      {"7a\r\nAnna\nBen\r\n \r\n", {"7a", "Anna", "Ben", " "}},
      {"\r\n\r\n", {"", ""}},
  };
  // The input bytes are streamed with a failure so the failing case can be told apart from the
  // others.
  for (const auto& [bytes, want] : cases) EXPECT_EQ(SplitTextLines(bytes), want) << bytes;
}

// Each test runs in its own temporary directory, with a results grid laid out by
// resultsfile::ConfigureGrid and the names read into `names`.
class NamesFileTest : public ::testing::Test {
 protected:
  // Handed over, never installed: nothing may reach the program-wide dialogs.
  struct { platform::ScriptedDialogs dialogs; } fake;
  test::TempDir dir;
  TCryptStringGrid results;
  NamesFile names;

  // The grid is configured before any test body, so SetCell on column 0, rows 1..100, lands in the
  // results-file layout.
  NamesFileTest() { resultsfile::ConfigureGrid(results); }

  // With ergebnisNeu true the results file counts as just created and no comparison with it is
  // made (see ComparisonCases); the default false compares.
  bool Read(bool ergebnisNeu = false) {
    return ReadNamesFile("7a.txt", results, ergebnisNeu, "7aBruch.erg", names, fake.dialogs);
  }
  // Builds a title line and then n names, each ending in CR LF; n = 2 gives "Klasse 7a
  // 2024/25\r\nName1\r\nName2\r\n".
  static std::string NameList(int n, const std::string& title = "Klasse 7a 2024/25") {
    std::string s = title + "\r\n";
    for (int i = 1; i <= n; ++i) s += "Name" + std::to_string(i) + "\r\n";
    return s;
  }
  // Writes "Name1".."Namen" into column 0, rows 1..n, matching NameList(n) row for row, so only
  // deliberate edits differ.
  void FillResults(int n) {
    for (int i = 1; i <= n; ++i) results.SetCell(0, i, "Name" + std::to_string(i));
  }
};

// No file is written, so Read returns false and shows exactly one error-kind message naming the
// file.
TEST_F(NamesFileTest, MissingFileStopsStartUp) {
  EXPECT_FALSE(Read());
  EXPECT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Error);
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Fataler Fehler: Namen-Datei \"7a.txt\" nicht gefunden!");
}

// A title without a line end is still taken as the title, and the name list stays empty without
// any message.
TEST_F(NamesFileTest, TitleLineOnlyGivesNoNames) {
  test::TempDir::Write("7a.txt", "Klasse 7a");
  EXPECT_TRUE(Read(true));
  EXPECT_EQ(names.Titel, "Klasse 7a");
  EXPECT_TRUE(names.Namen.empty());
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

// The limit is 100 names: 100 load quietly. At 101, Read returns false with one error, and the
// count stays 100, so the name past the limit is not kept.
TEST_F(NamesFileTest, OneHundredNamesLoadAndTheHundredFirstStops) {
  test::TempDir::Write("7a.txt", NameList(100));
  EXPECT_TRUE(Read(true));
  EXPECT_EQ(names.SchuelerAnzahl(), 100);
  EXPECT_EQ(names.Namen[99], "Name100");
  EXPECT_TRUE(fake.dialogs.messages.empty());

  test::TempDir::Write("7a.txt", NameList(101));
  EXPECT_FALSE(Read(true));
  EXPECT_EQ(names.SchuelerAnzahl(), 100);
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Error);
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Fataler Fehler: Zu viele Schüler in der Datei! (max. 100)");
}

// Nothing is trimmed or recoded: the title and the names keep their raw bytes and surrounding
// blanks, and the trailing blank line becomes an empty name.
TEST_F(NamesFileTest, BytesAndBlankLinesKeptAsTheyStand) {
  // Windows-1252 "Jörg", a name with blanks around it, LF-only line ends and
  // an empty line at the end.
  test::TempDir::Write("7a.txt", "Gruppe \xC4\n J\xF6rg \nAnna\n\n");
  EXPECT_TRUE(Read(true));
  EXPECT_EQ(names.Titel, "Gruppe \xC4");
  EXPECT_EQ(names.Namen, (std::vector<std::string>{" J\xF6rg ", "Anna", ""}));
}

// Rows 3 and 5 differ, but only one message appears and it names the first difference, number 3.
// Since "name3" counts as different, the comparison is case-sensitive. Read still succeeds.
TEST_F(NamesFileTest, FirstDifferenceReportedOnce) {
  test::TempDir::Write("7a.txt", NameList(6));
  FillResults(6);
  results.SetCell(0, 3, "name3");  // case matters
  results.SetCell(0, 5, "Other");
  EXPECT_TRUE(Read());
  EXPECT_EQ(names.SchuelerAnzahl(), 6);
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Error);
  EXPECT_EQ(fake.dialogs.LastUtf8(),
            "Die Namenslisten in \"7a.txt\" und \"7aBruch.erg\" stimmen nicht überein!\n\r"
            "(Erste Abweichung bei Name Nr. 3)\n\r"
            "Es wird die Namensliste aus der Namendatei verwendet!");
}

// The comparison runs over the names file's entries. Extra names in the results grid are ignored,
// a longer names file reports a mismatch, and a freshly created results file is not compared at
// all.
TEST_F(NamesFileTest, ComparisonCases) {
  struct Case {
    const char* name;
    int namesInFile;
    int namesInResults;
    bool ergebnisNeu;
    bool mismatch;
  };
  const std::vector<Case> cases = {
      {"same lists", 5, 5, false, false},
      {"results list longer: not compared", 3, 8, false, false},
      {"names file longer", 4, 3, false, true},
      {"no results file: nothing compared", 4, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Dialogs and grid are reset for each case because the fixture is shared by the whole loop.
    fake.dialogs.Clear();
    results.Clear();
    FillResults(c.namesInResults);
    test::TempDir::Write("7a.txt", NameList(c.namesInFile));
    EXPECT_TRUE(Read(c.ergebnisNeu));
    EXPECT_EQ(fake.dialogs.messages.size(), c.mismatch ? 1u : 0u);
  }
}

// With einDurchgang set and an existing results file, only a row whose column 1 holds "-" gives
// false; "0", "7" and an empty cell all give true. Clearing einDurchgang or setting ergebnisNeu
// gives false whatever the row holds.
TEST(NeedsReadmission, Table) {
  TCryptStringGrid results;
  resultsfile::ConfigureGrid(results);
  results.SetCell(1, 1, "-");
  results.SetCell(1, 2, "0");
  results.SetCell(1, 3, "7");
  // row 4: empty column 1 (name added to the names file later)
  struct Case {
    int row;
    bool einDurchgang;
    bool ergebnisNeu;
    bool want;
  };
  const std::vector<Case> cases = {
      {1, true, false, false}, {2, true, false, true},  {3, true, false, true},  {4, true, false, true},
      {2, false, false, false}, {3, true, true, false}, {4, false, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NeedsReadmission(results, c.row, c.einDurchgang, c.ergebnisNeu), c.want)
        << "row " << c.row << " einDurchgang " << c.einDurchgang << " neu " << c.ergebnisNeu;
}

}  // namespace
