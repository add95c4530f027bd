#pragma once
// The enciphered files of a class folder as tests set them up: task files
// and results tables, written through the programs' own grid code.
#include <string>
#include <vector>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"

namespace lq::test {

// Task file `datei`: header, `zeilen` (UTF-8, stored as Windows-1252), options.
void SchreibeAufgabendatei(const std::string& datei, const std::vector<std::string>& zeilen,
                           taskfile::Options o = {});
// Every row of task file `datei`, header included, as stored.
std::vector<std::string> LeseAufgabendatei(const std::string& datei);

// A results table: the header row with task columns headed "1".."aufgaben",
// then `zeilen` from row 1 (name, aR, Pkte, points...; UTF-8 cells).
TCryptStringGrid Ergebnistabelle(const std::vector<std::vector<std::string>>& zeilen, int aufgaben = 1);
void SchreibeErgebnisse(const std::string& datei, const std::vector<std::vector<std::string>>& zeilen,
                        int aufgaben = 1);

}  // namespace lq::test
