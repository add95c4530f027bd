// Damaged input as a school folder really produces it, fed to both programs'
// windows: every start-up and every teacher command that reads or writes a
// file, one table row per case. Each row names the program or command, the
// damaged input, the messages it must show (exact texts, through the scripted
// dialogs), what the window must look like afterwards, and which files may
// change; every other file of the folder is compared byte for byte before and
// after, so nothing is lost or half-written and no temporary file is left.
//
// Tests run as root, where file permissions do not stop writes. Read-only
// folders and files are made real by switching this thread's file-system user
// to "nobody" for the command (setfsuid drops the override capabilities for
// file access); a full disk is a file-size limit with SIGXFSZ ignored.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/CryptFile.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/Kopfrechnen.h"
#include "student/Results.h"
#include "teacher/Editor.h"
#include "tests/teacher/LehrerFenster.h"
#include "teacher/RadioGroup.h"
#include "tests/student/SchuelerSteuerelemente.h"
#include "tests/support/Klassendateien.h"
#include "tests/support/TempDir.h"
#include "teacher/GridModel.h"
#include "widgets/AOLButton.h"
#include "widgets/HeadLabel.h"

namespace lq {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using platform::MsgKind;
using test::TempDir;

// ================================================================ messages

const std::string kEinstFehlt = "Fataler Fehler: Einstellungs-Datei \"Lernquelle.ini\" nicht gefunden!";
// Each expected text is compared in full with the dialog text after conversion to UTF-8, so a
// changed space, line end or punctuation mark fails every row that names it. In the rows, kEinst1
// follows unreadable settings data and kEinstW follows a settings file that could not be written.
const std::string kEinst1 = "Fataler Fehler (1): Falsche oder fehlende Daten in File \"Lernquelle.ini\"!";
const std::string kEinstW = "Fataler Fehlerw: Einstellungs-Datei \"Lernquelle.ini\" nicht gefunden!";
// In the rows, kBadPassword comes as a notice before kEinst1 when the settings file is empty, a
// text INI or random bytes, but not when a valid cipher file is only cut short.
const std::string kBadPassword = "Bad password !";
// kInvalid follows a grid file of 0 bytes; kTooSmall follows a grid file with lines beyond what
// the grid holds.
const std::string kInvalid = "Invalid file. Program cannot read data";
const std::string kTooSmall = "Grid too small. Could not load all data";
// kM6 is the warning a text import shows when its lines do not all fit one task type; its breaks
// are "\n\r" in that order, and the comparison keeps that order.
const std::string kM6 =
    "Die einzelnen Zeilen der gelesenen Textdatei entsprechen keinem oder\n\rnicht alle dem gleichen Aufgabentyp "
    "(\"Rechenausdrücke\" oder \"Text\")!";
const std::string kM7 = "Diese Aufgaben müssen noch als Aufgabendatei gespeichert werden!";
const std::string kR2 =
    "Nach dem Löschen der Ergebnis-Datei, sind die aktuellen Schüler-Ergebnisse verloren!\n\r\n\rWenn Sie die Daten "
    "sichern wollen, müssen Sie die Ergebnis-Datei umbenennen.\n\r\n\rWollen Sie die Ergebnis-Datei löschen?";

// Builds the complaint for a text that is not a whole number: KeinInteger("3a") gives "'3a' ist
// kein gültiger Integerwert", and KeinInteger("") gives "'' ist kein gültiger Integerwert" for an
// empty cell.
std::string KeinInteger(const std::string& s) { return "'" + s + "' ist kein gültiger Integerwert"; }
std::string NichtErstellt(const std::string& datei) { return "Datei " + datei + " kann nicht erstellt werden"; }
// nr is the number of the first name that differs; the rows use 2 for a results file that ends
// after Anna's row and 3 for a names file cut inside the third name.
std::string Abweichung(int nr) {
  return "Die Namenslisten in \"7a.txt\" und \"7aBruch.erg\" stimmen nicht überein!\n\r(Erste Abweichung bei Name "
         "Nr. " +
         std::to_string(nr) + ")\n\rEs wird die Namensliste aus der Namendatei verwendet!";
}
// wer is the name read from the lock file; the rows pass "Kim" for a lock holding that name and
// "(unbekannt)" for an empty lock.
std::string Blockiert(const std::string& wer) {
  return "Zugriff auch nach 10 Versuchen durch " + wer + " blockiert!\n\rErgebnisdatei wird trotzdem geschrieben!";
}
// The question asked before an existing file is overwritten; datei is the name as the dialog shows
// it.
std::string Ueberschreiben(const std::string& datei) {
  return "HINWEIS: Die Datei \"" + datei + "\" existiert bereits.\n\rSoll diese Datei überschrieben werden?";
}

// One dialog as the test saw it; the defaulted == compares kind and text, so EXPECT_EQ on two
// vectors checks count, order, kinds and texts at once.
struct Meldung {
  MsgKind kind;
  std::string text;  // UTF-8
  bool operator==(const Meldung&) const = default;
};

// German label of a dialog kind, used only when gtest prints a Meldung; the return after the
// switch is reached only by a value outside the five enumerators.
const char* Art(MsgKind k) {
  switch (k) {
    case MsgKind::Error: return "Fehler";
    case MsgKind::Warning: return "Warnung";
    case MsgKind::Information: return "Information";
    case MsgKind::Notice: return "Hinweis";
    case MsgKind::General: return "Allgemein";
  }
  return "?";
}

// Lets gtest print a failing vector of Meldung as readable kind and quoted text.
std::ostream& operator<<(std::ostream& os, const Meldung& m) { return os << Art(m.kind) << ": \"" << m.text << "\""; }

Meldung E(const std::string& t) { return {MsgKind::Error, t}; }
Meldung A(const std::string& t) { return {MsgKind::General, t}; }
Meldung N(const std::string& t) { return {MsgKind::Notice, t}; }
Meldung I(const std::string& t) { return {MsgKind::Information, t}; }
Meldung Wn(const std::string& t) { return {MsgKind::Warning, t}; }

// ================================================================ file contents

Einstellungen Standard() {
  // The good settings every row starts from: the password "geheim" is what LehrerStart types, and
  // NamenDatei "7a" with AufgabenName "Bruch" match the files SetUp writes, 7a.txt, Bruch.auf and
  // 7aBruch.erg.
  Einstellungen e;
  e.Lehrerkennwort = "geheim";
  e.NamenDatei = "7a";
  e.AufgabenName = "Bruch";
  e.ZeitProAufgabe = 30;
  e.Strafzeit = 10;
  e.AnzeigezeitFalsch = 3;
  e.TonAn = false;
  return e;
}

std::string IniBytes(const std::string& record) {
  // Encrypts a raw settings record with the settings password and integer key; the overload below
  // first builds the record from an Einstellungen.
  return TCryptFile::EncryptBytes(record, kSettingsPassword, kSettingsIntKey);
}
std::string IniBytes(const Einstellungen& e) { return IniBytes(BuildSettingsRecord(e)); }

// The settings record with another text in the time-per-task field.
std::string IniMitZeit(const std::string& zeit) {
  // Byte 293 of the record is set to the length of the new text and that many bytes from 294 on
  // are overwritten, so the record keeps its length: for "3a", byte 293 becomes 2 and bytes 294
  // and 295 become '3' and 'a'. The record is then encrypted like a good one.
  std::string rec = BuildSettingsRecord(Standard());
  rec[293] = static_cast<char>(zeit.size());
  rec.replace(294, zeit.size(), zeit);
  return IniBytes(rec);
}

std::string Zufallsbytes(size_t n, unsigned seed) {
  // The fixed seed makes every run feed the same bytes, so a failing row can be repeated; each
  // byte is the low eight bits of one generator draw. The rows use seed 7 for settings and 11 for
  // the text import.
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

// Texts in the folder's files are Windows-1252; rows are written in UTF-8.
std::string AufgabenBytes(const std::vector<std::string>& zeilen, const std::vector<std::string>& optionen = {"0", "0", "1", "1"},
                          const std::string& kopf = taskfile::kHeader) {
  // Builds a task file in column 0 of a grid set up as a task file: the header in row 0, the tasks
  // from row 1, the options from taskfile::kRowOrder on. Only task texts pass through W; header
  // and options are stored as given. The default options "0", "0", "1", "1" are the radio
  // positions bleibtBruch expects.
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.SetCell(0, 0, kopf);
  for (size_t i = 0; i < zeilen.size(); ++i) g.SetCell(0, static_cast<int>(i) + 1, W(zeilen[i]));
  for (size_t i = 0; i < optionen.size(); ++i) g.SetCell(0, taskfile::kRowOrder + static_cast<int>(i), optionen[i]);
  return g.Serialize(0);
}

// Rows 1.. of the results file: name, aR, Pkte, task points.
std::string ErgebnisBytes(const std::vector<std::vector<std::string>>& zeilen) {
  // Serializes the results grid that test::Ergebnistabelle builds from the given rows.
  return test::Ergebnistabelle(zeilen).Serialize(0);
}

// The good class: Anna and Cem have only their name and two "-" cells, Ben has one run with
// "00025" and a task cell "25". The truncation rows check that Ben's cells come back or stay out.
const std::vector<std::vector<std::string>> kKlasse = {{"Anna", "-", "-"}, {"Ben", "1", "00025", "25"}, {"Cem", "-", "-"}};

// Splits on CR LF only: a final CR LF adds no empty element, empty input gives no lines,
// "a\r\n\r\nb" gives "a", "", "b" so empty cells keep their place, and a lone LF or CR stays
// inside a line.
std::vector<std::string> Zeilen(const std::string& bytes) {
  std::vector<std::string> z;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t lf = bytes.find("\r\n", pos);
    if (lf == std::string::npos) lf = bytes.size();
    z.push_back(bytes.substr(pos, lf - pos));
    pos = lf + 2;
  }
  return z;
}

// Puts ende after every line, the last one included, so Verbinde(Zeilen(x)) gives back x for a
// file that ends in CR LF.
std::string Verbinde(const std::vector<std::string>& z, const std::string& ende = "\r\n") {
  std::string s;
  for (const auto& l : z) s += l + ende;
  return s;
}

// Line k (from 0) of a grid file replaced.
std::string MitZeile(const std::string& bytes, size_t k, const std::string& text) {
  auto z = Zeilen(bytes);
  z.at(k) = text;
  return Verbinde(z);
}

// The first n lines of a grid file.
std::string ErsteZeilen(const std::string& bytes, size_t n) {
  // Keeps the first n lines and drops the rest; a file with fewer lines would be padded with empty
  // lines.
  auto z = Zeilen(bytes);
  z.resize(n);
  return Verbinde(z);
}

// LF line ends only, and no line end after the last line.
std::string NurLF(const std::string& bytes) {
  // Rejoins with LF and removes the LF after the last line, so the file ends in the middle of its
  // last line.
  std::string s = Verbinde(Zeilen(bytes), "\n");
  s.pop_back();
  return s;
}

// Lines 0 to k-1 of a grid file and the first half of line k.
std::string AbgeschnittenIn(const std::string& bytes, size_t k) {
  // k whole lines, then the first half of line k without a line end: a line of 10 characters is
  // cut after 5, one of 11 also after 5. k must not exceed the number of lines.
  const auto z = Zeilen(bytes);
  std::vector<std::string> vorn(z.begin(), z.begin() + static_cast<long>(k));
  return Verbinde(vorn) + z.at(k).substr(0, z.at(k).size() / 2);
}

// Appends the lines "41" and "42", making the file longer than its grid's rows and columns take.
std::string MehrZeilen(const std::string& bytes) { return bytes + "41\r\n" + "42\r\n"; }

// Grid line of a cell: 4 header lines, then row by row.
size_t TaskZeile(int row) { return 4 + static_cast<size_t>(row); }
size_t ErgZeile(int col, int row) { return 4 + static_cast<size_t>(row) * resultsfile::kColCount + col; }

// On-disk name of a name the programs hold in Windows-1252 (source: UTF-8).
std::string Platte(const std::string& utf8) { return OsPath(W(utf8)); }

// Writes under the on-disk form of a UTF-8 name, so files with umlauts are found under the name
// the programs use.
void Schreibe(const std::string& utf8Name, const std::string& bytes) { TempDir::Write(Platte(utf8Name), bytes); }

// An ASSERT here ends only this helper; the test checks HasFatalFailure after zwischendurch, so
// the row stops before its command. Mode 0555 on "." leaves the folder readable and enterable but
// not writable where permissions hold.
void Rechte(const std::string& utf8Name, mode_t m) { ASSERT_EQ(chmod(Platte(utf8Name).c_str(), m), 0); }

// ================================================================ obstacles

enum class Hindernis {
  // Obstacles act only while the command runs: TEST_P builds them in a block around Ausfuehren and
  // drops them before the second folder image.
  Keins,
  VolleFestplatte,  // files cannot grow beyond `limit` bytes
  FremderNutzer,    // file access as "nobody": permissions hold
};

// While an instance lives, no file of this process can grow beyond the given number of bytes; the
// destructor restores the limit saved at construction.
class Dateigroesse {
 public:
  explicit Dateigroesse(rlim_t bytes) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the whole
    // test process.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &alt_);
    // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the soft
    // limit back.
    rlimit l = alt_;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~Dateigroesse() { setrlimit(RLIMIT_FSIZE, &alt_); }

 private:
  rlimit alt_{};
};

// For root: file access of this thread as "nobody", without the override
// capabilities. For any other user permissions hold anyway.
class AlsNobody {
 public:
  // Only root switches; setfsuid changes only the file-access checks of the calling thread, so the
  // rest of the process keeps its user.
  AlsNobody() {
    if (geteuid() != 0) return;
    setfsuid(65534);
    // setfsuid returns the previous fsuid and leaves it unchanged for -1, so the second call reads
    // back the value now in force; aktiv_ is true only when the switch took effect.
    aktiv_ = setfsuid(static_cast<uid_t>(-1)) == 65534;
  }
  ~AlsNobody() {
    // Switches back only after a switch that took effect; otherwise the fsuid was never changed.
    if (aktiv_) setfsuid(0);
  }
  // False only for root whose switch failed; the test then skips the row rather than run it
  // without permissions.
  bool Moeglich() const { return geteuid() != 0 || aktiv_; }

 private:
  bool aktiv_ = false;
};

// ================================================================ the table

enum class Befehl {
  // Each value names the single user action Ausfuehren performs; everything needed before it is
  // done by Vorbereiten.
  SStart,          // student program starts
  SSchreiben,      // student finishes the run: results are written
  TStart,          // teacher program starts (settings + current task file), password
  TBisherige,      // "Bisherige Werte" after an unapplied edit
  TUebernehmen,    // "Übernehmen" of an edited time
  TOeffnen,        // "Öffnen..."
  TTxtLesen,       // ".TXT-Datei lesen"
  TSpeichern,      // "Speichern..." of the edited task set
  TErgZeigen,      // results page shown
  TErgOeffnen,     // results page, "öffnen..."
  TErgUmbenennen,  // results page, "umbenennen..."
  TErgLoeschen,    // results page, "löschen"
  TExport,         // results page, "Als Excel-Datei speichern"
};

// Readable name of a command, recorded as test property and used in the failure trace.
const char* BefehlName(Befehl b) {
  switch (b) {
    case Befehl::SStart: return "Lernquelle: Start";
    case Befehl::SSchreiben: return "Lernquelle: Ergebnis schreiben";
    case Befehl::TStart: return "LernquelleLehrer: Start";
    case Befehl::TBisherige: return "LernquelleLehrer: Bisherige Werte";
    case Befehl::TUebernehmen: return "LernquelleLehrer: Übernehmen";
    case Befehl::TOeffnen: return "LernquelleLehrer: Öffnen...";
    case Befehl::TTxtLesen: return "LernquelleLehrer: .TXT-Datei lesen";
    case Befehl::TSpeichern: return "LernquelleLehrer: Speichern...";
    case Befehl::TErgZeigen: return "LernquelleLehrer: Ergebnis-Tabelle";
    case Befehl::TErgOeffnen: return "LernquelleLehrer: Ergebnis öffnen...";
    case Befehl::TErgUmbenennen: return "LernquelleLehrer: Ergebnis umbenennen...";
    case Befehl::TErgLoeschen: return "LernquelleLehrer: Ergebnis löschen";
    case Befehl::TExport: return "LernquelleLehrer: Als Excel-Datei speichern";
  }
  return "?";
}

// Declared here so Fall's pruefen can take a Klasse& before the fixture is defined.
class Klasse;

// One table row. Rows are built with designated initializers, which must name fields in this
// declaration order, so reordering fields breaks every row that names them. Unnamed fields keep
// their defaults: no damage, no obstacle, no dialogs, no messages expected, ok true, nothing
// allowed to change.
struct Fall {
  std::string id;       // test name
  Befehl befehl;
  std::string eingabe{};  // the damaged input, in words
  // Damage before any program starts, and right before the command (after
  // the program has started and, for the student, the task was answered).
  std::function<void()> vorher{};
  // Runs after Vorbereiten; for SStart and TStart Vorbereiten starts nothing, so this damage still
  // comes before the program starts.
  std::function<void()> zwischendurch{};
  Hindernis hindernis = Hindernis::Keins;
  // Read only when hindernis is VolleFestplatte.
  rlim_t limit = 0;
  // Each entry answers one file dialog in turn; any entry left unused fails the row.
  std::vector<std::optional<std::string>> dateiwahl{};  // file dialogs, Windows-1252 paths
  // Each entry answers one question in turn; any entry left unused fails the row.
  std::vector<Answer> antworten{};                    // questions
  std::vector<Meldung> erwartet{};
  // Start-up completed / results saved / command took effect.
  bool ok = true;
  // On-disk names of the files whose change is the point of the command.
  std::set<std::string> geschrieben{};
  // Row-specific checks, run after Standardpruefung and after the folder comparison.
  std::function<void(Klasse&)> pruefen{};
};

// Makes gtest print a row as its id.
void PrintTo(const Fall& f, std::ostream* os) { *os << f.id; }

// Declared so INSTANTIATE_TEST_SUITE_P can list the rows before their definition below.
std::vector<Fall> Faelle();

using Abbild = std::map<std::string, std::string>;

// Maps each entry name of the working folder to its bytes, and a folder to "<Ordner>", so a file
// replaced by a folder counts as changed; contents of subfolders are not read. Both images are
// taken outside the obstacle block, so even a file of mode 0 is read as root.
Abbild Ordnerabbild() {
  Abbild a;
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string n = e.path().filename().string();
    a[n] = e.is_directory() ? std::string("<Ordner>") : TempDir::Read(n);
  }
  return a;
}

// The fixture of one row. Members are destroyed in reverse order, t, s, fake, dir, and TearDown
// closes both windows even earlier.
class Klasse : public ::testing::TestWithParam<Fall> {
 public:
  // Declared first, so the row's folder outlives everything that may still use it.
  TempDir dir;
  // Scripted platform: collects messages and hands out the queued file and question answers.
  platform::FakePlatform fake;
  std::unique_ptr<TFKopfrechnen> s;
  std::unique_ptr<test::LehrerFenster> t;

  void SetUp() override {
    fake.clock.autoAdvance = 25;  // the gauge sweeps against the ticks
    // Fonts are looked up once before any file access runs as another user.
    QFontMetrics(QFont(QStringLiteral("Arial"))).horizontalAdvance(QStringLiteral("Lernquelle"));
    // The good class folder.
    TempDir::Write(kSettingsFileName, IniBytes(Standard()));
    // The good folder: settings, a task file with the single task "3+4", a names file with title
    // and three names, and a results file with the same three names. Each row damages this.
    TempDir::Write("Bruch.auf", AufgabenBytes({"3+4"}));
    TempDir::Write("7a.txt", "Klasse 7a\r\nAnna\r\nBen\r\nCem\r\n");
    TempDir::Write("7aBruch.erg", ErgebnisBytes(kKlasse));
  }

  // Closes the student window, then the teacher window, while fake and dir still exist.
  void TearDown() override {
    s.reset();
    t.reset();
  }

  // Messages in the order shown, converted from Windows-1252 to UTF-8, so they compare with the
  // UTF-8 constants above.
  std::vector<Meldung> Meldungen() const {
    std::vector<Meldung> m;
    for (const auto& r : fake.dialogs.messages) m.push_back({r.kind, Cp1252ToUtf8(r.text)});
    return m;
  }

  void SchuelerStart() {
    s = std::make_unique<TFKopfrechnen>();
    s->show();
  }

  // The password is typed only when start-up left the window ready; after a failed start nothing
  // is typed, and Return submits it.
  void LehrerStart() {
    t = std::make_unique<test::LehrerFenster>();
    t->show();
    if (t->Bereit()) {
      QTest::keyClicks(t->EKennwort, "geheim");
      QTest::keyClick(t->EKennwort, Qt::Key_Return);
    }
  }

  // Switching to the settings tab first makes the switch to the results tab a real change, so what
  // the results tab does on being shown runs even if it was already current.
  void ErgebnisSeite() {
    t->PageControl->setCurrentWidget(t->TabSheetEinstellungen);
    t->PageControl->setCurrentWidget(t->TabSheetErgebnis);
  }

  // Everything a command needs before it runs; no file is written here.
  void Vorbereiten(Befehl b) {
    // Start rows have nothing to prepare, and the return also skips the message check at the end.
    switch (b) {
      case Befehl::SStart:
      case Befehl::TStart:
        return;
      case Befehl::SSchreiben:
        // A full student run: the first name (Anna), then the one task "3+4" answered with the
        // run's own result, so finishing will write results.
        SchuelerStart();
        ASSERT_TRUE(s->StartKomplett()) << fake.dialogs.LastUtf8();
        K<QComboBox>(*s, "CBNamen")->setCurrentIndex(0);  // the first name of the list
        s->CBNamenChange();
        s->BWeiterClick();
        ASSERT_FALSE(K<QWidget>(*s, "PAufgabe")->isHidden());
        K<QLineEdit>(*s, "EErgebnis")->setText(QString::number(s->Lauf().Rechenergebnis()));
        s->BOkClick();
        // "Fertig" means the last task is done; BNaechsteClick in Ausfuehren then ends the run and
        // writes.
        ASSERT_EQ(K<QPushButton>(*s, "BNaechste")->text(), QStringLiteral("Fertig"));
        break;
      default:
        LehrerStart();
        ASSERT_TRUE(t->PageControl->isVisible()) << fake.dialogs.LastUtf8();
        // An unapplied edit of the time to 45, so "Bisherige Werte" and "Übernehmen" have
        // something to act on; editBleibt and nichtUebernommen weigh 45 against the stored 30.
        if (b == Befehl::TBisherige || b == Befehl::TUebernehmen) t->EErlaubteZeit->setText("45");
        // An edited task set "5*5", so "Speichern..." has unsaved changes; nichtGespeichert
        // expects them kept after a failed save.
        if (b == Befehl::TSpeichern) t->Editor1->setPlainText("5*5");
        break;
    }
    // Any message here came from the good folder, so the row stops; the expected list then holds
    // only what damage and command produce.
    ASSERT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
  }

  // The one action under test; it runs inside the obstacle block.
  void Ausfuehren(Befehl b) {
    switch (b) {
      case Befehl::SStart: SchuelerStart(); break;
      case Befehl::SSchreiben: s->BNaechsteClick(); break;
      case Befehl::TStart: LehrerStart(); break;
      case Befehl::TBisherige: t->BBisherigeWerte->click(); break;
      case Befehl::TUebernehmen: t->BUebernehmen->Click(); break;
      case Befehl::TOeffnen: t->BOeffnen->click(); break;
      case Befehl::TTxtLesen: t->BTxtDatei->click(); break;
      case Befehl::TSpeichern: t->BSpeichern->Click(); break;
      case Befehl::TErgZeigen: ErgebnisSeite(); break;
      case Befehl::TErgOeffnen:
        ErgebnisSeite();
        t->BErgebnisOeffnen->click();
        break;
      case Befehl::TErgUmbenennen:
        ErgebnisSeite();
        t->BErgebnisUmbenennen->click();
        break;
      case Befehl::TErgLoeschen:
        ErgebnisSeite();
        t->BErgebnisLoeschen->click();
        break;
      case Befehl::TExport:
        ErgebnisSeite();
        t->BExcelSave->click();
        break;
    }
  }

  // What every row of a command must show besides its messages.
  void Standardpruefung(const Fall& f) {
    // Checks every row of a command must pass besides its messages; f.ok says whether the command
    // succeeded.
    switch (f.befehl) {
      case Befehl::SStart:
        EXPECT_EQ(s->StartKomplett(), f.ok);
        // After a failed start only "Programm Beenden" is visible; the name list, name entry and
        // task panel stay hidden.
        if (!f.ok) {
          // Only "Programm Beenden" is left.
          EXPECT_TRUE(K<QComboBox>(*s, "CBNamen")->isHidden());
          EXPECT_TRUE(K<QWidget>(*s, "PNamenEingeben")->isHidden());
          EXPECT_TRUE(K<QWidget>(*s, "PAufgabe")->isHidden());
          EXPECT_FALSE(K<QPushButton>(*s, "Bende")->isHidden());
        } else {
          EXPECT_FALSE(K<QComboBox>(*s, "CBNamen")->isHidden());
        }
        break;
      case Befehl::SSchreiben:
        // The lock file is never left behind after writing, whether the results were saved or not.
        EXPECT_FALSE(FileExists(kLockFileName));
        EXPECT_EQ(!K<QWidget>(*s, "PEndergebnis")->isHidden(), f.ok);
        // Written or not, the student can leave.
        EXPECT_FALSE(s->Lauf().ErgebnisOffen());
        // On success the results file is reloaded under the name the run used, and the student's
        // row must hold name, "1" and "00030".
        if (f.ok) {
          TCryptStringGrid g;
          resultsfile::ConfigureGrid(g);
          g.Filename = s->Lauf().ErgebnisDateiName();
          g.LoadFromFile();
          EXPECT_EQ(g.Cell(0, s->Lauf().SchuelerZeile()), s->Lauf().SchuelerName());
          EXPECT_EQ(g.Cell(1, s->Lauf().SchuelerZeile()), "1");
          EXPECT_EQ(g.Cell(2, s->Lauf().SchuelerZeile()), "00030");
        }
        break;
      case Befehl::TStart:
        // Both Bereit and the visible teacher panel must match f.ok; the page control is checked
        // only after a good start.
        EXPECT_EQ(t->Bereit(), f.ok);
        EXPECT_EQ(t->PLehrer->isVisible(), f.ok);
        if (f.ok) {
          EXPECT_TRUE(t->PageControl->isVisible());
        }
        break;
      default:
        break;
    }
  }
};

// Order of a row: vorher, Vorbereiten, zwischendurch, queued dialog answers, first folder image,
// command under its obstacle, second folder image, then messages, dialogs, files, standard and row
// checks.
TEST_P(Klasse, SchadhafteEingabe) {
  const Fall& f = GetParam();
  RecordProperty("Befehl", BefehlName(f.befehl));
  RecordProperty("Eingabe", f.eingabe);
  // A fatal failure in Vorbereiten or a damage helper ends the row before the command runs.
  if (f.vorher) f.vorher();
  Vorbereiten(f.befehl);
  if (HasFatalFailure()) return;
  if (f.zwischendurch) f.zwischendurch();
  if (HasFatalFailure()) return;
  // Answers are queued only after preparation, so nothing before the command can use them.
  for (const auto& d : f.dateiwahl) fake.dialogs.fileAnswers.push_back(d);
  for (Answer a : f.antworten) fake.dialogs.answers.push_back(a);

  // Taken after all damage, so only the command's own changes are compared.
  const Abbild vorher = Ordnerabbild();
  {
    // Both obstacles live only in this block and are released before the second image, which is
    // then taken as root and with no size limit.
    std::optional<Dateigroesse> voll;
    std::optional<AlsNobody> fremd;
    if (f.hindernis == Hindernis::VolleFestplatte) voll.emplace(f.limit);
    if (f.hindernis == Hindernis::FremderNutzer) {
      fremd.emplace();
      // GTEST_SKIP returns from the test; fremd's destructor still runs and does nothing, since
      // the switch did not take effect.
      if (!fremd->Moeglich()) GTEST_SKIP() << "cannot switch file access to another user here";
    }
    Ausfuehren(f.befehl);
  }
  const Abbild nachher = Ordnerabbild();

  SCOPED_TRACE(std::string(BefehlName(f.befehl)) + " / " + f.eingabe);
  // The exact sequence of messages, kinds and order, must match the row.
  EXPECT_EQ(Meldungen(), f.erwartet);
  EXPECT_EQ(fake.dialogs.unexpected, 0);
  // A leftover answer means the command showed fewer dialogs than the row expects.
  EXPECT_TRUE(fake.dialogs.fileAnswers.empty()) << "a file dialog was not shown";
  EXPECT_TRUE(fake.dialogs.answers.empty()) << "a question was not asked";

  // Every file that the command had no reason to write is as it was, and
  // nothing new is left behind.
  std::set<std::string> namen;
  // The union of both images, so new files and lost files are both visited.
  for (const auto& [n, _] : vorher) namen.insert(n);
  for (const auto& [n, _] : nachher) namen.insert(n);
  for (const auto& n : namen) {
    // Files named in geschrieben are skipped entirely: they may change, appear or vanish.
    if (f.geschrieben.count(n)) continue;
    // A finished row's delivery file stays by design (merged or not).
    if (n.rfind("_ABGABE_", 0) == 0 && !vorher.count(n)) continue;
    // A name only in the second image is a new file, one only in the first is a lost file, and one
    // in both must keep its bytes.
    const auto a = vorher.find(n), b = nachher.find(n);
    if (a == vorher.end()) {
      ADD_FAILURE() << "new file left behind: " << n;
    } else if (b == nachher.end()) {
      ADD_FAILURE() << "file lost: " << n;
    } else {
      EXPECT_TRUE(a->second == b->second) << "file changed: " << n;
    }
  }

  // Row checks run after the comparison, so files they read do not touch the images.
  Standardpruefung(f);
  if (f.pruefen) f.pruefen(*this);
}

// Each id becomes a test name, so ids must be unique and hold only letters, digits and
// underscores.
std::string ZeileName(const ::testing::TestParamInfo<Fall>& info) { return info.param.id; }

// Faelle() runs once at registration, before any SetUp; its lambdas only capture data and touch
// files later, in the row's folder.
INSTANTIATE_TEST_SUITE_P(Tabelle, Klasse, ::testing::ValuesIn(Faelle()), ZeileName);

// ================================================================ rows

std::vector<std::string> CBNamenListe(const TFKopfrechnen& w) {
  // toStdString gives UTF-8, so the list compares with UTF-8 literals, while Lauf().Namen() holds
  // Windows-1252 and is compared through W.
  std::vector<std::string> n;
  for (int i = 0; i < K<QComboBox>(w, "CBNamen")->count(); ++i) n.push_back(K<QComboBox>(w, "CBNamen")->itemText(i).toStdString());
  return n;
}

// Settings, names file and task file with umlauts in their base names.
void UmlautOrdner() {
  // Names file and task name with umlauts, stored in Windows-1252; the old files are removed, so
  // no results file exists and the rows expect no messages at start-up.
  Einstellungen e = Standard();
  e.NamenDatei = W("Klasse5ä");
  e.AufgabenName = W("Brüche");
  TempDir::Write(kSettingsFileName, IniBytes(e));
  fs::remove("7a.txt");
  fs::remove("Bruch.auf");
  fs::remove("7aBruch.erg");
  Schreibe("Klasse5ä.txt", W("Klasse 5ä\r\nJörg\r\nÖzlem\r\nMaß\r\n"));
  Schreibe("Brüche.auf", AufgabenBytes({"3+4"}));
}

// All rows, grouped by program and command; each id appears once.
std::vector<Fall> Faelle() {
  using B = Befehl;
  // ini is the settings file name; textIni is a readable INI of another program, not a cipher
  // file.
  const std::string ini = kSettingsFileName;
  const std::string textIni = "[Einstellungen]\r\nNamenDatei=7a\r\nAufgabenName=Bruch\r\nZeit=30\r\n";
  const std::string aufgaben = AufgabenBytes({"3+4"});
  const std::string erg = ErgebnisBytes(kKlasse);
  // Returns a closure holding copies of name and bytes: the bytes are computed now and written
  // when the row runs.
  auto schreibe = [](std::string name, std::string bytes) { return [=] { TempDir::Write(name, bytes); }; };

  std::vector<Fall> f;

  // ------------------------------------------------ student start-up: settings
  f.push_back({.id = "S_Start_EinstellungenFehlen", .befehl = B::SStart, .eingabe = "no Lernquelle.ini",
               .vorher = [] { fs::remove(kSettingsFileName); }, .erwartet = {E(kEinstFehlt)}, .ok = false});
  // An empty settings file gives the notice kBadPassword and then kEinst1; the cut cipher file of
  // the next row (150 of 318 bytes) gives kEinst1 alone.
  f.push_back({.id = "S_Start_EinstellungenLeer", .befehl = B::SStart, .eingabe = "Lernquelle.ini of 0 bytes",
               .vorher = schreibe(ini, ""), .erwartet = {N(kBadPassword), E(kEinst1)}, .ok = false});
  f.push_back({.id = "S_Start_EinstellungenAbgeschnitten", .befehl = B::SStart,
               .eingabe = "Lernquelle.ini cut after 150 of 318 bytes",
               .vorher = schreibe(ini, IniBytes(Standard()).substr(0, 150)), .erwartet = {E(kEinst1)}, .ok = false});
  f.push_back({.id = "S_Start_EinstellungenTextIni", .befehl = B::SStart,
               .eingabe = "Lernquelle.ini is a text INI file of another program", .vorher = schreibe(ini, textIni),
               .erwartet = {N(kBadPassword), E(kEinst1)}, .ok = false});
  f.push_back({.id = "S_Start_EinstellungenZufallsbytes", .befehl = B::SStart,
               .eingabe = "Lernquelle.ini is 318 random bytes", .vorher = schreibe(ini, Zufallsbytes(318, 7)),
               .erwartet = {N(kBadPassword), E(kEinst1)}, .ok = false});
  // The settings decrypt, but the time field holds "3a", so start-up stops with KeinInteger("3a").
  f.push_back({.id = "S_Start_EinstellungenZeitKeineZahl", .befehl = B::SStart,
               .eingabe = "time per task stored as \"3a\"", .vorher = schreibe(ini, IniMitZeit("3a")),
               .erwartet = {A(KeinInteger("3a"))}, .ok = false});

  // ------------------------------------------------ student start-up: task file
  f.push_back({.id = "S_Start_AufgabenLeer", .befehl = B::SStart, .eingabe = "Bruch.auf of 0 bytes",
               .vorher = schreibe("Bruch.auf", ""), .erwartet = {A(kInvalid)}, .ok = false});
  f.push_back({.id = "S_Start_AufgabenAbgeschnitten", .befehl = B::SStart,
               .eingabe = "Bruch.auf cut in the middle of task row 1",
               .vorher = schreibe("Bruch.auf", AbgeschnittenIn(aufgaben, TaskZeile(1))),
               .erwartet = {A(KeinInteger(""))}, .ok = false});
  f.push_back({.id = "S_Start_AufgabenKopfGrossKlein", .befehl = B::SStart,
               .eingabe = "header row \"aufgaben-Datei ...\" (one letter's case)",
               .vorher = schreibe("Bruch.auf", AufgabenBytes({"3+4"}, {"0", "0", "1", "1"},
                                                             W("aufgaben-Datei für Programm Lernquelle von Tilko Marrwede"))),
               .erwartet = {E("Fehler: Falsches Format der Datei \"Bruch.auf\"!")}, .ok = false});
  // Option rows 101 to 104 are entries row − 101 of opt; each case damages one and keeps the
  // others "0", "0", "1", "1". For {103, "1,0"}, opt[2] becomes "1,0", the id is
  // S_Start_Option103KeineZahl and the message KeinInteger("1,0").
  const struct {
    int row;
    const char* text;
  } optionen[] = {{101, "ja"}, {102, ""}, {103, "1,0"}, {104, " 1 "}};
  for (const auto& o : optionen) {
    std::vector<std::string> opt = {"0", "0", "1", "1"};
    opt[static_cast<size_t>(o.row - 101)] = o.text;
    f.push_back({.id = "S_Start_Option" + std::to_string(o.row) + "KeineZahl", .befehl = B::SStart,
                 .eingabe = "option row " + std::to_string(o.row) + " holds \"" + o.text + "\"",
                 .vorher = schreibe("Bruch.auf", AufgabenBytes({"3+4"}, opt)), .erwartet = {A(KeinInteger(o.text))},
                 .ok = false});
  }
  f.push_back({.id = "S_Start_AufgabenNichtHex", .befehl = B::SStart,
               .eingabe = "task row 1 typed in plain text into the cipher file",
               .vorher = schreibe("Bruch.auf", MitZeile(aufgaben, TaskZeile(1), "3+4")),
               .erwartet = {A(KeinInteger("$3+"))}, .ok = false});
  f.push_back({.id = "S_Start_AufgabenZuVieleZeilen", .befehl = B::SStart, .eingabe = "Bruch.auf with two extra lines",
               .vorher = schreibe("Bruch.auf", MehrZeilen(aufgaben)), .erwartet = {A(kTooSmall)}, .ok = false});
  // A task file with LF line ends only still loads: no message, and the run holds the one task
  // "3+4".
  f.push_back({.id = "S_Start_AufgabenNurLF", .befehl = B::SStart,
               .eingabe = "Bruch.auf with LF line ends and no line end after the last line",
               .vorher = schreibe("Bruch.auf", NurLF(aufgaben)),
               .pruefen = [](Klasse& k) { EXPECT_EQ(k.s->Lauf().Aufgaben(), std::vector<std::string>{"3+4"}); }});
  // A folder named Bruch.auf is reported as a missing task file.
  f.push_back({.id = "S_Start_AufgabenIstOrdner", .befehl = B::SStart, .eingabe = "Bruch.auf is a folder",
               .vorher = [] { fs::remove("Bruch.auf"); fs::create_directory("Bruch.auf"); },
               .erwartet = {E("Fataler Fehler: Aufgaben-Datei \"Bruch.auf\" nicht gefunden!")}, .ok = false});

  // ------------------------------------------------ student start-up: results file
  f.push_back({.id = "S_Start_ErgebnisLeer", .befehl = B::SStart, .eingabe = "7aBruch.erg of 0 bytes",
               .vorher = schreibe("7aBruch.erg", ""), .erwartet = {A(kInvalid)}, .ok = false});
  // A results file ending after Anna's row does not stop start-up (ok stays true): name 2 differs,
  // and the names file's 3 students are used.
  f.push_back({.id = "S_Start_ErgebnisAbgeschnitten", .befehl = B::SStart,
               .eingabe = "7aBruch.erg ends after row 1 (too few lines)",
               .vorher = schreibe("7aBruch.erg", ErsteZeilen(erg, ErgZeile(0, 2))), .erwartet = {E(Abweichung(2))},
               .pruefen = [](Klasse& k) { EXPECT_EQ(k.s->Lauf().SchuelerAnzahl(), 3); }});
  f.push_back({.id = "S_Start_ErgebnisZuVieleZeilen", .befehl = B::SStart, .eingabe = "7aBruch.erg with two extra lines",
               .vorher = schreibe("7aBruch.erg", MehrZeilen(erg)), .erwartet = {A(kTooSmall)}, .ok = false});
  f.push_back({.id = "S_Start_ErgebnisNichtHex", .befehl = B::SStart, .eingabe = "name cell of row 2 typed in plain text",
               .vorher = schreibe("7aBruch.erg", MitZeile(erg, ErgZeile(0, 2), "Kim")),
               .erwartet = {A(KeinInteger("$Ki"))}, .ok = false});

  // ------------------------------------------------ student start-up: names file
  f.push_back({.id = "S_Start_NamenLeer", .befehl = B::SStart, .eingabe = "7a.txt of 0 bytes",
               .vorher = schreibe("7a.txt", ""),
               .pruefen = [](Klasse& k) { EXPECT_EQ(K<QComboBox>(*k.s, "CBNamen")->count(), 0); }});
  // A names file with only its title and no line end gives no names at all.
  f.push_back({.id = "S_Start_NamenNurTitelOhneZeilenende", .befehl = B::SStart,
               .eingabe = "7a.txt holds only its title, without line end", .vorher = schreibe("7a.txt", "Klasse 7a"),
               .pruefen = [](Klasse& k) {
                 EXPECT_EQ(K<QComboBox>(*k.s, "CBNamen")->count(), 0);
                 EXPECT_EQ(k.s->Lauf().Namen().size(), 0u);
               }});
  {
    // Three names plus Kind4 to Kind101, 98 more, make 101, one above the maximum of 100; the
    // results file is removed so only the count decides.
    std::string viele = "Klasse 7a\r\nAnna\r\nBen\r\nCem\r\n";
    for (int i = 4; i <= 101; ++i) viele += "Kind" + std::to_string(i) + "\r\n";
    f.push_back({.id = "S_Start_Namen101", .befehl = B::SStart, .eingabe = "7a.txt with 101 names",
                 .vorher =
                     [viele] {
                       TempDir::Write("7a.txt", viele);
                       fs::remove("7aBruch.erg");
                     },
                 .erwartet = {E("Fataler Fehler: Zu viele Schüler in der Datei! (max. 100)")}, .ok = false});
  }
  // LF, CR LF and CR all separate names, and the last name needs no line end.
  f.push_back({.id = "S_Start_NamenGemischteZeilenenden", .befehl = B::SStart,
               .eingabe = "7a.txt with LF, CR LF and CR line ends, no line end after the last name",
               .vorher = schreibe("7a.txt", "Klasse 7a\nAnna\r\nBen\rCem"), .pruefen = [](Klasse& k) {
                 EXPECT_EQ(CBNamenListe(*k.s), (std::vector<std::string>{"Anna", "Ben", "Cem"}));
               }});
  // "Ce" differs from the results file's "Cem" at name 3; the names file's list is kept.
  f.push_back({.id = "S_Start_NamenAbgeschnitten", .befehl = B::SStart,
               .eingabe = "7a.txt cut in the last name", .vorher = schreibe("7a.txt", "Klasse 7a\r\nAnna\r\nBen\r\nCe"),
               .erwartet = {E(Abweichung(3))}, .pruefen = [](Klasse& k) {
                 EXPECT_EQ(CBNamenListe(*k.s), (std::vector<std::string>{"Anna", "Ben", "Ce"}));
               }});
  // Without a results file no mismatch can arise; the title shows without the byte order mark, and
  // the names reach the list in UTF-8 and the run in Windows-1252.
  f.push_back({.id = "S_Start_NamenUtf8MitBom", .befehl = B::SStart,
               .eingabe = "7a.txt saved as UTF-8 with byte order mark by a text editor",
               .vorher =
                   [] {
                     TempDir::Write("7a.txt", "\xEF\xBB\xBFKlasse 7a\r\nJörg\r\nÖzlem\r\n");
                     fs::remove("7aBruch.erg");
                   },
               .pruefen = [](Klasse& k) {
                 EXPECT_EQ(K<THeadLabel>(*k.s, "LUeberName")->Caption().toStdString(), "Klasse 7a");
                 EXPECT_EQ(CBNamenListe(*k.s), (std::vector<std::string>{"Jörg", "Özlem"}));
                 EXPECT_EQ(k.s->Lauf().Namen()[0], W("Jörg"));
               }});
  // The results file name joins the names file's base name and the task name: "Klasse5ä" +
  // "Brüche" + ".erg".
  f.push_back({.id = "S_Start_UmlautDateinamen", .befehl = B::SStart,
               .eingabe = "names file Klasse5ä.txt, task file Brüche.auf", .vorher = UmlautOrdner,
               .pruefen = [](Klasse& k) {
                 EXPECT_EQ(k.s->Lauf().ErgebnisDateiName(), W("Klasse5äBrüche.erg"));
                 EXPECT_EQ(CBNamenListe(*k.s), (std::vector<std::string>{"Jörg", "Özlem", "Maß"}));
                 EXPECT_EQ(k.s->Lauf().AufgabenAnzahl(), 1);
               }});
  // The literal is split after \xFC because c and e are hex digits and would otherwise extend the
  // escape; the file then has a Windows-1252 byte in its disk name and is not found.
  f.push_back({.id = "S_Start_DateinameAlteKodierung", .befehl = B::SStart,
               .eingabe = "task file Brüche.auf named on disk in Windows-1252 bytes (copied from an old share)",
               .vorher =
                   [] {
                     UmlautOrdner();
                     fs::rename(Platte("Brüche.auf"), "Br\xFC" "che.auf");
                   },
               .erwartet = {E("Fataler Fehler: Aufgaben-Datei \"Brüche.auf\" nicht gefunden!")}, .ok = false});
  // Start-up with the folder read-only shows no message and succeeds, and no file of the folder
  // changes.
  f.push_back({.id = "S_Start_OrdnerSchreibgeschuetzt", .befehl = B::SStart,
               .eingabe = "class folder read-only for the student", .zwischendurch = [] { Rechte(".", 0555); },
               .hindernis = Hindernis::FremderNutzer});

  // ------------------------------------------------ student: writing the results
  const std::set<std::string> ergUndSperre = {"7aBruch.erg", kLockFileName};
  // A lock left by Kim blocks all ten tries, then the results are written anyway; results and lock
  // may change, and Standardpruefung requires the lock gone.
  f.push_back({.id = "S_Schreiben_SperreVonAbgestuerztemProgramm", .befehl = B::SSchreiben,
               .eingabe = "_SPERRE_.dat of a crashed program of Kim", .zwischendurch = schreibe(kLockFileName, "Kim\r\n"),
               .erwartet = {E(Blockiert("Kim"))}, .geschrieben = ergUndSperre});
  // An empty lock names its holder "(unbekannt)".
  f.push_back({.id = "S_Schreiben_LeereSperre", .befehl = B::SSchreiben,
               .eingabe = "empty _SPERRE_.dat (program crashed while creating it)",
               .zwischendurch = schreibe(kLockFileName, ""), .erwartet = {E(Blockiert("(unbekannt)"))},
               .geschrieben = ergUndSperre});
  f.push_back({.id = "S_Schreiben_ErgebnisSchreibgeschuetzt", .befehl = B::SSchreiben,
               .eingabe = "7aBruch.erg read-only", .zwischendurch = [] { Rechte("7aBruch.erg", 0444); },
               .erwartet = {A(NichtErstellt("7aBruch.erg"))}, .ok = false});
  f.push_back({.id = "S_Schreiben_OrdnerSchreibgeschuetzt", .befehl = B::SSchreiben,
               .eingabe = "class folder read-only for the student", .zwischendurch = [] { Rechte(".", 0555); },
               .hindernis = Hindernis::FremderNutzer, .erwartet = {A(NichtErstellt("7aBruch.erg"))}, .ok = false});
  // Files cannot grow beyond 4096 bytes while the results are written.
  f.push_back({.id = "S_Schreiben_VolleFestplatte", .befehl = B::SSchreiben, .eingabe = "disk full",
               .hindernis = Hindernis::VolleFestplatte, .limit = 4096,
               .erwartet = {A(NichtErstellt("7aBruch.erg"))}, .ok = false});
  // A results file emptied after start-up is not written: kInvalid, ok false.
  f.push_back({.id = "S_Schreiben_ErgebnisLeer", .befehl = B::SSchreiben,
               .eingabe = "7aBruch.erg emptied while the student worked", .zwischendurch = schreibe("7aBruch.erg", ""),
               .erwartet = {A(kInvalid)}, .ok = false});
  f.push_back({.id = "S_Schreiben_ErgebnisNichtHex", .befehl = B::SSchreiben,
               .eingabe = "7aBruch.erg damaged (plain name cell) while the student worked",
               .zwischendurch = schreibe("7aBruch.erg", MitZeile(erg, ErgZeile(0, 2), "Kim")),
               .erwartet = {A(KeinInteger("$Ki"))}, .ok = false});
  f.push_back({.id = "S_Schreiben_ErgebnisZuVieleZeilen", .befehl = B::SSchreiben,
               .eingabe = "7aBruch.erg got two extra lines while the student worked",
               .zwischendurch = schreibe("7aBruch.erg", MehrZeilen(erg)), .erwartet = {A(kTooSmall)}, .ok = false});
  // The file cut during the run is written again with the rows read at start-up, and pruefen reads
  // Ben and Cem back from it.
  f.push_back({.id = "S_Schreiben_ErgebnisAbgeschnitten", .befehl = B::SSchreiben,
               .eingabe = "7aBruch.erg cut after row 1 while the student worked",
               .zwischendurch = schreibe("7aBruch.erg", ErsteZeilen(erg, ErgZeile(0, 2))),
               .geschrieben = {"7aBruch.erg"}, .pruefen = [](Klasse&) {
                 // The rows missing from the file come back from the image read at start-up.
                 TCryptStringGrid g;
                 resultsfile::ConfigureGrid(g);
                 g.Filename = "7aBruch.erg";
                 g.LoadFromFile();
                 EXPECT_EQ(g.Cell(0, 2), "Ben");
                 EXPECT_EQ(g.Cell(2, 2), "00025");
                 EXPECT_EQ(g.Cell(0, 3), "Cem");
               }});
  // The student is Jörg, the first name, and the results file appears under the UTF-8 disk name.
  f.push_back({.id = "S_Schreiben_UmlautDateinamen", .befehl = B::SSchreiben,
               .eingabe = "names file Klasse5ä.txt, task file Brüche.auf, name Jörg", .vorher = UmlautOrdner,
               .geschrieben = {"Klasse5äBrüche.erg"}, .pruefen = [](Klasse& k) {
                 EXPECT_EQ(k.s->Lauf().SchuelerName(), W("Jörg"));
                 EXPECT_TRUE(fs::is_regular_file("Klasse5äBrüche.erg"));  // UTF-8 name on disk
               }});

  // ------------------------------------------------ teacher start-up
  auto leer = [](Klasse& k) { EXPECT_FALSE(k.t->PLehrer->isVisible()); };
  // After a failed start the teacher panel stays hidden.
  f.push_back({.id = "T_Start_EinstellungenLeer", .befehl = B::TStart, .eingabe = "Lernquelle.ini of 0 bytes",
               .vorher = schreibe(ini, ""), .erwartet = {N(kBadPassword), E(kEinst1)}, .ok = false, .pruefen = leer});
  f.push_back({.id = "T_Start_EinstellungenAbgeschnitten", .befehl = B::TStart,
               .eingabe = "Lernquelle.ini cut after 150 of 318 bytes",
               .vorher = schreibe(ini, IniBytes(Standard()).substr(0, 150)), .erwartet = {E(kEinst1)}, .ok = false});
  f.push_back({.id = "T_Start_EinstellungenTextIni", .befehl = B::TStart,
               .eingabe = "Lernquelle.ini is a text INI file of another program", .vorher = schreibe(ini, textIni),
               .erwartet = {N(kBadPassword), E(kEinst1)}, .ok = false});
  f.push_back({.id = "T_Start_EinstellungenZufallsbytes", .befehl = B::TStart,
               .eingabe = "Lernquelle.ini is 318 random bytes", .vorher = schreibe(ini, Zufallsbytes(318, 7)),
               .erwartet = {N(kBadPassword), E(kEinst1)}, .ok = false});
  f.push_back({.id = "T_Start_EinstellungenZeitKeineZahl", .befehl = B::TStart,
               .eingabe = "time per task stored as \"3a\"", .vorher = schreibe(ini, IniMitZeit("3a")),
               .erwartet = {A(KeinInteger("3a"))}, .ok = false});
  // For TStart, zwischendurch runs before start-up; a read-only settings file still lets it finish
  // (ok true) but shows kEinstW.
  f.push_back({.id = "T_Start_EinstellungenSchreibgeschuetzt", .befehl = B::TStart,
               .eingabe = "Lernquelle.ini read-only (start-up rewrites it)",
               .zwischendurch = [] { Rechte(kSettingsFileName, 0444); }, .erwartet = {E(kEinstW)}});
  // An empty task file gives kInvalid, but the teacher window starts with an empty editor.
  f.push_back({.id = "T_Start_AufgabenLeer", .befehl = B::TStart, .eingabe = "Bruch.auf of 0 bytes",
               .vorher = schreibe("Bruch.auf", ""), .erwartet = {A(kInvalid)},
               .pruefen = [](Klasse& k) { EXPECT_TRUE(k.t->Editor1->Lines().empty()); }});
  // ErsteZeilen(aufgaben, TaskZeile(2)) keeps 6 lines: header lines and task rows 0 and 1, without
  // option rows; start-up goes on after KeinInteger("").
  f.push_back({.id = "T_Start_AufgabenAbgeschnitten", .befehl = B::TStart,
               .eingabe = "Bruch.auf cut after task row 1 (option rows missing)",
               .vorher = schreibe("Bruch.auf", ErsteZeilen(aufgaben, TaskZeile(2))), .erwartet = {A(KeinInteger(""))}});
  f.push_back({.id = "T_Start_AufgabenKopfGrossKlein", .befehl = B::TStart,
               .eingabe = "header row \"aufgaben-Datei ...\" (one letter's case)",
               .vorher = schreibe("Bruch.auf", AufgabenBytes({"3+4"}, {"0", "0", "1", "1"},
                                                             W("aufgaben-Datei für Programm Lernquelle von Tilko Marrwede"))),
               .erwartet = {E("Fehler: Falsches Format der Datei \"Bruch.auf\"!")}});
  // Option row 102 holds "Text"; start-up shows KeinInteger("Text") and goes on.
  f.push_back({.id = "T_Start_Option102KeineZahl", .befehl = B::TStart, .eingabe = "option row 102 holds \"Text\"",
               .vorher = schreibe("Bruch.auf", AufgabenBytes({"3+4"}, {"0", "Text", "1", "1"})),
               .erwartet = {A(KeinInteger("Text"))}});
  f.push_back({.id = "T_Start_AufgabenNichtHex", .befehl = B::TStart,
               .eingabe = "task row 1 typed in plain text into the cipher file",
               .vorher = schreibe("Bruch.auf", MitZeile(aufgaben, TaskZeile(1), "3+4")),
               .erwartet = {A(KeinInteger("$3+"))}});
  f.push_back({.id = "T_Start_AufgabenNurLF", .befehl = B::TStart,
               .eingabe = "Bruch.auf with LF line ends and no line end after the last line",
               .vorher = schreibe("Bruch.auf", NurLF(aufgaben)),
               .pruefen = [](Klasse& k) { EXPECT_EQ(k.t->Editor1->Lines(), std::vector<std::string>{"3+4"}); }});
  f.push_back({.id = "T_Start_UmlautDateinamen", .befehl = B::TStart,
               .eingabe = "names file Klasse5ä.txt, task file Brüche.auf", .vorher = UmlautOrdner,
               .pruefen = [](Klasse& k) {
                 EXPECT_EQ(k.t->Editor1->Lines(), std::vector<std::string>{"3+4"});
                 EXPECT_EQ(k.t->LAufgabenDatei->text().toStdString(), "Brüche.auf");
                 EXPECT_EQ(k.t->LErgDatei->text().toStdString(), "Klasse5äBrüche.erg");
               }});

  // ------------------------------------------------ teacher: settings page
  auto editBleibt = [](Klasse& k) {
    // The edited 45 stays in the field, "Bisherige Werte" stays enabled, and the held settings
    // still say 30.
    EXPECT_EQ(k.t->EErlaubteZeit->text(), QStringLiteral("45"));
    EXPECT_TRUE(k.t->BBisherigeWerte->isEnabled());
    EXPECT_EQ(k.t->Einst().ZeitProAufgabe, 30);
  };
  f.push_back({.id = "T_Bisherige_EinstellungenTextIni", .befehl = B::TBisherige,
               .eingabe = "Lernquelle.ini replaced by a text INI file meanwhile", .zwischendurch = schreibe(ini, textIni),
               .erwartet = {N(kBadPassword), E(kEinst1)}, .pruefen = editBleibt});
  f.push_back({.id = "T_Bisherige_EinstellungenGeloescht", .befehl = B::TBisherige,
               .eingabe = "Lernquelle.ini deleted meanwhile", .zwischendurch = [] { fs::remove(kSettingsFileName); },
               .erwartet = {E(kEinstFehlt)}, .pruefen = editBleibt});
  f.push_back({.id = "T_Bisherige_EinstellungenZeitKeineZahl", .befehl = B::TBisherige,
               .eingabe = "time per task stored as \"3a\" meanwhile", .zwischendurch = schreibe(ini, IniMitZeit("3a")),
               .erwartet = {A(KeinInteger("3a"))}, .pruefen = editBleibt});
  // Rereads the settings file, which must still say 30, with "Bisherige Werte" still enabled.
  auto nichtUebernommen = [](Klasse& k) {
    EXPECT_TRUE(k.t->BBisherigeWerte->isEnabled());
    Einstellungen e;
    EXPECT_TRUE(ReadIniTeacher(e, platform::dialogs()));
    EXPECT_EQ(e.ZeitProAufgabe, 30);
  };
  f.push_back({.id = "T_Uebernehmen_EinstellungenSchreibgeschuetzt", .befehl = B::TUebernehmen,
               .eingabe = "Lernquelle.ini read-only", .zwischendurch = [] { Rechte(kSettingsFileName, 0444); },
               .erwartet = {E(kEinstW)}, .pruefen = nichtUebernommen});
  f.push_back({.id = "T_Uebernehmen_OrdnerSchreibgeschuetzt", .befehl = B::TUebernehmen,
               .eingabe = "class folder read-only", .zwischendurch = [] { Rechte(".", 0555); },
               .hindernis = Hindernis::FremderNutzer, .erwartet = {E(kEinstW)}, .pruefen = nichtUebernommen});
  // The 100-byte limit is below the 318 bytes of the settings file named in the rows above, so
  // rewriting it cannot finish.
  f.push_back({.id = "T_Uebernehmen_VolleFestplatte", .befehl = B::TUebernehmen, .eingabe = "disk full",
               .hindernis = Hindernis::VolleFestplatte, .limit = 100, .erwartet = {E(kEinstW)},
               .pruefen = nichtUebernommen});

  // ------------------------------------------------ teacher: task page
  // A failed open leaves the shown task set, its options and the current
  // task file (settings included) as they were.
  auto bleibtBruch = [](Klasse& k) {
    // Settings name, shown file name, editor text and the four radio groups must be those of
    // Bruch.auf with options 0, 0, 1, 1.
    EXPECT_EQ(k.t->Einst().AufgabenName, "Bruch");
    EXPECT_EQ(k.t->LAufgabenDatei->text().toStdString(), "Bruch.auf");
    EXPECT_EQ(k.t->Editor1->Lines(), std::vector<std::string>{"3+4"});
    EXPECT_EQ(k.t->RGZufall->ItemIndex(), 0);
    EXPECT_EQ(k.t->RGAufgabentyp->ItemIndex(), 0);
    EXPECT_EQ(k.t->RGNegativ->ItemIndex(), 1);
    EXPECT_EQ(k.t->RGGrossKlein->ItemIndex(), 1);
  };
  // The path the file dialog returns in each open row below; the damaged file itself is written
  // into the class folder as Kaputt.auf.
  const std::optional<std::string> kaputt = std::string("/usb/Kaputt.auf");
  f.push_back({.id = "T_Oeffnen_Leer", .befehl = B::TOeffnen, .eingabe = "Kaputt.auf of 0 bytes",
               .zwischendurch = schreibe("Kaputt.auf", ""), .dateiwahl = {kaputt}, .erwartet = {A(kInvalid)},
               .ok = false, .pruefen = bleibtBruch});
  f.push_back({.id = "T_Oeffnen_KopfGrossKlein", .befehl = B::TOeffnen,
               .eingabe = "Kaputt.auf with header \"aufgaben-Datei ...\"",
               .zwischendurch = schreibe("Kaputt.auf", AufgabenBytes({"9*9"}, {"1", "1", "0", "0"},
                                                                     W("aufgaben-Datei für Programm Lernquelle von Tilko Marrwede"))),
               .dateiwahl = {kaputt}, .erwartet = {E("Fehler: Falsches Format der Datei \"Kaputt.auf\"!")},
               .ok = false, .pruefen = bleibtBruch});
  // Only option row 101 is damaged; the row below damages only 104, so every option row is
  // checked.
  f.push_back({.id = "T_Oeffnen_Option101KeineZahl", .befehl = B::TOeffnen,
               .eingabe = "Kaputt.auf with option row 101 \"ja\"",
               .zwischendurch = schreibe("Kaputt.auf", AufgabenBytes({"9*9"}, {"ja", "1", "0", "0"})),
               .dateiwahl = {kaputt}, .erwartet = {A(KeinInteger("ja"))}, .ok = false, .pruefen = bleibtBruch});
  f.push_back({.id = "T_Oeffnen_Option104KeineZahl", .befehl = B::TOeffnen,
               .eingabe = "Kaputt.auf with option row 104 \"egal\" (rows 101 to 103 fine)",
               .zwischendurch = schreibe("Kaputt.auf", AufgabenBytes({"9*9"}, {"1", "1", "0", "egal"})),
               .dateiwahl = {kaputt}, .erwartet = {A(KeinInteger("egal"))}, .ok = false, .pruefen = bleibtBruch});
  f.push_back({.id = "T_Oeffnen_NichtHex", .befehl = B::TOeffnen, .eingabe = "Kaputt.auf with a plain-text task line",
               .zwischendurch = schreibe("Kaputt.auf", MitZeile(aufgaben, TaskZeile(1), "9*9")),
               .dateiwahl = {kaputt}, .erwartet = {A(KeinInteger("$9*"))}, .ok = false, .pruefen = bleibtBruch});
  f.push_back({.id = "T_Oeffnen_ZuVieleZeilen", .befehl = B::TOeffnen, .eingabe = "Kaputt.auf with two extra lines",
               .zwischendurch = schreibe("Kaputt.auf", MehrZeilen(AufgabenBytes({"9*9"}))), .dateiwahl = {kaputt},
               .erwartet = {A(kTooSmall)}, .ok = false, .pruefen = bleibtBruch});
  // The opened set becomes current: AufgabenName "Übung", the settings file may change, both
  // LF-separated tasks load, and option "0" in the third option row sets RGNegativ to 0.
  f.push_back({.id = "T_Oeffnen_UmlautNameNurLF", .befehl = B::TOeffnen,
               .eingabe = "Übung.auf (umlaut name) with LF line ends only",
               .zwischendurch = [] { Schreibe("Übung.auf", NurLF(AufgabenBytes({"9*9", "8:2"}, {"1", "0", "0", "1"}))); },
               .dateiwahl = {W("C:\\Schule\\Übung.auf")}, .geschrieben = {ini}, .pruefen = [](Klasse& k) {
                 EXPECT_EQ(k.t->Einst().AufgabenName, W("Übung"));
                 EXPECT_EQ(k.t->Editor1->Lines(), (std::vector<std::string>{"9*9", "8:2"}));
                 EXPECT_EQ(k.t->RGNegativ->ItemIndex(), 0);
               }});
  // The imported lines and task type must be shown, the page names the set kUnbenannt, and the
  // settings keep "Bruch".
  auto importiert = [](std::vector<std::string> zeilen, int typ) {
    return [=](Klasse& k) {
      EXPECT_EQ(k.t->Editor1->Lines(), zeilen);
      EXPECT_EQ(k.t->RGAufgabentyp->ItemIndex(), typ);
      // The imported set is unnamed on the page; the class stays on its file.
      EXPECT_EQ(k.t->LAufgabenDatei->text().toStdString(), std::string(AufgabenSeite::kUnbenannt) + ".auf");
      EXPECT_EQ(k.t->Einst().AufgabenName, "Bruch");
    };
  };
  // An empty text file imports no lines, keeps type 0 and shows kM7.
  f.push_back({.id = "T_TxtLesen_Leer", .befehl = B::TTxtLesen, .eingabe = "empty text file",
               .zwischendurch = schreibe("leer.txt", ""), .dateiwahl = {std::string("leer.txt")},
               .erwartet = {I(kM7)}, .pruefen = importiert({}, 0)});
  // Random bytes give the kM6 warning, switch the type to 1 and leave some lines in the editor;
  // the settings file may change.
  f.push_back({.id = "T_TxtLesen_Zufallsbytes", .befehl = B::TTxtLesen, .eingabe = "4 KiB of random bytes",
               .zwischendurch = schreibe("binaer.txt", Zufallsbytes(4096, 11)), .dateiwahl = {std::string("binaer.txt")},
               .erwartet = {Wn(kM6)}, .geschrieben = {ini}, .pruefen = [](Klasse& k) {
                 EXPECT_EQ(k.t->RGAufgabentyp->ItemIndex(), 1);
                 EXPECT_FALSE(k.t->Editor1->Lines().empty());
               }});
  // Byte order mark, CR, LF and CR LF are all handled; four lines of type 1 arrive in
  // Windows-1252.
  f.push_back({.id = "T_TxtLesen_Utf8UmlautnameGemischteZeilenenden", .befehl = B::TTxtLesen,
               .eingabe = "Wörter.txt: UTF-8 with byte order mark, CR, LF and CR LF line ends, no final line end",
               .zwischendurch = [] { Schreibe("Wörter.txt", "\xEF\xBB\xBFHaus=house\rhören=to hear\nMüll=rubbish\r\nFuß=foot"); },
               .dateiwahl = {W("Wörter.txt")}, .erwartet = {I(kM7)},
               .pruefen = importiert({"Haus=house", W("hören=to hear"), W("Müll=rubbish"), W("Fuß=foot")}, 1)});
  // The file has mode 0 and the folder 0755, so only reading the file itself is refused to the
  // other user.
  f.push_back({.id = "T_TxtLesen_Unlesbar", .befehl = B::TTxtLesen, .eingabe = "text file without read permission",
               .zwischendurch =
                   [] {
                     TempDir::Write("geheim.txt", "1+1\r\n");
                     Rechte("geheim.txt", 0);
                     Rechte(".", 0755);
                   },
               .hindernis = Hindernis::FremderNutzer, .dateiwahl = {std::string("geheim.txt")},
               .erwartet = {E("Die Textdatei \"geheim.txt\" kann nicht gelesen werden!")}, .ok = false,
               .pruefen = bleibtBruch});
  // The edited "5*5" stays, still marked as changed, and the settings keep "Bruch".
  auto nichtGespeichert = [](Klasse& k) {
    EXPECT_EQ(k.t->Einst().AufgabenName, "Bruch");
    EXPECT_TRUE(k.t->AufgabenGeaendert());
    EXPECT_EQ(k.t->Editor1->Lines(), std::vector<std::string>{"5*5"});
  };
  // The teacher answers Yes to the overwrite question; the write then fails with NichtErstellt.
  f.push_back({.id = "T_Speichern_ZielSchreibgeschuetzt", .befehl = B::TSpeichern,
               .eingabe = "Alt.auf exists read-only; the teacher agrees to overwrite it",
               .zwischendurch =
                   [] {
                     TempDir::Write("Alt.auf", AufgabenBytes({"1+1"}));
                     Rechte("Alt.auf", 0444);
                   },
               .dateiwahl = {std::string("Alt.auf")}, .antworten = {Answer::Yes},
               .erwartet = {I(Ueberschreiben("Alt.auf")), A(NichtErstellt("Alt.auf"))}, .ok = false,
               .pruefen = nichtGespeichert});
  f.push_back({.id = "T_Speichern_OrdnerSchreibgeschuetzt", .befehl = B::TSpeichern, .eingabe = "class folder read-only",
               .zwischendurch = [] { Rechte(".", 0555); }, .hindernis = Hindernis::FremderNutzer,
               .dateiwahl = {std::string("Neu.auf")}, .erwartet = {A(NichtErstellt("Neu.auf"))}, .ok = false,
               .pruefen = nichtGespeichert});
  // Bruch.auf is not in geschrieben, so a write stopped by the size limit must leave the existing
  // file byte for byte as it was.
  f.push_back({.id = "T_Speichern_VolleFestplatte", .befehl = B::TSpeichern, .eingabe = "disk full",
               .hindernis = Hindernis::VolleFestplatte, .limit = 100, .dateiwahl = {std::string("Bruch.auf")},
               .erwartet = {A(NichtErstellt("Bruch.auf"))}, .ok = false, .pruefen = nichtGespeichert});
  // Saving under Übung.auf makes it the current task file, in the window and in the settings file.
  f.push_back({.id = "T_Speichern_Umlautname", .befehl = B::TSpeichern, .eingabe = "saved as Übung.auf",
               .dateiwahl = {W("Übung.auf")}, .geschrieben = {"Übung.auf", ini}, .pruefen = [](Klasse& k) {
                 EXPECT_EQ(k.t->Einst().AufgabenName, W("Übung"));
                 Einstellungen e;
                 EXPECT_TRUE(ReadIniTeacher(e, platform::dialogs()));
                 EXPECT_EQ(e.AufgabenName, W("Übung"));
                 EXPECT_TRUE(fs::is_regular_file("Übung.auf"));
               }});

  // ------------------------------------------------ teacher: results page
  auto tabelle = [](bool sichtbar) {
    // The results grid is shown exactly when sichtbar, and the not-exists panel exactly when not.
    return [=](Klasse& k) {
      EXPECT_EQ(!k.t->TabelleErgebnisse->isHidden(), sichtbar);
      EXPECT_EQ(k.t->PNotExists->isHidden(), sichtbar);
    };
  };
  // An empty results file gives kInvalid and an empty grid, and the shown name stays "7aBruch".
  f.push_back({.id = "T_ErgZeigen_Leer", .befehl = B::TErgZeigen, .eingabe = "7aBruch.erg of 0 bytes",
               .zwischendurch = schreibe("7aBruch.erg", ""), .erwartet = {A(kInvalid)}, .pruefen = [](Klasse& k) {
                 EXPECT_EQ(k.t->StringGridErgebnisse().Cell(0, 1), "");
                 EXPECT_EQ(k.t->AngezeigteErgebnisse(), "7aBruch");
               }});
  // A results file ending after Anna's row shows Anna, leaves row 2 empty, and gives no message.
  f.push_back({.id = "T_ErgZeigen_Abgeschnitten", .befehl = B::TErgZeigen,
               .eingabe = "7aBruch.erg ends after row 1",
               .zwischendurch = schreibe("7aBruch.erg", ErsteZeilen(erg, ErgZeile(0, 2))), .pruefen = [](Klasse& k) {
                 EXPECT_EQ(k.t->StringGridErgebnisse().Cell(0, 1), "Anna");
                 EXPECT_EQ(k.t->StringGridErgebnisse().Cell(0, 2), "");
               }});
  f.push_back({.id = "T_ErgZeigen_ZuVieleZeilen", .befehl = B::TErgZeigen, .eingabe = "7aBruch.erg with two extra lines",
               .zwischendurch = schreibe("7aBruch.erg", MehrZeilen(erg)), .erwartet = {A(kTooSmall)}});
  f.push_back({.id = "T_ErgZeigen_NichtHex", .befehl = B::TErgZeigen, .eingabe = "name cell of row 2 typed in plain text",
               .zwischendurch = schreibe("7aBruch.erg", MitZeile(erg, ErgZeile(0, 2), "Kim")),
               .erwartet = {A(KeinInteger("$Ki"))}});
  // The lock of a crashed student program does not hide the table.
  f.push_back({.id = "T_ErgZeigen_GesperrtVonAbgestuerztemProgramm", .befehl = B::TErgZeigen,
               .eingabe = "_SPERRE_.dat of a crashed student program", .zwischendurch = schreibe(kLockFileName, "Kim\r\n"),
               .pruefen = tabelle(true)});
  // A folder named 7aBruch.erg is shown as a missing results file.
  f.push_back({.id = "T_ErgZeigen_ErgebnisIstOrdner", .befehl = B::TErgZeigen, .eingabe = "7aBruch.erg is a folder",
               .zwischendurch = [] { fs::remove("7aBruch.erg"); fs::create_directory("7aBruch.erg"); },
               .pruefen = tabelle(false)});
  // The file dialog's answer in the open rows below.
  const std::optional<std::string> altErg = std::string("Alt.erg");
  f.push_back({.id = "T_ErgOeffnen_Leer", .befehl = B::TErgOeffnen, .eingabe = "Alt.erg of 0 bytes",
               .zwischendurch = schreibe("Alt.erg", ""), .dateiwahl = {altErg}, .erwartet = {A(kInvalid)},
               .pruefen = [](Klasse& k) {
                 // The buttons act on the file whose name is shown, so the damaged file can be put aside.
                 EXPECT_EQ(k.t->AngezeigteErgebnisse(), "Alt");
                 EXPECT_EQ(k.t->StringGridErgebnisse().Cell(0, 1), "");
               }});
  // Anna's name cell, line ErgZeile(0, 1), in plain text yields '$An'.
  f.push_back({.id = "T_ErgOeffnen_NichtHex", .befehl = B::TErgOeffnen, .eingabe = "Alt.erg with a plain name cell",
               .zwischendurch = schreibe("Alt.erg", MitZeile(erg, ErgZeile(0, 1), "Anna")), .dateiwahl = {altErg},
               .erwartet = {A(KeinInteger("$An"))}});
  // The damaged file is still renamed: 7aBruch.erg is gone, Defekt.erg holds the same empty bytes,
  // and its name is shown.
  f.push_back({.id = "T_ErgUmbenennen_Beschaedigt", .befehl = B::TErgUmbenennen,
               .eingabe = "7aBruch.erg of 0 bytes, renamed to Defekt.erg", .zwischendurch = schreibe("7aBruch.erg", ""),
               .dateiwahl = {std::string("Defekt.erg")}, .erwartet = {A(kInvalid)},
               .geschrieben = {"7aBruch.erg", "Defekt.erg"}, .pruefen = [](Klasse& k) {
                 EXPECT_FALSE(fs::exists("7aBruch.erg"));
                 EXPECT_EQ(TempDir::Read("Defekt.erg"), "");
                 EXPECT_EQ(k.t->AngezeigteErgebnisse(), "Defekt");
               }});
  // In a read-only folder the rename fails with a notice, and the shown name stays "7aBruch".
  f.push_back({.id = "T_ErgUmbenennen_OrdnerSchreibgeschuetzt", .befehl = B::TErgUmbenennen,
               .eingabe = "class folder read-only", .zwischendurch = [] { Rechte(".", 0555); },
               .hindernis = Hindernis::FremderNutzer, .dateiwahl = {std::string("Neu.erg")},
               .erwartet = {N("Ergebnis-Datei konnte nicht umbenannt werden!")}, .ok = false,
               .pruefen = [](Klasse& k) { EXPECT_EQ(k.t->AngezeigteErgebnisse(), "7aBruch"); }});
  // The renamed file exists under its UTF-8 disk name, and Label26 shows the new name.
  f.push_back({.id = "T_ErgUmbenennen_Umlautname", .befehl = B::TErgUmbenennen, .eingabe = "renamed to Ältere.erg",
               .dateiwahl = {W("Ältere.erg")}, .geschrieben = {"7aBruch.erg", "Ältere.erg"}, .pruefen = [](Klasse& k) {
                 EXPECT_TRUE(fs::is_regular_file("Ältere.erg"));
                 EXPECT_EQ(k.t->Label26->text().toStdString(), "Ältere.erg");
               }});
  // The results page does not use the students' lock: a lock left by a
  // crashed program neither stops the teacher nor is touched.
  f.push_back({.id = "T_ErgUmbenennen_GesperrtVonAbgestuerztemProgramm", .befehl = B::TErgUmbenennen,
               .eingabe = "_SPERRE_.dat of a crashed student program; renamed to Alt7a.erg",
               .zwischendurch = schreibe(kLockFileName, "Kim\r\n"), .dateiwahl = {std::string("Alt7a.erg")},
               .geschrieben = {"7aBruch.erg", "Alt7a.erg", kLockFileName}, .pruefen = [](Klasse& k) {
                 EXPECT_FALSE(fs::exists("7aBruch.erg"));
                 EXPECT_FALSE(fs::exists(kLockFileName)) << "the dead lock was taken over and released";
                 TCryptStringGrid g;
                 resultsfile::ConfigureGrid(g);
                 g.Filename = "Alt7a.erg";
                 g.LoadFromFile();
                 EXPECT_EQ(g.Cell(0, 2), "Ben");
                 EXPECT_EQ(k.t->AngezeigteErgebnisse(), "Alt7a");
               }});
  // Deleting after the warning kR2 and Yes removes both the results file and the dead lock.
  f.push_back({.id = "T_ErgLoeschen_GesperrtVonAbgestuerztemProgramm", .befehl = B::TErgLoeschen,
               .eingabe = "_SPERRE_.dat of a crashed student program; deleted",
               .zwischendurch = schreibe(kLockFileName, "Kim\r\n"), .antworten = {Answer::Yes},
               .erwartet = {Wn(kR2)}, .geschrieben = {"7aBruch.erg", kLockFileName},
               .pruefen = [](Klasse&) {
                 EXPECT_FALSE(fs::exists("7aBruch.erg"));
                 EXPECT_FALSE(fs::exists(kLockFileName)) << "the dead lock was taken over and released";
               }});
  // Showing the page gives kTooSmall, then kR2 is asked; after Yes the file is gone and Label28
  // says so.
  f.push_back({.id = "T_ErgLoeschen_Beschaedigt", .befehl = B::TErgLoeschen,
               .eingabe = "7aBruch.erg with two extra lines, deleted", .zwischendurch = schreibe("7aBruch.erg", MehrZeilen(erg)),
               .antworten = {Answer::Yes}, .erwartet = {A(kTooSmall), Wn(kR2)}, .geschrieben = {"7aBruch.erg"},
               .pruefen = [](Klasse& k) {
                 EXPECT_FALSE(fs::exists("7aBruch.erg"));
                 EXPECT_EQ(k.t->Label28->text().toStdString(), "Die Ergebnis-Datei wurde gelöscht!");
               }});
  // In a read-only folder the deletion fails after kR2 and Yes, and the table stays shown.
  f.push_back({.id = "T_ErgLoeschen_OrdnerSchreibgeschuetzt", .befehl = B::TErgLoeschen,
               .eingabe = "class folder read-only", .zwischendurch = [] { Rechte(".", 0555); },
               .hindernis = Hindernis::FremderNutzer, .antworten = {Answer::Yes},
               .erwartet = {Wn(kR2), N("Die Ergebnis-Datei konnte nicht gelöscht werden!")}, .ok = false,
               .pruefen = tabelle(true)});
  // An existing read-only 7aBruch.xls stops the export with NichtErstellt.
  f.push_back({.id = "T_Export_XlsSchreibgeschuetzt", .befehl = B::TExport, .eingabe = "7aBruch.xls exists read-only",
               .zwischendurch =
                   [] {
                     TempDir::Write("7aBruch.xls", "alt");
                     Rechte("7aBruch.xls", 0444);
                   },
               .erwartet = {A(NichtErstellt("7aBruch.xls"))}, .ok = false});
  // A folder named 7aBruch.xls stops the export the same way.
  f.push_back({.id = "T_Export_XlsGeoeffnet", .befehl = B::TExport,
               .eingabe = "7aBruch.xls held by a spreadsheet program (a folder stands in its place)",
               .zwischendurch = [] { fs::create_directory("7aBruch.xls"); },
               .erwartet = {A(NichtErstellt("7aBruch.xls"))}, .ok = false});
  f.push_back({.id = "T_Export_OrdnerSchreibgeschuetzt", .befehl = B::TExport, .eingabe = "class folder read-only",
               .zwischendurch = [] { Rechte(".", 0555); }, .hindernis = Hindernis::FremderNutzer,
               .erwartet = {A(NichtErstellt("7aBruch.xls"))}, .ok = false});
  // The export writes only what was read: Anna is in the file, Ben is not.
  f.push_back({.id = "T_Export_BeschaedigteTabelle", .befehl = B::TExport,
               .eingabe = "7aBruch.erg ends after row 1; the export writes what was read",
               .zwischendurch = schreibe("7aBruch.erg", ErsteZeilen(erg, ErgZeile(0, 2))),
               .erwartet = {N("Excel Datei \"7aBruch.xls\" geschrieben!")}, .geschrieben = {"7aBruch.xls"},
               .pruefen = [](Klasse&) {
                 const std::string xls = TempDir::Read("7aBruch.xls");
                 EXPECT_NE(xls.find("Anna"), std::string::npos);
                 EXPECT_EQ(xls.find("Ben"), std::string::npos);
               }});
  return f;
}

}  // namespace
}  // namespace lq
