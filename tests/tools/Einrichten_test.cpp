/*
 * Tests the settings tool run in-process through Starte, which hands back the exit code and the
 * captured out and err text for one argument list. Each run writes the enciphered Lernquelle.ini
 * into the current folder or into the folder given by --ordner. Record deciphers that file so the
 * tests can check fields at fixed offsets, and BuildSettingsRecord gives the expected record for a
 * given Einstellungen. Later runs keep every value they are not given, --zeigen only reads the
 * file, and every refused command line leaves the files as they were.
 */
#include "tools/Einrichten.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "common/CryptFile.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/tools/Starte.h"

namespace lq::tools {
namespace {

using test::TempDir;

// The plain record of a folder's settings file ("" when there is none or it
// does not decipher).
std::string Record(const std::string& dir) {
  // A missing file yields "" here, the same as a file that does not decipher, so a test cannot
  // tell these two apart.
  auto enc = ReadWholeFile(dir + "/Lernquelle.ini");
  if (!enc) return "";
  // value_or turns a failed decryption into "" rather than an error, so a damaged file simply
  // compares unequal.
  return TCryptFile::DecryptBytes(*enc, "kvp3", 58213407).value_or("");
}

// Hashes the raw bytes, including any zero bytes, because the size is passed explicitly rather
// than read up to the first NUL.
std::string Sha256Hex(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// Each test gets its own fake platform and temporary directory, and every path in the tests is
// relative.
class EinrichtenTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  TempDir dir;
};

// Checks that values land at fixed offsets in the deciphered record, each string stored as a
// length byte followed by its characters.
TEST_F(EinrichtenTest, WritesTheGivenValuesByteExact) {
  // --aufgaben=Bruch checks that the name=value form is accepted alongside the separate-argument
  // form.
  const Lauf l = Starte({"--ordner", "7a", "--kennwort", "Grüße€", "--namen", "7a", "--aufgaben=Bruch", "--zeit",
                         "45", "--strafzeit", "0", "--anzeigezeit", "9999", "--gewinnspiel", "--ein-durchgang",
                         "--kein-ton"});
  ASSERT_EQ(l.rc, 0) << l.err;
  const std::string rec = Record("7a");
  // The last field starts at 311 and is 3 bytes long, so it ends exactly at the record size of
  // 314.
  ASSERT_EQ(rec.size(), 314u);
  // The length byte is 6, one per character of "Grüße€", so each of these characters is stored as
  // a single byte; the trailing zero sits inside the field's 8 checked bytes.
  EXPECT_EQ(rec.substr(194, 8), std::string("\x06Gr\xFC\xDF" "e\x80\0", 8));
  EXPECT_EQ(rec.substr(211, 3), std::string("\x02" "7a"));
  EXPECT_EQ(rec.substr(252, 6), std::string("\x05" "Bruch"));
  EXPECT_EQ(rec.substr(293, 3), std::string("\x02" "45"));
  EXPECT_EQ(rec.substr(299, 2), std::string("\x01" "0"));
  EXPECT_EQ(rec.substr(305, 5), std::string("\x04" "9999"));
  // One byte per switch, in the order --gewinnspiel (1), --ein-durchgang (1) and --kein-ton (0).
  EXPECT_EQ(rec.substr(311, 3), std::string("\x01\x01\x00", 3));
  // These fixed bytes are pinned so that a layout shift shows up even when the value fields still
  // match.
  EXPECT_EQ(rec[0], 81);
  EXPECT_EQ(rec[97], 43);
  // The current folder is given back.
  EXPECT_TRUE(FileExists("7a/Lernquelle.ini"));
  EXPECT_FALSE(FileExists("Lernquelle.ini"));
  // In Gewinnspiel mode the results name is "GS_" followed by the task name; compare "7aBruch.erg"
  // in the --zeigen test, which is the names plus the task name.
  EXPECT_NE(l.out.find("ErgebnisDateiName: GS_Bruch.erg"), std::string::npos);
  EXPECT_EQ(l.out.find("Grüße"), std::string::npos);  // the password is not shown
}

// Pins every byte of the enciphered file, so any change to the layout, the key or the cipher
// changes this hash.
TEST_F(EinrichtenTest, SameBytesAsTheFixedSettingsVector) {
  const Lauf l = Starte({"--kennwort", "geheim", "--namen", "7a", "--aufgaben", "Bruch", "--zeit", "30",
                         "--strafzeit", "20", "--anzeigezeit", "3", "--namendatei", "--ein-durchgang", "--ton"});
  ASSERT_EQ(l.rc, 0) << l.err;
  // Without --ordner the file is written to the current folder.
  EXPECT_EQ(Sha256Hex(TempDir::Read("Lernquelle.ini")),
            "2b4966de6083d9a4ca446dd60fe24fd38f44d1c919d88f5cc95fc365413cf037");
  // Missing names and task files are pointed out, but not an error.
  EXPECT_NE(l.err.find("Hinweis: Die Namen-Datei \"7a.txt\" existiert nicht"), std::string::npos);
}

TEST_F(EinrichtenTest, DefaultsThenKeepsWhatIsNotGiven) {
  // An empty argument list still writes a file, and that file holds exactly the defaults.
  ASSERT_EQ(Starte({}).rc, 0);
  EXPECT_EQ(Record("."), BuildSettingsRecord(StandardEinstellungen()));
  Einstellungen d = StandardEinstellungen();
  EXPECT_EQ(d.Lehrerkennwort, "lehrer");
  EXPECT_EQ(d.NamenDatei, "Klasse");
  EXPECT_EQ(d.AufgabenName, "Aufgaben");
  EXPECT_EQ(std::make_tuple(d.ZeitProAufgabe, d.Strafzeit, d.AnzeigezeitFalsch), std::make_tuple(30, 10, 3));
  EXPECT_EQ(std::make_tuple(d.GewinnspielModus, d.EinDurchgang, d.TonAn), std::make_tuple(false, false, true));

  // The second and third runs each change only some fields. Trace: the third run's --namendatei
  // clears the GewinnspielModus that the second run set, so e leaves it false, while Strafzeit and
  // AnzeigezeitFalsch stay at their defaults.
  ASSERT_EQ(Starte({"--kennwort", "geheim", "--namen", "7b", "--gewinnspiel", "--kein-ton", "--ein-durchgang"}).rc, 0);
  ASSERT_EQ(Starte({"--zeit", "45", "--namendatei"}).rc, 0);
  Einstellungen e = StandardEinstellungen();
  e.Lehrerkennwort = "geheim";
  e.NamenDatei = "7b";
  e.ZeitProAufgabe = 45;
  e.EinDurchgang = true;
  e.TonAn = false;
  EXPECT_EQ(Record("."), BuildSettingsRecord(e));
}

// Each refusal must exit with 2, print "Fehler: " and "Es wurde nichts geschrieben.", print
// nothing to out and leave the sentinel file unchanged.
TEST_F(EinrichtenTest, RefusalsWriteNothing) {
  const std::string forty(40, 'k');
  // An accepted edge: 15-character password, 40-character names, 0 and 9999.
  ASSERT_EQ(Starte({"--ordner", "ok", "--kennwort", "ÄÖÜäöüß€abcdefg", "--namen", forty, "--aufgaben", forty,
                    "--zeit", "0", "--strafzeit", "9999"})
                .rc,
            0);
  // Sentinel content: if any refused run wrote the settings, this would no longer read "alt".
  TempDir::Write("Lernquelle.ini", "alt");
  struct Case {
    std::vector<std::string> args;
    const char* expect;
  };
  // Each expected text is a substring searched after "Fehler: ", so it may be only the start of
  // the message.
  const Case cases[] = {
      {{"--kennwort", "abcdefghijklmnop"}, "Das Kennwort darf höchstens 15 Zeichen lang sein (angegeben: 16 Zeichen)."},
      {{"--kennwort", "a→b"}, "Das Kennwort enthält ein Zeichen, das nicht gespeichert werden kann"},
      {{"--kennwort", ""}, "Das Kennwort darf nicht leer sein."},
      {{"--kennwort", "a\tb"}, "Das Kennwort enthält ein Steuerzeichen."},
      {{"--namen", forty + "k"}, "Der Name der Namen-Datei (--namen) darf höchstens 40 Zeichen lang sein"},
      {{"--namen", "../7a"}, "Der Name der Namen-Datei (--namen) enthält das Zeichen \"/\""},
      {{"--namen", "Klasse 7ä😀"}, "Der Name der Namen-Datei (--namen) enthält ein Zeichen, das nicht"},
      {{"--aufgaben", forty + "x"}, "Der Name der Aufgaben-Datei (--aufgaben) darf höchstens 40 Zeichen"},
      {{"--aufgaben", ""}, "Der Name der Aufgaben-Datei (--aufgaben) darf nicht leer sein."},
      {{"--zeit", "10000"}, "Die Zeit pro Aufgabe (--zeit) muss eine ganze Zahl von 0 bis 9999 sein"},
      {{"--zeit", "-1"}, "Die Zeit pro Aufgabe (--zeit) muss eine ganze Zahl von 0 bis 9999 sein (Sekunden), angegeben: \"-1\"."},
      {{"--strafzeit", "abc"}, "Die Strafzeit (--strafzeit) muss eine ganze Zahl"},
      {{"--anzeigezeit", " 3"}, "Die Anzeigezeit (--anzeigezeit) muss eine ganze Zahl"},
      {{"--zeit"}, "Bei der Option --zeit fehlt der Wert."},
      {{"--zeit", "5", "--zeit", "6"}, "Die Option --zeit ist mehrfach angegeben."},
      {{"--gewinnspiel", "--namendatei"}, "Die Optionen --gewinnspiel und --namendatei schließen sich aus."},
      {{"--ein-durchgang", "--mehrere-durchgaenge"}, "Die Optionen --ein-durchgang und --mehrere-durchgaenge schließen sich aus."},
      {{"--kein-ton", "--ton"}, "Die Optionen --kein-ton und --ton schließen sich aus."},
      {{"--laut"}, "Unbekannte Option: --laut"},
      {{"7a"}, "Unerwartetes Argument: 7a"},
      {{"--ton=ja"}, "Die Option --ton hat keinen Wert."},
      {{"--zeigen", "--zeit", "5"}, "Mit --zeigen sind nur --ordner und --mit-kennwort erlaubt."},
      {{"--mit-kennwort"}, "--mit-kennwort gibt es nur zusammen mit --zeigen."},
      // A good value does not let a bad one through.
      {{"--ordner", "neu", "--zeit", "20", "--strafzeit", "x", "--beispiele"}, "Die Strafzeit"},
  };
  for (const auto& k : cases) {
    // Labels failures with the first argument, or "" for an empty list.
    SCOPED_TRACE(k.args.empty() ? "" : k.args[0]);
    const Lauf l = Starte(k.args);
    EXPECT_EQ(l.rc, 2);
    EXPECT_NE(l.err.find(std::string("Fehler: ") + k.expect), std::string::npos) << l.err;
    EXPECT_NE(l.err.find("Es wurde nichts geschrieben."), std::string::npos);
    EXPECT_EQ(l.out, "");
    EXPECT_EQ(TempDir::Read("Lernquelle.ini"), "alt");
  }
  // Counts what is left in the current folder after all refusals.
  int entries = 0;
  for ([[maybe_unused]] auto& f : std::filesystem::directory_iterator(".")) ++entries;
  EXPECT_EQ(entries, 2);  // "ok" and the old file; no folder "neu"
  // Errors go to the err text only; no dialog is raised on the fake platform.
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

// Checks the full --zeigen listing: the password is masked, booleans read ja/nein, and the three
// derived file names follow NamenDatei and AufgabenName.
TEST_F(EinrichtenTest, ZeigenListsEveryField) {
  ASSERT_EQ(Starte({"--ordner", "k", "--kennwort", "Grüße", "--namen", "7a", "--aufgaben", "Bruch", "--zeit", "30",
                    "--strafzeit", "20", "--ein-durchgang"})
                .rc,
            0);
  const std::string expected =
      "Lehrerkennwort: (gesetzt)\n"
      "NamenDatei: 7a\n"
      "AufgabenName: Bruch\n"
      "ZeitProAufgabe: 30\n"
      "Strafzeit: 20\n"
      "AnzeigezeitFalsch: 3\n"
      "GewinnspielModus: nein\n"
      "EinDurchgang: ja\n"
      "TonAn: ja\n"
      "NamenDateiName: 7a.txt\n"
      "AufgabenDateiName: Bruch.auf\n"
      "ErgebnisDateiName: 7aBruch.erg\n";
  // --zeigen accepts --ordner both after it (here) and before it (next run).
  Lauf l = Starte({"--zeigen", "--ordner", "k"});
  EXPECT_EQ(l.rc, 0);
  EXPECT_EQ(l.out, expected);
  EXPECT_EQ(l.err, "");
  l = Starte({"--ordner", "k", "--zeigen", "--mit-kennwort"});
  // --mit-kennwort changes only the first line; the rest must match the masked listing from its
  // first newline onward.
  EXPECT_EQ(l.out.substr(0, l.out.find('\n')), "Lehrerkennwort: Grüße");
  EXPECT_EQ(l.out.substr(l.out.find('\n')), expected.substr(expected.find('\n')));
  // Reading leaves the folder as it was.
  int entries = 0;
  // Only Lernquelle.ini may exist in "k", so showing the settings creates no file.
  for ([[maybe_unused]] auto& f : std::filesystem::directory_iterator("k")) ++entries;
  EXPECT_EQ(entries, 1);
}

// Read failures exit with 1, unlike invalid arguments, which exit with 2.
TEST_F(EinrichtenTest, MissingOrDamagedSettingsFile) {
  Lauf l = Starte({"--zeigen"});
  EXPECT_EQ(l.rc, 1);
  EXPECT_EQ(l.out, "");
  EXPECT_EQ(l.err, "Fataler Fehler: Einstellungs-Datei \"Lernquelle.ini\" nicht gefunden!\n");

  l = Starte({"--zeigen", "--ordner", "gibtsnicht"});
  EXPECT_EQ(l.rc, 1);
  EXPECT_EQ(l.err, "Fehler: Der Ordner \"gibtsnicht\" existiert nicht.\n");

  // "kaputt" does not decipher, which produces two lines: the cipher's own message, then the
  // tool's fatal error.
  TempDir::Write("Lernquelle.ini", "kaputt");
  l = Starte({"--zeigen"});
  EXPECT_EQ(l.rc, 1);
  EXPECT_EQ(l.err,
            "Bad password !\n"
            "Fataler Fehler (1): Falsche oder fehlende Daten in File \"Lernquelle.ini\"!\n");

  // A damaged file is not overwritten by a new setup either.
  l = Starte({"--zeit", "20"});
  EXPECT_EQ(l.rc, 1);
  EXPECT_NE(l.err.find("wird nicht überschrieben"), std::string::npos);
  EXPECT_EQ(TempDir::Read("Lernquelle.ini"), "kaputt");

  // A time field that is not a number: the conversion's own text.
  std::string rec = BuildSettingsRecord(StandardEinstellungen());
  // Replaces the 3-byte zeit field with another 3-byte field of length 2, so the record layout
  // stays valid and only the integer conversion fails.
  rec.replace(293, 3, std::string("\x02" "x1"));
  TempDir::Write("Lernquelle.ini", TCryptFile::EncryptBytes(rec, "kvp3", 58213407));
  l = Starte({"--zeigen"});
  EXPECT_EQ(l.rc, 1);
  EXPECT_EQ(l.err, "'x1' ist kein gültiger Integerwert\n");
}

// --beispiele writes a names file and a task file, but only where none exists yet.
TEST_F(EinrichtenTest, SampleFiles) {
  ASSERT_EQ(Starte({"--ordner", "k", "--namen", "7a", "--aufgaben", "Probe", "--beispiele"}).rc, 0);
  const std::string names = TempDir::Read("k/7a.txt");
  // Name lines end in CRLF, and the first line is a heading rather than a name.
  EXPECT_EQ(names, W("Beispielklasse (Namen bitte anpassen)\r\nAnna\r\nBen\r\nClara\r\nDörte\r\nEmil\r\n"
                     "Frieda\r\nJörg\r\nJürgen\r\nLena\r\nMax\r\nSören\r\nZoë\r\n"));

  TCryptStringGrid grid;
  taskfile::ConfigureGrid(grid);
  grid.Filename = "k/Probe.auf";
  grid.LoadFromFile();
  // Row 0 holds the header, rows 1 up to LastTaskRow hold one sample task each, and rows 101 to
  // 104 hold fixed values.
  EXPECT_TRUE(taskfile::HasHeader(grid));
  EXPECT_EQ(grid.Cell(0, 1), "12*3-4");
  EXPECT_EQ(grid.Cell(0, 5), "#5 [2..9]*[2..9]");
  // Task rows start at 1, so the last task row equals the number of sample tasks.
  EXPECT_EQ(taskfile::LastTaskRow(grid), static_cast<int>(BeispielAufgaben().size()));
  EXPECT_EQ(grid.Cell(0, 101), "1");
  EXPECT_EQ(grid.Cell(0, 102), "0");
  EXPECT_EQ(grid.Cell(0, 103), "1");
  EXPECT_EQ(grid.Cell(0, 104), "1");
  // Every line passes the teacher's character check for arithmetic tasks.
  for (const auto& line : BeispielAufgaben())
    for (char c : line) EXPECT_NE(std::string("0123456789+-*/() [].:#=").find(c), std::string::npos) << line;

  // Existing files stay as they are.
  TempDir::Write("k/7a.txt", "meine Klasse\r\n");
  const std::string task = TempDir::Read("k/Probe.auf");
  // The second run relies on the stored settings for the names and task file names, then reports
  // the existing file on out rather than as an error.
  const Lauf l = Starte({"--ordner", "k", "--beispiele"});
  EXPECT_EQ(l.rc, 0);
  EXPECT_NE(l.out.find("\"7a.txt\" ist schon vorhanden"), std::string::npos);
  EXPECT_EQ(TempDir::Read("k/7a.txt"), "meine Klasse\r\n");
  EXPECT_EQ(TempDir::Read("k/Probe.auf"), task);
}

// --help exits with 0 and writes no settings file.
TEST_F(EinrichtenTest, HelpAndMessagesAsText) {
  const Lauf l = Starte({"--help"});
  EXPECT_EQ(l.rc, 0);
  EXPECT_NE(l.out.find("LernquelleEinrichten --zeigen [--ordner DIR] [--mit-kennwort]"), std::string::npos);
  EXPECT_NE(l.out.find("Standard: lehrer"), std::string::npos);
  EXPECT_FALSE(FileExists("Lernquelle.ini"));

  std::ostringstream s;
  StreamDialogs d(s);
  // StreamDialogs prints instead of asking, and answers No to a Yes/No question.
  EXPECT_EQ(d.Message(platform::MsgKind::Warning, W("a\n\rb\r\rÄ"), platform::Buttons::YesNo), platform::Answer::No);
  // Trace: "\n\r" becomes one newline, each lone "\r" becomes a newline, and a final newline is
  // added, so "a\n\rb\r\rÄ" prints "a\nb\n\nÄ\n".
  EXPECT_EQ(s.str(), "a\nb\n\nÄ\n");
}

}  // namespace
}  // namespace lq::tools
