/*
 * Checks the layouts built on TCryptStringGrid. The task file is one column of 105 rows, with an
 * exact header text in row 0, tasks below it and option values in rows 101 to 104. The results
 * grid and results table are both 103 by 101 with one fixed row. PunkteText writes points as
 * zero-padded text so that sorting the table by text follows the numbers.
 */
#include "common/FileLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "common/Text.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

using test::TempDir;

TEST(FileLayouts, PunkteText) {
  struct Case { int points; const char* text; };
  // Values are padded to five characters, sign included, and longer ones are written in full: -5
  // becomes "-0005", while -12345 needs no padding.
  const Case cases[] = {
      {123, "00123"}, {7, "00007"}, {0, "00000"}, {98765, "98765"}, {12345, "12345"},
      {123456, "123456"}, {INT_MAX, "2147483647"},
      // Never produced by a run; kept sortable below every real total.
      {-5, "-0005"}, {-12345, "-12345"}, {INT_MIN, "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(resultsfile::PunkteText(c.points), c.text) << c.points;
}

TEST(FileLayouts, TaskHeaderIsExact) {
  EXPECT_EQ(std::string(taskfile::kHeader), W("Aufgaben-Datei für Programm Lernquelle von Tilko Marrwede"));
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  const std::string header = taskfile::kHeader;
  struct Case { std::string row0; bool ok; };
  // HasHeader demands the exact bytes: a changed case, a trailing space, an ASCII spelling of ü or
  // an empty cell all fail.
  const Case cases[] = {
      {header, true},
      {W("aufgaben-Datei für Programm Lernquelle von Tilko Marrwede"), false},
      {header + " ", false},
      {"Aufgaben-Datei fuer Programm Lernquelle von Tilko Marrwede", false},
      {"", false},
  };
  for (const auto& c : cases) {
    g.SetCell(0, 0, c.row0);
    EXPECT_EQ(taskfile::HasHeader(g), c.ok) << Cp1252ToUtf8(c.row0);
  }
}

TEST(FileLayouts, NewTaskSetRoundTrip) {
  TempDir dir;
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  EXPECT_EQ(g.ColCount(), 1);
  EXPECT_EQ(g.RowCount(), 105);
  EXPECT_EQ(g.FixedCols, 0);
  EXPECT_EQ(g.FixedRows, 0);
  g.SetCell(0, 0, taskfile::kHeader);
  g.SetCell(0, 1, "3+4");
  g.SetCell(0, 3, "12:4");
  // Default options write 1, 0, 1, 1 into the order, type, positive and ignore-case rows.
  taskfile::WriteOptions(g, taskfile::Options{});
  // Option rows never count as tasks: the last non-empty task row is 3, and the empty row 2 in
  // between is allowed.
  EXPECT_EQ(taskfile::LastTaskRow(g), 3);
  g.Filename = "Bruch.auf";
  g.SaveToFile();

  TCryptStringGrid back;
  taskfile::ConfigureGrid(back);
  back.Filename = "Bruch.auf";
  back.LoadFromFile();
  EXPECT_TRUE(taskfile::HasHeader(back));
  EXPECT_EQ(back.Cell(0, 1), "3+4");
  EXPECT_EQ(back.Cell(0, 2), "");
  EXPECT_EQ(back.Cell(0, 3), "12:4");
  EXPECT_EQ(back.Cell(0, taskfile::kRowOrder), "1");
  EXPECT_EQ(back.Cell(0, taskfile::kRowType), "0");
  EXPECT_EQ(back.Cell(0, taskfile::kRowPositive), "1");
  EXPECT_EQ(back.Cell(0, taskfile::kRowIgnoreCase), "1");
  EXPECT_EQ(taskfile::LastTaskRow(back), 3);

  back.SetCell(0, 3, "");
  back.SetCell(0, 1, "");
  EXPECT_EQ(taskfile::LastTaskRow(back), 0);  // a set without tasks
  back.SetCell(0, 100, "x");
  // Row 100 is the last row that counts as a task.
  EXPECT_EQ(taskfile::LastTaskRow(back), 100);

  taskfile::WriteOptions(back, {0, 1, 0, 0});
  EXPECT_EQ(back.Cell(0, 101) + back.Cell(0, 102) + back.Cell(0, 103) + back.Cell(0, 104), "0100");
}

TEST(FileLayouts, ResultsGridShapes) {
  TCryptStringGrid student;
  resultsfile::ConfigureGrid(student);
  EXPECT_EQ(student.ColCount(), 103);
  EXPECT_EQ(student.RowCount(), 101);
  EXPECT_EQ(student.FixedRows, 1);
  EXPECT_EQ(student.FixedCols, 0);

  TCryptStringGrid table;
  // Set to the opposite of the expected values, to show that ConfigureTable overrides them.
  table.CaseSensitive = true;
  table.BlanksDown = false;
  resultsfile::ConfigureTable(table);
  EXPECT_EQ(table.ColCount(), 103);
  EXPECT_EQ(table.RowCount(), 101);
  EXPECT_EQ(table.FixedRows, 1);
  EXPECT_EQ(table.FixedCols, 1);
  EXPECT_TRUE(table.SortByFixedCol);
  EXPECT_FALSE(table.CaseSensitive);
  EXPECT_TRUE(table.BlanksDown);

  const auto header = resultsfile::InitialHeaderRow();
  ASSERT_EQ(header.size(), 103u);
  EXPECT_EQ(header[0], "Name");
  EXPECT_EQ(header[1], "aR");
  EXPECT_EQ(header[2], "Pkte");
  // Only the first three columns are named; the other 100 headers are empty.
  EXPECT_EQ(std::count(header.begin(), header.end(), std::string()), 100);
}

}  // namespace
}  // namespace lq
