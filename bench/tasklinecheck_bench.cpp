// The teacher's live check of task lines, which runs while the teacher
// types: a full editor of 100 lines must be checked in under 20 ms. The
// floor is what any look at the lines costs: each line parsed and evaluated
// once by the evaluator.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calc/CalcExpress.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/TaskLineCheck.h"

namespace {

// 100 lines as a teacher writes them: fixed tasks, templates, a few broken
// lines of every kind.
std::vector<std::string> UsualEditor() {
  const std::vector<std::string> kinds = {
      "12*3-4", "7+8*2", "100:4+7", "(25+5):6", "#2 [2..9]*[2..9]", "#1 :[2..9]=[2..9]", "#1 [20..99]-[10..50]",
      "#1 [10..99]+[10..99]", "(14*3-63:7)*5-(199-87)", "5+*3", "#3 [2..]*5", "#1 [1..9]-[10..20]", "7:0",
      "#1 ([1..9]+[1..9])*[2..5]-/[2..9]=[10..20]", "3√9", "#1 [1..5]-[1..9]"};
  std::vector<std::string> lines;
  for (size_t i = 0; lines.size() < 100; ++i) lines.push_back(kinds[i % kinds.size()]);
  return lines;
}

// 100 lines that each cost the student's start-up the most: templates of
// 255 characters whose result is never positive.
std::vector<std::string> HostileEditor() {
  std::string t = "#1 [1..1]";
  while (t.size() + 7 <= 3 + 255) t += "-[9..9]";
  return std::vector<std::string>(100, t);
}

// The same with short templates: many cheap attempts.
std::vector<std::string> ShortNegativeEditor() { return std::vector<std::string>(100, "#1 [1..9]-[10..20]"); }

void Check(benchmark::State& state, const std::vector<std::string>& lines) {
  lq::platform::FakePlatform fake;
  const lq::PruefEinstellungen e{true, false, "Aufgaben.auf"};
  size_t findings = 0;
  for (auto _ : state) {
    const auto befunde = lq::PruefeAufgabenzeilen(lines, e);
    findings = befunde.size();
    benchmark::DoNotOptimize(befunde);
  }
  state.counters["befunde"] = static_cast<double>(findings);
  if (!fake.dialogs.messages.empty()) state.SkipWithError("the check showed a message");
}

void BM_Floor_EvaluateEachLineOnce(benchmark::State& state) {
  lq::platform::FakePlatform fake;
  lq::TCalcExpress calc;
  const auto lines = UsualEditor();
  for (auto _ : state) {
    long double sum = 0;
    for (const auto& l : lines) {
      calc.SetFormula(l);
      if (calc.Valid()) {
        try {
          sum += calc.Evaluate();
        } catch (const std::exception&) {
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_Check_UsualEditor100(benchmark::State& state) { Check(state, UsualEditor()); }
void BM_Check_HostileEditor100(benchmark::State& state) { Check(state, HostileEditor()); }
void BM_Check_ShortNegativeEditor100(benchmark::State& state) { Check(state, ShortNegativeEditor()); }
// Typing in one line: the editor checks that line alone.
void BM_Check_OneHostileLine(benchmark::State& state) {
  const lq::PruefEinstellungen e{true, false, "Aufgaben.auf"};
  const std::string line = HostileEditor()[0];
  for (auto _ : state) benchmark::DoNotOptimize(lq::PruefeAufgabenzeile(line, 7, e, 6));
}

}  // namespace

BENCHMARK(BM_Floor_EvaluateEachLineOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check_UsualEditor100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check_HostileEditor100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check_ShortNegativeEditor100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check_OneHostileLine)->Unit(benchmark::kMillisecond);
