// Names file of the student program, compared with a results grid.
//
// Input: byte 0: bit 0 ErgebnisdateiNeu, bit 1 the results grid is loaded
// from the bytes after the names file (else built from those lines: a name
// and a column-1 text per row); bytes 1-2 the length of the names file
// (little endian); the names file; the rest for the results grid.
//
// Properties: nothing escapes; at most 100 names, none holding a line break;
// without a failure the names are the file's lines after the title; at most
// one difference message; NeedsReadmission answers for every row.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "fuzz/FuzzSupport.h"
#include "student/NamesFile.h"

using lq::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lq::fuzz::EnterPrivateFolder();
  auto& fake = lq::fuzz::BeginInput();
  lq::fuzz::Reader in(data, size);
  const uint8_t control = in.Byte();
  const bool neu = (control & 1) != 0;
  size_t namesLength = in.Byte();
  namesLength |= static_cast<size_t>(in.Byte()) << 8;
  const std::string names(in.Take(namesLength));
  const std::string_view rest = in.Rest();

  lq::TCryptStringGrid results;
  lq::resultsfile::ConfigureGrid(results);
  if (control & 2) {
    try {
      results.Deserialize(rest);
    } catch (const lq::Exception&) {
    }
  } else {
    const std::vector<std::string> lines = lq::fuzz::SplitLines(rest);
    for (size_t k = 0; k < lines.size(); ++k)
      results.SetCell(static_cast<int>(k % 2), static_cast<int>(k / 2) + 1, lines[k]);
  }

  lq::fuzz::WriteFile("7a.txt", names);
  lq::NamesFile out;
  const bool ok = lq::ReadNamesFile("7a.txt", results, neu, "7aBruch.erg", out);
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
  return 0;
}
