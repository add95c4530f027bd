// Start-up of the programs, from process start to the first shown window,
// offscreen: the student program with a usual and with the worst task
// file, the teacher program, and as the floor a bare Qt window, all in one
// run and interleaved (20 rounds). Each program ends itself once its first
// window is painted (LQ_ENDE_NACH_ERSTEM_FENSTER). Reported per program:
// the median time, its ratio to the bare window's median (x_bare), the
// peak memory (max_rss_kb) and its ratio to the bare window's (rss_x_bare).
// A second floor, the bare window with one line of text, shows what text
// alone costs (the font configuration read, a font loaded); x_text and
// rss_x_text are the ratios to it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/ClassFolder.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRunden = 20;

struct Messung {
  std::vector<double> sekunden;
  std::vector<long> rssKb;
};

std::string Vorlage(const std::string& einheit, size_t laenge) {
  std::string t = "[1..1]";
  while (t.size() + einheit.size() <= laenge) t += einheit;
  return t;
}

void Aufgabendatei(const std::string& name, const std::vector<std::string>& zeilen) {
  lq::TCryptStringGrid g;
  lq::taskfile::ConfigureGrid(g);
  g.SetCell(0, lq::taskfile::kHeaderRow, lq::taskfile::kHeader);
  for (size_t i = 0; i < zeilen.size() && i < 100; ++i) g.SetCell(0, 1 + static_cast<int>(i), zeilen[i]);
  lq::taskfile::WriteOptions(g, lq::taskfile::Options{});
  g.Filename = name;
  g.SaveToFile();
}

// Starts `programm` with `args`, waits for it; false when it failed.
bool Einmal(const std::string& programm, const std::vector<std::string>& args, double& sekunden, long& rssKb) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(programm.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, programm.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid) return false;
  sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rssKb = ru.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

const std::map<std::string, Messung>& Messungen() {
  static const std::map<std::string, Messung> m = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LQ_ENDE_NACH_ERSTEM_FENSTER", "1", 1);
    lq::bench::ClassFolder normal;  // names file 7a, task file Bruch
    const std::string normalDir = fs::current_path().string();
    // The programs' per-user files (recent folders, kept rows) go into the
    // run's folder, not into the account running the benchmark.
    setenv("XDG_CONFIG_HOME", (normalDir + "/benutzer/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (normalDir + "/benutzer/data").c_str(), 1);
    lq::WriteFileAtomically("7a.txt", "Klasse 7a\r\nAnna\r\nBen\r\nClara\r\n");
    Aufgabendatei("Bruch.auf", {"12*3-4", "7+8*2", "100:4+7", "(25+5):6", "#20 [2..9]*[2..9]",
                                "#20 :[2..9]=[2..9]", "#20 [20..99]-[10..50]", "#20 [10..99]+[10..99]"});
    lq::bench::ClassFolder schwer;
    const std::string schwerDir = fs::current_path().string();
    lq::WriteFileAtomically("7a.txt", "Klasse 7a\r\nAnna\r\nBen\r\nClara\r\n");
    // The largest task file that starts without a message: 100 generated
    // lines of 255 characters, each a long sum of random numbers.
    Aufgabendatei("Bruch.auf", std::vector<std::string>(100, "#1 " + Vorlage("+[1..9]", 252)));
    struct Programm {
      std::string name, pfad;
      std::vector<std::string> args;
    };
    const std::vector<Programm> programme = {
        {"BareQtWindow", LQ_BARE_WINDOW, {}},
        {"BareQtWindowWithText", LQ_BARE_WINDOW, {"--text"}},
        {"Student", LQ_STUDENT, {normalDir}},
        {"StudentWorstTaskFile", LQ_STUDENT, {schwerDir}},
        {"Teacher", LQ_TEACHER, {normalDir}},
    };
    std::map<std::string, Messung> ergebnis;
    double s = 0;
    long kb = 0;
    for (const auto& p : programme) Einmal(p.pfad, p.args, s, kb);  // warm the caches
    for (int r = 0; r < kRunden; ++r)
      for (const auto& p : programme) {
        if (!Einmal(p.pfad, p.args, s, kb)) std::abort();
        ergebnis[p.name].sekunden.push_back(s);
        ergebnis[p.name].rssKb.push_back(kb);
      }
    return ergebnis;
  }();
  return m;
}

void Start(benchmark::State& state, const std::string& name) {
  const auto& m = Messungen();
  const Messung& eigen = m.at(name);
  const Messung& bare = m.at("BareQtWindow");
  const Messung& text = m.at("BareQtWindowWithText");
  const double median = Median(eigen.sekunden);
  for (auto _ : state) state.SetIterationTime(median);
  std::vector<double> rss(eigen.rssKb.begin(), eigen.rssKb.end());
  std::vector<double> rssBare(bare.rssKb.begin(), bare.rssKb.end());
  std::vector<double> rssText(text.rssKb.begin(), text.rssKb.end());
  state.counters["x_bare"] = median / Median(bare.sekunden);
  state.counters["x_text"] = median / Median(text.sekunden);
  state.counters["max_rss_kb"] = Median(rss);
  state.counters["rss_x_bare"] = Median(rss) / Median(rssBare);
  state.counters["rss_x_text"] = Median(rss) / Median(rssText);
}

}  // namespace

BENCHMARK_CAPTURE(Start, BareQtWindow, std::string("BareQtWindow"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, BareQtWindowWithText, std::string("BareQtWindowWithText"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, Student, std::string("Student"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, StudentWorstTaskFile, std::string("StudentWorstTaskFile"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, Teacher, std::string("Teacher"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
