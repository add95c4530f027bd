// A class of student programs writing one results table through a hostile
// share: real processes (the hardening writer), faults injected from outside
// with LD_PRELOAD (a holder frozen with SIGSTOP, slow flushes, inode numbers
// that change, a clock that runs ahead, a lock name swapped for a link) and
// two accounts of one group through setpriv. The code under test is the
// programs' own.
//
// Every scenario checks the invariant: when all programs have finished, the
// results file holds every delivered row exactly once, in names-file and
// prize-game mode. Each prints rows lost, programs hung, the longest write and
// the messages shown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <cstring>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/hardening/Hardening.h"
#include "tests/hardening/Spawn.h"
#include "teacher/ErgebnisAktionen.h"
#include "tests/support/TempDir.h"

using namespace lq;
using namespace lq::hardening;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
  std::map<std::string, std::string> env{};  // LQ_FI_* faults
  std::vector<std::string> prefix{};         // e.g. setpriv and its options
  int delayMs = 0;
  bool freezes = false;                    // stops itself; resumed once the others are done
};

struct Outcome {
  int lost = 0;
  int duplicated = 0;
  int hung = 0;
  int failed = 0;  // exit status other than saved
  double longestMs = 0;
  std::map<std::string, int> messages;
};

// LQ_FAULTS_WRITER runs the scenarios against another build of the writer
// (an older program, to see what these faults did to it).
std::string Writer() {
  const char* other = std::getenv("LQ_FAULTS_WRITER");
  return other && *other ? other : WriterPath();
}

pid_t Spawn(const Program& p, const std::vector<std::string>& args, const std::vector<int>& closeInChild) {
  std::vector<std::string> all = p.prefix;
  all.push_back(Writer());
  all.insert(all.end(), args.begin(), args.end());
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "LQ_FI_", 6) != 0) envs.push_back(*e);
  const std::string zuerst = LQ_PRELOAD_FIRST;  // the sanitizer runtime, in a sanitizer build
  envs.push_back("LD_PRELOAD=" + (zuerst.empty() ? "" : zuerst + ":") + LQ_FAULT_INJECT);
  for (const auto& [k, v] : p.env) envs.push_back(k + "=" + v);
  std::vector<char*> argv, envp;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (int fd : closeInChild) ::close(fd);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for `pid` until `deadline`; false when it did not end by then.
bool WaitUntil(pid_t pid, Clock::time_point deadline, int& status) {
  while (Clock::now() < deadline) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    ::usleep(5000);
  }
  return false;
}

bool IsStopped(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(f, line);
  const size_t p = line.rfind(')');
  return p != std::string::npos && p + 2 < line.size() && line[p + 2] == 'T';
}

// Runs one class: all programs start together; frozen ones are resumed once
// the others have finished (or after 20 s).
Outcome RunClass(const std::string& scenario, bool prize, const std::vector<Program>& programs) {
  const std::string file = prize ? kPrizeResults : kNamesResults;
  const int n = static_cast<int>(programs.size());
  int gate[2];
  EXPECT_EQ(::pipe(gate), 0);
  std::vector<pid_t> pids;
  for (int i = 1; i <= n; ++i) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const Program& p = programs[static_cast<size_t>(i - 1)];
    pids.push_back(Spawn(p,
                         {"load", prize ? "prize" : "names", std::to_string(i), std::to_string(n),
                          std::to_string(gate[0]), std::to_string(ready[1]), std::to_string(p.delayMs),
                          "report" + std::to_string(i), "0"},
                         {gate[1], ready[0]}));
    ::close(ready[1]);
    char c;
    EXPECT_EQ(::read(ready[0], &c, 1), 1) << scenario << ": program " << i << " did not start";
    ::close(ready[0]);
  }
  ::close(gate[0]);
  ::close(gate[1]);  // all start now

  Outcome out;
  const auto start = Clock::now();
  std::vector<bool> done(static_cast<size_t>(n), false);
  // The programs that do not freeze first.
  for (int i = 0; i < n; ++i) {
    if (programs[static_cast<size_t>(i)].freezes) continue;
    int status = 0;
    done[static_cast<size_t>(i)] = WaitUntil(pids[static_cast<size_t>(i)], start + std::chrono::seconds(30), status);
    if (!done[static_cast<size_t>(i)]) ++out.hung;
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != kExitSaved) ++out.failed;
  }
  for (int i = 0; i < n; ++i) {
    if (!programs[static_cast<size_t>(i)].freezes) continue;
    const pid_t pid = pids[static_cast<size_t>(i)];
    EXPECT_TRUE(IsStopped(pid)) << scenario << ": program " << i + 1 << " never froze";
    ::kill(pid, SIGCONT);
    int status = 0;
    done[static_cast<size_t>(i)] = WaitUntil(pid, Clock::now() + std::chrono::seconds(30), status);
    if (!done[static_cast<size_t>(i)]) ++out.hung;
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != kExitSaved) ++out.failed;
  }
  for (int i = 0; i < n; ++i)
    if (!done[static_cast<size_t>(i)]) {
      ::kill(pids[static_cast<size_t>(i)], SIGKILL);
      ::waitpid(pids[static_cast<size_t>(i)], nullptr, 0);
    }

  for (int i = 1; i <= n; ++i) {
    std::ifstream rep("report" + std::to_string(i));
    int exitCode = 0, waiting = 0, other = 0;
    double ms = 0;
    if (rep >> exitCode >> waiting >> other >> ms) out.longestMs = std::max(out.longestMs, ms);
    std::ifstream msgs("report" + std::to_string(i) + ".msgs");
    std::string line;
    std::getline(msgs, line);  // status
    while (std::getline(msgs, line)) ++out.messages[Cp1252ToUtf8(line)];
  }

  // The invariant: every row exactly once.
  TCryptStringGrid g;
  resultsfile::ConfigureGrid(g);
  g.Filename = file;
  try {
    g.LoadFromFile();
  } catch (const std::exception& e) {
    ADD_FAILURE() << scenario << ": " << file << " does not load: " << e.what();
    out.lost = n;
    return out;
  }
  for (int i = 1; i <= n; ++i) {
    int found = 0;
    for (int r = 1; r <= resultsfile::kLastStudentRow; ++r) found += LoadRowHolds(g, r, i);
    if (found == 0) ++out.lost;
    if (found > 1) ++out.duplicated;
  }
  if (!prize) {
    for (int i = 1; i <= n; ++i) EXPECT_EQ(g.Cell(0, i), LoadStudent(i)) << scenario << " row " << i;
  }

  std::cout << "[delivery] " << scenario << (prize ? " (prize game)" : " (names file)") << ": rows lost " << out.lost
            << ", duplicated " << out.duplicated << ", programs hung " << out.hung << ", failed " << out.failed
            << ", longest write " << static_cast<long>(out.longestMs) << " ms, messages:";
  if (out.messages.empty()) std::cout << " none";
  for (const auto& [text, count] : out.messages) std::cout << "\n    " << count << " x \"" << text << "\"";
  std::cout << std::endl;
  return out;
}

void ExpectSound(const Outcome& o, const std::string& scenario) {
  EXPECT_EQ(o.lost, 0) << scenario;
  EXPECT_EQ(o.duplicated, 0) << scenario;
  EXPECT_EQ(o.hung, 0) << scenario;
  EXPECT_EQ(o.failed, 0) << scenario;
}

class Faults : public ::testing::TestWithParam<bool> {
 protected:
  platform::FakePlatform fake;
  test::TempDir dir;
};

std::vector<Program> Class(int n, const Program& each = {}) { return std::vector<Program>(static_cast<size_t>(n), each); }

TEST_P(Faults, HolderFrozenWhileHoldingTheLock) {
  // A lid closed right after taking the lock: the others find it stale and
  // go on; the frozen one resumes much later and saves.
  auto progs = Class(6, Program{.delayMs = 300});
  progs[0] = Program{.env = {{"LQ_FI_FREEZE", "lock"}}, .freezes = true};
  ExpectSound(RunClass("frozen holding the lock", GetParam(), progs), "frozen lock");
}

TEST_P(Faults, WriterFrozenRightBeforeItsSave) {
  // The worst moment: every check passed, the rename of a stale copy comes
  // after the others wrote their rows. Its read-back finds their rows
  // missing and merges again.
  auto progs = Class(6, Program{.delayMs = 300});
  progs[0] = Program{.env = {{"LQ_FI_FREEZE", "save"}}, .freezes = true};
  ExpectSound(RunClass("frozen before the rename", GetParam(), progs), "frozen save");
}

TEST_P(Faults, EveryFlushSlowerThanTheStaleRule) {
  // 0.7 s per flush, two flushes under the lock: every holder looks dead to
  // the waiters, who take its lock over.
  const auto o = RunClass("slow flushes", GetParam(), Class(5, Program{.env = {{"LQ_FI_FSYNC_MS", "700"}}}));
  ExpectSound(o, "slow flushes");
}

TEST_P(Faults, DeadLockOnAShareWithChangingInodes) {
  test::TempDir::Write(kLockFileName, "Kim\r\n1234-dead\r\n");
  const auto o = RunClass("dead lock, changing inode numbers", GetParam(),
                          Class(5, Program{.env = {{"LQ_FI_INODES", "1"}}}));
  ExpectSound(o, "changing inodes");
  EXPECT_LT(o.longestMs, 8000) << "a dead lock is recognised in seconds";
  EXPECT_FALSE(FileExists(kLockFileName));
}

TEST_P(Faults, ClockAheadDeletesNoRunningSave) {
  // A save of another PC in flight (its temporary file just written) and a
  // writer whose clock runs two hours ahead.
  test::TempDir::Write(".~lqother_1_00000000deadbeef.tmp", "in flight");
  const auto o =
      RunClass("clock two hours ahead", GetParam(), Class(3, Program{.env = {{"LQ_FI_SKEW_S", "7200"}}}));
  ExpectSound(o, "clock skew");
  EXPECT_TRUE(FileExists(".~lqother_1_00000000deadbeef.tmp")) << "a running save was taken for abandoned";
}

TEST_P(Faults, LockNameSwappedForALink) {
  test::TempDir::Write("victim.txt", "Hausaufgabe");
  const auto o = RunClass("lock swapped for a link", GetParam(),
                          Class(3, Program{.env = {{"LQ_FI_SWAP_LOCK", "victim.txt"}}}));
  EXPECT_EQ(test::TempDir::Read("victim.txt"), "Hausaufgabe") << "a program wrote through the link";
  EXPECT_EQ(o.lost, 0);
  EXPECT_EQ(o.hung, 0);
}

TEST_P(Faults, TwoAccountsOfOneGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for setpriv";
  if (::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "setpriv is missing";
  // Numeric ids need no account to be created on this machine.
  ASSERT_EQ(::chown(".", 0, 4242), 0);
  ASSERT_EQ(::chmod(".", 02775), 0);
  const mode_t old = ::umask(022);
  std::vector<Program> progs;
  for (int i = 0; i < 4; ++i)
    progs.push_back(Program{.prefix = {"setpriv", "--reuid=" + std::to_string(4001 + i % 2), "--regid=4242",
                                       "--clear-groups", "--"},
                            .delayMs = 150 * i});
  const auto o = RunClass("two accounts, umask 022", GetParam(), progs);
  ::umask(old);
  ExpectSound(o, "two accounts");
}

INSTANTIATE_TEST_SUITE_P(Modes, Faults, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PrizeGame" : "NamesFile"; });

// The teacher renames the table while a class writes: every row is in
// exactly one of the two tables, and none comes back after the rename.
TEST(FaultsTeacher, RenameDuringWrites) {
  platform::FakePlatform fake;
  test::TempDir dir;
  const int n = 8;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> pids;
  for (int i = 1; i <= n; ++i) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pids.push_back(Spawn(Program{.env = {{"LQ_FI_FSYNC_MS", "40"}}},
                         {"load", "prize", std::to_string(i), std::to_string(n), std::to_string(gate[0]),
                          std::to_string(ready[1]), std::to_string(60 * i), "report" + std::to_string(i), "0"},
                         {gate[1], ready[0]}));
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  // The teacher renames once the first rows stand in a table, while the
  // others still write (on a loaded machine the first may take a while).
  ::usleep(250000);
  for (int i = 0; i < 200 && !FileExists(kPrizeResults); ++i) ::usleep(50000);
  // The teacher program, in a process of its own.
  const pid_t teacher = ::fork();
  if (teacher == 0) {
    const auto b = teacher::ErgebnisUmbenennen("GS_Bruch", "Archiv", false, nullptr, fake.dialogs, fake.clock);
    ::_exit(b.ergebnis == teacher::Aktion::Erledigt ? 0 : 1);
  }
  int status = 0;
  ASSERT_TRUE(WaitUntil(teacher, Clock::now() + std::chrono::seconds(30), status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (pid_t p : pids) ASSERT_TRUE(WaitUntil(p, Clock::now() + std::chrono::seconds(30), status));
  std::map<int, int> found;
  for (const char* file : {"Archiv.erg", kPrizeResults}) {
    if (!FileExists(file)) continue;
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    g.Filename = file;
    g.LoadFromFile();
    for (int r = 1; r <= 100; ++r)
      for (int i = 1; i <= n; ++i) found[i] += LoadRowHolds(g, r, i);
  }
  int lost = 0, dup = 0;
  for (int i = 1; i <= n; ++i) {
    lost += found[i] == 0;
    dup += found[i] > 1;
  }
  std::cout << "[delivery] teacher renames during writes (prize game): rows lost " << lost << ", in both tables "
            << dup << ", archive " << (FileExists("Archiv.erg") ? "made" : "missing") << std::endl;
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(dup, 0);
}

}  // namespace
