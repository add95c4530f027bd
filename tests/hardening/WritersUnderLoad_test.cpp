// Fifty student programs ending their runs in one folder while the teacher
// program keeps loading the results file and exporting it as a spreadsheet.
// Each writer is its own process with the real clock, so the lock waits are
// real 100 ms sleeps. "Together" releases all fifty at one instant; "Mixed"
// releases half of them at once and the others one every 50 ms.
//
// Figures printed: rows lost, waiting messages shown ("Zugriff auch nach 10
// Versuchen ..."), slowest write including the wait for the lock, and what
// the teacher side saw.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <tuple>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/Results.h"
#include "teacher/XlsExport.h"
#include "tests/hardening/Hardening.h"
#include "tests/hardening/Spawn.h"
#include "tests/support/TempDir.h"

using namespace lq;
using namespace lq::hardening;

namespace {

constexpr int kPrograms = 50;
constexpr int kStaggerMs = 50;
constexpr double kGiveUpSeconds = 120;  // far beyond any lock wait: only a hang gets here

using Clock = std::chrono::steady_clock;

struct Variant {
  bool prizeGame;
  bool mixed;
  bool staleLock = false;  // a lock left by a program that died is in the way
};

std::string VariantName(const Variant& v) {
  return std::string(v.prizeGame ? "PrizeGame" : "NamesFile") + (v.mixed ? "Mixed" : "Together") +
         (v.staleLock ? "StaleLock" : "");
}

// Rows 1..100 that hold a complete result of one of the writers; a row with a
// writer's name but other contents counts as torn.
struct RowCount {
  int results = 0;
  int torn = 0;
};

RowCount CountResults(const TCryptStringGrid& g, bool prizeGame) {
  RowCount c;
  for (int row = 1; row <= resultsfile::kLastStudentRow; ++row) {
    const std::string& name = g.Cell(0, row);
    if (name.empty()) continue;
    if (!prizeGame && g.Cell(2, row) == resultsfile::kNoResult) continue;
    const int i = name.size() == 3 && name[0] == 'L' ? std::stoi(name.substr(1)) : 0;
    if (i >= 1 && i <= kPrograms && LoadRowHolds(g, row, i))
      ++c.results;
    else
      ++c.torn;
  }
  return c;
}

// The teacher side: load the table as the results page does, sort it by
// points and export it.
struct Teacher {
  bool prizeGame;
  std::string file;
  long loads = 0, exports = 0, failures = 0, torn = 0, shrank = 0;
  int lastCount = 0;

  void Pass() {
    if (!FileExists(file)) return;
    TCryptStringGrid g;
    resultsfile::ConfigureTable(g);
    g.Filename = file;
    try {
      g.LoadFromFile();
    } catch (const std::exception& e) {
      ++failures;
      ADD_FAILURE() << "teacher load failed: " << e.what();
      return;
    }
    ++loads;
    const RowCount c = CountResults(g, prizeGame);
    torn += c.torn;
    if (c.results < lastCount) {
      ++shrank;
      ADD_FAILURE() << "the teacher saw " << c.results << " results after " << lastCount;
    }
    lastCount = std::max(lastCount, c.results);
    try {
      g.Sort(resultsfile::kColPunkte, false);
      if (WriteXls(g, file.substr(0, file.size() - 4) + ".xls")) ++exports;
    } catch (const std::exception& e) {
      ++failures;
      ADD_FAILURE() << "export failed: " << e.what();
    }
  }
};

struct WriterReport {
  int exitCode = -1;
  int waiting = 0;
  int other = 0;
  double ms = 0;
  long long takenUs = 0, freedUs = 0;  // inside the real hold (see writer_main.cpp)
  int takes = 0;
};

WriterReport ReadReport(const std::string& path) {
  WriterReport r;
  std::ifstream in(path);
  if (!(in >> r.exitCode >> r.waiting >> r.other >> r.ms >> r.takenUs >> r.freedUs >> r.takes)) r.exitCode = -1;
  return r;
}

class WritersUnderLoad : public ::testing::TestWithParam<Variant> {};

TEST_P(WritersUnderLoad, FiftyProgramsAndTheTeacher) {
  const Variant v = GetParam();
  test::TempDir dir;
  platform::FakePlatform fake;  // the teacher side's messages; waits are not used here
  const std::string file = v.prizeGame ? kPrizeResults : kNamesResults;
  const std::string reports = dir.Path() + "/reports";
  ASSERT_EQ(::mkdir(reports.c_str(), 0755), 0);
  if (v.staleLock) test::TempDir::Write(kLockFileName, "Kim\r\n1234-deadbeef-1\r\n");

  int gate[2], ready[2];
  ASSERT_EQ(::pipe(gate), 0);
  ASSERT_EQ(::pipe(ready), 0);
  std::map<pid_t, int> alive;  // pid -> writer number
  for (int i = 1; i <= kPrograms; ++i) {
    const int delay = v.mixed && i % 2 == 0 ? (i / 2) * kStaggerMs : 0;
    const pid_t pid = SpawnWriter({"load", v.prizeGame ? "prize" : "names", std::to_string(i),
                                   std::to_string(kPrograms), std::to_string(gate[0]), std::to_string(ready[1]),
                                   std::to_string(delay), reports + "/" + std::to_string(i)},
                                  {gate[1], ready[0]});
    ASSERT_GT(pid, 0);
    alive[pid] = i;
  }
  ::close(gate[0]);
  ::close(ready[1]);
  // Every program has started up (and loaded the results file) before any ends its run.
  int started = 0;
  char c;
  while (started < kPrograms && ::read(ready[0], &c, 1) == 1) ++started;
  ::close(ready[0]);
  EXPECT_EQ(started, kPrograms);

  Teacher teacher{v.prizeGame, file};
  const auto t0 = Clock::now();
  ::close(gate[1]);  // all programs see the end of the gate at once
  std::map<int, int> status;  // writer number -> wait status
  while (!alive.empty()) {
    for (auto it = alive.begin(); it != alive.end();) {
      int st = 0;
      if (::waitpid(it->first, &st, WNOHANG) == it->first) {
        status[it->second] = st;
        it = alive.erase(it);
      } else {
        ++it;
      }
    }
    if (std::chrono::duration<double>(Clock::now() - t0).count() > kGiveUpSeconds) {
      ADD_FAILURE() << alive.size() << " writers still running; killed";
      for (const auto& [pid, i] : alive) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
      break;
    }
    teacher.Pass();
    ::usleep(5000);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  teacher.Pass();

  // What the programs reported.
  int saved = 0, waiting = 0, other = 0;
  std::vector<double> ms;
  double longestHold = 0;
  std::vector<std::tuple<long long, long long, int>> holds;
  for (int i = 1; i <= kPrograms; ++i) {
    const WriterReport r = ReadReport(reports + "/" + std::to_string(i));
    const int st = status.count(i) ? status[i] : -1;
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == kExitSaved) << LoadStudent(i) << " status " << st;
    EXPECT_EQ(r.exitCode, kExitSaved) << LoadStudent(i);
    EXPECT_EQ(r.other, 0) << LoadStudent(i) << " showed another message";
    saved += r.exitCode == kExitSaved;
    waiting += r.waiting;
    other += r.other;
    ms.push_back(r.ms);
    EXPECT_EQ(r.takes, 1) << LoadStudent(i) << " created the lock " << r.takes << " times";
    // A lock that was gone or not its own any more is not deleted: someone else removed it.
    EXPECT_GT(r.freedUs, r.takenUs) << LoadStudent(i) << " did not delete its own lock";
    longestHold = std::max(longestHold, (r.freedUs - r.takenUs) / 1000.0);
    holds.emplace_back(r.takenUs, std::max(r.freedUs, r.takenUs), i);
  }
  // Two programs holding the lock at once: the measured spans lie inside the
  // real holds, so any overlap is real.
  std::sort(holds.begin(), holds.end());
  int overlaps = 0;
  long long heldUntil = 0;
  int heldBy = 0;
  for (const auto& [from, to, i] : holds) {
    if (from < heldUntil) {
      ++overlaps;
      ADD_FAILURE() << LoadStudent(i) << " took the lock " << (heldUntil - from) / 1000.0 << " ms before "
                    << LoadStudent(heldBy) << " released it";
    }
    if (to > heldUntil) {
      heldUntil = to;
      heldBy = i;
    }
  }
  std::sort(ms.begin(), ms.end());

  // What the file holds: every program's row exactly once, in its place.
  TCryptStringGrid g;
  resultsfile::ConfigureGrid(g);
  g.Filename = file;
  ASSERT_NO_THROW(g.LoadFromFile());
  std::map<std::string, int> seen;
  std::vector<bool> stored(kPrograms + 1, false);
  for (int row = 1; row <= resultsfile::kLastStudentRow; ++row) {
    const std::string& name = g.Cell(0, row);
    if (name.empty()) continue;
    ++seen[name];
    const int i = std::stoi(name.substr(1));
    const bool inPlace = v.prizeGame ? row <= kPrograms : row == i;
    if (i >= 1 && i <= kPrograms && inPlace && LoadRowHolds(g, row, i) && seen[name] == 1) stored[i] = true;
  }
  int lost = 0;
  for (int i = 1; i <= kPrograms; ++i) {
    if (stored[i]) continue;
    ++lost;
    const long long first = std::get<0>(holds[0]);
    const auto& [from, to, who] =
        *std::find_if(holds.begin(), holds.end(), [i](const auto& h) { return std::get<2>(h) == i; });
    ADD_FAILURE() << LoadStudent(i) << " is missing; it held the lock from " << (from - first) / 1000.0 << " ms to "
                  << (to - first) / 1000.0 << " ms after the first take";
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(seen.size(), static_cast<size_t>(kPrograms));
  EXPECT_FALSE(FileExists(kLockFileName));
  EXPECT_TRUE(FilesStartingWith("_SPERRE_").empty()) << "a claim on a stale lock was left";
  EXPECT_TRUE(FilesStartingWith(".~lq").empty());
  EXPECT_EQ(teacher.failures, 0);
  EXPECT_EQ(teacher.torn, 0);
  EXPECT_EQ(teacher.shrank, 0);
  EXPECT_GT(teacher.loads, 0);

  std::cout << std::fixed << std::setprecision(1) << "[under load] " << VariantName(v) << ": " << kPrograms
            << " writers, " << saved << " saved, lost rows " << lost << ", waiting messages " << waiting
            << ", other messages " << other << ", write incl. lock wait: fastest " << ms.front() << " ms, median "
            << ms[ms.size() / 2] << " ms, slowest " << ms.back() << " ms, longest lock hold " << longestHold
            << " ms, overlapping holds " << overlaps << "; all done in " << seconds << " s; teacher: "
            << teacher.loads << " loads, " << teacher.exports << " exports, " << teacher.failures << " failures, "
            << teacher.torn << " torn rows, " << teacher.shrank << " times fewer results than before" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Modes, WritersUnderLoad,
                         ::testing::Values(Variant{false, false}, Variant{false, true}, Variant{true, false},
                                           Variant{true, true}, Variant{false, false, true},
                                           Variant{true, false, true}),
                         [](const auto& info) { return VariantName(info.param); });

}  // namespace
