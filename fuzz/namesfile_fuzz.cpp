// Names file of the student program, compared with the results file, and
// the student's row written into that results file at the end of a run.
//
// Input: byte 0: bit 0 ErgebnisdateiNeu, bit 1 the results file is the bytes
// after the names file, loaded as at start-up (else a grid built from those
// lines: a name and a column-1 text per row), bit 2 prize-game mode; byte 1
// picks the student; bytes 2-3 the length of the names file (little endian);
// the names file; the rest for the results file.
//
// Properties: nothing escapes; at most 100 names, none holding a line break;
// without a failure the names are the file's lines after the title; at most
// one difference message; NeedsReadmission answers for every row; a written
// row holds the student's name in a row 1..100 under the run's header row.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "fuzz/FuzzSupport.h"
#include "student/NamesFile.h"
#include "student/Results.h"

using lq::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lq::fuzz::EnterPrivateFolder();
  auto& fake = lq::fuzz::BeginInput();
  lq::fuzz::Reader in(data, size);
  const uint8_t control = in.Byte();
  bool neu = (control & 1) != 0;
  const uint8_t pick = in.Byte();
  size_t namesLength = in.Byte();
  namesLength |= static_cast<size_t>(in.Byte()) << 8;
  const std::string names(in.Take(namesLength));
  const std::string_view rest = in.Rest();

  lq::TCryptStringGrid results;
  lq::resultsfile::ConfigureGrid(results);
  if (control & 2) {
    lq::fuzz::WriteFile("7aBruch.erg", rest);
    if (!lq::LoadResultsAtStartup(results, "7aBruch.erg", neu, fake.dialogs)) return 0;  // start-up stops
    Check(!neu, "an existing results file counted as new");
  } else {
    const std::vector<std::string> lines = lq::fuzz::SplitLines(rest);
    for (size_t k = 0; k < lines.size(); ++k)
      results.SetCell(static_cast<int>(k % 2), static_cast<int>(k / 2) + 1, lines[k]);
  }

  lq::fuzz::WriteFile("7a.txt", names);
  lq::NamesFile out;
  const bool ok = lq::ReadNamesFile("7a.txt", results, neu, "7aBruch.erg", out, fake.dialogs);
  Check(out.SchuelerAnzahl() <= lq::resultsfile::kMaxStudents, "more than 100 names");
  for (const auto& n : out.Namen)
    Check(n.find('\n') == std::string::npos && n.find('\r') == std::string::npos, "line break in a name");
  Check(out.Titel.find('\n') == std::string::npos && out.Titel.find('\r') == std::string::npos,
        "line break in the title");
  if (ok) {
    const std::vector<std::string> lines = lq::SplitTextLines(names);
    Check(lines.empty() ? out.Namen.empty() : out.Namen.size() == lines.size() - 1, "names are the lines");
    Check(fake.dialogs.messages.size() <= 1, "more than one message");
    if (neu) Check(fake.dialogs.messages.empty(), "a new results file was compared");
  }
  for (int row = -1; row <= lq::resultsfile::kRowCount; ++row)
    for (int mask = 0; mask < 4; ++mask)
      (void)lq::NeedsReadmission(results, row, mask & 1, mask & 2);
  if (!ok) return 0;

  // End of the run: the student's row goes into the results grid.
  bool prize = (control & 4) != 0;
  lq::ResultsInput run;
  run.ErgebnisDateiName = "7aBruch.erg";
  run.Namen = out.Namen;
  int SchuelerZeile = 0;
  if (prize) {
    int count = 0;
    if (!lq::PrizeGameStartup(results, run.ErgebnisDateiName, count, fake.dialogs)) return 0;
    run.SchuelerName = "Gast " + std::to_string(pick);
  } else {
    if (out.Namen.empty()) return 0;  // nobody to choose
    SchuelerZeile = 1 + pick % out.SchuelerAnzahl();
    run.SchuelerName = out.Namen[static_cast<size_t>(SchuelerZeile) - 1];
  }
  for (int j = 0; j < pick % 7; ++j) run.AufgabenPunkte.push_back(j * 7 - 3);
  run.Spaltenkoepfe = lq::resultsfile::InitialHeaderRow();
  for (size_t j = 0; j < run.AufgabenPunkte.size(); ++j)
    run.Spaltenkoepfe[lq::resultsfile::kFirstTaskCol + j] = std::to_string(j + 1);
  run.Gesamtpunkte = pick * 3;
  run.AufAnhiebRichtig = pick % 5;
  const lq::WriteStatus status = lq::FillResultsGrid(results, run, !neu, SchuelerZeile, prize, fake.dialogs);
  if (status == lq::WriteStatus::Saved) {
    Check(SchuelerZeile >= 1 && SchuelerZeile <= lq::resultsfile::kLastStudentRow, "student row out of range");
    Check(results.Cell(lq::resultsfile::kColName, SchuelerZeile) == run.SchuelerName, "name not in its row");
    Check(results.Cell(lq::resultsfile::kColPunkte, SchuelerZeile) ==
              lq::resultsfile::PunkteText(run.Gesamtpunkte), "total not in its row");
    for (int c = 0; c < lq::resultsfile::kColCount; ++c)
      Check(results.Cell(c, 0) == run.Spaltenkoepfe[static_cast<size_t>(c)], "header row");
  }
  return 0;
}
