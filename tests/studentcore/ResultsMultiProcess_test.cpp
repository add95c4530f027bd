// Twenty student programs finishing within the same second in one folder:
// each is a forked process running the real results writing with the real
// clock. Afterwards the file holds every row exactly once and no lock is left.
// "Together" releases all twenty at the same instant, so they test the lock
// in step and most of them wait past the eleventh test; "Spread" lets them
// finish at moments spread over one second.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "student/Results.h"
#include "tests/support/TempDir.h"

using namespace lq;

namespace {

constexpr int kPrograms = 20;

std::string StudentName(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "S%02d", i);
  return buf;
}

std::vector<int> Points(int i) { return {i, 2 * i, 100 - i}; }

enum ExitCode { kSaved = 0, kTimedOut = 2, kTableFull = 3, kThrew = 4 };

// Runs in the child: one student's end of run.
int WriteOne(int i, bool prizeGame, const std::string& file) {
  try {
    TCryptStringGrid grid;
    bool neu = false;
    if (!LoadResultsAtStartup(grid, file, neu, platform::dialogs())) return kThrew;
    ResultsInput in;
    in.ErgebnisDateiName = file;
    in.SchuelerName = StudentName(i);
    in.Spaltenkoepfe = resultsfile::InitialHeaderRow();
    for (int j = 0; j < 3; ++j) in.Spaltenkoepfe[3 + j] = std::to_string(j + 1);
    if (!prizeGame)
      for (int k = 1; k <= kPrograms; ++k) in.Namen.push_back(StudentName(k));
    in.AufgabenPunkte = Points(i);
    for (int p : in.AufgabenPunkte) in.Gesamtpunkte += p;
    in.AufAnhiebRichtig = i % 4;
    int zeile = prizeGame ? 0 : i;
    bool gewinnspiel = prizeGame;
    const WriteReport rep = WriteResults(grid, in, zeile, gewinnspiel, platform::dialogs(), platform::clock());
    if (rep.status == WriteStatus::TableFull) return kTableFull;
    return rep.lockTimedOut ? kTimedOut : kSaved;
  } catch (...) {
    return kThrew;
  }
}

// Starts all programs, releases them at once, and returns their exit codes.
std::vector<int> RunPrograms(bool prizeGame, bool spread, const std::string& file, double& seconds) {
  int gate[2];
  if (pipe(gate) != 0) return {};
  std::vector<pid_t> pids;
  for (int i = 1; i <= kPrograms; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(gate[1]);
      char c;
      while (read(gate[0], &c, 1) > 0) {
      }
      if (spread) usleep(static_cast<useconds_t>((i * 7919) % 1000) * 1000);
      _exit(WriteOne(i, prizeGame, file));
    }
    pids.push_back(pid);
  }
  close(gate[0]);
  const auto start = std::chrono::steady_clock::now();
  close(gate[1]);  // all children see end of file together
  std::vector<int> codes;
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return codes;
}

void CheckFile(const std::string& file, bool prizeGame) {
  TCryptStringGrid g;
  resultsfile::ConfigureGrid(g);
  g.Filename = file;
  ASSERT_NO_THROW(g.LoadFromFile());
  EXPECT_EQ(g.Cell(0, 0), "Name");
  EXPECT_EQ(g.Cell(5, 0), "3");
  std::map<std::string, int> seen;
  for (int r = 1; r <= 100; ++r) {
    const std::string& name = g.Cell(0, r);
    if (name.empty()) continue;
    ++seen[name];
    const int i = std::stoi(name.substr(1));
    if (!prizeGame) {
      EXPECT_EQ(r, i) << "names stay in names-file order";
    }
    const auto p = Points(i);
    EXPECT_EQ(g.Cell(1, r), std::to_string(i % 4)) << name;
    EXPECT_EQ(g.Cell(2, r), resultsfile::PunkteText(p[0] + p[1] + p[2])) << name;
    for (int j = 0; j < 3; ++j) EXPECT_EQ(g.Cell(3 + j, r), std::to_string(p[j])) << name;
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kPrograms));
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
  EXPECT_FALSE(FileExists(kLockFileName));
}

struct Variant {
  bool prizeGame;
  bool spread;
};

class ResultsMultiProcess : public ::testing::TestWithParam<Variant> {};

TEST_P(ResultsMultiProcess, TwentyProgramsFinishingInOneSecond) {
  const Variant v = GetParam();
  test::TempDir dir;
  const std::string file = v.prizeGame ? "GS_Bruch.erg" : "7aBruch.erg";
  double seconds = 0;
  const std::vector<int> codes = RunPrograms(v.prizeGame, v.spread, file, seconds);
  ASSERT_EQ(codes.size(), static_cast<size_t>(kPrograms));
  int waitedLong = 0;
  for (int i = 0; i < kPrograms; ++i) {
    // Waiting past the eleventh test shows the message but still writes.
    EXPECT_TRUE(codes[i] == kSaved || codes[i] == kTimedOut) << StudentName(i + 1) << " " << codes[i];
    if (codes[i] == kTimedOut) ++waitedLong;
  }
  std::printf("%d programs wrote their rows in %.2f s; %d waited past the eleventh test\n", kPrograms, seconds,
              waitedLong);
  CheckFile(file, v.prizeGame);
}

INSTANTIATE_TEST_SUITE_P(Modes, ResultsMultiProcess,
                         ::testing::Values(Variant{false, false}, Variant{true, false}, Variant{false, true},
                                           Variant{true, true}),
                         [](const auto& info) {
                           return std::string(info.param.prizeGame ? "PrizeGame" : "NamesFile") +
                                  (info.param.spread ? "Spread" : "Together");
                         });

}  // namespace
