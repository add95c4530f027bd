// The results table follows its file while the page is shown: a row written
// by a student program in another process appears within a second and a
// half, highlighted, with the teacher's sort kept; the lock is never touched.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <memory>
#include <thread>

#include "common/CryptStringGrid.h"
#include "common/Delivery.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "platform/fake/ScriptedDialogs.h"
#include "teacher/LiveTabelle.h"
#include "tests/hardening/Spawn.h"
#include "tests/support/Klassendateien.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDir.h"
#include "tests/teacher/LehrerFenster.h"

namespace lq {
namespace {

namespace rf = resultsfile;

// The results file the writer program's even sequence numbers update, with
// students S01..S30; write `seq` gives student S<seq/2 % 30 + 1> the total `seq`.
constexpr char kDatei[] = "7aBruch.erg";
constexpr char kSperre[] = "_SPERRE_.dat";  // the student programs' lock file

// Runs the student's results code in a process of its own: one save of
// sequence number `seq`; returns the pid, the caller waits.
pid_t StartSchreiber(long seq, const std::string& seite) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = hardening::SpawnWriter({"results", std::to_string(seq), std::to_string(ready[1]), seite, "1"},
                                           {ready[0]});
  ::close(ready[1]);
  char c;
  (void)!::read(ready[0], &c, 1);
  ::close(ready[0]);
  return pid;
}

bool Fertig(pid_t pid) {
  int status = 0;
  const pid_t r = ::waitpid(pid, &status, 0);
  return r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class LiveTabelleTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  platform::FakePlatform fake;

  void SetUp() override {
    Einstellungen ini;
    ini.Lehrerkennwort = "geheim";
    ini.NamenDatei = "7a";
    ini.AufgabenName = "Bruch";
    ASSERT_TRUE(WriteIni(ini, fake.dialogs));
    test::TempDir::Write("7a.txt", "Klasse 7a\r\nanna\r\n");
  }

  std::unique_ptr<test::LehrerFenster> ErgebnisseZeigen() {
    auto w = std::make_unique<test::LehrerFenster>();
    w->show();
    QTest::keyClicks(w->EKennwort, "geheim");
    QTest::keyClick(w->EKennwort, Qt::Key_Return);
    w->PageControl->setCurrentWidget(w->TabSheetErgebnis);
    QTest::qWait(50);
    return w;
  }
  static LiveTabelle& Live(test::LehrerFenster& w) {
    return *test::Control<LiveTabelle>(*w.TabSheetErgebnis, "LiveTabelle");
  }
  // Waits up to `ms` for `ok`, processing events; the time it took, or -1.
  template <class F>
  static qint64 WarteBis(F ok, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      if (ok()) return t.elapsed();
      QTest::qWait(10);
    }
    return ok() ? t.elapsed() : -1;
  }
};

TEST_F(LiveTabelleTest, ARowWrittenByAnotherProcessAppearsSortedAndHighlighted) {
  ASSERT_TRUE(Fertig(StartSchreiber(4, "seite.txt")));  // S03 with 4 points
  auto w = ErgebnisseZeigen();
  const auto& g = w->StringGridErgebnisse();
  ASSERT_EQ(g.Cell(rf::kColName, 3), "S03");
  w->GradBtn2->click();  // by points: S03 on top, the listed students after
  ASSERT_EQ(g.Cell(rf::kColName, 1), "S03");
  ASSERT_EQ(g.Cell(rf::kColPunkte, 2), "-");

  // S11 gets 200 points: in file order row 11, in the teacher's order row 1.
  const pid_t pid = StartSchreiber(200, "seite.txt");
  ASSERT_GT(pid, 0);
  qint64 gespeichert = -1;
  QElapsedTimer uhr;
  uhr.start();
  qint64 gesehen = -1;
  while (uhr.elapsed() < 6000 && gesehen < 0) {
    if (gespeichert < 0 && test::TempDir::Read("seite.txt").find("200\n") != std::string::npos)
      gespeichert = uhr.elapsed();
    if (g.Cell(rf::kColName, 1) == "S11") gesehen = uhr.elapsed();
    QTest::qWait(5);
  }
  ASSERT_TRUE(Fertig(pid));
  ASSERT_GE(gesehen, 0) << "the new row never appeared";
  if (gespeichert < 0) gespeichert = 0;  // seen before the writer noted its save
  EXPECT_LE(gesehen - gespeichert, 1500);
  RecordProperty("ms_bis_sichtbar", static_cast<int>(gesehen - gespeichert));

  EXPECT_EQ(g.Cell(rf::kColPunkte, 1), "00200");
  EXPECT_EQ(g.Cell(rf::kColName, 2), "S03");  // the sort by points still holds
  EXPECT_EQ(g.Cell(rf::kColPunkte, 3), "-");
  EXPECT_EQ(w->ErgebnisModel->headerData(0, Qt::Vertical).toString(), "S11");
  EXPECT_TRUE(Live(*w).Hervorgehoben(1));
  EXPECT_FALSE(Live(*w).Hervorgehoben(2));
  test::SaveScreen(*w->fenster, "live_tabelle_nach_schreiben");
  // The highlight goes after a few seconds.
  EXPECT_GE(WarteBis([&] { return !Live(*w).Hervorgehoben(1); }, LiveTabelle::kHervorhebungMs + 2000), 0);
  EXPECT_EQ(w->AngezeigteErgebnisse(), "7aBruch");
}

TEST_F(LiveTabelleTest, ReadingLeavesTheLockAloneAndAnUnreadableFileKeepsTheTable) {
  test::SchreibeErgebnisse(kDatei, {{"anna", "1", "00010", "10"}});
  auto w = ErgebnisseZeigen();
  const auto& g = w->StringGridErgebnisse();
  ASSERT_EQ(g.Cell(rf::kColName, 1), "anna");

  // A student program holds the lock while the file changes.
  test::TempDir::Write(kSperre, "Schueler-PC\r\n");
  const std::string sperre = test::TempDir::Read(kSperre);
  const DateiStand sperreVorher = StandVon(kSperre);
  test::SchreibeErgebnisse(kDatei, {{"anna", "1", "00010", "10"}, {"bernd", "2", "00020", "20"}});
  ASSERT_GE(WarteBis([&] { return g.Cell(rf::kColName, 2) == "bernd"; }, 1500), 0);
  EXPECT_EQ(test::TempDir::Read(kSperre), sperre);
  EXPECT_EQ(StandVon(kSperre), sperreVorher);

  // A damaged file: the table stays as it was, without a message box.
  test::TempDir::Write(kDatei, "kaputt");
  QTest::qWait(DateiBeobachter::kPollMs * 3);
  EXPECT_EQ(g.Cell(rf::kColName, 2), "bernd");
  EXPECT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
  // Mended, it is followed again.
  test::SchreibeErgebnisse(kDatei, {{"carla", "3", "00030", "30"}});
  EXPECT_GE(WarteBis([&] { return g.Cell(rf::kColName, 1) == "carla"; }, 1500), 0);
  EXPECT_EQ(g.Cell(rf::kColName, 2), "");
}

// A student's row delivered but not merged yet (the lock was in the way)
// shows live as well; the teacher's reading merges nothing.
TEST_F(LiveTabelleTest, ADeliveredRowNotMergedYetAppearsToo) {
  test::SchreibeErgebnisse(kDatei, {{"anna", "1", "00010", "10"}});
  const std::string vorher = test::TempDir::Read(kDatei);
  auto w = ErgebnisseZeigen();
  const auto& g = w->StringGridErgebnisse();
  delivery::Delivery d;
  d.ErgebnisDateiName = kDatei;
  d.placement = delivery::Placement::Append;
  d.Zeile = {"bernd", "2", "00020", "20"};
  d.Spaltenkoepfe = rf::InitialHeaderRow();
  d.Spaltenkoepfe[rf::kFirstTaskCol] = "1";
  delivery::Deliver(d, platform::clock());
  ASSERT_GE(WarteBis([&] { return g.Cell(rf::kColName, 2) == "bernd"; }, 1500), 0);
  EXPECT_EQ(g.Cell(rf::kColPunkte, 2), "00020");
  EXPECT_TRUE(Live(*w).Hervorgehoben(2));
  EXPECT_EQ(test::TempDir::Read(kDatei), vorher);
}

TEST_F(LiveTabelleTest, TheFirstResultTurnsTheWaitingPanelIntoTheTable) {
  auto w = ErgebnisseZeigen();
  ASSERT_FALSE(w->PNotExists->isHidden());
  test::SchreibeErgebnisse(kDatei, {{"anna", "1", "00010", "10"}});
  ASSERT_GE(WarteBis([&] { return !w->TabelleErgebnisse->isHidden(); }, 1500), 0);
  EXPECT_TRUE(w->PNotExists->isHidden());
  EXPECT_EQ(w->StringGridErgebnisse().Cell(rf::kColName, 1), "anna");
}

TEST_F(LiveTabelleTest, OnlyTheShownPageFollowsItsFile) {
  test::SchreibeErgebnisse(kDatei, {{"anna", "1", "00010", "10"}});
  auto w = ErgebnisseZeigen();
  w->PageControl->setCurrentWidget(w->TabSheetAufgaben);
  test::SchreibeErgebnisse(kDatei, {{"bernd", "1", "00010", "10"}});
  QTest::qWait(DateiBeobachter::kPollMs * 3);
  EXPECT_EQ(w->StringGridErgebnisse().Cell(rf::kColName, 1), "anna");
  EXPECT_FALSE(Live(*w).Beobachter().Aktiv());
}

// The poll alone (no change notification, as on a network share) notices
// each kind of change within a second, and nothing else.
TEST(DateiBeobachterTest, PollAloneSeesEveryKindOfChange) {
  test::TempDir dir;
  struct Fall {
    const char* name;
    std::function<void()> aendern;
    bool gemeldet;
  } faelle[] = {
      {"replaced by rename, same size", [] { WriteFileAtomically("t.erg", "BBBB"); }, true},
      {"rewritten in place, same size", [] { test::TempDir::Write("t.erg", "CCCC"); }, true},
      {"grown", [] { test::TempDir::Write("t.erg", "AAAAA"); }, true},
      {"deleted", [] { DeleteFile("t.erg"); }, true},
      {"untouched", [] {}, false},
      {"read only", [] { (void)test::TempDir::Read("t.erg"); }, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    test::TempDir::Write("t.erg", "AAAA");
    DateiBeobachter b(nullptr, false);
    QSignalSpy spy(&b, &DateiBeobachter::Geaendert);
    b.Beobachten("t.erg");
    f.aendern();
    QElapsedTimer t;
    t.start();
    while (spy.isEmpty() && t.elapsed() < 1000) QTest::qWait(20);
    EXPECT_EQ(!spy.isEmpty(), f.gemeldet);
    if (f.gemeldet) {
      EXPECT_LE(t.elapsed(), 1000);
    }
    b.Anhalten();
  }
}

}  // namespace
}  // namespace lq
