#pragma once
// Spreadsheet export of the results table: a BIFF worksheet stream made only
// of text cells, column by column.
#include <string>

namespace lq {

class TCryptStringGrid;

// Appends one text cell record (type 0x0204) for the cell at col/row.
void WriteXlsCell(std::string& out, int col, int row, const std::string& text);

// The whole export of the grid in its current row order.
std::string BuildXls(const TCryptStringGrid& grid);

// Writes the export to fileName, replacing an existing file without a
// question. The file is written to a temporary file first and renamed, so a
// failed export never leaves half a file in place of a good one. Returns true
// when complete; throws EInOutError ("Datei <name> kann nicht erstellt
// werden") otherwise.
bool WriteXls(const TCryptStringGrid& grid, const std::string& fileName);

}  // namespace lq
