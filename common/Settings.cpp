#include "common/Settings.h"

#include <optional>

#include "common/CryptFile.h"
#include "common/Errors.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/Texte.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace lq {
namespace {

// Offsets and capacities (text bytes, without the length byte) of the record.
struct Field {
  int offset;
  int capacity;
};
constexpr Field kHeader{0, 96};
constexpr Field kAuthor{97, 96};
constexpr Field kKennwort{194, 16};
constexpr Field kNamenDatei{211, 40};
constexpr Field kAufgabenName{252, 40};
constexpr Field kZeit{293, 5};
constexpr Field kStrafzeit{299, 5};
constexpr Field kAnzeigezeit{305, 5};
constexpr int kGewinnspiel = 311;
constexpr int kEinDurchgang = 312;
constexpr int kTonAn = 313;

void PutString(std::string& rec, Field f, const std::string& text) {
  const std::string cut = text.substr(0, static_cast<size_t>(f.capacity));
  rec[static_cast<size_t>(f.offset)] = static_cast<char>(cut.size());
  rec.replace(static_cast<size_t>(f.offset) + 1, cut.size(), cut);
}

// A length byte larger than the field (a damaged record) is held to the
// field, so a read never runs into the next field.
std::string GetString(const std::string& rec, Field f) {
  int n = static_cast<unsigned char>(rec[static_cast<size_t>(f.offset)]);
  if (n > f.capacity) n = f.capacity;
  return rec.substr(static_cast<size_t>(f.offset) + 1, static_cast<size_t>(n));
}

bool SameString(const std::string& rec, Field f, const std::string& expected) {
  return static_cast<unsigned char>(rec[static_cast<size_t>(f.offset)]) == expected.size() &&
         rec.compare(static_cast<size_t>(f.offset) + 1, expected.size(), expected) == 0;
}

const std::string& HeaderText() {
  static const std::string t =
      W("Einstellungsdatei für Kopfrechenprogramm von Tilko Marrwede (Bitte nicht ändern!)");
  return t;
}

const std::string& AuthorText() {
  static const std::string t = "Tilko Marrwede, Birkenhang 14, 99999 Wolmen";
  return t;
}

std::string MsgMissing() {
  return W("Fataler Fehler: Einstellungs-Datei \"Lernquelle.ini\" nicht gefunden!");
}
std::string MsgBadData(int which) {
  return W("Fataler Fehler (") + std::to_string(which) +
         W("): Falsche oder fehlende Daten in File \"Lernquelle.ini\"!");
}

enum class Reader { Teacher, Student };

// Both programs read the same way, deciphering in memory: no temporary file
// is created, so neither a crashed run's leftover nor another program reading
// at the same moment can get in the way. Only the message for a file that
// cannot be read, and the student's retries, differ.
bool ReadIni(Reader who, Einstellungen& out, platform::Dialogs& dlg, platform::Clock* clock) {
  // A pipe or a folder in its place would block the read or fail with a
  // library text: named at once instead.
  if (KindOf(kSettingsFileName) == FileKind::Other) {
    dlg.Error(MsgNotRegular(kSettingsFileName));
    return false;
  }
  if (!FileExists(kSettingsFileName)) {
    dlg.Error(MsgMissing());
    return false;
  }

  std::optional<std::string> enc;
  if (who == Reader::Teacher) {
    enc = ReadWholeFile(kSettingsFileName);
    if (!enc) {
      dlg.Error(W("Fataler Fehler beim Öffnen der entcryt-Datei TMP.TMP!"));
      return false;
    }
  } else {
    for (int attempt = 0; attempt < 20 && !enc; ++attempt) {
      enc = ReadWholeFile(kSettingsFileName);
      if (!enc) {
        dlg.Error(W("Fataler Fehler beim Öffnen der Entcrypt-Datei TMP.TMP!") + texte::kZeilenumbruch +
                  W("(Evtl. fehlende Zugriffsrechte für den aktuelle Ordner)"));
        clock->Sleep(100);
      }
    }
    if (!enc) return false;
  }

  // A wrong key, or a file that is no enciphered settings file at all, is
  // reported as the cipher does and then as missing data, never read past
  // its end.
  const std::optional<std::string> plain = TCryptFile::DecryptBytes(*enc, kSettingsPassword, kSettingsIntKey);
  if (!plain) {
    dlg.Notice("Bad password !");
    dlg.Error(MsgBadData(1));
    return false;
  }
  if (plain->size() < static_cast<size_t>(kSettingsRecordSize)) {
    dlg.Error(MsgBadData(1));
    return false;
  }

  const int check = ParseSettingsRecord(plain->substr(0, kSettingsRecordSize), out);
  if (check != 0) {
    dlg.Error(MsgBadData(check));
    return false;
  }
  return true;
}

}  // namespace

std::string Einstellungen::ErgebnisName() const {
  return GewinnspielModus ? "GS_" + AufgabenName : NamenDatei + AufgabenName;
}

std::string BuildSettingsRecord(const Einstellungen& e) {
  std::string rec(kSettingsRecordSize, '\0');
  PutString(rec, kHeader, HeaderText());
  PutString(rec, kAuthor, AuthorText());
  PutString(rec, kKennwort, e.Lehrerkennwort);
  PutString(rec, kNamenDatei, e.NamenDatei);
  PutString(rec, kAufgabenName, e.AufgabenName);
  PutString(rec, kZeit, std::to_string(e.ZeitProAufgabe));
  PutString(rec, kStrafzeit, std::to_string(e.Strafzeit));
  PutString(rec, kAnzeigezeit, std::to_string(e.AnzeigezeitFalsch));
  rec[kGewinnspiel] = e.GewinnspielModus ? 1 : 0;
  rec[kEinDurchgang] = e.EinDurchgang ? 1 : 0;
  rec[kTonAn] = e.TonAn ? 1 : 0;
  return rec;
}

int ParseSettingsRecord(const std::string& record, Einstellungen& out) {
  if (record.size() < static_cast<size_t>(kSettingsRecordSize)) return 1;
  if (!SameString(record, kHeader, HeaderText())) return 1;
  if (!SameString(record, kAuthor, AuthorText())) return 2;
  // Everything is converted first, so a time that is not a number leaves
  // `out` as it was.
  Einstellungen e;
  e.Lehrerkennwort = GetString(record, kKennwort);
  e.NamenDatei = GetString(record, kNamenDatei);
  e.AufgabenName = GetString(record, kAufgabenName);
  e.ZeitProAufgabe = StrToInt(GetString(record, kZeit));
  e.Strafzeit = StrToInt(GetString(record, kStrafzeit));
  e.AnzeigezeitFalsch = StrToInt(GetString(record, kAnzeigezeit));
  e.GewinnspielModus = record[kGewinnspiel] != 0;
  e.EinDurchgang = record[kEinDurchgang] != 0;
  e.TonAn = record[kTonAn] != 0;
  out = e;
  return 0;
}

Einstellungen StandardEinstellungen() {
  Einstellungen e;
  e.Lehrerkennwort = "lehrer";
  e.NamenDatei = "Klasse";
  e.AufgabenName = "Aufgaben";
  return e;
}

bool ReadIniTeacher(Einstellungen& out, platform::Dialogs& dialogs) {
  return ReadIni(Reader::Teacher, out, dialogs, nullptr);
}

bool ReadIniStudent(Einstellungen& out, platform::Dialogs& dialogs, platform::Clock& clock) {
  return ReadIni(Reader::Student, out, dialogs, &clock);
}

bool WriteIni(const Einstellungen& e, platform::Dialogs& dialogs) {
  // Built and enciphered in memory (the same bytes, and the same generator
  // state afterwards, as enciphering a written plain file), then put in
  // place in one rename: the old file stays whole until the new one is.
  const std::string enc =
      TCryptFile::EncryptBytes(BuildSettingsRecord(e), kSettingsPassword, kSettingsIntKey);
  try {
    WriteFileAtomically(kSettingsFileName, enc);
  } catch (const EInOutError&) {
    dialogs.Error(W("Fataler Fehlerw: Einstellungs-Datei \"Lernquelle.ini\" nicht gefunden!"));
    return false;
  }
  return true;
}

}  // namespace lq
