// Load and save of a full results file (103 x 101 cells, every cell filled).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"

namespace {

// A private folder next to the system's temporary files, removed at the end.
struct BenchDir {
  std::string path;
  BenchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lqbench_XXXXXX").string();
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void FillResults(lq::TCryptStringGrid& g) {
  lq::resultsfile::ConfigureGrid(g);
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c) {
      std::string text = "Zelle" + std::to_string(r * 1000 + c);
      text.resize(10, '.');
      g.SetCell(c, r, text);
    }
}

// A table as a class leaves it: names, and points of one to three digits.
void FillResultsShort(lq::TCryptStringGrid& g) {
  lq::resultsfile::ConfigureGrid(g);
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c)
      g.SetCell(c, r, c == 0 ? "Schueler " + std::to_string(r) : std::to_string((r * 7 + c * 13) % 101));
}

void BM_SaveResultsFile(benchmark::State& state) {
  BenchDir dir;
  lq::TCryptStringGrid g;
  FillResults(g);
  g.Filename = dir.path + "/7aBruch.erg";
  for (auto _ : state) g.SaveToFile();
}
BENCHMARK(BM_SaveResultsFile)->Unit(benchmark::kMillisecond);

void BM_LoadResultsFile(benchmark::State& state) {
  BenchDir dir;
  lq::TCryptStringGrid g;
  FillResults(g);
  g.Filename = dir.path + "/7aBruch.erg";
  g.SaveToFile();
  lq::TCryptStringGrid reader;
  lq::resultsfile::ConfigureGrid(reader);
  reader.Filename = g.Filename;
  for (auto _ : state) reader.LoadFromFile();
}
BENCHMARK(BM_LoadResultsFile)->Unit(benchmark::kMillisecond);

// What the student program does at the end of a run: reload, change, save.
void BM_LoadAndSaveResultsFile(benchmark::State& state) {
  BenchDir dir;
  lq::TCryptStringGrid g;
  FillResults(g);
  g.Filename = dir.path + "/7aBruch.erg";
  g.SaveToFile();
  for (auto _ : state) {
    g.LoadFromFile();
    g.SetCell(2, 5, lq::resultsfile::PunkteText(123));
    g.SaveToFile();
  }
}
BENCHMARK(BM_LoadAndSaveResultsFile)->Unit(benchmark::kMillisecond);

// The parts without the disk: cipher and line handling only, for cells of
// ten characters and for a table as a class leaves it.
using Fill = void (*)(lq::TCryptStringGrid&);

void Serialize(benchmark::State& state, Fill fill) {
  lq::TCryptStringGrid g;
  fill(g);
  for (auto _ : state) benchmark::DoNotOptimize(g.Serialize(1));
}

void Deserialize(benchmark::State& state, Fill fill) {
  lq::TCryptStringGrid g;
  fill(g);
  const std::string bytes = g.Serialize(1);
  for (auto _ : state) g.Deserialize(bytes);
}

BENCHMARK_CAPTURE(Serialize, Results, &FillResults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Deserialize, Results, &FillResults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Serialize, ResultsShortCells, &FillResultsShort)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Deserialize, ResultsShortCells, &FillResultsShort)->Unit(benchmark::kMillisecond);

}  // namespace
