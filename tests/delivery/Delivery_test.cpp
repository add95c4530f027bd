// Delivery before merge, in one process: idempotent merges, stale saves
// repaired, the teacher's delete and rename, the lock's refusals, the user's
// own folder, and what stands where a file should be.
#include "common/Delivery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/NamesFile.h"
#include "student/Results.h"
#include "teacher/ErgebnisAktionen.h"
#include "tests/support/TempDir.h"

using namespace lq;
namespace fs = std::filesystem;

namespace {

// "7a" + "Bruch" + ".erg", the table name that DerivedNames shows; kGs is the prize-mode table.
const std::string kErg = "7aBruch.erg";
const std::string kGs = "GS_Bruch.erg";

class DeliveryTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  test::TempDir dir;

  // One student program's end of run.
  WriteReport Write(const std::string& name, int points, bool prize = false, const std::string& erg = "") {
    ResultsInput in;
    // An empty erg picks the prize or the normal table.
    in.ErgebnisDateiName = erg.empty() ? (prize ? kGs : kErg) : erg;
    in.SchuelerName = name;
    in.Spaltenkoepfe = resultsfile::InitialHeaderRow();
    // Column 3 holds the points of task 1, the column Rows reads.
    in.Spaltenkoepfe[3] = "1";
    // These names fill the table's rows in this order, which is why Rows lists all three even
    // without points.
    in.Namen = {"Anna", "Ben", "Cem"};
    in.AufgabenPunkte = {points};
    in.Gesamtpunkte = points;
    in.AufAnhiebRichtig = 1;
    // Stays empty unless a test sets a fallback folder.
    in.Ausweichordner = ausweich;
    TCryptStringGrid grid;
    int zeile = 0;
    bool gewinnspiel = prize;
    // zeile receives the row that was written, as the RetryKept check in the last test shows.
    return WriteResults(grid, in, zeile, gewinnspiel, fake.dialogs, fake.clock);
  }
  static TCryptStringGrid Load(const std::string& file) {
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    g.Filename = file;
    g.LoadFromFile();
    return g;
  }
  // Rows as "name:points", in file order.
  static std::vector<std::string> Rows(const std::string& file) {
    std::vector<std::string> out;
    // A missing table gives no rows, so a removed file compares as empty.
    if (!FileExists(file)) return out;
    const auto g = Load(file);
    // Row 0 is the header; column 0 holds the name and column 3 the points.
    for (int r = 1; r <= 100; ++r)
      if (!g.Cell(0, r).empty()) out.push_back(g.Cell(0, r) + ":" + g.Cell(3, r));
    return out;
  }
  static int Count(const std::string& suffix) {
    int n = 0;
    for (auto& e : fs::directory_iterator("."))
      if (e.path().filename().string().rfind("_ABGABE_", 0) == 0 && e.path().extension() == suffix) ++n;
    return n;
  }
  std::string ausweich;
};

TEST_F(DeliveryTest, EncodeDecodeAndDamagedDeliveries) {
  delivery::Delivery d;
  d.ErgebnisDateiName = W("Klasse5äBrüche.erg");
  d.placement = delivery::Placement::Append;
  d.Zeile = {"Jörg", "2", "00017", "", "17"};
  d.Spaltenkoepfe = {"Name", "aR", "Pkte", "1"};
  d.Namen = {"A", "", "C"};
  d.SchuelerZeile = 3;
  d.stamp = "0001-x";
  const std::string bytes = delivery::Encode(d, fake.clock);
  EXPECT_EQ(bytes.find("00017"), std::string::npos) << "enciphered like the results file";
  const auto back = delivery::Decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ErgebnisDateiName, d.ErgebnisDateiName);
  EXPECT_EQ(back->placement, d.placement);
  EXPECT_EQ(back->Zeile, d.Zeile);
  EXPECT_EQ(back->Spaltenkoepfe, d.Spaltenkoepfe);
  EXPECT_EQ(back->Namen, d.Namen);
  EXPECT_EQ(back->SchuelerZeile, 3);
  EXPECT_EQ(back->stamp, d.stamp);
  // Rejected: empty input, a lone line, half a delivery, an extra trailing line and 70000
  // newlines.
  for (const std::string& bad : {std::string(), std::string("x\r\n"), bytes.substr(0, bytes.size() / 2),
                                 bytes + "00\r\n", std::string(70000, '\n')})
    EXPECT_FALSE(delivery::Decode(bad)) << bad.size();
  // A damaged delivery in the folder is skipped, never fatal.
  test::TempDir::Write("_ABGABE_00000000_x.neu", "kaputt");
  EXPECT_EQ(Write("Ben", 5).status, WriteStatus::Saved);
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:", "Ben:5", "Cem:"}));
}

TEST_F(DeliveryTest, MergingTwiceChangesNothingAndPrizeRowsAreAppendedOnce) {
  EXPECT_EQ(Write("Ben", 5).status, WriteStatus::Saved);
  EXPECT_EQ(Write("G1", 7, true).status, WriteStatus::Saved);
  // Prize rows are appended, not matched by name, so the same result twice gives two rows.
  EXPECT_EQ(Write("G1", 7, true).status, WriteStatus::Saved);  // the same result twice: two rows
  const std::string erg = test::TempDir::Read(kErg), gs = test::TempDir::Read(kGs);
  for (const auto& file : {kErg, kGs}) {
    // Each delivery was merged when it was written, so an explicit merge of either table applies
    // none.
    const auto rep = delivery::Merge(file, "", "Test", fake.dialogs, fake.clock);
    EXPECT_EQ(rep.status, delivery::MergeStatus::Saved);
    EXPECT_EQ(rep.applied, 0);
  }
  EXPECT_EQ(test::TempDir::Read(kErg), erg) << "a merge with nothing new saves nothing";
  EXPECT_EQ(test::TempDir::Read(kGs), gs);
  EXPECT_EQ(Rows(kGs), (std::vector<std::string>{"G1:7", "G1:7"}));
  // Three deliveries, all marked as merged (".ein"), and none waiting (".neu").
  EXPECT_EQ(Count(".ein"), 3);
  EXPECT_EQ(Count(".neu"), 0);
}

TEST_F(DeliveryTest, AStaleSaveIsRepairedByTheNextWrite) {
  for (const bool prize : {false, true}) {
    const std::string file = prize ? kGs : kErg;
    Write("Anna", 1, prize);
    const std::string stale = test::TempDir::Read(file);  // a frozen program's copy
    Write("Ben", 2, prize);
    const auto withBen = Rows(file);
    // The frozen program wakes up after every check and puts its old copy back.
    test::TempDir::Write(file, stale);
    EXPECT_NE(Rows(file), withBen);
    // Cem's write also merges Ben's delivery again, which repairs the stale copy.
    Write("Cem", 3, prize);
    EXPECT_EQ(Rows(file), (std::vector<std::string>{"Anna:1", "Ben:2", "Cem:3"})) << file;
  }
}

TEST_F(DeliveryTest, ALaterRunOfTheSameStudentWins) {
  Write("Ben", 5);
  Write("Ben", 9);
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:", "Ben:9", "Cem:"}));
  // Both deliveries stay; the older one never overwrites the newer row.
  delivery::Merge(kErg, "", "Test", fake.dialogs, fake.clock);
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:", "Ben:9", "Cem:"}));
}

TEST_F(DeliveryTest, NoRowOfAnEarlierLessonComesBack) {
  // Always continues, so the teacher actions never give up waiting for the lock.
  auto warten = [](const LockWait&) { return WaitAnswer::Continue; };
  // Deleted by the teacher: the table's deliveries go with it.
  Write("Anna", 1);
  Write("Ben", 2);
  EXPECT_EQ(teacher::ErgebnisLoeschen("7aBruch", warten, fake.dialogs, fake.clock).ergebnis, teacher::Aktion::Erledigt);
  EXPECT_EQ(Count(".ein") + Count(".neu"), 0);
  Write("Cem", 3);
  // Anna's and Ben's deliveries went with the deleted table, so only Cem has points.
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:", "Ben:", "Cem:3"}));

  // Renamed by the teacher: a row delivered but not merged yet goes into the
  // renamed table, none into the next one.
  delivery::Delivery late;
  late.ErgebnisDateiName = kErg;
  late.Zeile = {"Anna", "1", "00004", "4"};
  late.Namen = {"Anna", "Ben", "Cem"};
  // Delivers without merging, which leaves one row that NichtEingetragen reports.
  delivery::Deliver(late, fake.clock);
  EXPECT_EQ(teacher::NichtEingetragen("7aBruch").size(), 1u);
  EXPECT_EQ(teacher::ErgebnisUmbenennen("7aBruch", "Alt", false, warten, fake.dialogs, fake.clock).ergebnis, teacher::Aktion::Erledigt);
  // The rename merges the waiting row first, so Anna:4 ends up in Alt.erg.
  EXPECT_EQ(Rows("Alt.erg"), (std::vector<std::string>{"Anna:4", "Ben:", "Cem:3"}));
  EXPECT_FALSE(FileExists(kErg));
  Write("Ben", 8);
  // The new table gets Ben only, and nothing from the renamed lesson.
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:", "Ben:8", "Cem:"}));

  // Deleted by other means (an older teacher program): merged rows stay out.
  fs::remove(kErg);
  Write("Cem", 6);
  // Ben's delivery was already merged, so the recreated table does not get Ben:8 back.
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:", "Ben:", "Cem:6"}));
}

TEST_F(DeliveryTest, TeacherSeesRowsNotMergedYetAndExportsThem) {
  Write("Anna", 1);
  delivery::Delivery late;
  late.ErgebnisDateiName = kErg;
  late.Zeile = {"Cem", "1", "00004", "4"};
  delivery::Deliver(late, fake.clock);
  TCryptStringGrid shown = Load(kErg);
  // Returns 1 and fills the shown grid, with Cem's points at column 3, row 3.
  EXPECT_EQ(teacher::ZeigeNichtEingetragene(shown, "7aBruch"), 1);
  EXPECT_EQ(shown.Cell(3, 3), "4");
  EXPECT_EQ(Rows(kErg)[2], "Cem:") << "showing saves nothing";
  std::vector<std::string> exported;
  // With no wait callback, the export lambda runs while the lock file exists and sees the pending
  // row merged.
  const auto b = teacher::UnterSperreExportieren("7aBruch", nullptr, fake.dialogs, fake.clock, [&] {
    EXPECT_TRUE(FileExists(kLockFileName)) << "the export runs under the lock";
    exported = Rows(kErg);
    return true;
  });
  EXPECT_EQ(b.ergebnis, teacher::Aktion::Erledigt);
  EXPECT_EQ(exported, (std::vector<std::string>{"Anna:1", "Ben:", "Cem:4"}));
  EXPECT_FALSE(FileExists(kLockFileName));
}

TEST_F(DeliveryTest, LockWaitsReportHolderAndCanBeCancelled) {
  // The lock file's first line names its holder.
  test::TempDir::Write(kLockFileName, "Kim\r\n");
  // The holder writes again and again: a moving queue is never forced.
  int calls = 0;
  std::vector<uint32_t> elapsed;
  ResultsLock lock("Anna", [&](const LockWait& w) {
    EXPECT_EQ(w.holder, "Kim");
    elapsed.push_back(w.elapsedMs);
    // Rewriting the lock on every wait makes the holder look alive.
    test::TempDir::Write(kLockFileName, "Kim\r\n" + std::to_string(calls) + "\r\n");
    return ++calls == 40 ? WaitAnswer::Cancel : WaitAnswer::Continue;
  }, fake.dialogs, fake.clock);
  EXPECT_EQ(lock.State(), LockState::Cancelled);
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(elapsed.size(), 40u);
  EXPECT_EQ(elapsed.back(), 3900u);
  // The 40th call wrote with calls still 39 before the increment, so the file holds
  // "Kim\r\n39\r\n".
  EXPECT_EQ(test::TempDir::Read(kLockFileName), "Kim\r\n39\r\n") << "another's lock is never touched";

  // A cancelled student write keeps the row delivered.
  ResultsInput in;
  in.ErgebnisDateiName = kErg;
  in.SchuelerName = "Ben";
  in.Namen = {"Ben"};
  in.AufgabenPunkte = {3};
  in.Warten = [](const LockWait&) { return WaitAnswer::Cancel; };
  TCryptStringGrid g;
  int zeile = 1;
  bool gs = false;
  // Delivered means the table was not saved but the row sits in a waiting ".neu" delivery.
  EXPECT_EQ(WriteResults(g, in, zeile, gs, fake.dialogs, fake.clock).status, WriteStatus::Delivered);
  EXPECT_EQ(Count(".neu"), 1);
  EXPECT_NE(fake.dialogs.LastUtf8().find("sicher abgegeben"), std::string::npos) << fake.dialogs.LastUtf8();
  fs::remove(kLockFileName);
  EXPECT_EQ(Write("Anna", 1).status, WriteStatus::Saved);
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:1", "Ben:3", "Cem:"})) << "the next write merges it";
}

TEST_F(DeliveryTest, WhatStandsWhereALockShouldBe) {
  struct Case {
    const char* what;
    std::function<void()> make;
    LockState want;
  };
  const std::vector<Case> cases = {
      {"pipe", [] { ASSERT_EQ(::mkfifo(kLockFileName, 0666), 0); }, LockState::NotRegular},
      {"folder", [] { fs::create_directory(kLockFileName); }, LockState::NotRegular},
      {"link to elsewhere", [] { fs::create_symlink("/nonexistent/x", kLockFileName); }, LockState::NotRegular},
  };
  for (const auto& c : cases) {
    fake.clock.sleptMs = 0;
    c.make();
    ResultsLock lock("Anna", nullptr, fake.dialogs, fake.clock);
    EXPECT_EQ(lock.State(), c.want) << c.what;
    // The lock refuses at once and never sleeps.
    EXPECT_EQ(fake.clock.sleptMs, 0u) << c.what << ": told at once";
    EXPECT_NE(Cp1252ToUtf8(lock.StateMessage()).find("keine gewöhnliche Datei"), std::string::npos) << c.what;
    // Removes the fifo, folder or link itself, so each case starts clean.
    fs::remove(kLockFileName);
  }
}

// Runs `f` with the file permissions of an ordinary account (we run as root,
// which no permission stops).
template <typename F>
void AsAccount(uid_t uid, gid_t gid, F f) {
  struct Back {
    ~Back() {
      // Regains root before resetting the group, because setegid(0) needs it; it aborts rather
      // than run on as the other account.
      if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
    }
  };
  // Sets the group first, because once the user is not root the group change would be refused.
  ASSERT_EQ(::setegid(gid), 0);
  ASSERT_EQ(::seteuid(uid), 0);
  // Restores root when f ends, even if an ASSERT inside f returns early.
  Back back;
  f();
}

TEST_F(DeliveryTest, DeadLockOfAnotherAccountIsToldInSecondsAndTheRowKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two accounts";
  // A class folder with the sticky bit, as shared folders are: a dead lock
  // of another account cannot be removed.
  ASSERT_EQ(::chmod(".", 01777), 0);
  test::TempDir::Write(kLockFileName, "Kim\r\n");
  // The lock belongs to account 4001, so account 4002 cannot remove it from the sticky folder.
  ASSERT_EQ(::chown(kLockFileName, 4001, 4001), 0);
  AsAccount(4002, 4002, [&] {
    const WriteReport rep = Write("Ben", 5);
    EXPECT_EQ(rep.status, WriteStatus::Delivered);
    // The dead lock is reported within 1500 ms of fake sleep.
    EXPECT_LE(fake.clock.sleptMs, 1500u);
    EXPECT_NE(fake.dialogs.LastUtf8().find("von Kim ist verwaist"), std::string::npos) << fake.dialogs.LastUtf8();
  });
  EXPECT_EQ(Count(".neu"), 1);
  fs::remove(kLockFileName);
  Write("Cem", 1);
  // Once the lock is gone, Cem's write also merges Ben's waiting delivery.
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:", "Ben:5", "Cem:1"}));
}

TEST_F(DeliveryTest, GroupWritableFolderGivesGroupWritableFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two accounts";
  ASSERT_EQ(::chown(".", 0, 4242), 0);
  ASSERT_EQ(::chmod(".", 02775), 0);
  // umask 022 alone would drop the group write bit.
  const mode_t old = ::umask(022);
  AsAccount(4001, 4242, [&] { EXPECT_EQ(Write("Anna", 1).status, WriteStatus::Saved); });
  AsAccount(4002, 4242, [&] { EXPECT_EQ(Write("Ben", 2).status, WriteStatus::Saved); });
  ::umask(old);
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:1", "Ben:2", "Cem:"}));
  struct stat st;
  ASSERT_EQ(::stat(kErg.c_str(), &st), 0);
  // The table is group-writable despite the umask, which is why the second account could save.
  EXPECT_TRUE(st.st_mode & S_IWGRP);
}

TEST_F(DeliveryTest, ARowThatCannotBeDeliveredIsKeptAndDeliveredAtTheNextStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as an account";
  const std::string home = dir.Path() + "/home";
  fs::create_directories(home);
  ASSERT_EQ(::chown(home.c_str(), 4001, 4001), 0);
  ausweich = home + "/Lernquelle";
  // The class folder belongs to root and is not writable for account 4001.
  ASSERT_EQ(::chmod(".", 0755), 0);  // the class folder refuses this account
  WriteReport rep;
  AsAccount(4001, 4001, [&] { rep = Write("Ben", 5); });
  EXPECT_EQ(rep.status, WriteStatus::Kept);
  // The row is kept in the fallback folder under a "_ABGABE_" name.
  EXPECT_EQ(rep.keptPath.rfind(ausweich + "/_ABGABE_", 0), 0u) << rep.keptPath;
  EXPECT_NE(fake.dialogs.LastUtf8().find("sicher aufbewahrt"), std::string::npos);
  EXPECT_FALSE(FileExists(kErg));
  // "Erneut versuchen" while the folder still refuses: kept again.
  AsAccount(4001, 4001, [&] {
    TCryptStringGrid g;
    int zeile = 0;
    bool gs = false;
    ResultsInput in;
    in.ErgebnisDateiName = kErg;
    in.SchuelerName = "Ben";
    EXPECT_EQ(RetryKept(g, in, rep.keptPath, zeile, gs, fake.dialogs, fake.clock).status, WriteStatus::Kept);
  });
  // The next start in this class folder (which works again) delivers it.
  EXPECT_EQ(delivery::DeliverKept(ausweich, "Start", fake.dialogs, fake.clock), 1);
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:", "Ben:5", "Cem:"}));
  EXPECT_TRUE(fs::is_empty(ausweich));
  EXPECT_EQ(delivery::DeliverKept(ausweich, "Start", fake.dialogs, fake.clock), 0);

  // "Erneut versuchen" once the folder lets the account in again.
  AsAccount(4001, 4001, [&] { rep = Write("Cem", 7); });
  ASSERT_EQ(rep.status, WriteStatus::Kept);
  ASSERT_EQ(::chmod(".", 0777), 0);
  ASSERT_EQ(::chmod(kErg.c_str(), 0666), 0);
  AsAccount(4001, 4001, [&] {
    TCryptStringGrid g;
    int zeile = 0;
    bool gs = false;
    ResultsInput in;
    in.ErgebnisDateiName = kErg;
    in.SchuelerName = "Cem";
    EXPECT_EQ(RetryKept(g, in, rep.keptPath, zeile, gs, fake.dialogs, fake.clock).status, WriteStatus::Saved);
    // Cem's row is row 3, after Anna and Ben.
    EXPECT_EQ(zeile, 3);
  });
  EXPECT_EQ(Rows(kErg), (std::vector<std::string>{"Anna:", "Ben:5", "Cem:7"}));
  EXPECT_TRUE(fs::is_empty(ausweich));
}

TEST_F(DeliveryTest, NothingBlocksWherePipesOrFoldersStand) {
  // Each would hang a program that opens it to read, or fail with a library text.
  struct Case {
    std::string file;
    std::function<bool()> use;
  };
  std::vector<Case> cases = {
      {"7a.txt",
       [&] {
         TCryptStringGrid results;
         NamesFile out;
         // These calls use the global dialogs, but the messages are read from fake.dialogs.
         return ReadNamesFile("7a.txt", results, true, kErg, out, platform::dialogs());
       }},
      {kSettingsFileName,
       [] {
         Einstellungen e;
         return ReadIniStudent(e, platform::dialogs(), platform::clock());
       }},
      {kErg,
       [] {
         TCryptStringGrid g;
         bool neu = false;
         return LoadResultsAtStartup(g, kErg, neu, platform::dialogs());
       }},
  };
  for (auto& c : cases) {
    for (const bool pipe : {true, false}) {
      fake.dialogs.Clear();
      // Each file name is tried once as a fifo and once as a folder.
      if (pipe) ASSERT_EQ(::mkfifo(c.file.c_str(), 0666), 0);
      else fs::create_directory(c.file);
      EXPECT_FALSE(c.use()) << c.file;
      ASSERT_FALSE(fake.dialogs.messages.empty()) << c.file;
      // The first message already names the problem.
      EXPECT_NE(Cp1252ToUtf8(fake.dialogs.messages[0].text).find("keine gewöhnliche Datei"), std::string::npos)
          << fake.dialogs.LastUtf8();
      fs::remove(c.file);
    }
  }
  // A task file: the grid load names it in its error.
  ASSERT_EQ(::mkfifo("Bruch.auf", 0666), 0);
  TCryptStringGrid t;
  t.Filename = "Bruch.auf";
  try {
    // A fifo as the task file must throw EInOutError instead of blocking.
    t.LoadFromFile();
    ADD_FAILURE() << "loaded a pipe";
  } catch (const EInOutError& e) {
    EXPECT_NE(Cp1252ToUtf8(e.what()).find("keine gewöhnliche Datei"), std::string::npos);
  }
}

}  // namespace
