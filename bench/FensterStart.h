#pragma once
// The measurement both window start-up benchmarks share: a class folder with
// a names file and a task file of 20 lines, and the time to create and show a
// window offscreen, with the heap it holds while open (counter heap_kb).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QWidget>
#include <clocale>
#include <string>

#include "bench/ClassFolder.h"
#include "bench/QtApp.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "platform/fake/ScriptedDialogs.h"

namespace lq::bench {

// The class folder with a names file and a task file of 20 lines.
class Folder : public ClassFolder {
 public:
  Folder() {
    lq::WriteFileAtomically("7a.txt", "Klasse 7a\r\nAnna\r\nBen\r\n");
    lq::TCryptStringGrid g;
    lq::taskfile::ConfigureGrid(g);
    g.SetCell(0, 0, lq::taskfile::kHeader);
    for (int i = 1; i <= 20; ++i) g.SetCell(0, i, std::to_string(i) + "*[2..9]");
    lq::taskfile::WriteOptions(g, {});
    g.Filename = "Bruch.auf";
    g.SaveToFile();
  }
};

inline size_t HeapInUse() { return mallinfo2().uordblks; }

template <class Window>
void ShowAndMeasure(benchmark::State& state) {
  EnsureApp();
  lq::platform::FakePlatform fake;
  Folder folder;
  size_t heap = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    Window w;
    w.show();
    QApplication::processEvents();
    heap = HeapInUse() - before;
    benchmark::DoNotOptimize(w.isVisible());
    state.PauseTiming();
    w.close();
    fake.dialogs.Clear();
    state.ResumeTiming();
  }
  state.counters["heap_kb"] = static_cast<double>(heap) / 1024.0;
}

// A bare Qt window of the given size: the floor.
template <int W, int H>
class BareWindow : public QWidget {
 public:
  BareWindow() { setFixedSize(W, H); }
};

}  // namespace lq::bench
