// The teacher's check of task lines: each kind of broken line gives the
// message the student program shows for it, good lines give none, and what
// the student never reports (lines beyond 100, characters the file cannot
// hold, lines that do not fit, long tasks) is found too.
#include "student/TaskLineCheck.h"

#include <gtest/gtest.h>

#include "common/Rng.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/TaskList.h"

namespace lq {
// Lets gtest print a Befund on failure: its row, its kind, its message put on one line by
// EinZeilig, and its character position.
void PrintTo(const Befund& b, std::ostream* os) {
  *os << "{" << b.zeile << ", " << (b.art == Befundart::Fehler ? "Fehler" : "Warnung") << ", \""
      << EinZeilig(b.meldung) << "\", " << b.zeichen << "}";
}
}  // namespace lq

using namespace lq;

namespace {

// Line break used inside the student program's messages: LF first, then CR.
const std::string LB = "\n\r";
constexpr auto F = Befundart::Fehler;
constexpr auto Wn = Befundart::Warnung;

// The shown row is one more than the finding's row in these cases; a finding in row 2 says "Zeile
// 3".
std::string RowError(int shownRow, const std::string& tail) {
  return "Fehler in Zeile " + std::to_string(shownRow) + " in Datei \"Bruch.auf\":" + LB + tail;
}
// k counts the ranges of the line from 1. In "#2 [1..10]+4" the fixed 4 after the first range is
// reported as the 2nd.
std::string RangeMsg(int k) {
  return "Syntaxfehler bei der " + std::to_string(k) + ". Zufallszahl! (Muss z.B. heißen: [1..10])";
}
// Unlike RowError, this uses the finding's own row number.
std::string Gaveup(int row, const std::string& text) {
  return "Aufgabendatei-Zeile " + std::to_string(row) + ":" + LB + text;
}
const std::string kAttempts = "Auch nach 1000 Versuchen keine positive Lösung gefunden!";
const std::string kTerm = "Fehler im Funktionsterm.";
// Task numbers count tasks, not lines. The five lines of `five` give 4 fixed tasks plus 2 from
// "#2", so the sixth line holds task 7.
std::string Fatal(int nr) { return "Fataler Fehler bei Aufgabe Nr. " + std::to_string(nr) + "!"; }
std::string NoEquals(int nr) {
  return "Fehler bei Aufgabe Nr. " + std::to_string(nr) + ":" + LB +
         "Kein =-Zeichen zur Trennung von Frage und Antwort gefunden!";
}

// Arith gives an arithmetic list, optionally allowing negative results; Text gives a list of text
// tasks.
PruefEinstellungen Arith(bool negativ = false) { return {true, negativ, "Bruch.auf"}; }
PruefEinstellungen Text() { return {false, false, "Bruch.auf"}; }

struct Case {
  const char* name;
  std::vector<std::string> lines;
  PruefEinstellungen e;
  std::vector<Befund> want;
};

TEST(TaskLineCheck, EachBrokenLineGivesTheStudentsMessage) {
  const std::vector<std::string> five = {"1+1", "2*3", "12:4", "(3+4)*2", "#2 [1..9]*[1..9]"};
  std::vector<std::string> sixth = five;
  sixth.push_back("5+*3");
  // Starts with 246 blanks and then repeats "+[1..1]" until it reaches 252 characters. Without
  // blanks the line is 2 + 6 + 252 = 260 characters, over the limit of 255.
  const std::string tooLong = "#1 [1..1]" + std::string(41 * 6, ' ') + [] {
    std::string t;
    while (t.size() < 250) t += "+[1..1]";
    return t;
  }();
  const std::vector<Case> cases = {
      {"no blank after the count", {"#5[1..10]"}, Arith(),
       {{1, F, RowError(2, "Eine Zeile für z.B. 5 Zusatzaufgaben muss mit \"#5  [\" beginnen!")}}},
      {"open range", {"1", "#3 [2..]*5"}, Arith(), {{2, F, RowError(3, RangeMsg(1))}}},
      {"fixed operand after a range", {"#2 [1..10]+4"}, Arith(), {{1, F, RowError(2, RangeMsg(2))}}},
      {"division without =", {"#1 /[2..5][1..3]"}, Arith(),
       {{1, F, RowError(2, "Syntaxfehler bei einer Division! (Muss z.B. heißen: /[1..10]=[3..9])")}}},
      {"count is no integer", {"#5- [1..2]"}, Arith(), {{1, F, "'5-' ist kein gültiger Integerwert"}}},
      {"bound is no integer", {"#1 [-..3]"}, Arith(), {{1, F, "'-' ist kein gültiger Integerwert"}}},
      {"never positive", {"#1 [1..1]-[5..5]"}, Arith(), {{1, F, Gaveup(1, kAttempts)}}},
      {"never positive, several tasks: one message", {"7", "#4 [1..9]-[10..20]"}, Arith(),
       {{2, F, Gaveup(2, kAttempts)}}},
      {"template the evaluator refuses", {"#1 [1..1]+"}, Arith(),
       {{1, F, Gaveup(1, kTerm)}, {1, F, Fatal(1)}}},
      {"template that divides by zero", {"3", "#2 /[0..0]=[1..1]"}, Arith(), {{2, F, Fatal(2)}}},
      {"fixed task the evaluator refuses, as task 7", sixth, Arith(), {{6, F, kTerm}, {6, F, Fatal(7)}}},
      {"fixed division by zero", {"7:0"}, Arith(), {{1, F, Fatal(1)}}},
      {"random range in a fixed task", {"[1..5]+2"}, Arith(), {{1, F, kTerm}, {1, F, Fatal(1)}}},
      {"letters in an arithmetic task", {"3 x 4"}, Arith(), {{1, F, kTerm}, {1, F, Fatal(1)}}},
      {"template too long to generate", {tooLong}, Arith(),
       {{1, F,
         Gaveup(1, "Die Zeile ist zu lang (höchstens 255 Zeichen ohne Leerzeichen), es wurden keine Aufgaben "
                   "erzeugt!")}}},
      {"text task without =", {"Hauptstadt von Italien", "a=[b]", "Rom"}, Text(),
       {{1, F, NoEquals(1)}, {3, F, NoEquals(3)}}},
      {"fourth answer", {"a=[1|2|3|4]"}, Text(),
       {{1, F, "Fehler bei Aufgabe Nr. 1:" + LB + "\"1|2|3|4\"" + LB +
                   "Es sind nur maximal 3 verschiedene Lösungen erlaubt!"}}},
      {"answers are taken after the first =", {"x=[a]", "y|[a|b|c|d]=[e|f|g|h]"}, Text(),
       {{2, F, "Fehler bei Aufgabe Nr. 2:" + LB + "\"e|f|g|h\"" + LB +
                   "Es sind nur maximal 3 verschiedene Lösungen erlaubt!"}}},
      {"hash line in a text list is a text task", {"#2 [1..5]"}, Text(), {{1, F, NoEquals(1)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PruefeAufgabenzeilen(c.lines, c.e), c.want);
  }
}

// Counts of 0 or below, a reversed range [10..1], blank lines, nested brackets and "1e3" are all
// accepted without a finding.
TEST(TaskLineCheck, GoodLinesGiveNothing) {
  const std::vector<std::string> arith = {
      "12*3-4", "7+8*2", "100:4+7", "(25+5):6", "", " ", "#5 [2..9]*[2..9]", "#3 :[2..9]=[2..9]",
      "#4 [20..99]-[10..50]", "#3 [10..99]+[10..99]", "#0 [1..10]", "#-2 [1..10]", "-5+8", "#1 [10..1]",
      "#2 ([1..5]+[1..5])*[2..2]", "#1 ([1..2]+([3..3]*[2..2]))", "(14*3-63:7)*5-(199-87)", "1e3",
      "#2 [1..10] + [1..10]"};
  EXPECT_EQ(PruefeAufgabenzeilen(arith, Arith()), std::vector<Befund>{});
  // Negative results allowed: a line that is never positive is fine.
  EXPECT_EQ(PruefeAufgabenzeilen({"#3 [1..1]-[5..5]", "3-10"}, Arith(true)), std::vector<Befund>{});

  // Answers stand in brackets and alternatives are split by "|", an empty alternative included. A
  // line with "=" and no brackets is accepted too.
  const std::vector<std::string> text = {"Hauptstadt von Italien = [Rom]", "3 m = [300] cm",
                                         "Plural von Maus = die [Mäuse|Maeuse]", "a=[x|]", "Wie viel ist 3:4?=0,75",
                                         "", "Größe=[groß|sehr groß|riesig]"};
  EXPECT_EQ(PruefeAufgabenzeilen(text, Text()), std::vector<Befund>{});
}

TEST(TaskLineCheck, WhatTheStudentNeverReports) {
  // Lines beyond the 100th are lost at saving; blank ones do not matter.
  std::vector<std::string> lines(103, "1+1");
  lines[101] = "  ";
  const std::string lost = "Es werden nur 100 Aufgabenzeilen gespeichert: diese Zeile ginge beim Speichern verloren!";
  EXPECT_EQ(PruefeAufgabenzeilen(lines, Arith()), (std::vector<Befund>{{101, F, lost}, {103, F, lost}}));

  const std::string full = "Die Aufgabenliste ist schon voll (100 Aufgaben): diese Zeile wird nicht verwendet.";
  // After "#100" the list is full, so later non-blank rows get only a warning and are not checked
  // further. "#60" twice leaves room for 40. "1+2+...+14" is 32 characters long and warns, while
  // the 30-character line does not.
  const std::vector<Case> cases = {
      {"list full: later rows unused, even broken ones", {"#100 [1..2]", "3", "", "#2 3+"}, Arith(),
       {{2, Wn, full}, {4, Wn, full}}},
      {"count beyond the room left", {"#60 [1..2]", "#60 [3..3]"}, Arith(),
       {{2, Wn, "Nur 40 der 60 Aufgaben dieser Zeile passen noch in die Aufgabenliste (höchstens 100 Aufgaben)."}}},
      {"long fixed task", {"1+2+3+4+5+6+7+8+9+10+11+12+13+14"}, Arith(),
       {{1, Wn, "Die Aufgabe ist bis zu 32 Zeichen lang: im Schülerprogramm wird sie kleiner oder umbrochen "
                "gezeigt (gut lesbar bis 30 Zeichen)."}}},
      {"long template, measured at its widest bounds", {"#2 [1..99999]*[99999..1]+/[10..99]=[100..999]+[1..99999]+[1..99999]"},
       Arith(),
       {{1, Wn, "Die Aufgabe ist bis zu 32 Zeichen lang: im Schülerprogramm wird sie kleiner oder umbrochen "
                "gezeigt (gut lesbar bis 30 Zeichen)."}}},
      {"30 characters still fit", {"1+2+3+4+5+6+7+8+9+10+11+12+134"}, Arith(), {}},
      {"text tasks wrap: no length warning", {std::string(80, 'x') + "=[y]"}, Text(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PruefeAufgabenzeilen(c.lines, c.e), c.want);
  }
}

// Positions count characters from 1, not bytes. Only the first character outside Windows-1252 in a
// line is reported, and malformed bytes count as U+FFFD. After the root sign, the arithmetic check
// also refuses the saved "3?9".
TEST(TaskLineCheck, CharactersTheFileCannotHold) {
  auto msg = [](int pos, const std::string& codepunkt) {
    return "Zeichen Nr. " + std::to_string(pos) + " (Unicode " + codepunkt +
           ") gibt es im Zeichensatz Windows-1252 nicht; gespeichert würde \"?\".";
  };
  const std::vector<Case> cases = {
      {"root sign in a task, then the saved \"3?9\" is refused", {"3√9"}, Arith(),
       {{1, F, msg(2, "U+221A"), 2}, {1, F, kTerm}, {1, F, Fatal(1)}}},
      {"Omega in a text task", {"Widerstand=[5 Ω]"}, Text(), {{1, F, msg(15, "U+03A9"), 15}}},
      {"only the first one per line; umlauts and the euro sign are fine", {"Łódź€=[Łódź]", "Größe 5€=[ja]"},
       Text(), {{1, F, msg(1, "U+0141"), 1}}},
      {"malformed UTF-8", {"ab\xff=[c]"}, Text(), {{1, F, msg(3, "U+FFFD"), 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PruefeAufgabenzeilen(c.lines, c.e), c.want);
  }

  // A truncated or overlong sequence is reported where it starts; "a\xC3" gives 2. Empty text and
  // Latin text with umlauts and the euro sign give none.
  const std::vector<std::pair<std::string, std::optional<int>>> positions = {
      {"", std::nullopt}, {"abc äöüß €", std::nullopt}, {"√", 1}, {"aé√", 3}, {"a\xC3", 2},
      {"a\xE2\x88", 2},  {"\xC0\x80", 1},  // overlong
      {"😀", 1}};
  for (const auto& [text, want] : positions) {
    const auto f = ErstesFremdesZeichen(text);
    EXPECT_EQ(f ? std::optional<int>(f->position) : std::nullopt, want) << text;
  }
}

TEST(TaskLineCheck, TextAndSingleLineForms) {
  // The editor's text: LF or CR LF; a final line break adds no line.
  const std::vector<Befund> want = {{2, F, Fatal(2)}};
  EXPECT_EQ(PruefeAufgabentext("1+1\n7/0\n", Arith()), want);
  EXPECT_EQ(PruefeAufgabentext("1+1\r\n7/0", Arith()), want);
  EXPECT_EQ(PruefeAufgabentext("", Arith()), std::vector<Befund>{});
  std::vector<std::string> many(101, "1");
  std::string text;
  for (const auto& l : many) text += l + "\n";
  EXPECT_EQ(PruefeAufgabentext(text, Arith()).size(), 1u);

  // One line, placed after lines that gave 12 tasks.
  EXPECT_EQ(PruefeAufgabenzeile("Frage", 5, Text(), 12), (std::vector<Befund>{{5, F, NoEquals(13)}}));
  // Without negative results the never-positive template fails; with them allowed, Arith(true)
  // accepts it.
  EXPECT_EQ(PruefeAufgabenzeile("#1 [1..1]-[2..2]", 5, Arith()),
            (std::vector<Befund>{{5, F, Gaveup(5, kAttempts)}}));
  EXPECT_EQ(PruefeAufgabenzeile("#1 [1..1]-[2..2]", 5, Arith(true)), std::vector<Befund>{});

  // Task-file rows as stored.
  EXPECT_EQ(PruefeAufgabenzeilenCp1252({W("Größe")}, Text()), (std::vector<Befund>{{1, F, NoEquals(1)}}));

  // Each kind of line break (\n\r, \r\n, \n or \r) becomes exactly one blank.
  EXPECT_EQ(EinZeilig("a\n\rb\r\nc\nd\re"), "a b c d e");
}

// A check shows nothing, leaves the program's generator alone and judges a
// line the same every time, also a line that fails only by chance.
TEST(TaskLineCheck, QuietAndRepeatable) {
  platform::FakePlatform fake;
  // The program's generator state must read 4711 again after all checks, so checking never
  // advances it.
  ProgramRng().state = 4711;
  // The first two lines fail only for some draws: a difference can drop below 1, and "/[-1..1]"
  // can hit zero. Each line must still be judged the same in every run.
  const std::vector<std::string> lines = {"#20 [1..5]-[-3..3]", "#10 [1..3]/[-1..1]", "5+*3", "#1 [1..1]+"};
  const auto first = PruefeAufgabenzeilen(lines, Arith());
  EXPECT_FALSE(first.empty());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PruefeAufgabenzeilen(lines, Arith()), first);
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_EQ(ProgramRng().state, 4711u);
}

// Lines that cost the student's start-up much work: the check names them
// the way the start-up does, and stays bounded.
TEST(TaskLineCheck, CostlyLinesAreNamed) {
  // One hundred never-positive lines: every one gets an error, either the 1000-attempts message or
  // the too-costly one, and the counts below split them.
  std::vector<std::string> lines(100, "#1 [1..9]-[10..20]");
  const auto befunde = PruefeAufgabenzeilen(lines, Arith());
  ASSERT_EQ(befunde.size(), 100u);
  int versuche = 0, aufwand = 0;
  for (const auto& b : befunde) {
    EXPECT_EQ(b.art, F);
    if (b.meldung == Gaveup(b.zeile, kAttempts)) ++versuche;
    if (b.meldung == Gaveup(b.zeile, "Zu aufwendig: die Suche nach einer positiven Lösung wurde abgebrochen!"))
      ++aufwand;
  }
  EXPECT_EQ(versuche + aufwand, 100);
  // Each attempt ("5-13") costs 4 characters and kVersuchsKosten: the first
  // lines get all 1000 attempts, the rest what is left.
  EXPECT_EQ(versuche, static_cast<int>(kErzeugungsBudget / (4 + kVersuchsKosten) / kMaxVersuche));
}

}  // namespace
