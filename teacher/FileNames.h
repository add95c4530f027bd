#pragma once
// Names of files chosen in the file dialogs: the programs keep every file in
// the current folder, so only the base name of a chosen path counts.
#include <string>

namespace lq::teacher {

// The characters after the last folder separator ('\' or '/') that stands
// before the last four characters, up to but not including the last four
// characters ("C:\Schule\Mathe\Bruch.auf" -> "Bruch"). Without a separator,
// everything before the last four characters. Shorter paths give "".
std::string Basisname(const std::string& path);

// The last four characters of path are exactly `lower` or exactly `upper`
// (".auf" / ".AUF"); any other spelling is refused.
bool HasExtension(const std::string& path, const std::string& lower, const std::string& upper);

}  // namespace lq::teacher
