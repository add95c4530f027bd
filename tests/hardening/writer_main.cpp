// Writer processes for the hardening tests; no Qt, so a test can start many
// of them and kill them at any moment.
//
//   hardening_writer results|ini|task <startSeq> <readyFd> <sideFile> <count>
//     Writes the results files, the settings file or the task file in a loop
//     (count 0: until killed), one save per sequence number from startSeq on,
//     and appends "<seq>\n" to sideFile after each save has returned. One
//     byte on readyFd says the loop starts.
//
//   hardening_writer load names|prize <i> <programs> <gateFd> <readyFd> <delayMs> <reportFile> <messageMs>
//     One student program's end of run: start-up load, one byte on readyFd,
//     wait until gateFd is closed, wait delayMs, write the results under the lock with the real
//     clock, then write "<exit> <waitMessages> <otherMessages> <ms> <takenUs>
//     <freedUs> <takes> <endUs>" to reportFile (ms: the whole write with the
//     wait for the lock; takenUs/freedUs: steady-clock microseconds right
//     after this program created the lock and right before it deleted it, so
//     the span lies inside the real hold and two spans that overlap are two
//     programs holding the lock at once; takes: how often it created the
//     lock; endUs: when the write returned).
//
//     The message texts go to "<reportFile>.msgs", after a first line
//     "status <WriteStatus>".
//
//     Every message box stays open for messageMs, as if the student took
//     that long to read it and click "OK".
//
// The writer is linked with --wrap for open, rename and unlink, which is how
// those moments are seen without touching the code under test.
//
// Messages go to a recording dialog double, so no process ever waits for a
// person.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "common/CryptStringGrid.h"
#include "common/Delivery.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "platform/Clock.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/Results.h"
#include "teacher/ErgebnisAktionen.h"
#include "tests/hardening/Hardening.h"

using namespace lq;
using namespace lq::hardening;

namespace {

// Real time of day and ticks, but lock waits take no time: in the crash runs
// the only lock in the way is one a killed writer left behind, and the lock
// protocol's own takeover removes it without 1.2 s of sleeping each time.
class InstantWaitClock : public platform::Clock {
 public:
  explicit InstantWaitClock(platform::Clock& real) : real_(real) {}
  platform::TimeOfDay TimeOfDayUtc() override { return real_.TimeOfDayUtc(); }
  uint32_t TickCount() override { return real_.TickCount(); }
  void Sleep(uint32_t) override {}
  void ProcessEvents() override {}

 private:
  platform::Clock& real_;
};

long long NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool IsLock(const char* path) { return std::strcmp(path, kLockFileName) == 0; }

bool IsClaim(const char* path) { return std::strcmp(path, "_SPERRE_.alt") == 0; }

// What this program did to the lock file, for the test to show when two
// programs held it at once.
std::vector<std::pair<long long, std::string>> gEvents;
void Note(const std::string& what) { gEvents.emplace_back(NowUs(), what); }

long long gLockTakenUs = 0;
long long gLockFreedUs = 0;
int gLockTakes = 0;

// Records the messages; each one keeps the program waiting as a modal box
// does until the student clicks it away.
class ReadingStudent : public platform::ScriptedDialogs {
 public:
  explicit ReadingStudent(int ms) : ms_(ms) {}
  platform::Answer Message(platform::MsgKind kind, const std::string& text, platform::Buttons buttons) override {
    const platform::Answer a = ScriptedDialogs::Message(kind, text, buttons);
    if (ms_ > 0) ::usleep(static_cast<useconds_t>(ms_) * 1000);
    return a;
  }

 private:
  int ms_;
};

bool WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void SignalReady(int readyFd) {
  const char c = 'R';
  (void)!::write(readyFd, &c, 1);
  ::close(readyFd);
}

// One save per sequence number; records each after its save returned.
template <typename Save>
int CrashLoop(long start, int readyFd, const char* sideFile, long count, Save save) {
  const int side = ::open(sideFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (side < 0) return kExitUsage;
  SignalReady(readyFd);
  for (long seq = start; count == 0 || seq < start + count;) {
    if (!save(seq)) continue;  // asks for the same number again
    if (!WriteAll(side, std::to_string(seq) + "\n")) return kExitThrew;
    ++seq;
  }
  ::close(side);
  return kExitSaved;
}

// True when the prize table already holds the row of `seq`, or a delivery of
// it waits for room: the writer before was killed after delivering it but
// before recording it. Appending it again would only duplicate it, which no
// real program run would do (a delivery that found the table full goes into
// the next table once the full one is renamed).
bool PrizeRowSaved(long seq) {
  for (const auto& d : delivery::Deliveries(kPrizeResults))
    if (d.Name() == PrizeStudent(seq)) return true;
  if (!FileExists(kPrizeResults)) return false;
  TCryptStringGrid g;
  resultsfile::ConfigureGrid(g);
  g.Filename = kPrizeResults;
  g.LoadFromFile();
  for (int r = resultsfile::kFirstStudentRow; r <= resultsfile::kLastStudentRow; ++r)
    if (g.Cell(resultsfile::kColName, r) == PrizeStudent(seq)) return true;
  return false;
}

bool SaveResults(long seq) {
  static bool first = true;
  if (first) {
    first = false;
    // As every program start does: rows a killed writer delivered but did
    // not merge are merged now, so asking the table is asking for them too.
    if (!IsNamesWrite(seq)) {
      delivery::Merge(kPrizeResults, "", "Start", platform::dialogs(), platform::clock());
      if (PrizeRowSaved(seq)) return true;
    }
  }
  ResultsInput in = CrashResultsInput(seq);
  TCryptStringGrid grid;
  bool neu = false;
  if (!LoadResultsAtStartup(grid, in.ErgebnisDateiName, neu, platform::dialogs())) throw std::runtime_error("start-up load failed");
  int zeile = IsNamesWrite(seq) ? NamesIndexOf(seq) + 1 : 0;
  bool gewinnspiel = !IsNamesWrite(seq);
  const WriteReport rep = WriteResults(grid, in, zeile, gewinnspiel, platform::dialogs(), platform::clock());
  if (rep.status == WriteStatus::TableFull) {
    // As the teacher would: rename the full table through the teacher's
    // own action (it takes the table's merged deliveries along), then the
    // student tries again.
    const std::string archive = kPrizeArchivePrefix + std::to_string(seq);
    const auto b = teacher::ErgebnisUmbenennen(std::string(kPrizeResults).substr(0, std::string(kPrizeResults).size() - 4), archive, false,
                                                nullptr, platform::dialogs(), platform::clock());
    if (b.ergebnis != teacher::Aktion::Erledigt) throw std::runtime_error("archive rename failed");
    return false;
  }
  return true;
}

bool SaveSettings(long seq) {
  if (!WriteIni(CrashSettings(seq), platform::dialogs())) throw std::runtime_error("WriteIni failed");
  return true;
}

bool SaveTasks(long seq) {
  TCryptStringGrid g;
  FillCrashTasks(g, seq);
  g.SaveToFile();
  return true;
}

int LoadWriter(char** argv) {
  const bool prizeGame = std::string(argv[2]) == "prize";
  const int i = std::atoi(argv[3]);
  const int programs = std::atoi(argv[4]);
  const int gateFd = std::atoi(argv[5]);
  const int readyFd = std::atoi(argv[6]);
  const int delayMs = std::atoi(argv[7]);
  const std::string reportFile = argv[8];
  const int messageMs = std::atoi(argv[9]);
  const std::string file = prizeGame ? kPrizeResults : kNamesResults;

  ReadingStudent dialogs(messageMs);  // the real clock stays: the lock waits are real
  platform::setDialogs(&dialogs);
  int exitCode = kExitSaved;
  int status = -1;
  double ms = 0;
  long long endUs = 0;
  try {
    TCryptStringGrid grid;
    bool neu = false;
    if (!LoadResultsAtStartup(grid, file, neu, dialogs)) throw std::runtime_error("start-up load failed");
    SignalReady(readyFd);
    char c;
    while (::read(gateFd, &c, 1) > 0) {
    }
    ::close(gateFd);
    if (delayMs > 0) ::usleep(static_cast<useconds_t>(delayMs) * 1000);
    const ResultsInput in = LoadResultsInput(i, programs, prizeGame, file);
    int zeile = prizeGame ? 0 : i;
    bool gewinnspiel = prizeGame;
    const auto t0 = std::chrono::steady_clock::now();
    const WriteReport rep = WriteResults(grid, in, zeile, gewinnspiel, dialogs, platform::clock());
    endUs = NowUs();
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    status = static_cast<int>(rep.status);
    if (rep.status == WriteStatus::TableFull) exitCode = kExitTableFull;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "writer %d: %s\n", i, e.what());
    exitCode = kExitThrew;
  }
  int waiting = 0, other = 0;
  if (FILE* f = std::fopen((reportFile + ".msgs").c_str(), "w")) {
    std::fprintf(f, "status %d\n", status);
    for (const auto& m : dialogs.messages) {
      std::string line = m.text;
      for (char& ch : line)
        if (ch == '\n' || ch == '\r') ch = ' ';
      std::fprintf(f, "%s\n", line.c_str());
    }
    std::fclose(f);
  }
  for (const auto& m : dialogs.messages) {
    if (m.text.rfind("Zugriff auch nach 10 Versuchen durch ", 0) == 0)
      ++waiting;
    else
      ++other;
  }
  platform::setDialogs(nullptr);
  if (FILE* f = std::fopen(reportFile.c_str(), "w")) {
    std::fprintf(f, "%d %d %d %.1f %lld %lld %d %lld\n", exitCode, waiting, other, ms, gLockTakenUs, gLockFreedUs,
                 gLockTakes, endUs);
    std::fclose(f);
  }
  if (FILE* f = std::fopen((reportFile + ".events").c_str(), "w")) {
    for (const auto& [us, what] : gEvents) std::fprintf(f, "%lld %s\n", us, what.c_str());
    std::fclose(f);
  }
  return exitCode;
}

}  // namespace

extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_rename(const char* from, const char* to);
int __real_unlink(const char* path);

int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  const int fd = __real_open(path, flags, mode);
  if (fd >= 0 && (flags & O_EXCL) && IsLock(path)) {
    gLockTakenUs = NowUs();
    ++gLockTakes;
    Note("created the lock");
  }
  if (fd >= 0 && (flags & O_EXCL) && IsClaim(path)) Note("claimed a stale lock");
  return fd;
}

// A lock put in place by rename is a forced takeover.
int __wrap_rename(const char* from, const char* to) {
  const int r = __real_rename(from, to);
  if (r == 0 && IsLock(to)) {
    gLockTakenUs = NowUs();
    ++gLockTakes;
    Note("replaced the lock");
  }
  return r;
}

int __wrap_unlink(const char* path) {
  if (IsLock(path) && gLockTakes > 0) gLockFreedUs = NowUs();
  const int r = __real_unlink(path);
  if (IsLock(path)) Note(r == 0 ? "deleted the lock" : "failed to delete the lock");
  if (IsClaim(path)) Note(r == 0 ? "deleted the claim" : "failed to delete the claim");
  return r;
}
}

int main(int argc, char** argv) {
  if (argc == 10 && std::string(argv[1]) == "load") return LoadWriter(argv);
  if (argc != 6) return kExitUsage;
  const std::string kind = argv[1];
  const long start = std::atol(argv[2]);
  const int readyFd = std::atoi(argv[3]);
  const char* sideFile = argv[4];
  const long count = std::atol(argv[5]);

  platform::ScriptedDialogs dialogs;
  InstantWaitClock clock(platform::clock());
  platform::setDialogs(&dialogs);
  platform::setClock(&clock);
  try {
    if (kind == "results") return CrashLoop(start, readyFd, sideFile, count, SaveResults);
    if (kind == "ini") return CrashLoop(start, readyFd, sideFile, count, SaveSettings);
    if (kind == "task") return CrashLoop(start, readyFd, sideFile, count, SaveTasks);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "writer %s: %s\n", kind.c_str(), e.what());
    return kExitThrew;
  }
  return kExitUsage;
}
