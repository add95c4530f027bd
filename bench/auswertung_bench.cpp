// Statistics and spreadsheet export of a full results table: 100 students,
// 100 task columns. Goals: statistics well under 5 ms, the .xlsx export
// under 100 ms. Floors of the same run: writing the same number of bytes
// plainly, and through the safe save (temporary file, flush, rename) that
// every export uses.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "teacher/Auswertung.h"
#include "teacher/TabellenExport.h"

namespace {

using namespace lq;

// 100 rows of the task file: fixed tasks and a few additional-task lines,
// so the header has 100 columns.
TCryptStringGrid AufgabenDatei() {
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.SetCell(0, 0, taskfile::kHeader);
  for (int r = 1; r <= 100; ++r) g.SetCell(0, r, std::to_string(r) + "*" + std::to_string(r % 9 + 2));
  taskfile::WriteOptions(g, {});
  return g;
}

TCryptStringGrid VolleTabelle() {
  TCryptStringGrid g;
  resultsfile::ConfigureTable(g);
  const auto kopf = resultsfile::InitialHeaderRow();
  for (int c = 0; c < 3; ++c) g.SetCell(c, 0, kopf[c]);
  for (int j = 0; j < 100; ++j) g.SetCell(3 + j, 0, std::to_string(j + 1));
  std::mt19937 rng(42);
  for (int r = 1; r <= 100; ++r) {
    g.SetCell(0, r, W("Schülerin Nummer ") + std::to_string(r));
    int summe = 0, aufAnhieb = 0;
    for (int j = 0; j < 100; ++j) {
      const int p = static_cast<int>(rng() % 31);
      summe += p;
      aufAnhieb += p > 0;
      g.SetCell(3 + j, r, std::to_string(p));
    }
    g.SetCell(1, r, std::to_string(aufAnhieb));
    g.SetCell(2, r, resultsfile::PunkteText(summe));
  }
  return g;
}

class Ordner {
 public:
  Ordner() {
    std::string m = (std::filesystem::temp_directory_path() / "lq-bench-XXXXXX").string();
    pfad_ = ::mkdtemp(m.data()) ? m : ".";
  }
  ~Ordner() {
    std::error_code ec;
    if (pfad_ != ".") std::filesystem::remove_all(pfad_, ec);
  }
  std::string Datei(const std::string& name) const { return pfad_ + "/" + name; }

 private:
  std::string pfad_;
};

size_t XlsxGroesse() {
  static const size_t groesse = [] {
    Ordner o;
    WriteXlsx(VolleTabelle(), o.Datei("m.xlsx"));
    return static_cast<size_t>(std::filesystem::file_size(o.Datei("m.xlsx")));
  }();
  return groesse;
}

void BM_Auswerten_100x100(benchmark::State& state) {
  const TCryptStringGrid g = VolleTabelle();
  const TCryptStringGrid auf = AufgabenDatei();
  AuswertungsVorgaben v;
  v.aufgabenDatei = &auf;
  v.maxPunkteProAufgabe = 30;
  for (auto _ : state) {
    Auswertung a = Auswerten(g, v);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_Auswerten_100x100)->Unit(benchmark::kMicrosecond);

void BM_WriteXlsx_100x100(benchmark::State& state) {
  const TCryptStringGrid g = VolleTabelle();
  const TCryptStringGrid auf = AufgabenDatei();
  AuswertungsVorgaben v;
  v.aufgabenDatei = &auf;
  v.maxPunkteProAufgabe = 30;
  Ordner o;
  for (auto _ : state) WriteXlsx(g, o.Datei("7a.xlsx"), {}, Auswerten(g, v));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(o.Datei("7a.xlsx")));
}
BENCHMARK(BM_WriteXlsx_100x100)->Unit(benchmark::kMillisecond);

void BM_WriteCsv_100x100(benchmark::State& state) {
  const TCryptStringGrid g = VolleTabelle();
  Ordner o;
  for (auto _ : state) WriteCsv(g, o.Datei("7a.csv"));
}
BENCHMARK(BM_WriteCsv_100x100)->Unit(benchmark::kMillisecond);

// Floor: the bytes of such a workbook written with a plain stream.
void BM_Floor_PlainWrite_XlsxSize(benchmark::State& state) {
  const std::string bytes(XlsxGroesse(), 'x');
  Ordner o;
  for (auto _ : state) {
    std::ofstream f(o.Datei("plain.bin"), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Floor_PlainWrite_XlsxSize)->Unit(benchmark::kMillisecond);

// Floor: the same bytes through the safe save the export ends with.
void BM_Floor_SafeSave_XlsxSize(benchmark::State& state) {
  const std::string bytes(XlsxGroesse(), 'x');
  Ordner o;
  for (auto _ : state) WriteFileAtomically(o.Datei("safe.bin"), bytes);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Floor_SafeSave_XlsxSize)->Unit(benchmark::kMillisecond);

}  // namespace
