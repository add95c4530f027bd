#pragma once
// Pieces of text both programs and the set-up tool share, so a message and
// the file it names are written the same way everywhere.
#include <string>

namespace lq::texte {

// Line break inside message texts: LF then CR. The message boxes turn it
// into one break; the student and the teacher have always seen it so.
inline constexpr char kZeilenumbruch[] = "\n\r";

// Line end of the text files the programs write (grid files, names file).
inline constexpr char kZeilenende[] = "\r\n";

// A file name in a message: "name".
inline std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace lq::texte
