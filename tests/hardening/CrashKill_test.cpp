// A program killed at any moment while it saves loses nothing: a writer
// process saves in a loop and notes each sequence number after its save has
// returned; the test kills it (SIGKILL) after a random 0-30 ms, then loads the
// file afresh and checks that it loads and holds every noted save (or the one
// in flight when the kill came), for the results files (lock file and all),
// the settings file and a task file.
//
// A lock file left by a killed writer stays in place: the next writer takes
// it over through the lock protocol itself (waits made instant there, since
// no live writer competes in these runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <optional>
#include <random>

#include "common/CryptStringGrid.h"
#include "common/Delivery.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/Results.h"
#include "tests/hardening/Hardening.h"
#include "tests/hardening/Spawn.h"
#include "tests/support/TempDir.h"

using namespace lq;
using namespace lq::hardening;

namespace {

constexpr int kIterations = 200;
constexpr int kMaxDelayMs = 30;
constexpr char kSideFile[] = "done.txt";  // what the writers noted, outside the checked files

unsigned Seed() {
  if (const char* s = std::getenv("LQ_HARDENING_SEED")) return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
  return std::random_device{}();
}

struct CheckStats {
  long lost = 0;     // noted saves the file did not hold
  long damaged = 0;  // loads that failed
};

// Sequence numbers noted by the writers, in order; only whole lines count.
std::vector<long> NotedSaves(const std::string& sideFile) {
  std::vector<long> seqs;
  const std::string text = test::TempDir::Read(sideFile);
  size_t pos = 0;
  for (size_t nl; (nl = text.find('\n', pos)) != std::string::npos; pos = nl + 1)
    seqs.push_back(std::stol(text.substr(pos, nl - pos)));
  return seqs;
}

// Checks the files after a kill. `last` is the last noted save, `inflight`
// the one the writer may have been in when it died.
using Checker = std::function<void(long last, long inflight, CheckStats&)>;

struct KillReport {
  int iterations = 0;
  long saves = 0;
  int locksLeft = 0;   // kills that left the lock file behind
  int earlyExits = 0;  // writers that ended before the kill (a failure)
  size_t tempFilesLeft = 0;
  bool claimLeft = false;  // a writer killed while removing a stale lock
  double seconds = 0;
  CheckStats stats;
};

// Kills a writer of `kind` kIterations times and checks after each kill.
KillReport KillLoop(const std::string& kind, long initialLast, const Checker& check) {
  const unsigned seed = Seed();
  std::mt19937 rng(seed);
  KillReport rep;
  // The kill comes within kMaxDelayMs of the writer's start; on a slow or
  // busy machine (sanitizers, a parallel build) that window widens while
  // fewer than one kill in ten has let a save through, so saving is tested
  // there as well.
  int maxDelayUs = kMaxDelayMs * 1000;
  const auto start = std::chrono::steady_clock::now();
  long last = initialLast;
  const std::string side = kSideFile;
  for (int it = 0; it < kIterations; ++it) {
    int ready[2];
    if (::pipe(ready) != 0) {
      ADD_FAILURE() << "pipe";
      break;
    }
    const pid_t pid = SpawnWriter({kind, std::to_string(last + 1), std::to_string(ready[1]), side, "0"}, {ready[0]});
    ::close(ready[1]);
    char c = 0;
    const bool started = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    if (started) ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, maxDelayUs)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!started || !WIFSIGNALED(status)) {
      ++rep.earlyExits;
      ADD_FAILURE() << kind << " writer ended by itself, status " << status << " (seed " << seed << ")";
      break;
    }
    ++rep.iterations;
    if (FileExists(kLockFileName)) ++rep.locksLeft;

    const std::vector<long> noted = NotedSaves(side);
    for (size_t k = 0; k < noted.size(); ++k)
      if (noted[k] != initialLast + 1 + static_cast<long>(k)) {
        ADD_FAILURE() << "side file out of order at " << k;
        break;
      }
    last = noted.empty() ? initialLast : noted.back();
    if ((last - initialLast) * 10 < it + 1) maxDelayUs = std::min(maxDelayUs * 11 / 10, 20 * kMaxDelayMs * 1000);
    const CheckStats before = rep.stats;
    check(last, last + 1, rep.stats);
    if (rep.stats.lost != before.lost || rep.stats.damaged != before.damaged) {
      ADD_FAILURE() << kind << ": after kill " << it << " (seed " << seed << ")";
      break;
    }
  }

  // A writer that is left alone finishes its saves and leaves no lock behind.
  int ready[2];
  if (::pipe(ready) == 0) {
    const pid_t pid = SpawnWriter({kind, std::to_string(last + 1), std::to_string(ready[1]), side, "3"}, {ready[0]});
    ::close(ready[1]);
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitSaved) << kind << " final writer " << status;
    const std::vector<long> noted = NotedSaves(side);
    EXPECT_EQ(noted.empty() ? initialLast : noted.back(), last + 3);
    last = noted.empty() ? initialLast : noted.back();
    check(last, last, rep.stats);
    EXPECT_FALSE(FileExists(kLockFileName));
  }

  rep.saves = last - initialLast;
  rep.tempFilesLeft = FilesStartingWith(".~lq").size();
  rep.claimLeft = FileExists("_SPERRE_.alt");
  rep.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[crash-kill] " << kind << ": " << rep.iterations << " kills (seed " << seed << "), " << rep.saves
            << " completed saves, lost " << rep.stats.lost << ", damaged loads " << rep.stats.damaged
            << ", lock left by the killed writer " << rep.locksLeft << " times (taken over by the next), "
            << rep.tempFilesLeft << " temporary files left" << (rep.claimLeft ? ", a stale-lock claim left" : "")
            << ", " << rep.seconds << " s" << std::endl;
  return rep;
}

// ------------------------------------------------------------- results

std::optional<TCryptStringGrid> LoadResults(const std::string& file, CheckStats& st) {
  TCryptStringGrid g;
  resultsfile::ConfigureGrid(g);
  g.Filename = file;
  try {
    g.LoadFromFile();
  } catch (const std::exception& e) {
    ++st.damaged;
    ADD_FAILURE() << file << " does not load: " << e.what();
    return std::nullopt;
  }
  EXPECT_EQ(g.Cell(0, 0), "Name") << file;
  EXPECT_EQ(g.Cell(5, 0), "3") << file;
  return g;
}

void CheckNamesFile(long last, long inflight, CheckStats& st) {
  std::vector<long> lastFor(kCrashNames, -1);
  for (long seq = 0; seq <= last; ++seq)
    if (IsNamesWrite(seq)) lastFor[static_cast<size_t>(NamesIndexOf(seq))] = seq;
  if (!FileExists(kNamesResults)) {
    for (long s : lastFor) st.lost += s >= 0;
    return;
  }
  const auto g = LoadResults(kNamesResults, st);
  if (!g) return;
  for (int n = 0; n < kCrashNames; ++n) {
    const int row = n + 1;
    const long want = lastFor[static_cast<size_t>(n)];
    bool ok = g->Cell(0, row) == NamesStudent(n) &&
              (want < 0 ? g->Cell(1, row) == "-" && g->Cell(2, row) == "-" : RowHolds(*g, row, want));
    if (!ok && IsNamesWrite(inflight) && NamesIndexOf(inflight) == n && g->Cell(0, row) == NamesStudent(n))
      ok = RowHolds(*g, row, inflight);
    if (!ok) {
      ++st.lost;
      ADD_FAILURE() << "row " << row << " (" << g->Cell(0, row) << ") holds " << g->Cell(2, row)
                    << ", last noted save " << want;
    }
  }
  for (int row = kCrashNames + 1; row <= resultsfile::kLastStudentRow; ++row)
    EXPECT_EQ(g->Cell(0, row), "") << "stray row " << row;
}

void CheckPrizeFiles(long last, long inflight, CheckStats& st) {
  std::map<long, int> found;
  std::vector<std::string> files = FilesStartingWith(kPrizeArchivePrefix);
  if (FileExists(kPrizeResults)) files.push_back(kPrizeResults);
  for (const auto& file : files) {
    const auto g = LoadResults(file, st);
    if (!g) return;
    bool gap = false;
    for (int row = 1; row <= resultsfile::kLastStudentRow; ++row) {
      const std::string& name = g->Cell(0, row);
      if (name.empty()) {
        gap = true;
        continue;
      }
      EXPECT_FALSE(gap) << file << ": row " << row << " after an empty row";
      ASSERT_EQ(name[0], 'G') << file << " row " << row;
      const long seq = std::stol(name.substr(1));
      EXPECT_TRUE(RowHolds(*g, row, seq)) << file << " row " << row << " " << name;
      ++found[seq];
    }
  }
  // A delivery that found the last table full waits for the next one: it is
  // kept, not lost.
  std::set<std::string> inTable;
  if (FileExists(kPrizeResults))
    if (const auto g = LoadResults(kPrizeResults, st))
      for (int row = 1; row <= resultsfile::kLastStudentRow; ++row) inTable.insert(g->Cell(0, row));
  for (const auto& d : delivery::Deliveries(kPrizeResults, true))
    if (!inTable.count(d.Name()) && d.Name().size() > 1 && d.Name()[0] == 'G') ++found[std::stol(d.Name().substr(1))];
  for (long seq = 0; seq <= last; ++seq)
    if (!IsNamesWrite(seq) && found[seq] != 1) {
      st.lost += found[seq] == 0;
      ADD_FAILURE() << PrizeStudent(seq) << " found " << found[seq] << " times";
    }
  for (const auto& [seq, count] : found)
    EXPECT_TRUE(seq <= last || (seq == inflight && count == 1)) << "unexpected row " << PrizeStudent(seq);
}

TEST(CrashKill, ResultsFilesSurviveKilledWriters) {
  test::TempDir dir;
  platform::FakePlatform fake;
  const KillReport rep = KillLoop("results", -1, [](long last, long inflight, CheckStats& st) {
    CheckNamesFile(last, inflight, st);
    CheckPrizeFiles(last, inflight, st);
  });
  std::cout << "[crash-kill] results: " << FilesStartingWith(kPrizeArchivePrefix).size()
            << " full prize-game tables renamed on the way" << std::endl;
  EXPECT_EQ(rep.iterations, kIterations);
  EXPECT_EQ(rep.stats.lost, 0);
  EXPECT_EQ(rep.stats.damaged, 0);
  EXPECT_GE(rep.saves, kIterations / 10) << "kills came too early to test saving";
  EXPECT_GT(rep.locksLeft, 0) << "no kill came while the lock was held";
}

// ------------------------------------------------------------ settings

TEST(CrashKill, SettingsFileSurvivesKilledWriters) {
  test::TempDir dir;
  platform::FakePlatform fake;
  ASSERT_TRUE(WriteIni(CrashSettings(0), fake.dialogs));
  const KillReport rep = KillLoop("ini", 0, [&](long last, long inflight, CheckStats& st) {
    Einstellungen read;
    fake.dialogs.Clear();
    const bool ok = ReadIniStudent(read, fake.dialogs, fake.clock);
    if (!ok || !fake.dialogs.messages.empty()) {
      ++st.damaged;
      ADD_FAILURE() << "settings do not read: " << fake.dialogs.LastUtf8();
      return;
    }
    if (!(read == CrashSettings(last) || read == CrashSettings(inflight))) {
      ++st.lost;
      ADD_FAILURE() << "settings hold " << read.AufgabenName << ", last noted save " << last;
    }
  });
  EXPECT_EQ(rep.iterations, kIterations);
  EXPECT_EQ(rep.stats.lost, 0);
  EXPECT_EQ(rep.stats.damaged, 0);
  EXPECT_GE(rep.saves, kIterations / 4);
}

// ------------------------------------------------------------ task file

TEST(CrashKill, TaskFileSurvivesKilledWriters) {
  test::TempDir dir;
  platform::FakePlatform fake;
  {
    TCryptStringGrid g;
    FillCrashTasks(g, 0);
    g.SaveToFile();
  }
  const KillReport rep = KillLoop("task", 0, [](long last, long inflight, CheckStats& st) {
    TCryptStringGrid g;
    taskfile::ConfigureGrid(g);
    g.Filename = kTaskFile;
    try {
      g.LoadFromFile();
    } catch (const std::exception& e) {
      ++st.damaged;
      ADD_FAILURE() << "task file does not load: " << e.what();
      return;
    }
    auto same = [&](long seq) {
      TCryptStringGrid want;
      FillCrashTasks(want, seq);
      for (int r = 0; r < taskfile::kRowCount; ++r)
        if (g.Cell(0, r) != want.Cell(0, r)) return false;
      return true;
    };
    if (!taskfile::HasHeader(g) || !(same(last) || same(inflight))) {
      ++st.lost;
      ADD_FAILURE() << "task file holds neither save " << last << " nor " << inflight << "; row 1 "
                    << g.Cell(0, 1);
    }
  });
  EXPECT_EQ(rep.iterations, kIterations);
  EXPECT_EQ(rep.stats.lost, 0);
  EXPECT_EQ(rep.stats.damaged, 0);
  EXPECT_GE(rep.saves, kIterations / 4);
}

}  // namespace
