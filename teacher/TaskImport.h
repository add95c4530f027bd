#pragma once
// Import of a plain text file as a task set, one task per line: which lines
// are taken, and whether they are arithmetic expressions or text tasks.
#include <string>
#include <vector>

namespace lq::teacher {

enum class ImportKind {
  Arithmetic = 0,  // every taken line consists of arithmetic characters (or none was taken)
  Text = 1,        // every taken line is text with an "="
  Mixed = 2        // mixed, or a text line without "="
};

struct ImportResult {
  std::vector<std::string> lines;  // the taken lines, unchanged
  ImportKind kind = ImportKind::Arithmetic;
};

// Lines of a text file: CR LF, LF and a lone CR end a line; a last line
// without an end is taken. A file written as UTF-8 (with or without a byte
// order mark) is turned into Windows-1252 first, so umlauts arrive intact.
std::vector<std::string> SplitTextFile(const std::string& bytes);

// Empty lines and lines of exactly one, two or three blanks are dropped.
bool IsSkippedImportLine(const std::string& line);

// Takes and classifies the lines in file order. Once mixed, always mixed.
ImportResult ClassifyImport(const std::vector<std::string>& fileLines);

}  // namespace lq::teacher
