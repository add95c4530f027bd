#pragma once
// The grid file, the container of task files (*.auf) and results files
// (*.erg): four header lines, then one line per cell, row by row. With
// encryption every non-empty cell is written through the string cipher under
// the grid key. Lines end in CR LF.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Errors.h"

namespace lq {

class EInvalidFile : public Exception {
  using Exception::Exception;
};
class ETooSmallGrid : public Exception {
  using Exception::Exception;
};

namespace gridfile {

// Every grid file of the system is enciphered under this key.
inline constexpr char kKey[] = "pWqlbzeh";

// The bytes of a grid file holding `cells` in order. Each enciphered cell
// starts with the first value a generator seeded with `seed` draws (the
// programs pass the time of day, so files written at different moments
// differ); the program-wide generator is not touched.
std::string Write(const std::vector<std::string>& cells, bool encrypted, uint32_t seed);

// Fills `cells` in order from the bytes of a grid file. Fewer than four
// lines: EInvalidFile, nothing changed. Cells the file has no line for keep
// their texts; more lines than cells fill every cell, then ETooSmallGrid.
// A line that is no cipher text stops with EConvertError, the cells before
// it stored. LF-only line ends and a last line without line end are read.
void Read(std::string_view bytes, std::vector<std::string>& cells, bool encrypted);

// The bytes of the grid file `name`. EInOutError "Datei nicht gefunden" when
// there is nothing of that name, "Datei <name> kann nicht gelesen werden"
// when it cannot be read or is no regular file (a pipe is never opened).
std::string Load(const std::string& name);

}  // namespace gridfile
}  // namespace lq
