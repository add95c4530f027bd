#pragma once
// Spreadsheet exports of the results table that hold numbers as numbers:
// an .xlsx workbook (libxlsxwriter) with the table and a second sheet
// "Auswertung", and a CSV file in the form German spreadsheet programs open
// directly. The classic .xls export of text cells is teacher/XlsExport.h.
//
// Both write the table in the order the caller passes (the table's current
// order on screen), header row first; rows with no text at all are left
// out, and so are columns to the right of the last non-empty cell.
// Cell kinds: the header row and the name column are text; every other cell
// that is a whole number ("00212", "7", "-5") becomes a number (212, 7, -5);
// anything else ("-") stays text. Texts are converted from Windows-1252 to
// UTF-8, so umlauts are exact.
//
// Both write atomically like the other exports: into a temporary file, then
// renamed over the target. On failure the old file is untouched and
// EInOutError is thrown with a German message naming the file.
#include <string>
#include <vector>

#include "teacher/Auswertung.h"

namespace lq {

class TCryptStringGrid;

// Grid rows (1..100) in the order to write; empty means the grid's own
// order. Rows outside 1..RowCount-1 and repeated rows are skipped.
using Zeilenfolge = std::vector<int>;

// The rows and columns an export writes, as grid coordinates: rows start
// with the header row 0.
struct ExportBereich {
  std::vector<int> zeilen;
  int spalten = 0;  // columns 0..spalten-1
};
ExportBereich ExportUmfang(const TCryptStringGrid& grid, const Zeilenfolge& folge);

// Sheet "Ergebnisse" (header row bold, header row and name column frozen,
// column widths from the contents) and sheet "Auswertung" (the per-task
// figures of `auswertung`, then the class figures and the distribution of
// totals). Returns true when written; throws EInOutError otherwise.
bool WriteXlsx(const TCryptStringGrid& grid, const std::string& fileName, const Zeilenfolge& folge,
               const Auswertung& auswertung);
// Same, with the figures computed from the grid alone (labels "Zeile <n>").
bool WriteXlsx(const TCryptStringGrid& grid, const std::string& fileName, const Zeilenfolge& folge = {});

// CSV: UTF-8 with byte order mark, ";" between cells, CR LF line ends,
// numbers without leading zeros, a cell with ";", quote or line break in
// quotes. A text that a spreadsheet would take for a formula ("=...",
// "+...", "@...", "-x") gets a leading apostrophe, so a typed name can
// never run as a formula.
std::string BuildCsv(const TCryptStringGrid& grid, const Zeilenfolge& folge = {});
bool WriteCsv(const TCryptStringGrid& grid, const std::string& fileName, const Zeilenfolge& folge = {});

}  // namespace lq
