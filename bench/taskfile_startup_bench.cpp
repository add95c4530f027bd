// The student's start-up from the task file to the task list, for the task
// files that cost it the most. Any task file must let the student reach the
// name selection within 100 ms. The floor is reading the same file's bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/CalcExpress.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Rng.h"
#include "common/SafeFile.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/TaskList.h"

namespace {

namespace fs = std::filesystem;

std::string Template(const std::string& unit, size_t length) {
  std::string t = "[1..1]";
  while (t.size() + unit.size() <= length) t += unit;
  return t;
}

// Writes the task file into a folder of its own; returns its path.
std::string TaskFile(const std::string& name, const std::vector<std::string>& rows) {
  const fs::path dir = fs::temp_directory_path() / ("lq_startup_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  lq::TCryptStringGrid g;
  lq::taskfile::ConfigureGrid(g);
  g.SetCell(0, lq::taskfile::kHeaderRow, lq::taskfile::kHeader);
  for (size_t i = 0; i < rows.size() && i < 100; ++i) g.SetCell(0, 1 + static_cast<int>(i), rows[i]);
  lq::taskfile::WriteOptions(g, lq::taskfile::Options{});
  g.Filename = (dir / name).string();
  g.SaveToFile();
  return g.Filename;
}

const std::vector<std::pair<const char*, std::vector<std::string>>>& Files() {
  static const std::vector<std::pair<const char*, std::vector<std::string>>> files = {
      // One line of 70 KB, never positive, 100 tasks.
      {"Line70KB", {"#100 " + Template("-[2..2]", 70000)}},
      // 100 lines of 255 characters, never positive.
      {"Negative255x100", std::vector<std::string>(100, "#1 " + Template("-[9..9]", 255))},
      // 100 lines of 255 characters with divisions, that find a positive
      // result only rarely.
      {"Rare255x100", std::vector<std::string>(100, "#1 [1..3000]-[2999..2999]" + Template("*[1..1]/[1..1]", 230).substr(6))},
      // 100 short lines, never positive.
      {"NegativeShortx100", std::vector<std::string>(100, "#1 [1..9]-[10..20]")},
      // A usual file.
      {"Usual", {"12*3-4", "7+8*2", "100:4+7", "(25+5):6", "#20 [2..9]*[2..9]", "#20 :[2..9]=[2..9]",
                 "#20 [20..99]-[10..50]", "#20 [10..99]+[10..99]", "#16 [1..9]-[1..9]"}},
  };
  return files;
}

void BM_Floor_ReadFileBytes(benchmark::State& state) {
  const auto& [name, rows] = Files()[state.range(0)];
  const std::string path = TaskFile(std::string(name) + ".auf", rows);
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(lq::ReadWholeFile(path));
  fs::remove(path);
}

void BM_StartUp_TaskFileToTaskList(benchmark::State& state) {
  const auto& [name, rows] = Files()[state.range(0)];
  const std::string path = TaskFile(std::string(name) + ".auf", rows);
  state.SetLabel(name);
  lq::platform::FakePlatform fake;
  lq::ProgramRng().state = 1;
  for (auto _ : state) {
    fake.dialogs.Clear();
    lq::TCryptStringGrid grid;
    lq::TCalcExpress calc;
    lq::TaskList list;
    if (!lq::LoadTaskList(path, grid, calc, list, fake.dialogs)) state.SkipWithError("start-up stopped");
    benchmark::DoNotOptimize(list);
  }
  state.counters["meldungen"] = static_cast<double>(fake.dialogs.messages.size());
  if (fake.dialogs.messages.size() > 1) state.SkipWithError("more than one message");
  fs::remove(path);
}

}  // namespace

BENCHMARK(BM_Floor_ReadFileBytes)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp_TaskFileToTaskList)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
