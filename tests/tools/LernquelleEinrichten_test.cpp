// The real program, run once per flow: arguments and output in UTF-8,
// exit codes, the file it leaves.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include "common/Text.h"

#include "common/CryptFile.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

using test::TempDir;

// Next to the test programs' folder: <build>/tools/LernquelleEinrichten.
std::string ToolPath() {
  // The LQ_EINRICHTEN environment variable, if set, gives the tool's path. Otherwise the path is
  // taken from /proc/self/exe, which exists only on Linux, and goes two folders up from the test
  // binary before appending tools/LernquelleEinrichten.
  if (const char* p = std::getenv("LQ_EINRICHTEN")) return p;
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tools" / "LernquelleEinrichten").string();
}

// rc stays -1 when the process fails to start, runs into a timeout or ends abnormally, so those
// cases can never pass as exit code 0.
struct Lauf {
  int rc = -1;
  std::string out, err;
};

Lauf Starte(const QStringList& args) {
  QProcess p;
  p.start(QString::fromStdString(ToolPath()), args);
  Lauf l;
  // Allows 10 s to start and 30 s to finish. On either failure the Lauf comes back with rc -1 and
  // empty output.
  if (!p.waitForStarted(10000) || !p.waitForFinished(30000)) return l;
  l.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  l.out = p.readAllStandardOutput().toStdString();
  l.err = p.readAllStandardError().toStdString();
  return l;
}

TEST(LernquelleEinrichten, RealProgram) {
  ASSERT_TRUE(FileExists(ToolPath())) << ToolPath() << " is not built";
  TempDir dir;

  Lauf l = Starte({"--ordner", "Klasse 7ä", "--kennwort", "Schlüssel", "--namen", "7ä", "--aufgaben", "Bruch",
                   "--zeit", "25", "--ein-durchgang", "--beispiele"});
  ASSERT_EQ(l.rc, 0) << l.err;
  Einstellungen e;
  // The command line passes UTF-8, but the expected record holds the Windows-1252 bytes \xFC and
  // \xE4. The tool has to convert the arguments before it encrypts them.
  e.Lehrerkennwort = "Schl\xFC" "ssel";
  e.NamenDatei = "7\xE4";
  e.AufgabenName = "Bruch";
  e.ZeitProAufgabe = 25;
  e.EinDurchgang = true;
  const auto enc = ReadWholeFile(W("Klasse 7ä/Lernquelle.ini"));
  ASSERT_TRUE(enc);
  // Fields not set above keep the defaults of Einstellungen. The --zeigen run further down prints
  // those defaults, for example Strafzeit 10.
  EXPECT_EQ(*enc, TCryptFile::EncryptBytes(BuildSettingsRecord(e), "kvp3", 58213407));
  // Sample files are found under the Windows-1252 name the programs use;
  // on disk the name is UTF-8.
  EXPECT_TRUE(FileExists(W("Klasse 7ä/7ä.txt")));
  EXPECT_TRUE(std::filesystem::exists("Klasse 7ä/7ä.txt"));
  EXPECT_TRUE(FileExists(W("Klasse 7ä/Bruch.auf")));

  l = Starte({"--zeigen", "--ordner", "Klasse 7ä", "--mit-kennwort"});
  EXPECT_EQ(l.rc, 0);
  EXPECT_EQ(l.out,
            "Lehrerkennwort: Schlüssel\nNamenDatei: 7ä\nAufgabenName: Bruch\nZeitProAufgabe: 25\n"
            "Strafzeit: 10\nAnzeigezeitFalsch: 3\nGewinnspielModus: nein\nEinDurchgang: ja\nTonAn: ja\n"
            "NamenDateiName: 7ä.txt\nAufgabenDateiName: Bruch.auf\nErgebnisDateiName: 7äBruch.erg\n");

  // A password longer than 15 characters must be refused with exit code 2. The settings file
  // written earlier must stay byte for byte unchanged.
  l = Starte({"--ordner", "Klasse 7ä", "--kennwort", "ein viel zu langes Kennwort"});
  EXPECT_EQ(l.rc, 2);
  EXPECT_NE(l.err.find("Fehler: Das Kennwort darf höchstens 15 Zeichen lang sein"), std::string::npos) << l.err;
  EXPECT_EQ(*ReadWholeFile(W("Klasse 7ä/Lernquelle.ini")), *enc);

  // Without --ordner the tool reads the working folder, which has no Lernquelle.ini. That is a
  // fatal error with exit code 1 and nothing on stdout.
  l = Starte({"--zeigen"});
  EXPECT_EQ(l.rc, 1);
  EXPECT_EQ(l.out, "");
  EXPECT_EQ(l.err, "Fataler Fehler: Einstellungs-Datei \"Lernquelle.ini\" nicht gefunden!\n");

  l = Starte({"--help"});
  EXPECT_EQ(l.rc, 0);
  EXPECT_NE(l.out.find("Lehrerkennwort, 1 bis 15 Zeichen (Standard: lehrer)"), std::string::npos);
}

}  // namespace
}  // namespace lq
