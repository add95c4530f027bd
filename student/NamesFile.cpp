/*
 * Reads the names file into a NamesFile: the first line becomes the title and each further line a
 * name. A name's row in the results grid is its position counted from 1. Unless the results file
 * is new, each name is checked against that grid row, and only the first mismatch is reported.
 */
#include "student/NamesFile.h"

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/Texte.h"
#include "platform/Dialogs.h"

namespace lq {

using texte::kZeilenumbruch;

// Each CR, LF or CR LF pair closes the current line, so "A\r\nB\n" gives "A", "B" and "A\n\nB"
// gives "A", "", "B"; an empty line inside the text stays a line.
std::vector<std::string> SplitTextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i++];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
      lines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is cleared before the next line
      // collects into it.
      line.clear();
    } else {
      line += c;
    }
  }
  // A last line without line end still counts.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

bool ReadNamesFile(const std::string& NamenDateiName, const TCryptStringGrid& results,
                   bool ErgebnisdateiNeu, const std::string& ErgebnisDateiName, NamesFile& out,
                   platform::Dialogs& dialogs) {
  out.Titel.clear();
  out.Namen.clear();
  if (KindOf(NamenDateiName) == FileKind::Other) {
    dialogs.Error(MsgNotRegular(NamenDateiName));
    return false;
  }
  const auto bytes = ReadWholeFile(NamenDateiName);
  if (!bytes || !FileExists(NamenDateiName)) {
    dialogs.Error("Fataler Fehler: Namen-Datei \"" + NamenDateiName + "\" nicht gefunden!");
    return false;
  }
  // A names file saved as UTF-8 by a text editor reads as the same names.
  const std::vector<std::string> lines = SplitTextLines(TextFileToCp1252(*bytes));
  if (!lines.empty()) out.Titel = lines[0];
  bool differenceReported = false;
  for (size_t k = 1; k < lines.size(); ++k) {
    // Checked before the push, so the 101st name stops reading with the first 100 names kept in
    // out.
    if (out.SchuelerAnzahl() == resultsfile::kMaxStudents) {
      dialogs.Error(W("Fataler Fehler: Zu viele Schüler in der Datei! (max. 100)"));
      return false;
    }
    const std::string& name = lines[k];
    out.Namen.push_back(name);
    // The name on the second file line lands at row 1, the one on the third at row 2, and so on.
    const int row = out.SchuelerAnzahl();  // this name's row in the results grid
    if (!ErgebnisdateiNeu && !differenceReported && name != results.Cell(resultsfile::kColName, row)) {
      dialogs.Error("Die Namenslisten in \"" + NamenDateiName + "\" und \"" + ErgebnisDateiName +
                    W("\" stimmen nicht überein!") + kZeilenumbruch + "(Erste Abweichung bei Name Nr. " +
                    std::to_string(row) + ")" + kZeilenumbruch +
                    "Es wird die Namensliste aus der Namendatei verwendet!");
      differenceReported = true;
    }
  }
  return true;
}

bool NeedsReadmission(const TCryptStringGrid& results, int SchuelerZeile, bool EinDurchgang,
                      bool ErgebnisdateiNeu) {
  return EinDurchgang && !ErgebnisdateiNeu &&
         results.Cell(resultsfile::kColAufAnhieb, SchuelerZeile) != resultsfile::kNoResult;
}

}  // namespace lq
