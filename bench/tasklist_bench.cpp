// Start-up task-list building for 100 additional-task lines whose results
// stay negative: each line searches until the work allowed for the list is
// spent, then the rest get one attempt; one notice names them all.
#include <benchmark/benchmark.h>

#include "calc/CalcExpress.h"
#include "common/Rng.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/TaskList.h"

namespace {

void BuildWorstCase(benchmark::State& state, const std::string& row) {
  lq::platform::FakePlatform fake;
  lq::TCalcExpress calc;
  const std::vector<std::string> rows(100, row);
  lq::ProgramRng().state = 1;
  for (auto _ : state) {
    fake.dialogs.Clear();
    lq::TaskList list;
    const bool ok = lq::BuildTaskList(rows, true, false, "Bruch.auf", calc, list, fake.dialogs);
    if (!ok || list.AufgabenAnzahl() != 100 || fake.dialogs.messages.size() != 1)
      state.SkipWithError("unexpected task list");
    benchmark::DoNotOptimize(list);
  }
}

void BM_TaskList_1000Attempts_Simple(benchmark::State& state) { BuildWorstCase(state, "#1 [1..9]-[10..20]"); }
void BM_TaskList_1000Attempts_Brackets(benchmark::State& state) {
  BuildWorstCase(state, "#1 ([1..9]+[1..9])*[2..5]-/[2..9]=[100..200]");
}

}  // namespace

BENCHMARK(BM_TaskList_1000Attempts_Simple)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskList_1000Attempts_Brackets)->Unit(benchmark::kMillisecond);
