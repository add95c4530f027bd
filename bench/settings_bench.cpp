// Reading the settings file as both programs do at start-up (budget: well
// under 1 ms per read), and writing it.
#include <benchmark/benchmark.h>

#include "bench/ClassFolder.h"
#include "common/Settings.h"
#include "platform/fake/ScriptedDialogs.h"

namespace {

using Folder = lq::bench::ClassFolder;

void BM_ReadIniStudent(benchmark::State& state) {
  lq::platform::FakePlatform fake;
  Folder folder;
  lq::Einstellungen e;
  for (auto _ : state) {
    if (!lq::ReadIniStudent(e, fake.dialogs, fake.clock)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_ReadIniStudent)->Unit(benchmark::kMicrosecond);

void BM_ReadIniTeacher(benchmark::State& state) {
  lq::platform::FakePlatform fake;
  Folder folder;
  lq::Einstellungen e;
  for (auto _ : state) {
    if (!lq::ReadIniTeacher(e, fake.dialogs)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_ReadIniTeacher)->Unit(benchmark::kMicrosecond);

// Writing includes an fsync of the file and its folder, so it is dominated
// by the disk, not by the code.
void BM_WriteIni(benchmark::State& state) {
  lq::platform::FakePlatform fake;
  Folder folder;
  lq::Einstellungen e;
  e.NamenDatei = "7a";
  e.AufgabenName = "Bruch";
  for (auto _ : state) {
    if (!lq::WriteIni(e, fake.dialogs)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteIni)->Unit(benchmark::kMicrosecond);

}  // namespace
