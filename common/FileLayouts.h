#pragma once
// What each cell of the task file (*.auf) and the results file (*.erg) means.
// The teacher program writes task files and reads results files, the student
// program the other way round; both go through these names.
#include <string>
#include <vector>

#include "common/CryptStringGrid.h"

namespace lq {

// ---------------------------------------------------------------- task file
namespace taskfile {

// Row 0 of every task file, Windows-1252 bytes; compared exactly.
inline constexpr char kHeader[] = "Aufgaben-Datei f\xFCr Programm Lernquelle von Tilko Marrwede";

inline constexpr int kColCount = 1;
inline constexpr int kRowCount = 105;
inline constexpr int kHeaderRow = 0;
inline constexpr int kFirstTaskRow = 1;
inline constexpr int kLastTaskRow = 100;
inline constexpr int kMaxTasks = 100;

// Option rows: the chosen item index as decimal text.
inline constexpr int kRowOrder = 101;       // 0 as entered, 1 random
inline constexpr int kRowType = 102;        // 0 arithmetic expressions, 1 text
inline constexpr int kRowPositive = 103;    // 0 results may be negative, 1 positive or zero
inline constexpr int kRowIgnoreCase = 104;  // 0 case matters in text answers, 1 it does not

// A new task set: random order, arithmetic, not negative, case does not matter.
inline constexpr int kDefaultOrder = 1;
inline constexpr int kDefaultType = 0;
inline constexpr int kDefaultPositive = 1;
inline constexpr int kDefaultIgnoreCase = 1;

struct Options {
  int order = kDefaultOrder;            // row 101
  int type = kDefaultType;              // row 102
  int positive = kDefaultPositive;      // row 103
  int ignoreCase = kDefaultIgnoreCase;  // row 104
};

// 1 column x 105 rows, no fixed rows or columns; cells that fit are kept.
void ConfigureGrid(TCryptStringGrid& grid);

// Row 0 equals kHeader byte for byte.
bool HasHeader(const TCryptStringGrid& grid);

// Last non-empty row of 1..100, or 0 when they are all empty.
int LastTaskRow(const TCryptStringGrid& grid);

// Rows 101..104 := the options as decimal text.
void WriteOptions(TCryptStringGrid& grid, const Options& options);

}  // namespace taskfile

// ------------------------------------------------------------- results file
namespace resultsfile {

inline constexpr int kColCount = 103;
inline constexpr int kRowCount = 101;
inline constexpr int kFixedRows = 1;
inline constexpr int kHeaderRow = 0;
inline constexpr int kFirstStudentRow = 1;
inline constexpr int kLastStudentRow = 100;
inline constexpr int kMaxStudents = 100;

inline constexpr int kColName = 0;       // student's name; empty = unused row
inline constexpr int kColAufAnhieb = 1;  // tasks right at the first attempt, or "-"
inline constexpr int kColPunkte = 2;     // total as PunkteText, or "-"
inline constexpr int kFirstTaskCol = 3;  // column of task j is kFirstTaskCol + j
inline constexpr int kMaxTasks = 100;

// Header row texts.
inline constexpr char kHeaderName[] = "Name";
inline constexpr char kHeaderAufAnhieb[] = "aR";
inline constexpr char kHeaderPunkte[] = "Pkte";
// Columns 1 and 2 of a listed student without a result yet.
inline constexpr char kNoResult[] = "-";

// Grid as the student program keeps it: 103 x 101, one fixed header row.
void ConfigureGrid(TCryptStringGrid& grid);
// Grid as the teacher's table: also one fixed column that sorting may use,
// case-insensitive, empty rows down after an ascending sort.
void ConfigureTable(TCryptStringGrid& grid);

// "Name", "aR", "Pkte" and 100 empty texts: a header row without tasks.
std::vector<std::string> InitialHeaderRow();

// Total points as stored: at least five digits with leading zeros, so a text
// sort is a numeric sort (123 -> "00123", 123456 -> "123456"). Totals are
// never negative in a run; should one be, it is "-" and four digits
// ("-0005"), which sorts below every non-negative total.
std::string PunkteText(int points);

}  // namespace resultsfile

}  // namespace lq
