// Fifty student programs ending their runs in one folder while the teacher
// program keeps loading the results file and exporting it as a spreadsheet.
// Each writer is its own process with the real clock, so the lock waits are
// real 100 ms sleeps. "Together" releases all fifty at one instant; "Mixed"
// releases half of them at once and the others one every 50 ms;
// "StaleLock" puts the lock of a program that died in their way. A last case
// keeps one student's message box open for 3 s while others finish.
//
// Every writer notes when it created and deleted the lock, so two programs
// holding it at once are caught even when no row happens to be lost.
// Figures printed: rows lost, waiting messages shown ("Zugriff auch nach 10
// Versuchen ..."), slowest write including the wait for the lock, longest
// lock hold, and what the teacher side saw.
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
  long long endUs = 0;  // the write returned
};

WriterReport ReadReport(const std::string& path) {
  WriterReport r;
  std::ifstream in(path);
  if (!(in >> r.exitCode >> r.waiting >> r.other >> r.ms >> r.takenUs >> r.freedUs >> r.takes >> r.endUs))
    r.exitCode = -1;
  return r;
}

struct WriterSpec {
  int i;              // writer number: student "L<i>"
  int delayMs = 0;    // after the gate opens
  int messageMs = 0;  // how long each of its message boxes stays open
};

struct WriterRun {
  std::map<int, WriterReport> reports;
  std::map<int, int> status;  // writer number -> wait status
  double seconds = 0;
  int overlaps = 0;
  double longestHoldMs = 0;
  std::vector<std::tuple<long long, long long, int>> holds;  // sorted by the moment taken
  std::vector<double> ms;                                    // sorted
};

// The writers' notes on the lock file between `from` and `to`, in order,
// in milliseconds relative to `zero`.
std::string LockEvents(const std::vector<WriterSpec>& specs, const std::string& reports, long long from, long long to,
                       long long zero) {
  std::vector<std::pair<long long, std::string>> events;
  for (const WriterSpec& w : specs) {
    std::ifstream in(reports + "/" + std::to_string(w.i) + ".events");
    long long us;
    std::string what;
    while (in >> us && std::getline(in, what))
      if (us >= from && us <= to) events.emplace_back(us, LoadStudent(w.i) + what);
  }
  std::sort(events.begin(), events.end());
  std::ostringstream out;
  out << std::fixed << std::setprecision(3);
  for (const auto& [us, what] : events) out << "  " << (us - zero) / 1000.0 << " ms: " << what << "\n";
  return out.str();
}

// Starts the writers (`programs` names in the names list), lets them all
// start up, opens the gate, plays the teacher until they have ended, and
// checks what every run must hold: each writer saved, created the lock once
// and deleted it itself, and no two held it at once.
WriterRun RunWriters(const std::vector<WriterSpec>& specs, int programs, Teacher& teacher, const std::string& reports) {
  WriterRun run;
  int gate[2], ready[2];
  if (::pipe(gate) != 0 || ::pipe(ready) != 0) {
    ADD_FAILURE() << "pipe";
    return run;
  }
  std::map<pid_t, int> alive;
  for (const WriterSpec& w : specs) {
    const pid_t pid = SpawnWriter({"load", teacher.prizeGame ? "prize" : "names", std::to_string(w.i),
                                   std::to_string(programs), std::to_string(gate[0]), std::to_string(ready[1]),
                                   std::to_string(w.delayMs), reports + "/" + std::to_string(w.i),
                                   std::to_string(w.messageMs)},
                                  {gate[1], ready[0]});
    if (pid > 0) alive[pid] = w.i;
  }
  ::close(gate[0]);
  ::close(ready[1]);
  // Every program has started up (and loaded the results file) before any ends its run.
  size_t started = 0;
  char c;
  while (started < specs.size() && ::read(ready[0], &c, 1) == 1) ++started;
  ::close(ready[0]);
  EXPECT_EQ(started, specs.size());

  const auto t0 = Clock::now();
  ::close(gate[1]);  // all programs see the end of the gate at once
  while (!alive.empty()) {
    for (auto it = alive.begin(); it != alive.end();) {
      int st = 0;
      if (::waitpid(it->first, &st, WNOHANG) == it->first) {
        run.status[it->second] = st;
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
  run.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  teacher.Pass();

  for (const WriterSpec& w : specs) {
    const WriterReport r = ReadReport(reports + "/" + std::to_string(w.i));
    run.reports[w.i] = r;
    const int st = run.status.count(w.i) ? run.status[w.i] : -1;
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == kExitSaved) << LoadStudent(w.i) << " status " << st;
    EXPECT_EQ(r.exitCode, kExitSaved) << LoadStudent(w.i);
    run.ms.push_back(r.ms);
    EXPECT_EQ(r.takes, 1) << LoadStudent(w.i) << " created the lock " << r.takes << " times";
    // A lock that is gone or no longer its own is not deleted: someone else removed it.
    EXPECT_GT(r.freedUs, r.takenUs) << LoadStudent(w.i) << " did not delete its own lock";
    run.longestHoldMs = std::max(run.longestHoldMs, (r.freedUs - r.takenUs) / 1000.0);
    // A writer whose lock someone else removed went on as if it held it until its write returned.
    run.holds.emplace_back(r.takenUs, r.freedUs > r.takenUs ? r.freedUs : r.endUs, w.i);
  }
  std::sort(run.ms.begin(), run.ms.end());
  // The measured spans lie inside the real holds, so any overlap is real.
  std::sort(run.holds.begin(), run.holds.end());
  long long heldUntil = 0;
  int heldBy = 0;
  for (const auto& [from, to, i] : run.holds) {
    if (from < heldUntil) {
      ++run.overlaps;
      ADD_FAILURE() << LoadStudent(i) << " took the lock " << (heldUntil - from) / 1000.0 << " ms before "
                    << LoadStudent(heldBy) << " released it; what the programs did to the lock then:\n"
                    << LockEvents(specs, reports, from - 150000, heldUntil + 1000, from);
    }
    if (to > heldUntil) {
      heldUntil = to;
      heldBy = i;
    }
  }
  EXPECT_FALSE(FileExists(kLockFileName));
  EXPECT_TRUE(FilesStartingWith("_SPERRE_").empty()) << "a claim on a stale lock was left";
  EXPECT_TRUE(FilesStartingWith(".~lq").empty());
  EXPECT_EQ(teacher.failures, 0);
  EXPECT_EQ(teacher.torn, 0);
  EXPECT_EQ(teacher.shrank, 0);
  EXPECT_GT(teacher.loads, 0);
  return run;
}

// Rows lost from the file: every writer's row must be there exactly once. In
// names-file mode a listed student (i <= programs) is in row i, a student
// missing from the list is appended after the list.
int LostRows(const std::string& file, bool prizeGame, int programs, const WriterRun& run) {
  TCryptStringGrid g;
  resultsfile::ConfigureGrid(g);
  g.Filename = file;
  try {
    g.LoadFromFile();
  } catch (const std::exception& e) {
    ADD_FAILURE() << file << " does not load: " << e.what();
    return static_cast<int>(run.reports.size());
  }
  std::map<int, int> count;
  std::map<int, bool> stored;
  for (int row = 1; row <= resultsfile::kLastStudentRow; ++row) {
    const std::string& name = g.Cell(0, row);
    if (name.empty()) continue;
    const int i = std::stoi(name.substr(1));
    ++count[i];
    const bool inPlace = prizeGame ? true : i <= programs ? row == i : row > programs;
    if (!prizeGame && i <= programs && g.Cell(2, row) == resultsfile::kNoResult && !run.reports.count(i)) continue;
    if (inPlace && LoadRowHolds(g, row, i)) stored[i] = true;
  }
  int lost = 0;
  const long long first = run.holds.empty() ? 0 : std::get<0>(run.holds[0]);
  for (const auto& [from, to, i] : run.holds) {
    if (stored[i] && count[i] == 1) continue;
    ++lost;
    ADD_FAILURE() << LoadStudent(i) << " found " << count[i] << " times, stored " << stored[i]
                  << "; it held the lock from " << (from - first) / 1000.0 << " ms to " << (to - first) / 1000.0
                  << " ms after the first take";
  }
  return lost;
}

std::string Figures(const std::string& name, const WriterRun& run, int lost, const Teacher& teacher) {
  int saved = 0, waiting = 0, other = 0;
  for (const auto& [i, r] : run.reports) {
    saved += r.exitCode == kExitSaved;
    waiting += r.waiting;
    other += r.other;
  }
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << "[under load] " << name << ": " << run.reports.size()
      << " writers, " << saved << " saved, lost rows " << lost << ", waiting messages " << waiting
      << ", other messages " << other << ", write incl. lock wait: fastest " << run.ms.front() << " ms, median "
      << run.ms[run.ms.size() / 2] << " ms, slowest " << run.ms.back() << " ms, longest lock hold "
      << run.longestHoldMs << " ms, overlapping holds " << run.overlaps << "; all done in " << run.seconds
      << " s; teacher: " << teacher.loads << " loads, " << teacher.exports << " exports, " << teacher.failures
      << " failures, " << teacher.torn << " torn rows, " << teacher.shrank << " times fewer results than before";
  return out.str();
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

  std::vector<WriterSpec> specs;
  for (int i = 1; i <= kPrograms; ++i) specs.push_back({i, v.mixed && i % 2 == 0 ? (i / 2) * kStaggerMs : 0});
  Teacher teacher{v.prizeGame, file};
  const WriterRun run = RunWriters(specs, kPrograms, teacher, reports);
  for (const auto& [i, r] : run.reports) EXPECT_EQ(r.other, 0) << LoadStudent(i) << " showed another message";
  const int lost = LostRows(file, v.prizeGame, kPrograms, run);
  EXPECT_EQ(lost, 0);
  std::cout << Figures(VariantName(v), run, lost, teacher) << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Modes, WritersUnderLoad,
                         ::testing::Values(Variant{false, false}, Variant{false, true}, Variant{true, false},
                                           Variant{true, true}, Variant{false, false, true},
                                           Variant{true, false, true}),
                         [](const auto& info) { return VariantName(info.param); });

// A student whose name is missing from the results file gets a message box
// while the results are written, and takes a few seconds to click it away.
// The students finishing meanwhile must neither wait for the box nor lose
// their rows to the save that follows it.
TEST(WritersUnderLoadMessage, MessageBoxOpenWhileOthersFinish) {
  test::TempDir dir;
  platform::FakePlatform fake;
  const std::string reports = dir.Path() + "/reports";
  ASSERT_EQ(::mkdir(reports.c_str(), 0755), 0);
  constexpr int kListed = 10;
  {
    // The results file as the first program of the lesson left it: the listed names, no results yet.
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    g.Filename = kNamesResults;
    const auto header = HeaderRow();
    for (int c = 0; c < resultsfile::kColCount; ++c) g.SetCell(c, 0, header[static_cast<size_t>(c)]);
    for (int i = 1; i <= kListed; ++i) {
      g.SetCell(0, i, LoadStudent(i));
      g.SetCell(1, i, "-");
      g.SetCell(2, i, "-");
    }
    g.SaveToFile();
  }
  constexpr int kMissing = 42;  // "L42" is not in the list
  std::vector<WriterSpec> specs{{kMissing, 0, 3000}};
  for (int i = 1; i <= kListed; ++i) specs.push_back({i, 200 + 20 * i});
  Teacher teacher{false, kNamesResults};
  const WriterRun run = RunWriters(specs, kListed, teacher, reports);
  EXPECT_EQ(run.reports.at(kMissing).other, 1);
  for (int i = 1; i <= kListed; ++i) EXPECT_EQ(run.reports.at(i).other, 0) << LoadStudent(i);
  const int lost = LostRows(kNamesResults, false, kListed, run);
  EXPECT_EQ(lost, 0);
  std::cout << Figures("MessageBoxOpenWhileOthersFinish", run, lost, teacher) << std::endl;
}

}  // namespace
