#pragma once
// The settings file Lernquelle.ini: one 314-byte record enciphered with the
// file cipher ("kvp3", 58213407), in the current folder.
#include <string>

namespace lq {

namespace platform {
class Clock;
class Dialogs;
}  // namespace platform

constexpr int kSettingsRecordSize = 314;
constexpr const char* kSettingsFileName = "Lernquelle.ini";
constexpr const char* kSettingsPassword = "kvp3";
constexpr int kSettingsIntKey = 58213407;

struct Einstellungen {
  std::string Lehrerkennwort;  // Windows-1252
  std::string NamenDatei;      // without ".txt"
  std::string AufgabenName;    // without ".auf"
  int ZeitProAufgabe = 30;
  int Strafzeit = 10;
  int AnzeigezeitFalsch = 3;
  bool GewinnspielModus = false;
  bool EinDurchgang = false;
  bool TonAn = true;

  // "GS_" + AufgabenName in the prize game, else NamenDatei + AufgabenName.
  std::string ErgebnisName() const;
  std::string NamenDateiName() const { return NamenDatei + ".txt"; }
  std::string AufgabenDateiName() const { return AufgabenName + ".auf"; }
  std::string ErgebnisDateiName() const { return ErgebnisName() + ".erg"; }

  bool operator==(const Einstellungen&) const = default;
};

// The settings of a new class folder: password "lehrer", names file
// "Klasse", task file "Aufgaben", the times and switches as above.
Einstellungen StandardEinstellungen();

// The plain 314-byte record (ignored bytes are 0) and its parser. Parse
// checks the two fixed texts and returns 0 when fine, 1 or 2 for the header
// or author line; time fields that are not numbers throw EConvertError.
std::string BuildSettingsRecord(const Einstellungen& e);
int ParseSettingsRecord(const std::string& record, Einstellungen& out);

// Teacher side: the settings steps of the teacher's read, with their
// messages shown through `dialogs`; false on a fatal error. Deciphers in memory, so no "TMP.TMP" is
// created, and a leftover one is neither asked about nor touched. A wrong
// key or a file that is no enciphered settings file gives "Bad password !"
// and then "Fataler Fehler (1): ...". A time field that is not a number
// throws EConvertError (read aborted; `out` unchanged). The window controls
// are set by the caller.
bool ReadIniTeacher(Einstellungen& out, platform::Dialogs& dialogs);
// Student side: deciphers in memory, so students starting together in one
// folder never share a temporary file. Same messages and result otherwise;
// a file that exists but cannot be read is retried 20 times, 100 ms apart
// (clock.Sleep), with the student's two-line message each time.
bool ReadIniStudent(Einstellungen& out, platform::Dialogs& dialogs, platform::Clock& clock);
// Writes the record enciphered and safely (temporary file + rename). False
// with "Fataler Fehlerw: ..." when it cannot be created. Does not show the
// names-file warning: that belongs to the teacher window.
bool WriteIni(const Einstellungen& e, platform::Dialogs& dialogs);

}  // namespace lq
