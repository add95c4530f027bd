// Window-free rules of the teacher program: base names and extensions of
// chosen files, the character check of arithmetic task lines, and the
// classification of imported text lines.
#include <gtest/gtest.h>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Text.h"
#include "teacher/CharCheck.h"
#include "teacher/FileNames.h"
#include "teacher/TaskImport.h"

namespace lq::teacher {
namespace {

// Both "\\" and "/" end the folder part, and a dot inside a folder name ("a.b") is ignored.
// ".auf", and even "auf" without a dot, yield an empty base name.
TEST(Basisname, DropsFolderAndExtension) {
  const struct {
    const char* path;
    const char* base;
  } cases[] = {
      {"C:\\Schule\\Mathe\\Bruch.auf", "Bruch"},
      {"D:\\Andere\\Bruch.auf", "Bruch"},
      {"/home/lehrer/klasse/7aBruch.erg", "7aBruch"},
      {"Bruch.auf", "Bruch"},
      {"./Bruch.AUF", "Bruch"},
      {"C:\\a.b\\x y.auf", "x y"},
      {".auf", ""},
      {"auf", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Basisname(c.path), c.base) << c.path;
}

// The two spellings are matched exactly at the end of the path, so mixed case such as ".Auf" and a
// longer suffix like ".auff" are refused.
TEST(HasExtension, OnlyTheTwoExactSpellings) {
  const struct {
    const char* path;
    bool ok;
  } cases[] = {
      {"Bruch.auf", true}, {"Bruch.AUF", true}, {"Mathe.Auf", false}, {"Mathe.aUF", false},
      {"Mathe.txt", false}, {"auf", false},     {"x.auff", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasExtension(c.path, ".auf", ".AUF"), c.ok) << c.path;
  EXPECT_TRUE(HasExtension("7a.ERG", ".erg", ".ERG"));
  EXPECT_FALSE(HasExtension("7a.Erg", ".erg", ".ERG"));
}

// Digits, the four operators, brackets, blank, dot, colon, hash and "=" are allowed, and a line of
// blanks passes. Letters, comma, tab, caret and a byte above 127 are refused.
TEST(CharCheck, AllowedCharacters) {
  EXPECT_TRUE(IsArithmeticLine("0123456789+-*/() [].:#="));
  EXPECT_TRUE(IsArithmeticLine("#5 [2..9]*[21..29]-:[11..20]=[2..11]"));
  EXPECT_TRUE(IsArithmeticLine("    "));
  for (const char* bad : {"2x3", "3,5", "a", "3\t4", "3^2", "\xD7"}) EXPECT_FALSE(IsArithmeticLine(bad)) << bad;
}

// Builds a task grid with the file header in cell (0,0) and each given text in column 0 of its
// row.
TCryptStringGrid TaskGrid(const std::vector<std::pair<int, std::string>>& rows) {
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.SetCell(0, 0, taskfile::kHeader);
  for (const auto& [row, text] : rows) g.SetCell(0, row, text);
  return g;
}

// Positions count from 1: "2x3" fails at 2 and "7-2a" at 4. Only the first fault in row order is
// reported, so row 5 of the first case is never named, an empty row passes, and row 100 is still
// reached.
TEST(CharCheck, FirstForbiddenCharacterOnly) {
  const struct {
    std::vector<std::pair<int, std::string>> rows;
    int row, pos;  // 0: none
  } cases[] = {
      {{{1, "2x3"}, {5, "7-2a"}}, 1, 2},
      {{{1, "3+4"}, {3, "7-2a"}, {4, "x"}}, 3, 4},
      {{{1, "3+4"}, {2, ""}, {3, "12:4"}}, 0, 0},
      {{{100, "1+b"}}, 100, 3},
      {{}, 0, 0},
  };
  for (const auto& c : cases) {
    TCryptStringGrid g = TaskGrid(c.rows);
    g.SetCell(0, taskfile::kRowOrder, "1");  // option rows are never checked
    auto f = FindForbiddenChar(g);
    if (c.row == 0) {
      EXPECT_FALSE(f.has_value());
    } else {
      ASSERT_TRUE(f.has_value());
      EXPECT_EQ(f->row, c.row);
      EXPECT_EQ(f->pos, c.pos);
    }
  }
  // CharFaultMessage takes a row and a position and yields a Windows-1252 message with "\n\r"
  // before its second line.
  EXPECT_EQ(Cp1252ToUtf8(CharFaultMessage({1, 2})),
            "Aufgabe Nr. 1 Zeichen Nr. 2:\n\rUnerlaubtes Zeichen für einen Rechenausdruck!");
}

// In these cases, lines that all pass the arithmetic check give Arithmetic, otherwise lines that
// all hold "=" give Text, and anything else, even one word without "=", gives Mixed. Lines of one
// to three blanks are dropped before counting, a line of four blanks is kept, and no lines at all
// count as Arithmetic with none taken.
TEST(TaskImport, Classification) {
  using K = ImportKind;
  const struct {
    std::vector<std::string> lines;
    K kind;
    size_t taken;
  } cases[] = {
      {{"Haus=house", W("hören=to [hear]")}, K::Text, 2},
      {{"3+4", "Haus=house"}, K::Mixed, 2},
      {{"Haus"}, K::Mixed, 1},
      {{"#3 [1..9]*[2..5]"}, K::Arithmetic, 1},
      {{}, K::Arithmetic, 0},
      {{"", " ", "  ", "   ", "3+4"}, K::Arithmetic, 1},
      {{"    "}, K::Arithmetic, 1},
      {{"3+4=7", "12:4"}, K::Arithmetic, 2},
      {{"Haus=house", "3+4"}, K::Mixed, 2},
      {{"Haus", "Baum=tree"}, K::Mixed, 2},
      {{"", "Haus=house"}, K::Text, 1},
  };
  for (const auto& c : cases) {
    const ImportResult r = ClassifyImport(c.lines);
    EXPECT_EQ(r.kind, c.kind) << (c.lines.empty() ? "(empty)" : c.lines.front());
    EXPECT_EQ(r.lines.size(), c.taken);
  }
}

TEST(TaskImport, SplitsLinesOfAnyEndingAndReadsUtf8) {
  // Lines may end in CR LF, LF or a lone CR. A final line ending adds no empty line, but an empty
  // line before it is kept.
  EXPECT_EQ(SplitTextFile("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitTextFile("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(SplitTextFile("").empty());
  // Windows-1252 stays as it is; UTF-8, with or without BOM, is converted.
  EXPECT_EQ(SplitTextFile("h\xF6ren=to [hear]\r\n"), (std::vector<std::string>{"h\xF6ren=to [hear]"}));
  // A two-byte UTF-8 sequence becomes one Windows-1252 byte, and a leading UTF-8 BOM is removed.
  EXPECT_EQ(SplitTextFile("h\xC3\xB6ren=x\n"), (std::vector<std::string>{"h\xF6ren=x"}));
  EXPECT_EQ(SplitTextFile("\xEF\xBB\xBFHaus=house\n"), (std::vector<std::string>{"Haus=house"}));
}

}  // namespace
}  // namespace lq::teacher
