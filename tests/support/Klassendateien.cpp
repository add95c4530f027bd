/*
 * Writes and reads the program's enciphered class files through TCryptStringGrid, using the grid
 * setup and layouts from FileLayouts. A task file gets the header in row 0, the given rows from
 * row 1 and the options from taskfile::WriteOptions, and is then saved. Reading returns column 0
 * of every row, header included. Ergebnistabelle builds a results table in memory, so a test can
 * use the grid directly or let SchreibeErgebnisse save it.
 */
#include "tests/support/Klassendateien.h"

#include "common/Text.h"

namespace lq::test {

void SchreibeAufgabendatei(const std::string& datei, const std::vector<std::string>& zeilen, taskfile::Options o) {
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.SetCell(0, 0, taskfile::kHeader);
  for (size_t i = 0; i < zeilen.size(); ++i) g.SetCell(0, static_cast<int>(i) + 1, W(zeilen[i]));
  taskfile::WriteOptions(g, o);
  g.Filename = datei;
  g.SaveToFile();
}

std::vector<std::string> LeseAufgabendatei(const std::string& datei) {
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.Filename = datei;
  g.LoadFromFile();
  std::vector<std::string> zeilen;
  for (int r = 0; r < g.RowCount(); ++r) zeilen.push_back(g.Cell(0, r));
  return zeilen;
}

TCryptStringGrid Ergebnistabelle(const std::vector<std::vector<std::string>>& zeilen, int aufgaben) {
  TCryptStringGrid g;
  resultsfile::ConfigureGrid(g);
  const auto kopf = resultsfile::InitialHeaderRow();
  // Copies the initial header cell by cell and then heads the first aufgaben task columns "1",
  // "2", and so on. kopf must have an entry for every grid column.
  for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, 0, kopf[static_cast<size_t>(c)]);
  for (int j = 0; j < aufgaben; ++j) g.SetCell(resultsfile::kFirstTaskCol + j, 0, std::to_string(j + 1));
  // Data rows start at grid row 1 so that the header row is not overwritten.
  for (size_t r = 0; r < zeilen.size(); ++r)
    for (size_t c = 0; c < zeilen[r].size(); ++c)
      g.SetCell(static_cast<int>(c), static_cast<int>(r) + 1, W(zeilen[r][c]));
  return g;
}

void SchreibeErgebnisse(const std::string& datei, const std::vector<std::vector<std::string>>& zeilen, int aufgaben) {
  TCryptStringGrid g = Ergebnistabelle(zeilen, aufgaben);
  g.Filename = datei;
  g.SaveToFile();
}

}  // namespace lq::test
