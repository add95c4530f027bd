/*
 * Tests for the settings file. BuildSettingsRecord lays the settings out as a fixed 314-byte
 * record. WriteIni enciphers that record into the settings file. ReadIniTeacher and ReadIniStudent
 * decipher it, check its header and author text, and fill an Einstellungen. Most cases write a
 * file with WriteIni or Enc, then run both readers through the kReaders table. They then compare
 * the settings read back, the exact dialog texts, the clock's sleeps and what is left in the
 * temporary folder.
 */
#include "common/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <filesystem>
#include <functional>
#include <string>

#include "common/CryptFile.h"
#include "common/Errors.h"
#include "common/Rng.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

using platform::MsgKind;
using test::TempDir;

// Gives the SHA-256 digest as lowercase hex, so one string pins every byte of the 318-byte
// settings file.
std::string Sha256Hex(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// Lowercase hex of the raw bytes, used to show the first 16 enciphered bytes readably.
std::string Hex(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex().toStdString();
}

// Fixed settings that most cases start from; changing a field here shifts the expected length
// bytes and the pinned digest and file bytes.
Einstellungen Sample() {
  Einstellungen e;
  e.Lehrerkennwort = "geheim";
  e.NamenDatei = "7a";
  e.AufgabenName = "Bruch";
  e.ZeitProAufgabe = 30;
  e.Strafzeit = 20;
  e.AnzeigezeitFalsch = 3;
  e.GewinnspielModus = false;
  e.EinDurchgang = true;
  e.TonAn = true;
  return e;
}

// The readers' exact texts, compared after conversion to UTF-8: kBad1 follows a failed key check
// or a bad header, and kBad2 follows a bad author line.
const std::string kMissing = "Fataler Fehler: Einstellungs-Datei \"Lernquelle.ini\" nicht gefunden!";
const std::string kBad1 = "Fataler Fehler (1): Falsche oder fehlende Daten in File \"Lernquelle.ini\"!";
const std::string kBad2 = "Fataler Fehler (2): Falsche oder fehlende Daten in File \"Lernquelle.ini\"!";

// Enciphers with the same password and integer key as WriteIni, which the equality check in the
// written-file test confirms, so tests can hand-build damaged files.
std::string Enc(const std::string& plain) {
  return TCryptFile::EncryptBytes(plain, kSettingsPassword, kSettingsIntKey);
}

// One signature for both readers, so each loop runs the teacher and student reader alike.
struct ReaderCase {
  const char* name;
  bool (*read)(Einstellungen&, platform::Dialogs&, platform::Clock&);
};
// ReadIniTeacher takes no clock, so a lambda drops that argument to fit the table.
const ReaderCase kReaders[] = {
    {"teacher", [](Einstellungen& e, platform::Dialogs& d, platform::Clock&) { return ReadIniTeacher(e, d); }},
    {"student", &ReadIniStudent}};

// The doubles are handed over, not installed: a message or a wait that went
// past them to the program's globals would be missed here.
struct Doubles {
  platform::ScriptedDialogs dialogs;
  platform::ManualClock clock;
};

// The tests use plain file names and list "." to count entries, so the files land in the TempDir;
// each test gets fresh doubles and a fresh folder.
class SettingsTest : public ::testing::Test {
 protected:
  Doubles fake;
  TempDir dir;
};

TEST(SettingsRecord, LayoutIsByteExact) {
  Einstellungen e = Sample();
  e.ZeitProAufgabe = 45;
  const std::string rec = BuildSettingsRecord(e);
  // Each text is a length byte followed by its characters, with zeros after them: the password at
  // 194 (1+16), the names file at 211 (1+40), the task at 252 (1+40), three numbers at 293, 299
  // and 305 (1+5 each), and three flag bytes at 311 to 313.
  ASSERT_EQ(rec.size(), 314u);
  EXPECT_EQ(rec[0], 81);
  EXPECT_EQ(rec.substr(1, 81),
            W("Einstellungsdatei für Kopfrechenprogramm von Tilko Marrwede (Bitte nicht ändern!)"));
  EXPECT_EQ(rec[97], 43);
  EXPECT_EQ(rec.substr(98, 43), "Tilko Marrwede, Birkenhang 14, 99999 Wolmen");
  EXPECT_EQ(rec.substr(194, 7), std::string("\x06geheim"));
  EXPECT_EQ(rec.substr(211, 3), std::string("\x02" "7a"));
  EXPECT_EQ(rec.substr(252, 6), std::string("\x05" "Bruch"));
  EXPECT_EQ(rec.substr(293, 3), std::string("\x02" "45"));
  EXPECT_EQ(rec.substr(299, 3), std::string("\x02" "20"));
  EXPECT_EQ(rec.substr(305, 2), std::string("\x01" "3"));
  // GewinnspielModus false gives 0, and EinDurchgang and TonAn true give 1 each.
  EXPECT_EQ(rec.substr(311, 3), std::string("\x00\x01\x01", 3));
  // Ignored bytes are 0: the whole record is the texts plus zeros.
  size_t nonZero = 0;
  for (char c : rec) nonZero += c != 0;
  // Header 1+81=82, author 1+43=44, "\x06geheim" 7, "\x02" "7a" 3, "\x05" "Bruch" 6, "45" and "20"
  // with their lengths 3 each, "3" with its length 2, and two true flags 2.
  EXPECT_EQ(nonZero, 82u + 44u + 7u + 3u + 6u + 3u + 3u + 2u + 2u);
}

TEST_F(SettingsTest, WrittenFileMatchesTheFixedVector) {
  // Fixes the program generator before writing, so the enciphered bytes and the later state check
  // are reproducible.
  ProgramRng().state = 999;
  ASSERT_TRUE(WriteIni(Sample(), fake.dialogs));
  const std::string file = TempDir::Read(kSettingsFileName);
  // 318 is the 314-byte record plus 4 bytes; the damaged case where Enc("") gives only a key check
  // shows that those 4 bytes are checked before any record.
  ASSERT_EQ(file.size(), 318u);
  EXPECT_EQ(Sha256Hex(file), "2b4966de6083d9a4ca446dd60fe24fd38f44d1c919d88f5cc95fc365413cf037");
  EXPECT_EQ(Hex(file.substr(0, 16)), "8abae836514e706f78796c6d757c6e67");
  EXPECT_EQ(file, Enc(BuildSettingsRecord(Sample())));
  // As after enciphering a 314-byte file with "kvp3": 314 draws from PW.
  EXPECT_EQ(ProgramRng().state, 0x0BF64EE1u);
  EXPECT_TRUE(fake.dialogs.messages.empty());
  // Nothing else is left in the folder.
  int files = 0;
  for ([[maybe_unused]] auto& f : std::filesystem::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 1);
}

TEST(SettingsRecord, DerivedNames) {
  Einstellungen e = Sample();
  e.NamenDatei = "7b";
  EXPECT_EQ(e.ErgebnisDateiName(), "7bBruch.erg");
  EXPECT_EQ(e.NamenDateiName(), "7b.txt");
  EXPECT_EQ(e.AufgabenDateiName(), "Bruch.auf");
  e.GewinnspielModus = true;
  EXPECT_EQ(e.ErgebnisName(), "GS_Bruch");
  EXPECT_EQ(e.ErgebnisDateiName(), "GS_Bruch.erg");
}

TEST_F(SettingsTest, LongTextsAreCutToTheirFields) {
  const std::string forty(40, 'n');
  Einstellungen e = Sample();
  e.NamenDatei = forty;
  e.AufgabenName = forty + "xyz";
  e.Lehrerkennwort = W("äbcdefghijklmnopqrst");  // 20 characters
  e.ZeitProAufgabe = 123456;
  ASSERT_TRUE(WriteIni(e, fake.dialogs));
  Einstellungen r;
  ASSERT_TRUE(ReadIniTeacher(r, fake.dialogs));
  EXPECT_EQ(r.NamenDatei, forty);
  EXPECT_EQ(r.AufgabenName, forty);
  EXPECT_EQ(r.Lehrerkennwort, W("äbcdefghijklmnop"));
  EXPECT_EQ(r.ZeitProAufgabe, 12345);
}

TEST_F(SettingsTest, BothReadersGiveBackWhatWasWritten) {
  Einstellungen e = Sample();
  // € and ü are one byte each in Windows-1252, so this password also checks that non-ASCII bytes
  // survive both readers.
  e.Lehrerkennwort = W("Geheim€ü");
  e.GewinnspielModus = true;
  e.EinDurchgang = false;
  e.TonAn = false;
  ASSERT_TRUE(WriteIni(e, fake.dialogs));
  // A leftover "TMP.TMP" of a crashed run neither blocks nor asks.
  TempDir::Write("TMP.TMP", "leftover");
  for (const auto& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    Einstellungen r;
    ASSERT_TRUE(reader.read(r, fake.dialogs, fake.clock));
    // Compares the whole struct, with all three flags set opposite to Sample, so a swapped flag
    // byte would show.
    EXPECT_EQ(r, e);
  }
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_EQ(TempDir::Read("TMP.TMP"), "leftover");
}

TEST_F(SettingsTest, AnyNonZeroByteIsTrue) {
  std::string rec = BuildSettingsRecord(Sample());
  // 7 and 0xFF both read as true, and only 0 reads as false.
  rec[311] = 7;
  rec[312] = static_cast<char>(0xFF);
  rec[313] = 0;
  TempDir::Write(kSettingsFileName, Enc(rec));
  Einstellungen r;
  ASSERT_TRUE(ReadIniStudent(r, fake.dialogs, fake.clock));
  EXPECT_TRUE(r.GewinnspielModus);
  EXPECT_TRUE(r.EinDurchgang);
  EXPECT_FALSE(r.TonAn);
}

TEST_F(SettingsTest, MissingFile) {
  for (const auto& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    // Cleared for each reader, so each reader's single error message is counted alone.
    fake.dialogs.Clear();
    Einstellungen r;
    EXPECT_FALSE(reader.read(r, fake.dialogs, fake.clock));
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(fake.dialogs.LastUtf8(), kMissing);
  }
}

TEST_F(SettingsTest, DamagedFilesEndInTheFatalMessage) {
  const std::string good = BuildSettingsRecord(Sample());
  // Copies the good record, applies one edit and enciphers it with the right keys, so only the
  // record content is wrong.
  auto patched = [&](const std::function<void(std::string&)>& f) {
    std::string r = good;
    f(r);
    return Enc(r);
  };
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> messages;
  };
  // A key check that fails gives two messages, the password message and then kBad1.
  const std::vector<std::string> badKey = {"Bad password !", kBad1};
  const Case cases[] = {
      {"wrong integer key", TCryptFile::EncryptBytes(good, "kvp3", 58213406), badKey},
      {"wrong password", TCryptFile::EncryptBytes(good, "kvp4", kSettingsIntKey), badKey},
      {"empty file", "", badKey},
      {"three bytes", "abc", badKey},
      {"plain record, not enciphered", good, badKey},
      {"check word only", Enc(""), {kBad1}},
      {"record cut short", Enc(good.substr(0, 313)), {kBad1}},
      {"header length byte 80", patched([](std::string& r) { r[0] = 80; }), {kBad1}},
      {"header length byte 82", patched([](std::string& r) { r[0] = 82; r[82] = ' '; }), {kBad1}},
      {"header text differs", patched([](std::string& r) { r[5] = 'X'; }), {kBad1}},
      {"author line differs", patched([](std::string& r) { r[140] = 'm'; }), {kBad2}},
      {"author length byte", patched([](std::string& r) { r[97] = 42; }), {kBad2}},
  };
  for (const auto& reader : kReaders) {
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(reader.name) + ": " + k.name);
      fake.dialogs.Clear();
      TempDir::Write(kSettingsFileName, k.file);
      Einstellungen r = Sample();
      // Differs from the file's "geheim", so any field copied into r before the failure would show
      // in the comparison with before.
      r.Lehrerkennwort = "unverändert";
      const Einstellungen before = r;
      EXPECT_FALSE(reader.read(r, fake.dialogs, fake.clock));
      EXPECT_EQ(fake.dialogs.TextsUtf8(), k.messages);
      EXPECT_EQ(fake.dialogs.messages.back().kind, MsgKind::Error);
      EXPECT_EQ(r, before);
      // A failed read leaves no deciphered copy behind.
      EXPECT_FALSE(FileExists("TMP.TMP"));
      EXPECT_EQ(TempDir::Read(kSettingsFileName), k.file);  // reading never changes it
    }
  }
}

TEST_F(SettingsTest, LengthBytesBeyondTheFieldStayInsideIt) {
  std::string rec = BuildSettingsRecord(Sample());
  // 200 exceeds the 40-character field: the reader takes the field's 40 bytes, "7a" plus 38 zeros,
  // and the next field at 252 still reads "Bruch".
  rec[211] = static_cast<char>(200);  // NamenDatei claims 200 characters
  TempDir::Write(kSettingsFileName, Enc(rec));
  Einstellungen r;
  ASSERT_TRUE(ReadIniTeacher(r, fake.dialogs));
  EXPECT_EQ(r.NamenDatei, std::string("7a") + std::string(38, '\0'));
  EXPECT_EQ(r.AufgabenName, "Bruch");
}

TEST_F(SettingsTest, TimeThatIsNoNumberThrowsTheConversionError) {
  std::string rec = BuildSettingsRecord(Sample());
  // Puts length 2 and "2a" into the Strafzeit field at 299.
  rec.replace(299, 3, std::string("\x02" "2a"));
  TempDir::Write(kSettingsFileName, Enc(rec));
  for (const auto& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    Einstellungen r;
    try {
      reader.read(r, fake.dialogs, fake.clock);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(Cp1252ToUtf8(e.what()), "'2a' ist kein gültiger Integerwert");
    }
    // r still equals a default Einstellungen, so the throw comes before the reader sets any field.
    EXPECT_EQ(r, Einstellungen());
    EXPECT_FALSE(FileExists("TMP.TMP"));
  }
  // The conversion error leaves as an exception without any dialog.
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(SettingsTest, UnreadableFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  ASSERT_TRUE(WriteIni(Sample(), fake.dialogs));
  // With no permission bits the file cannot be opened, except by root, which the skip above
  // covers.
  std::filesystem::permissions(kSettingsFileName, std::filesystem::perms::none);
  Einstellungen r;
  EXPECT_FALSE(ReadIniTeacher(r, fake.dialogs));
  EXPECT_EQ(fake.dialogs.TextsUtf8(),
            std::vector<std::string>{"Fataler Fehler beim Öffnen der entcryt-Datei TMP.TMP!"});
  fake.dialogs.Clear();
  EXPECT_FALSE(ReadIniStudent(r, fake.dialogs, fake.clock));
  // The student reader shows 20 messages and waits 2000 ms in total on the fake clock before it
  // gives up, while the teacher reader shows one message.
  ASSERT_EQ(fake.dialogs.messages.size(), 20u);
  EXPECT_EQ(fake.dialogs.LastUtf8(),
            "Fataler Fehler beim Öffnen der Entcrypt-Datei TMP.TMP!\n\r"
            "(Evtl. fehlende Zugriffsrechte für den aktuelle Ordner)");
  EXPECT_EQ(fake.clock.sleptMs, 2000u);
}

TEST_F(SettingsTest, WriteThatCannotCreateKeepsTheOldStateAndSaysSo) {
  // A folder in the way: the rename over it fails whoever runs the test.
  std::filesystem::create_directory(kSettingsFileName);
  TempDir::Write(std::string(kSettingsFileName) + "/inhalt", "x");
  EXPECT_FALSE(WriteIni(Sample(), fake.dialogs));
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Error);
  EXPECT_EQ(fake.dialogs.LastUtf8(),
            "Fataler Fehlerw: Einstellungs-Datei \"Lernquelle.ini\" nicht gefunden!");
  // The failed write left the folder in the way and its content untouched.
  EXPECT_EQ(TempDir::Read(std::string(kSettingsFileName) + "/inhalt"), "x");
  int entries = 0;
  for ([[maybe_unused]] auto& f : std::filesystem::directory_iterator(".")) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left
}

TEST_F(SettingsTest, RewriteReplacesTheOldFileWhole) {
  ASSERT_TRUE(WriteIni(Sample(), fake.dialogs));
  Einstellungen e = Sample();
  e.AufgabenName = "Neu";
  ASSERT_TRUE(WriteIni(e, fake.dialogs));
  // The file equals exactly the new enciphered record, so no bytes of the older file remain.
  EXPECT_EQ(TempDir::Read(kSettingsFileName), Enc(BuildSettingsRecord(e)));
}

}  // namespace
}  // namespace lq
