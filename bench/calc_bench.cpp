// Task generation parses and evaluates up to 100 000 short expressions during
// start-up; this measures that worst case (goal: well under 100 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "calc/CalcExpress.h"
#include "platform/fake/ScriptedDialogs.h"

namespace {

// The six tasks are cycled by index modulo six in the worst-case loop; BM_ParseAndEvaluate
// measures only the first three, picked by DenseRange(0, 2).
const std::string kTasks[] = {"12*3-4", "(7+8)/3", "-5+8*2", "12/4+(3*5)", "81/9-3*2", "(3+4)*2"};

// One iteration = 100 000 pairs of SetFormula and Evaluate.
void BM_StartupWorstCase(benchmark::State& state) {
  lq::platform::FakePlatform fake;
  lq::TCalcExpress calc;
  constexpr int kCalls = 100000;
  constexpr int kTaskCount = static_cast<int>(std::size(kTasks));
  for (auto _ : state) {
    // Summing every result and passing the sum to DoNotOptimize keeps the evaluations from being
    // dropped as unused work.
    long double sum = 0;
    for (int i = 0; i < kCalls; ++i) {
      // i % kTaskCount walks the six tasks in turn, so call 6 gets kTasks[0] again.
      calc.SetFormula(kTasks[i % kTaskCount]);
      sum += calc.Evaluate();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
  // Any message collected by the fake dialogs marks the run as failed, so no time is reported for
  // refused tasks.
  if (!fake.dialogs.messages.empty()) state.SkipWithError("a task was refused");
}
BENCHMARK(BM_StartupWorstCase)->Unit(benchmark::kMillisecond);

void BM_ParseAndEvaluate(benchmark::State& state) {
  lq::platform::FakePlatform fake;
  lq::TCalcExpress calc;
  const std::string& task = kTasks[state.range(0)];
  for (auto _ : state) {
    calc.SetFormula(task);
    benchmark::DoNotOptimize(calc.Evaluate());
  }
  state.SetLabel(task);
}
BENCHMARK(BM_ParseAndEvaluate)->DenseRange(0, 2);

void BM_EvaluateOnly(benchmark::State& state) {
  lq::platform::FakePlatform fake;
  lq::TCalcExpress calc;
  calc.SetVariables({"x", "y"});
  calc.SetFormula("sin(x)^2+cos(x)^2+x*y-12/4+(3*5)");
  // The values go in the order given to SetVariables: x = 0.5, y = 2.
  const std::vector<long double> values{0.5L, 2};
  for (auto _ : state) benchmark::DoNotOptimize(calc.Evaluate(values));
}
BENCHMARK(BM_EvaluateOnly);

}  // namespace
