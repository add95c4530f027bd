// Writing the student's row into the results file under the lock file, and
// the results-file steps of start-up.
#include "student/Results.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

using namespace lq;
using lq::platform::MsgKind;

namespace {

// Results file used by most tests; the prize-game tests use "GS_Bruch.erg" instead.
const std::string kErg = "7aBruch.erg";

// Starts from the initial header row and overwrites the task columns from column 3 on;
// {"1","3","3"} sets columns 3..5 and leaves columns 0..2 as they were.
std::vector<std::string> Header(const std::vector<std::string>& lines) {
  std::vector<std::string> h = resultsfile::InitialHeaderRow();
  for (size_t j = 0; j < lines.size(); ++j) h[3 + j] = lines[j];
  return h;
}

// SchuelerZeile and GewinnspielModus stand for the window's state. WriteResults takes both by
// reference and updates them, so tests check them after each call.
class ResultsTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  test::TempDir dir;
  TCryptStringGrid grid;  // the window's StringGridErgebnisse
  int SchuelerZeile = 0;
  bool GewinnspielModus = false;

  ResultsTest() { resultsfile::ConfigureGrid(grid); }

  // Gives one header "1" per task and sums the points into Gesamtpunkte; {4,3,2} gives 9, written
  // later as "00009". Namen is left empty for the caller to fill.
  ResultsInput Input(const std::string& name, std::vector<int> punkte, int aufAnhieb) {
    ResultsInput in;
    in.ErgebnisDateiName = kErg;
    in.SchuelerName = name;
    in.Spaltenkoepfe = Header(std::vector<std::string>(punkte.size(), "1"));
    in.AufgabenPunkte = punkte;
    for (int p : punkte) in.Gesamtpunkte += p;
    in.AufAnhiebRichtig = aufAnhieb;
    return in;
  }
  // Reads cells 0..cols-1 of row r, so an expectation can include the first empty cell after the
  // row's content.
  static std::vector<std::string> Row(const TCryptStringGrid& g, int r, int cols) {
    std::vector<std::string> v;
    for (int c = 0; c < cols; ++c) v.push_back(g.Cell(c, r));
    return v;
  }
  // Loads the file from disk into a fresh grid, apart from the fixture grid, so the checks see
  // what was actually saved.
  static TCryptStringGrid LoadFile(const std::string& name = kErg) {
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    g.Filename = name;
    g.LoadFromFile();
    return g;
  }
  // A results file with the given names in rows 1.. and "-" results.
  static void MakeFile(const std::vector<std::string>& names, const std::string& name = kErg) {
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    g.Filename = name;
    const auto h = Header({"1", "2", "3", "4", "5"});
    // Writes all 103 header cells, with five task columns headed "1".."5".
    for (int c = 0; c < 103; ++c) g.SetCell(c, 0, h[c]);
    // Names go to rows 1.., and each named row gets "-" in columns 1 and 2.
    for (size_t i = 0; i < names.size(); ++i) {
      g.SetCell(0, 1 + static_cast<int>(i), names[i]);
      g.SetCell(1, 1 + static_cast<int>(i), "-");
      g.SetCell(2, 1 + static_cast<int>(i), "-");
    }
    g.SaveToFile();
  }
  // Sorted directory entries, used to prove that no lock or other leftover file stays behind.
  static std::vector<std::string> FolderContents() {
    std::vector<std::string> v;
    for (auto& e : std::filesystem::directory_iterator(".")) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
};

// Without a results file, every name from Namen is listed in order. Other students' rows get "-",
// and the student's row gets aR, the padded total and the task points.
TEST_F(ResultsTest, NewFileInNamesModeListsEveryoneAndWritesTheStudentsRow) {
  ResultsInput in = Input("Ben", {17, 0, 0}, 1);
  in.Namen = {"Anna", "Ben", "Cem"};
  in.Spaltenkoepfe = Header({"1", "3", "3"});
  SchuelerZeile = 2;
  const WriteReport rep = WriteResults(grid, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock);
  EXPECT_EQ(rep.status, WriteStatus::Saved);
  EXPECT_FALSE(rep.lockTimedOut);
  EXPECT_TRUE(fake.dialogs.messages.empty());
  // No lock, no temporary file; the row's delivery stays, marked as merged.
  const std::vector<std::string> files = FolderContents();
  // Exactly two entries remain: the results file and one file whose name starts with "_ABGABE_"
  // and ends in ".ein".
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], kErg);
  EXPECT_EQ(files[1].rfind("_ABGABE_", 0), 0u);
  EXPECT_EQ(files[1].substr(files[1].size() - 4), ".ein");
  // The report's deliveryFile has the same stem as that folder entry; only the last four
  // characters are not compared.
  EXPECT_EQ(rep.deliveryFile.substr(0, rep.deliveryFile.size() - 4), files[1].substr(0, files[1].size() - 4));

  const TCryptStringGrid f = LoadFile();
  // The header ends with an empty cell after the three task columns taken from Spaltenkoepfe.
  EXPECT_EQ(Row(f, 0, 7), (std::vector<std::string>{"Name", "aR", "Pkte", "1", "3", "3", ""}));
  EXPECT_EQ(Row(f, 1, 4), (std::vector<std::string>{"Anna", "-", "-", ""}));
  // The total 17 is written as "00017", padded to five digits.
  EXPECT_EQ(Row(f, 2, 7), (std::vector<std::string>{"Ben", "1", "00017", "17", "0", "0", ""}));
  EXPECT_EQ(Row(f, 3, 4), (std::vector<std::string>{"Cem", "-", "-", ""}));
  EXPECT_EQ(Row(f, 4, 1), (std::vector<std::string>{""}));
}

// The total is padded to at least five digits; longer totals keep all their digits, e.g. 100000 +
// 23456 gives "123456". Task points fill columns 3.. in list order, and the column after the last
// task stays empty.
TEST_F(ResultsTest, PointsTextAndTaskColumnsInTaskListOrder) {
  struct Case {
    std::vector<int> punkte;
    std::string total;
  };
  const std::vector<Case> cases = {
      {{}, "00000"},           // empty task list
      {{0, 0, 0}, "00000"},
      {{98765}, "98765"},
      {{100, 23}, "00123"},
      {{100000, 23456}, "123456"},
      // random order: the task presented first but third in the list
      // earned 25, and stands in column 5
      {{0, 0, 25}, "00025"},
  };
  for (const auto& c : cases) {
    ResultsInput in = Input("Anna", c.punkte, 0);
    in.Namen = {"Anna"};
    SchuelerZeile = 1;
    // FillResultsGrid is called directly on the fixture grid, which is reused by all cases, each
    // writing row 1.
    ASSERT_EQ(FillResultsGrid(grid, in, false, SchuelerZeile, GewinnspielModus, fake.dialogs), WriteStatus::Saved);
    EXPECT_EQ(grid.Cell(2, 1), c.total);
    for (size_t j = 0; j < c.punkte.size(); ++j) EXPECT_EQ(grid.Cell(3 + j, 1), std::to_string(c.punkte[j]));
    EXPECT_EQ(grid.Cell(3 + c.punkte.size(), 1), "");
  }
}

TEST_F(ResultsTest, ExistingFileRowFoundByNameAndOldTaskCellsKept) {
  MakeFile({"Anna", "Ben", "Cem"});
  {
    TCryptStringGrid g = LoadFile();
    // Ben's file row gets old points "9" in columns 3..7 and aR "5", so the test can see which
    // cells the write replaces.
    for (int c = 3; c < 8; ++c) g.SetCell(c, 2, "9");
    g.SetCell(1, 2, "5");
    g.SaveToFile();
  }
  // The window's row (1) is outdated; the name decides.
  SchuelerZeile = 1;
  ResultsInput in = Input("Ben", {4, 3, 2}, 2);
  in.Namen = {"Ben"};
  ASSERT_EQ(WriteResults(grid, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock).status, WriteStatus::Saved);
  // The row is found by name in the file, and SchuelerZeile is moved from the window's row 1 to
  // row 2.
  EXPECT_EQ(SchuelerZeile, 2);
  EXPECT_FALSE(GewinnspielModus);
  const TCryptStringGrid f = LoadFile();
  EXPECT_EQ(Row(f, 0, 7), (std::vector<std::string>{"Name", "aR", "Pkte", "1", "1", "1", ""}));
  EXPECT_EQ(Row(f, 1, 3), (std::vector<std::string>{"Anna", "-", "-"}));
  // Columns 3..5 take the new points while columns 6 and 7 keep the old "9"s: only as many task
  // columns as the input has are written. The header is rewritten to "1","1","1".
  EXPECT_EQ(Row(f, 2, 9), (std::vector<std::string>{"Ben", "2", "00009", "4", "3", "2", "9", "9", ""}));
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

// "Dora" is not in the file. She is written after the last used row, with one error message, and
// GewinnspielModus is switched on so that later writes append too.
TEST_F(ResultsTest, NameMissingFromFileIsAppendedFromThenOn) {
  MakeFile({"Anna", "Ben"});
  ResultsInput in = Input("Dora", {5}, 1);
  in.Namen = {"Anna", "Ben", "Dora"};
  SchuelerZeile = 3;
  ASSERT_EQ(WriteResults(grid, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock).status, WriteStatus::Saved);
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Error);
  EXPECT_EQ(fake.dialogs.LastUtf8(),
            "Name \"Dora\" in Datei \"7aBruch.erg\" nicht gefunden!\n\rErgebnisse werden hinten angehängt.");
  EXPECT_TRUE(GewinnspielModus);
  EXPECT_EQ(SchuelerZeile, 3);
  // A second write of this program run appends again, without the message.
  fake.dialogs.Clear();
  ASSERT_EQ(WriteResults(grid, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock).status, WriteStatus::Saved);
  // The second write appends again, in row 4, so the same name now stands in two rows.
  EXPECT_EQ(SchuelerZeile, 4);
  EXPECT_TRUE(fake.dialogs.messages.empty());
  const TCryptStringGrid f = LoadFile();
  EXPECT_EQ(Row(f, 3, 4), (std::vector<std::string>{"Dora", "1", "00005", "5"}));
  EXPECT_EQ(Row(f, 4, 4), (std::vector<std::string>{"Dora", "1", "00005", "5"}));
}

// In prize-game mode names are not looked up. The existing "Max" in row 4 stays untouched, and the
// new result goes to row 5, after the last used row.
TEST_F(ResultsTest, PrizeGameAppendsAfterTheLastUsedRow) {
  MakeFile({"A", "B", "C", "Max"}, "GS_Bruch.erg");
  GewinnspielModus = true;
  ResultsInput in = Input("Max", {10, 20}, 2);
  in.ErgebnisDateiName = "GS_Bruch.erg";
  ASSERT_EQ(WriteResults(grid, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock).status, WriteStatus::Saved);
  EXPECT_EQ(SchuelerZeile, 5);
  const TCryptStringGrid f = LoadFile("GS_Bruch.erg");
  EXPECT_EQ(Row(f, 4, 3), (std::vector<std::string>{"Max", "-", "-"}));
  EXPECT_EQ(Row(f, 5, 5), (std::vector<std::string>{"Max", "2", "00030", "10", "20"}));

  // A new prize-game file starts at row 1 with no names listed.
  std::filesystem::remove("GS_Bruch.erg");
  // With the file removed, the write creates a new one and SchuelerZeile becomes 1.
  ASSERT_EQ(WriteResults(grid, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock).status, WriteStatus::Saved);
  EXPECT_EQ(SchuelerZeile, 1);
  const TCryptStringGrid g = LoadFile("GS_Bruch.erg");
  EXPECT_EQ(Row(g, 1, 3), (std::vector<std::string>{"Max", "2", "00030"}));
  EXPECT_EQ(Row(g, 2, 3), (std::vector<std::string>{"", "", ""}));
}

// With rows 1..100 all named, the table is full. The status is TableFull, one error is shown, the
// file stays byte for byte as before, and no lock file remains.
TEST_F(ResultsTest, PrizeGameTableFullSavesNothingAndLeavesNoLock) {
  std::vector<std::string> hundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back("P" + std::to_string(i));
  MakeFile(hundred, "GS_Bruch.erg");
  const std::string before = test::TempDir::Read("GS_Bruch.erg");
  GewinnspielModus = true;
  ResultsInput in = Input("Max", {10}, 1);
  in.ErgebnisDateiName = "GS_Bruch.erg";
  const WriteReport rep = WriteResults(grid, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock);
  EXPECT_EQ(rep.status, WriteStatus::TableFull);
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Error);
  EXPECT_EQ(fake.dialogs.LastUtf8(),
            "Fehler: Die maximale Anzahl der Schüler (100) ist erreicht.\n\r"
            "Bitte Ergebnisdatei \"GS_Bruch.erg\" löschen oder umbenennen!\n\r"
            "Die Ergebnisse konnten leider nicht gespeichert werden!");
  EXPECT_EQ(test::TempDir::Read("GS_Bruch.erg"), before);
  EXPECT_FALSE(FileExists(kLockFileName));
  // After the failure the window closes on the next request.
  EXPECT_EQ(DecideCloseRequest(true, false), CloseAction::Close);
}

// The lock held by someone else is waited on for 1100 ms of fake sleep and then taken over anyway.
// The message names the holder from the lock's first line, or "(unbekannt)" when that line is
// empty. The row is still written and the lock removed afterwards.
TEST_F(ResultsTest, StaleLockOfAnotherStudentIsTakenOverAfterElevenTests) {
  // A program that froze right after creating the lock left it empty; the
  // message must still name somebody.
  const struct {
    const char* lock;
    const char* holder;
  } cases[] = {{"Kim\r\n", "Kim"}, {"", "(unbekannt)"}, {"\r\n", "(unbekannt)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    // Messages and slept time are reset so that each case's 1100 ms and single message are checked
    // on their own.
    fake.dialogs.messages.clear();
    fake.clock.sleptMs = 0;
    test::TempDir::Write(kLockFileName, c.lock);
    ResultsInput in = Input("Anna", {7}, 1);
    in.Namen = {"Anna"};
    SchuelerZeile = 1;
    const WriteReport rep = WriteResults(grid, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock);
    EXPECT_TRUE(rep.lockTimedOut);
    EXPECT_EQ(rep.status, WriteStatus::Saved);
    EXPECT_EQ(fake.clock.sleptMs, 1100u);
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(fake.dialogs.LastUtf8(), std::string("Zugriff auch nach 10 Versuchen durch ") + c.holder +
                                           " blockiert!\n\rErgebnisdatei wird trotzdem geschrieben!");
    EXPECT_EQ(LoadFile().Cell(2, 1), "00007");
    EXPECT_FALSE(FileExists(kLockFileName));
  }
}

// Clock whose sleeps let another program finish: the lock disappears after
// the third wait.
class ReleasingClock : public platform::ManualClock {
 public:
  // Counts Sleep calls; the lock file is deleted inside the third one, so the lock's next test
  // finds it free.
  int sleeps = 0;
  void Sleep(uint32_t ms) override {
    ManualClock::Sleep(ms);
    if (++sleeps == 3) std::filesystem::remove(kLockFileName);
  }
};

// Three waits of 100 ms each (300 ms in all) pass before the lock is free. There is no timeout and
// no message, and the lock file then names "Anna".
TEST_F(ResultsTest, LockFreedWhileWaitingIsTakenWithoutMessage) {
  ReleasingClock clock;
  test::TempDir::Write(kLockFileName, "Kim\r\n");
  {
    ResultsLock lock("Anna", fake.dialogs, clock);
    EXPECT_FALSE(lock.TimedOut());
    EXPECT_EQ(clock.sleptMs, 300u);
    EXPECT_EQ(ResultsLock::HolderName(), "Anna");
    EXPECT_TRUE(lock.Release());
  }
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_FALSE(FileExists(kLockFileName));
}

// Two locks for "Max" get different contents. Release deletes the file only while its content is
// still this lock's own: first.Release returns true but leaves second's lock in place.
TEST_F(ResultsTest, OnlyOwnLockIsEverRemoved) {
  // Two holders with the same name are still told apart.
  ResultsLock first("Max", fake.dialogs, fake.clock);
  EXPECT_FALSE(first.TimedOut());
  EXPECT_EQ(fake.clock.sleptMs, 0u);
  {
    ResultsLock second("Max", fake.dialogs, fake.clock);  // cannot create: waits 11 tests, then takes over
    EXPECT_TRUE(second.TimedOut());
    EXPECT_EQ(fake.clock.sleptMs, 1100u);
    EXPECT_NE(first.Content(), second.Content());
    // The first program finishes now: the lock is no longer its own.
    EXPECT_TRUE(first.Release());
    EXPECT_TRUE(FileExists(kLockFileName));
    EXPECT_EQ(test::TempDir::Read(kLockFileName), second.Content());
    EXPECT_TRUE(second.Release());
  }
  EXPECT_FALSE(FileExists(kLockFileName));

  // A lock that another program put in our place outlives our release and
  // our destructor.
  {
    ResultsLock mine("Anna", fake.dialogs, fake.clock);
    test::TempDir::Write(kLockFileName, "Kim\r\n");
  }
  // The destructor of mine also releases, finds Kim's content and leaves the file as it is.
  EXPECT_EQ(test::TempDir::Read(kLockFileName), "Kim\r\n");
}

// A file that is not a grid makes WriteResults throw lq::Exception. The lock is gone by the time
// the exception arrives, and the file is left unchanged.
TEST_F(ResultsTest, FailedWriteThrowsAndRemovesOwnLock) {
  // An unreadable results file: the error goes to the caller's general box.
  test::TempDir::Write(kErg, "kein Gitter\r\n");
  ResultsInput in = Input("Anna", {7}, 1);
  in.Namen = {"Anna"};
  SchuelerZeile = 1;
  EXPECT_THROW(WriteResults(grid, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock), lq::Exception);
  EXPECT_FALSE(FileExists(kLockFileName));
  EXPECT_EQ(test::TempDir::Read(kErg), "kein Gitter\r\n");

  // A results file that cannot be created.
  in.ErgebnisDateiName = "kein/Ordner.erg";
  // A path inside a folder that does not exist also throws, and again no lock remains.
  EXPECT_THROW(WriteResults(grid, in, SchuelerZeile, GewinnspielModus, fake.dialogs, fake.clock), lq::Exception);
  EXPECT_FALSE(FileExists(kLockFileName));
}

// With no file present, loading succeeds with neu set and an empty grid of 103 columns by 101
// rows, bound to the file name.
TEST_F(ResultsTest, StartUpLoadAndPrizeGameCount) {
  bool neu = false;
  ASSERT_TRUE(LoadResultsAtStartup(grid, kErg, neu, fake.dialogs));
  EXPECT_TRUE(neu);
  EXPECT_EQ(grid.ColCount(), 103);
  EXPECT_EQ(grid.RowCount(), 101);
  EXPECT_EQ(grid.Filename, kErg);

  std::vector<std::string> names(99, "x");
  names[50] = "";  // a gap does not lower the count
  MakeFile(names);
  ASSERT_TRUE(LoadResultsAtStartup(grid, kErg, neu, fake.dialogs));
  EXPECT_FALSE(neu);
  // LastUsedResultRow gives the highest named row, 99, not the number of names, 98.
  EXPECT_EQ(LastUsedResultRow(grid), 99);
  int anzahl = -1;
  // PrizeGameStartup sets anzahl to the last used row; below 100 it succeeds quietly.
  EXPECT_TRUE(PrizeGameStartup(grid, kErg, anzahl, fake.dialogs));
  EXPECT_EQ(anzahl, 99);
  EXPECT_TRUE(fake.dialogs.messages.empty());

  // Once row 100 is named the table is full: the call returns false with a message naming the file
  // passed in.
  grid.SetCell(0, 100, "y");
  EXPECT_FALSE(PrizeGameStartup(grid, "GS_Bruch.erg", anzahl, fake.dialogs));
  EXPECT_EQ(anzahl, 100);
  EXPECT_EQ(fake.dialogs.LastUtf8(),
            "Fehler: Die maximale Anzahl der Schüler (100) ist erreicht. Bitte Ergebnisdatei \"GS_Bruch.erg\" "
            "löschen oder umbenennen!");

  fake.dialogs.Clear();
  // A file that cannot be read makes startup loading return false with a General-kind message, not
  // the Error kind seen elsewhere.
  test::TempDir::Write(kErg, "kaputt");
  EXPECT_FALSE(LoadResultsAtStartup(grid, kErg, neu, fake.dialogs));
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::General);
}

// DecideCloseRequest with first argument true closes when the second is false and writes and stays
// when it is true; with first argument false it always asks.
TEST(WindowDecisions, CloseRequestPercentageAndTexts) {
  EXPECT_EQ(DecideCloseRequest(true, false), CloseAction::Close);
  EXPECT_EQ(DecideCloseRequest(true, true), CloseAction::WriteAndStay);
  EXPECT_EQ(DecideCloseRequest(false, true), CloseAction::Ask);
  EXPECT_EQ(DecideCloseRequest(false, false), CloseAction::Ask);

  // AufAnhiebProzent rounds, with halves going to the even neighbour: 1/8 = 12.5 gives 12, 3/8 =
  // 37.5 gives 38, 3/200 = 1.5 gives 2, 1/200 = 0.5 gives 0. A count of 0 gives 0.
  const std::vector<std::tuple<int, int, int>> cases = {
      {0, 0, 0}, {0, 5, 0}, {5, 5, 100}, {1, 3, 33}, {2, 3, 67}, {1, 8, 12}, {3, 8, 38}, {1, 200, 0}, {3, 200, 2}};
  for (const auto& [right, count, want] : cases)
    EXPECT_EQ(AufAnhiebProzent(right, count), want) << right << "/" << count;

  EXPECT_EQ(CloseQuestionText(),
            "Durch vorzeitiges Beenden des Programms verlierst Du Punkte!\r\nWillst Du das Programm trotzdem beenden?");
  EXPECT_EQ(WrittenCaption("7aBruch.erg"), "Ergebnisdatei \"7aBruch.erg\" geschrieben!");
}

}  // namespace
