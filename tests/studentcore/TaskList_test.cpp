// Building the task list from task rows: fixed tasks, additional-task lines,
// text lists, every generation message with its row number, the task-file
// load at start-up.
#include "student/TaskList.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "calc/CalcExpress.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Rng.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

using namespace lq;
using lq::platform::MsgKind;

namespace {

// BuildTaskList gets this name and writes it into every row error. The load tests also write and
// read the task file under this name.
const std::string kFile = "Bruch.auf";
// The break the messages put between their parts: a newline followed by a carriage return.
const std::string LB = "\n\r";

std::string RowError(int shownRow, const std::string& tail) {
  return "Fehler in Zeile " + std::to_string(shownRow) + " in Datei \"Bruch.auf\":" + LB + tail;
}
const std::string kHashMsg = "Eine Zeile für z.B. 5 Zusatzaufgaben muss mit \"#5  [\" beginnen!";
std::string RangeMsg(int k) {
  return "Syntaxfehler bei der " + std::to_string(k) + ". Zufallszahl! (Muss z.B. heißen: [1..10])";
}
const std::string kDivMsg = "Syntaxfehler bei einer Division! (Muss z.B. heißen: /[1..10]=[3..9])";
// Notices count task rows from 1 instead, so the task row at index i is shown as i + 1. The same
// second row would be named 2 here.
std::string AttemptsNotice(int row) {
  return "Aufgabendatei-Zeile " + std::to_string(row) + ":" + LB +
         "Auch nach 1000 Versuchen keine positive Lösung gefunden!";
}

// Each test gets a fresh calculator, list and scripted dialogs. Tests that depend on the drawn
// values reseed ProgramRng themselves.
class TaskListTest : public ::testing::Test {
 protected:
  // Handed over, never installed: nothing may reach the program-wide dialogs.
  struct { platform::ScriptedDialogs dialogs; } fake;
  TCalcExpress calc;
  TaskList list;

  // Clearing first leaves only this build's messages for Messages(). rechen selects arithmetic
  // tasks and negativ allows negative results.
  bool Build(const std::vector<std::string>& rows, bool rechen = true, bool negativ = false) {
    fake.dialogs.Clear();
    return BuildTaskList(rows, rechen, negativ, kFile, calc, list, fake.dialogs);
  }
  // Messages as (kind, UTF-8 text).
  std::vector<std::pair<MsgKind, std::string>> Messages() const {
    std::vector<std::pair<MsgKind, std::string>> m;
    // Converting the stored texts lets the expectations be written as UTF-8 literals that contain
    // umlauts.
    for (const auto& r : fake.dialogs.messages) m.emplace_back(r.kind, Cp1252ToUtf8(r.text));
    return m;
  }
};

// One table row holds the input rows, the two flags and the expected return value. It also holds
// the tasks with the task row of each, which are checked only when the build is expected to
// succeed. The messages are compared in every case, in order.
struct Case {
  const char* name;
  std::vector<std::string> rows;
  bool rechen;
  bool negativ;
  bool ok;
  std::vector<std::string> tasks;
  // The 1-based task row each task came from. Both tasks of a "#2" line in row 3 carry 3.
  std::vector<int> zeilen;
  std::vector<std::pair<MsgKind, std::string>> messages;
};

TEST_F(TaskListTest, GenerationTable) {
  // In "blank rows" the empty row and the one-blank row give nothing, but the two-blank row is
  // kept, hence rows 1, 4, 5. 3/5-1 = -0.4 is rounded half to even before the sign test and
  // passes, while 3/2-3 = -1.5 rounds to -2 and uses up all attempts. "/[2..2]=[5..5]" turns
  // divisor 2 and quotient 5 into "10/2".
  const std::vector<Case> cases = {
      {"colon becomes slash", {"12:4+(3*5)"}, true, false, true, {"12/4+(3*5)"}, {1}, {}},
      {"colon in text task", {"Wie viel ist 3:4?=0,75"}, false, false, true, {"Wie viel ist 3/4?=0,75"}, {1}, {}},
      {"hash line is plain text in text lists", {"#2 [1..5]"}, false, false, true, {"#2 [1..5]"}, {1}, {}},
      {"blank rows", {"1+1", "", " ", "  ", "2+2"}, true, false, true, {"1+1", "  ", "2+2"}, {1, 4, 5}, {}},
      {"zero and negative counts", {"#0 [1..10]", "#-2 [1..10]", "3"}, true, false, true, {"3"}, {3}, {}},
      {"no blank after count", {"1", "#5[1..10]", "2"}, true, false, true, {"1", "2"}, {1, 3},
       {{MsgKind::Error, RowError(3, kHashMsg)}}},
      {"blank before count", {"# 5 [1..10]", "#", "#5"}, true, false, true, {}, {},
       {{MsgKind::Error, RowError(2, kHashMsg)},
        {MsgKind::Error, RowError(3, kHashMsg)},
        {MsgKind::Error, RowError(4, kHashMsg)}}},
      {"blanks in template removed", {"#2 [7..7] + [1..1]"}, true, false, true, {"7+1", "7+1"}, {1, 1}, {}},
      {"fixed operand outside a range", {"1", "#2 3+[1..10]"}, true, false, false, {"1"}, {1},
       {{MsgKind::Error, RowError(3, RangeMsg(1))}}},
      {"second range bad", {"#2 [1..10]+4"}, true, false, false, {}, {}, {{MsgKind::Error, RowError(2, RangeMsg(2))}}},
      {"bound missing", {"#1 [1..]"}, true, false, false, {}, {}, {{MsgKind::Error, RowError(2, RangeMsg(1))}}},
      {"closing bracket missing", {"#1 [1..2"}, true, false, false, {}, {}, {{MsgKind::Error, RowError(2, RangeMsg(1))}}},
      {"equal bounds", {"#1 [7..7]"}, true, false, true, {"7"}, {1}, {}},
      {"division form", {"#1 /[2..2]=[5..5]"}, true, false, true, {"10/2"}, {1}, {}},
      {"division form after a sum", {"#1 [1..1]+/[2..2]=[4..4]"}, true, false, true, {"1+8/2"}, {1}, {}},
      {"division without =", {"#1 /[2..5][1..3]"}, true, false, false, {}, {}, {{MsgKind::Error, RowError(2, kDivMsg)}}},
      {"division form at the end gives nothing", {"#1 /[2..2]="}, true, false, true, {}, {}, {}},
      {"plain division copied", {"#1 [7..7]/[2..2]"}, true, true, true, {"7/2"}, {1}, {}},
      {"bracket around a sum", {"#1 ([5..5]+[4..4])*[2..2]"}, true, false, true, {"(5+4)*2"}, {1}, {}},
      {"two closing brackets", {"#1 ([1..1]+([3..3]*[2..2]))"}, true, false, true, {"(1+(3*2))"}, {1}, {}},
      {"three closing brackets", {"#1 ([1..1]+([2..2]*([3..3])))"}, true, false, true, {"(1+(2*(3)))"}, {1}, {}},
      {"two opening brackets", {"#1 (([1..2]+[1..2]))"}, true, false, false, {}, {}, {{MsgKind::Error, RowError(2, RangeMsg(1))}}},
      {"1000 attempts, last one stored", {"4", "#1 [1..1]-[5..5]"}, true, false, true, {"4", "1-5"}, {1, 2},
       {{MsgKind::Notice, AttemptsNotice(2)}}},
      {"negative allowed: one attempt", {"#1 [1..1]-[5..5]"}, true, true, true, {"1-5"}, {1}, {}},
      {"-0.4 rounds to 0", {"#1 [3..3]/[5..5]-[1..1]"}, true, false, true, {"3/5-1"}, {1}, {}},
      {"-0.5 rounds to even 0", {"#1 [1..1]/[2..2]-[1..1]"}, true, false, true, {"1/2-1"}, {1}, {}},
      {"-1.5 rounds to -2: 1000 attempts", {"#1 [3..3]/[2..2]-[3..3]"}, true, false, true, {"3/2-3"}, {1},
       {{MsgKind::Notice, AttemptsNotice(1)}}},
      {"evaluator rejects: stored anyway, the notice names the row", {"#1 [1..1]+"}, true, false, true, {"1+"}, {1},
       {{MsgKind::Notice, "Aufgabendatei-Zeile 1:" + LB + "Fehler im Funktionsterm."}}},
      {"evaluation fails: stored, no message", {"#1 /[0..0]=[1..1]"}, true, false, true, {"0/0"}, {1}, {}},
      {"count not an integer", {"#5- [1..2]"}, true, false, false, {}, {},
       {{MsgKind::General, "'5-' ist kein gültiger Integerwert"}}},
      {"bound not an integer", {"#1 [5-..3]"}, true, false, false, {}, {},
       {{MsgKind::General, "'5-' ist kein gültiger Integerwert"}}},
      {"lone minus as bound", {"#1 [-..3]"}, true, false, false, {}, {},
       {{MsgKind::General, "'-' ist kein gültiger Integerwert"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Build(c.rows, c.rechen, c.negativ), c.ok);
    // For refused builds this test compares only the messages, not the list contents.
    if (c.ok) {
      EXPECT_EQ(list.Aufgaben, c.tasks);
      EXPECT_EQ(list.Zeilen, c.zeilen);
    }
    EXPECT_EQ(Messages(), c.messages);
  }
}

TEST_F(TaskListTest, HeaderRowCarriesTaskFileRowsAndNothingAfterTheLastTask) {
  ASSERT_TRUE(Build({"1+1", "", "#2 [1..1]*[2..2]", " ", "#0 [1..2]"}));
  // The header has three fixed heads followed by one column for each of the 100 possible tasks.
  ASSERT_EQ(list.Spaltenkoepfe.size(), 103u);
  std::vector<std::string> expected(103);
  expected[0] = "Name";
  expected[1] = "aR";
  expected[2] = "Pkte";
  // Each task column is headed with its task row: "1+1" comes from row 1 and both tasks of the
  // "#2" line from row 3. The "#0" line adds no head, and the other columns stay empty.
  expected[3] = "1";
  expected[4] = "3";
  expected[5] = "3";
  EXPECT_EQ(list.Spaltenkoepfe, expected);

  // An empty build resets the header to the initial one, so no task heads from the previous build
  // remain.
  ASSERT_TRUE(Build({}));
  EXPECT_EQ(list.AufgabenAnzahl(), 0);
  EXPECT_EQ(list.Spaltenkoepfe, resultsfile::InitialHeaderRow());
}

// The draws follow the program generator exactly: one Draw(max-min+1) per
// range, in template order, bounds in either order.
TEST_F(TaskListTest, DrawsFollowTheProgramGenerator) {
  // Reseeding before each build makes the draws repeatable. Otherwise each build would continue
  // from the state the previous one left.
  ProgramRng().state = 12345;
  ASSERT_TRUE(Build({"#2 [1..10]*[10..1]"}));
  EXPECT_EQ(list.Aufgaben, (std::vector<std::string>{"4*3", "1*6"}));

  ProgramRng().state = 12345;
  ASSERT_TRUE(Build({"#1 /[2..9]=[3..9]"}));
  // The division form draws the divisor and then the quotient, and writes their product as the
  // dividend: 5 * 5 = 25, over 5.
  EXPECT_EQ(list.Aufgaben, (std::vector<std::string>{"25/5"}));

  // Draws -1, -1, -3, 0: three rejected attempts, the fourth is kept.
  ProgramRng().state = 12345;
  ASSERT_TRUE(Build({"#1 [-3..3]"}, true, false));
  EXPECT_EQ(list.Aufgaben, (std::vector<std::string>{"0"}));
  ProgramRng().state = 12345;
  // With negatives allowed, the first draw, -1, is kept as it is.
  ASSERT_TRUE(Build({"#1 [-3..3]"}, true, true));
  EXPECT_EQ(list.Aufgaben, (std::vector<std::string>{"-1"}));
}

TEST_F(TaskListTest, RandomTasksStayInTheirRanges) {
  ProgramRng().state = 777;
  // 3 + 50 + 47 fills the list to exactly 100. Indices 0–2, 3–52 and 53–99 therefore belong to the
  // three rows in that order.
  ASSERT_TRUE(Build({"#3 [1..10]*[1..10]", "#50 /[2..9]=[3..9]", "#47 [10..1]"}));
  ASSERT_EQ(list.AufgabenAnzahl(), 100);
  const std::regex product(R"((\d+)\*(\d+))"), quotient(R"((\d+)/(\d+))");
  std::set<std::string> products;
  std::set<int> singles;
  for (int i = 0; i < 100; ++i) {
    const std::string& t = list.Aufgaben[i];
    std::smatch m;
    if (i < 3) {
      ASSERT_TRUE(std::regex_match(t, m, product)) << t;
      EXPECT_GE(std::stoi(m[1]), 1);
      EXPECT_LE(std::stoi(m[2]), 10);
      products.insert(t);
      EXPECT_EQ(list.Zeilen[i], 1);
    } else if (i < 53) {
      ASSERT_TRUE(std::regex_match(t, m, quotient)) << t;
      const int a = std::stoi(m[1]), d = std::stoi(m[2]);
      EXPECT_TRUE(d >= 2 && d <= 9) << t;
      // The dividend is always a whole multiple of the divisor, and the quotient stays within
      // [3..9].
      EXPECT_EQ(a % d, 0) << t;
      EXPECT_TRUE(a / d >= 3 && a / d <= 9) << t;
      EXPECT_EQ(list.Zeilen[i], 2);
    } else {
      const int v = std::stoi(t);
      EXPECT_TRUE(v >= 1 && v <= 10) << t;
      singles.insert(v);
      EXPECT_EQ(list.Zeilen[i], 3);
    }
  }
  EXPECT_GT(products.size(), 1u);  // each task draws anew

  // Reversed bounds draw over the whole range.
  ASSERT_TRUE(Build({"#100 [10..1]"}));
  singles.clear();
  for (const auto& t : list.Aufgaben) singles.insert(std::stoi(t));
  EXPECT_EQ(singles, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(TaskListTest, NegativeResultsOnlyWhenAllowed) {
  calc.SetFormula("0");
  ProgramRng().state = 4242;
  // Without negatives every task must evaluate to at least 0. No task may need the 1000-attempt
  // notice either, so Messages() stays empty.
  ASSERT_TRUE(Build({"#100 [1..5]-[1..9]"}, true, false));
  for (const auto& t : list.Aufgaben) {
    calc.SetFormula(t);
    EXPECT_GE(calc.Evaluate(), 0) << t;
  }
  EXPECT_TRUE(Messages().empty());

  // With negatives allowed the first draw is kept. a - b is negative for 30 of the 45 pairs (a in
  // 1..5, b in 1..9), so about 67 of 100 are expected, and more than 10 leaves a wide margin.
  ASSERT_TRUE(Build({"#100 [1..5]-[1..9]"}, true, true));
  int negatives = 0;
  for (const auto& t : list.Aufgaben) {
    calc.SetFormula(t);
    if (calc.Evaluate() < 0) ++negatives;
  }
  EXPECT_GT(negatives, 10);
}

TEST_F(TaskListTest, ListStopsAtOneHundredTasks) {
  std::vector<std::string> rows(100, "1+1");
  ASSERT_TRUE(Build(rows));
  EXPECT_EQ(list.AufgabenAnzahl(), 100);

  // A repeat count beyond the room left ends the list at 100; later rows,
  // even broken ones, are not looked at.
  ASSERT_TRUE(Build({"#60 [1..2]", "#60 [3..3]", "#2 3+"}));
  ASSERT_EQ(list.AufgabenAnzahl(), 100);
  EXPECT_EQ(list.Aufgaben[99], "3");
  EXPECT_EQ(list.Zeilen[99], 2);
  EXPECT_EQ(list.Spaltenkoepfe[102], "2");
  EXPECT_TRUE(Messages().empty());

  // A count far beyond the room left still gives exactly 100 tasks.
  ASSERT_TRUE(Build({"#99999 [1..2]"}));
  EXPECT_EQ(list.AufgabenAnzahl(), 100);
}

// Rows that give up are named in one notice, shown at the end or before the
// message that stops start-up; however hostile the file, the work is bounded.
TEST_F(TaskListTest, OneNoticeNamesTheRowsThatGaveUp) {
  // A single row far beyond the length limit gives no task, but the row after it still gives "5".
  const std::string tooLong = [] {
    std::string t = "#100 [1..1]";
    while (t.size() < 70000) t += "-[2..2]";
    return t;
  }();
  const std::string kTooLong =
      "Die Zeile ist zu lang (höchstens 255 Zeichen ohne Leerzeichen), es wurden keine Aufgaben erzeugt!";
  const std::string kTerm = "Fehler im Funktionsterm.";
  const std::string kAttempts = "Auch nach 1000 Versuchen keine positive Lösung gefunden!";
  const std::string kWork = "Zu aufwendig: die Suche nach einer positiven Lösung wurde abgebrochen!";
  std::vector<std::string> hundredNegative(100, "#1 [1..9]-[10..20]");
  // Each expression in hundredNegative, such as "3-15", has four characters, and the expectation
  // counts 4 + kVersuchsKosten per attempt. Dividing the budget by that and by kMaxVersuche gives
  // how many rows can spend all their attempts. The remaining rows are reported as too costly.
  const int full = static_cast<int>(kErzeugungsBudget / (4 + kVersuchsKosten) / kMaxVersuche);
  // Notices group rows by reason, and each reason comes with its rows, written either as a span
  // "1-N" or as a list "2, 3, 5". An error that stops the build comes after the notice, while
  // other errors come as they are found.
  const std::vector<Case> cases = {
      {"70 KB line: no task", {tooLong, "5"}, true, false, true, {"5"}, {2},
       {{MsgKind::Notice, "Aufgabendatei-Zeile 1:" + LB + kTooLong}}},
      {"one line, 100 tasks never positive: one notice", {"#100 [1..1]-[5..5]"}, true, false, true,
       std::vector<std::string>(100, "1-5"), std::vector<int>(100, 1), {{MsgKind::Notice, AttemptsNotice(1)}}},
      {"100 lines never positive: the work runs out", hundredNegative, true, false, true, {}, {},
       {{MsgKind::Notice, "Aufgabendatei-Zeilen 1-" + std::to_string(full) + ":" + LB + kAttempts + LB +
                              "Aufgabendatei-Zeilen " + std::to_string(full + 1) + "-100:" + LB + kWork}}},
      {"refused template, several tasks", {"#3 [1..1]+", "#2 [1..1]*"}, true, false, true,
       {"1+", "1+", "1+", "1*", "1*"}, {1, 1, 1, 2, 2},
       {{MsgKind::Notice, "Aufgabendatei-Zeilen 1, 2:" + LB + kTerm}}},
      {"shown before the message that stops start-up",
       {"1", "#1 [1..1]-[5..5]", "#1 [1..1]-[5..5]", "#1 [1..1]+", "#1 [1..1]-[5..5]", "#2 3+[1..10]", "#1 [1..1]+"},
       true, false, false, {}, {},
       {{MsgKind::Notice, "Aufgabendatei-Zeilen 2, 3, 5:" + LB + kAttempts + LB + "Aufgabendatei-Zeile 4:" + LB + kTerm},
        {MsgKind::Error, RowError(7, RangeMsg(1))}}},
      {"syntax errors that do not stop start-up come as they are found", {"#1 [1..1]-[5..5]", "#5[1..10]"}, true,
       false, true, {"1-5"}, {1},
       {{MsgKind::Error, RowError(3, kHashMsg)}, {MsgKind::Notice, AttemptsNotice(1)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Build(c.rows, c.rechen, c.negativ), c.ok);
    // Cases with an empty task list skip this comparison. The 100-line case checks its task count
    // after the table.
    if (c.ok && !c.tasks.empty()) {
      EXPECT_EQ(list.Aufgaben, c.tasks);
      EXPECT_EQ(list.Zeilen, c.zeilen);
    }
    EXPECT_EQ(Messages(), c.messages);
  }
  // Every row of the hostile file still gives its task.
  ASSERT_TRUE(Build(hundredNegative));
  EXPECT_EQ(list.AufgabenAnzahl(), 100);
}

// The work of generation is bounded whatever the rows: once the allowed
// work is spent, a task gets one attempt, and no template is longer than
// kMaxVorlagenLaenge (an attempt's expression is at most about twice that).
TEST_F(TaskListTest, GenerationWorkIsBounded) {
  // Appends only whole units that still fit, so the row never exceeds length.
  auto row = [](const std::string& head, const std::string& unit, size_t length) {
    std::string t = head;
    while (t.size() + unit.size() <= length) t += unit;
    return t;
  };
  const std::vector<std::pair<const char*, std::vector<std::string>>> files = {
      {"70 KB line", {row("#100 [1..1]", "-[2..2]", 70000)}},
      {"255 characters, never positive, 100 lines", std::vector<std::string>(100, row("#1 [1..1]", "-[9..9]", 258))},
      {"rarely positive, 100 lines", std::vector<std::string>(100, "#1 [1..100000]-[99999..99999]")},
      {"one line, 100 tasks", {row("#100 [1..1]", "-[9..9]", 258)}},
      {"wide ranges in divisions", std::vector<std::string>(
                                       100, row("#1 [1..1]", "-/[2147483647..-2147483647]=[2147483647..-2147483647]", 258))},
  };
  // The overrun allowed per task: one attempt with the longest expression a template can give,
  // plus its fixed cost.
  constexpr long kLongestAttempt = 2 * static_cast<long>(kMaxVorlagenLaenge) + 22 + kVersuchsKosten;
  for (const auto& [name, rows] : files) {
    SCOPED_TRACE(name);
    // One generator serves the whole file, so all its rows draw on a single shared budget.
    AufgabenErzeuger erzeuger(calc, ProgramRng(), false);
    int tasks = 0;
    for (const auto& r : rows) {
      // The room passed shrinks by the tasks already made, which keeps the 100-task cap.
      const ZeilenErgebnis e = erzeuger.Zusatzaufgaben(r, taskfile::kMaxTasks - tasks);
      EXPECT_EQ(e.fehler, ZeilenFehler::Keiner);
      tasks += static_cast<int>(e.aufgaben.size());
    }
    const long spent = kErzeugungsBudget - erzeuger.budget;
    // Once the budget is spent each task gets one attempt, so the spent work may exceed the budget
    // by at most one longest attempt per task.
    EXPECT_LE(spent, kErzeugungsBudget + taskfile::kMaxTasks * kLongestAttempt);
  }
}

// Ties go to the even neighbour for negative values too. Out-of-range values clamp: 1e30 becomes
// 2147483647, and -1e30 becomes the int minimum, written as -2147483647 - 1 because 2147483648
// does not fit an int literal.
TEST(RoundHalfEven, Table) {
  const std::vector<std::pair<long double, int>> cases = {
      {0.5L, 0},  {1.5L, 2},  {2.5L, 2},   {3.5L, 4},   {-0.5L, 0}, {-1.5L, -2}, {-2.5L, -2},
      {-0.4L, 0}, {0.49L, 0}, {0.51L, 1},  {7.3L, 7},   {29.6L, 30}, {-7.6L, -8},
      {1e30L, 2147483647},    {-1e30L, -2147483647 - 1}};
  for (const auto& [v, want] : cases) EXPECT_EQ(RoundHalfEven(v), want) << static_cast<double>(v);
}

// ------------------------------------------------------- task file load

void WriteTaskFile(const std::vector<std::string>& rows, const std::string& flags101to104 = "0001",
                   const std::string& header = taskfile::kHeader) {
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.Filename = kFile;
  g.SetCell(0, 0, header);
  for (size_t i = 0; i < rows.size(); ++i) g.SetCell(0, 1 + static_cast<int>(i), rows[i]);
  for (int k = 0; k < 4; ++k) g.SetCell(0, 101 + k, std::string(1, flags101to104[k]));
  g.SaveToFile();
}

TEST_F(TaskListTest, LoadTaskListReadsFlagsAndRows) {
  test::TempDir dir;
  // Before any file has been written, the check fails and reports a fatal error.
  EXPECT_FALSE(CheckTaskFileExists(kFile, fake.dialogs));
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Fataler Fehler: Aufgaben-Datei \"Bruch.auf\" nicht gefunden!");

  std::vector<std::string> rows(5);
  rows[0] = "1+2";
  rows[1] = "3:3";
  rows[3] = "#2 [4..4]*[5..5]";
  rows[4] = "6";
  // rows[2] stays empty, so the tasks come from rows 1, 2, 4, 4, 5, and "3:3" becomes "3/3".
  WriteTaskFile(rows, "1010");
  EXPECT_TRUE(CheckTaskFileExists(kFile, fake.dialogs));
  TCryptStringGrid grid;
  fake.dialogs.Clear();
  ASSERT_TRUE(LoadTaskList(kFile, grid, calc, list, fake.dialogs));
  // From the two loads here: a '1' in row 101 turns random order on. A '1' in rows 102, 103 or 104
  // turns arithmetic tasks, negatives and case sensitivity off, so "1010" gives on, on, off, on.
  EXPECT_TRUE(list.flags.Zufallsreihenfolge);
  EXPECT_TRUE(list.flags.Rechenaufgaben);
  EXPECT_FALSE(list.flags.NegativErlaubt);
  EXPECT_TRUE(list.flags.GrossKleinBeachten);
  EXPECT_EQ(list.Aufgaben, (std::vector<std::string>{"1+2", "3/3", "4*5", "4*5", "6"}));
  EXPECT_EQ(list.Zeilen, (std::vector<int>{1, 2, 4, 4, 5}));
  // 105 rows in all: the header, 100 task rows and four option rows.
  EXPECT_EQ(grid.RowCount(), 105);
  EXPECT_TRUE(Messages().empty());

  // Text list, case does not matter, negative allowed.
  WriteTaskFile({"#1 Frage=[a]"}, "0101");
  // In a text list a "#" line is plain text, so it is taken verbatim.
  ASSERT_TRUE(LoadTaskList(kFile, grid, calc, list, fake.dialogs));
  EXPECT_FALSE(list.flags.Zufallsreihenfolge);
  EXPECT_FALSE(list.flags.Rechenaufgaben);
  EXPECT_TRUE(list.flags.NegativErlaubt);
  EXPECT_FALSE(list.flags.GrossKleinBeachten);
  EXPECT_EQ(list.Aufgaben, (std::vector<std::string>{"#1 Frage=[a]"}));

  // No task rows at all: a valid, empty list.
  WriteTaskFile({});
  ASSERT_TRUE(LoadTaskList(kFile, grid, calc, list, fake.dialogs));
  EXPECT_EQ(list.AufgabenAnzahl(), 0);
}

TEST_F(TaskListTest, LoadTaskListRefusals) {
  test::TempDir dir;
  TCryptStringGrid grid;
  WriteTaskFile({"1"}, "0001", W("Aufgaben-Datei für Programm Lernquelle von Tilko marrwede"));
  // A header other than taskfile::kHeader is refused with a format error, and no other message
  // follows.
  EXPECT_FALSE(LoadTaskList(kFile, grid, calc, list, fake.dialogs));
  EXPECT_EQ(Messages(), (std::vector<std::pair<MsgKind, std::string>>{
                            {MsgKind::Error, "Fehler: Falsches Format der Datei \"Bruch.auf\"!"}}));

  fake.dialogs.Clear();
  // A non-digit option character fails the integer conversion and is reported under the general
  // kind.
  WriteTaskFile({"1"}, "0x01");
  EXPECT_FALSE(LoadTaskList(kFile, grid, calc, list, fake.dialogs));
  EXPECT_EQ(Messages(), (std::vector<std::pair<MsgKind, std::string>>{
                            {MsgKind::General, "'x' ist kein gültiger Integerwert"}}));

  fake.dialogs.Clear();
  WriteTaskFile({"1", "#2 3+[1..10]"});
  EXPECT_FALSE(LoadTaskList(kFile, grid, calc, list, fake.dialogs));
  EXPECT_EQ(Messages(), (std::vector<std::pair<MsgKind, std::string>>{
                            {MsgKind::Error, RowError(3, RangeMsg(1))}}));
}

}  // namespace
