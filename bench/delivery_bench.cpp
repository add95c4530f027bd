// The whole write of a student's row into a full results table (103 x 101,
// every cell used): delivery file, lock, load, merge, checked save,
// read-back, lock removed. Against a floor measured in the same run: a plain
// copy of the same bytes through a temporary file with flush and rename.
// Goal: at most 3 times the floor. The two also run in turns, so both meet
// the same state of the file system.
//
// "WithDayOfDeliveries" writes into a folder that already holds the merged
// deliveries of all 100 rows (a whole day's work of a class): every merge
// reads them to re-apply any row a stale save lost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ClassFolder.h"
#include "common/CryptStringGrid.h"
#include "common/Delivery.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "student/Results.h"

namespace {

using namespace lq;

std::string Student(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "S%03d", i);
  return buf;
}

ResultsInput Input(int i, int run) {
  ResultsInput in;
  in.ErgebnisDateiName = "7aBruch.erg";
  in.SchuelerName = Student(i);
  in.Spaltenkoepfe = resultsfile::InitialHeaderRow();
  for (int c = 3; c < resultsfile::kColCount; ++c) in.Spaltenkoepfe[static_cast<size_t>(c)] = std::to_string(c - 2);
  for (int k = 1; k <= 100; ++k) in.Namen.push_back(Student(k));
  for (int j = 0; j < 100; ++j) in.AufgabenPunkte.push_back((i * 7 + j * 13 + run) % 100);
  for (int p : in.AufgabenPunkte) in.Gesamtpunkte += p;
  in.AufAnhiebRichtig = (i + run) % 100;
  return in;
}

// A full table: 100 students with 100 task columns each.
void FillTable(bool withDeliveries) {
  for (int i = 1; i <= 100; ++i) {
    TCryptStringGrid g;
    int zeile = i;
    bool gs = false;
    const ResultsInput in = Input(i, 0);
    if (withDeliveries) {
      WriteResults(g, in, zeile, gs, platform::dialogs(), platform::clock());
    } else if (i == 100) {
      // The same table, written once without leaving deliveries behind.
      WriteResults(g, in, zeile, gs, platform::dialogs(), platform::clock());
      for (int k = 1; k < 100; ++k) {
        const ResultsInput o = Input(k, 0);
        g.SetCell(0, k, o.SchuelerName);
        g.SetCell(1, k, std::to_string(o.AufAnhiebRichtig));
        g.SetCell(2, k, resultsfile::PunkteText(o.Gesamtpunkte));
        for (int j = 0; j < 100; ++j) g.SetCell(3 + j, k, std::to_string(o.AufgabenPunkte[static_cast<size_t>(j)]));
      }
      g.SaveToFile();
      delivery::RemoveDeliveries("7aBruch.erg");
    }
  }
}

// The student program's side: the table loaded at its start and the run's
// row ready when the run ends; Write() does the whole write of one run.
class Schueler {
 public:
  explicit Schueler(benchmark::State& state) {
    bool neu = false;
    if (!LoadResultsAtStartup(g_, "7aBruch.erg", neu, platform::dialogs())) state.SkipWithError("not loaded");
  }
  bool Write() {
    int zeile = 50;
    bool gs = false;
    last_ = WriteResults(g_, in_, zeile, gs, platform::dialogs(), platform::clock());
    return last_.status == WriteStatus::Saved;
  }
  // One delivery per run stays; a class writes once per lesson, so the
  // folder is kept as a lesson leaves it. The next run's row is made.
  void NextRun() {
    DeleteFile(last_.deliveryFile.substr(0, last_.deliveryFile.size() - 4) + ".ein");
    in_ = Input(50, ++run_);
  }

 private:
  TCryptStringGrid g_;
  int run_ = 1;
  ResultsInput in_ = Input(50, run_);
  WriteReport last_;
};

void WholeWrite(benchmark::State& state, bool withDeliveries) {
  bench::ClassFolder folder;
  FillTable(withDeliveries);
  Schueler schueler(state);
  for (auto _ : state) {
    if (!schueler.Write()) state.SkipWithError("not saved");
    state.PauseTiming();
    schueler.NextRun();
    state.ResumeTiming();
  }
}

void BM_WholeResultsWrite(benchmark::State& state) { WholeWrite(state, false); }
void BM_WholeResultsWriteWithDayOfDeliveries(benchmark::State& state) { WholeWrite(state, true); }

// The floor: the same bytes, copied the plainest safe way.
bool PlainCopy(const std::string& bytes) {
  const int fd = ::open("copy.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  return ok && std::rename("copy.tmp", "copy.erg") == 0;
}

void BM_PlainCopyWithFlushAndRename(benchmark::State& state) {
  bench::ClassFolder folder;
  FillTable(false);
  const std::string bytes = *ReadWholeFile("7aBruch.erg");
  for (auto _ : state)
    if (!PlainCopy(bytes)) state.SkipWithError("copy failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// Both in turns in the same folder, so both meet the same state of the file
// system (this machine's ext4 looks past every recently deleted inode when it
// creates a file, and a fast loop of writes fills that list): the reported
// time is the whole write's median, `x_copy` its ratio to the copy's median.
void BM_WholeWriteInTurnsWithPlainCopy(benchmark::State& state) {
  bench::ClassFolder folder;
  FillTable(false);
  const std::string bytes = *ReadWholeFile("7aBruch.erg");
  Schueler schueler(state);
  std::vector<double> copy, write;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!PlainCopy(bytes)) state.SkipWithError("copy failed");
    const auto t1 = Clock::now();
    const bool saved = schueler.Write();
    const auto t2 = Clock::now();
    if (!saved) state.SkipWithError("not saved");
    schueler.NextRun();
    copy.push_back(std::chrono::duration<double>(t1 - t0).count());
    write.push_back(std::chrono::duration<double>(t2 - t1).count());
    state.SetIterationTime(write.back());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  if (!copy.empty()) {
    state.counters["copy_ms"] = median(copy) * 1000;
    state.counters["x_copy"] = median(write) / median(copy);
  }
}

BENCHMARK(BM_PlainCopyWithFlushAndRename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeResultsWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeResultsWriteWithDayOfDeliveries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeWriteInTurnsWithPlainCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
